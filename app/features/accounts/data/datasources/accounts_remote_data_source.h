// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/engine_http.h"
#include "core/network/json.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

/** @brief The accounts endpoints; each answers with the whole account document. */
class AccountsRemoteDataSource
{
public:
    explicit AccountsRemoteDataSource(EngineHttp *http);

    QCoro::Task<Json> me() const;
    /** @brief Body "email", "password", "space_id", "provider". */
    QCoro::Task<Json> link(const QString &email, const QString &password, const QString &spaceId,
                           const QString &provider) const;
    QCoro::Task<Json> updateMailbox(const QString &email, const Json &changes) const;
    QCoro::Task<Json> unlink(const QString &email) const;
    QCoro::Task<Json> createSpace(const Json &body) const;
    QCoro::Task<Json> updateSpace(const QString &id, const Json &changes) const;
    QCoro::Task<Json> deleteSpace(const QString &id) const;

private:
    [[nodiscard]] EngineHttp &http() const;

    QPointer<EngineHttp> m_http;
};
