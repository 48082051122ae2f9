// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

/** @brief The sign-in session: login, restore at start, sign-out. */
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;
    /** @brief The signed-in address; throws Failure. */
    virtual QCoro::Task<QString> login(QString email, QString password) = 0;
    /** @brief The restored address, or none; throws Failure when offline or on an error other than 401. */
    virtual QCoro::Task<std::optional<QString>> restore() = 0;
    /** @brief Never throws. */
    virtual QCoro::Task<> logout() = 0;
    /** @brief Drops the session locally; never throws. */
    virtual QCoro::Task<> forget() = 0;
};
