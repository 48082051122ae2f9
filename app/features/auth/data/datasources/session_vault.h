// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

/** @brief Where the refresh token lives between runs. Never fails: errors read as "nothing stored". */
class SessionVault
{
public:
    virtual ~SessionVault() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString token) = 0;
    virtual QCoro::Task<> clear() = 0;
};

/** @brief SessionVault over the platform's protected store; without one, nothing is kept. */
class SecureSessionVault final : public SessionVault
{
public:
    static inline const QString serviceName = QStringLiteral("Kestrim Mail");
    static inline const QString tokenKey = QStringLiteral("kestrim_mail_refresh_token");

    explicit SecureSessionVault(std::shared_ptr<SecureStore> store);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString token) override;
    QCoro::Task<> clear() override;

private:
    std::shared_ptr<SecureStore> m_store;
};
