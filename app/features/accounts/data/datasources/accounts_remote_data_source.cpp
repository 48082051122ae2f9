// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/datasources/accounts_remote_data_source.h"

#include "core/network/endpoints.h"
#include "core/network/failure.h"

// Turns each account operation into one HTTP request and hands back the task for its JSON answer,
// which is neither parsed nor checked here. Request methods go through http() to reach the engine,
// then pick the endpoint and build or forward the body. They are plain functions rather than
// coroutines, so what http() throws leaves the call itself, before a task exists to await.
AccountsRemoteDataSource::AccountsRemoteDataSource(EngineHttp *http)
    : m_http(http)
{
}

EngineHttp &AccountsRemoteDataSource::http() const
{
    // The QPointer turns null once the engine object is destroyed, so a late request ends as an
    // offline Failure instead of a dangling access.
    if (!m_http)
        throw Failure{failure_text::offline};
    return *m_http;
}

QCoro::Task<Json> AccountsRemoteDataSource::me() const
{
    return http().getJson(endpoints::me);
}

QCoro::Task<Json> AccountsRemoteDataSource::link(const QString &email, const QString &password, const QString &spaceId,
                                                 const QString &provider) const
{
    Json body = Json::object();
    body["email"] = json::str(email);
    body["password"] = json::str(password);
    body["space_id"] = json::str(spaceId);
    body["provider"] = json::str(provider);
    return http().postJson(endpoints::mailboxes, std::move(body));
}

QCoro::Task<Json> AccountsRemoteDataSource::updateMailbox(const QString &email, const Json &changes) const
{
    return http().patchJson(endpoints::mailbox(email), changes);
}

QCoro::Task<Json> AccountsRemoteDataSource::unlink(const QString &email) const
{
    return http().deleteJson(endpoints::mailbox(email));
}

QCoro::Task<Json> AccountsRemoteDataSource::createSpace(const Json &body) const
{
    return http().postJson(endpoints::spaces, body);
}

QCoro::Task<Json> AccountsRemoteDataSource::updateSpace(const QString &id, const Json &changes) const
{
    return http().patchJson(endpoints::space(id), changes);
}

QCoro::Task<Json> AccountsRemoteDataSource::deleteSpace(const QString &id) const
{
    return http().deleteJson(endpoints::space(id));
}
