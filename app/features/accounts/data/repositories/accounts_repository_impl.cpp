// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/repositories/accounts_repository_impl.h"

#include "core/network/failure.h"
#include "features/accounts/data/models/account_models.h"

namespace {

/** Waits for an answer and reads it; an unreadable document becomes the user-facing Failure. */
QCoro::Task<KestrimAccount> readAccount(QCoro::Task<Json> request)
{
    const Json answer = co_await std::move(request);
    try {
        co_return AccountModels::account(answer);
    } catch (const AccountModels::FormatError &) {
        throw Failure{failure_text::badAnswer};
    } catch (const Json::exception &) {
        throw Failure{failure_text::badAnswer};
    }
}

Json spaceBody(const QString &name, const QString &color, const QString &icon)
{
    Json body = Json::object();
    body["name"] = json::str(name.trimmed());
    body["color"] = json::str(color);
    body["icon"] = json::str(icon);
    return body;
}

Json only(const char *key, Json value)
{
    Json body = Json::object();
    body[key] = std::move(value);
    return body;
}

} // namespace

AccountsRepositoryImpl::AccountsRepositoryImpl(AccountsRemoteDataSource source)
    : m_source(std::move(source))
{
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::me()
{
    return readAccount(m_source.me());
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::linkMailbox(QString email, QString password, QString spaceId, QString provider)
{
    return readAccount(m_source.link(email.trimmed().toLower(), password, spaceId, provider));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::updateMailboxPassword(QString email, QString password)
{
    return readAccount(m_source.updateMailbox(email, only("password", json::str(password))));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::moveMailbox(QString email, QString spaceId)
{
    return readAccount(m_source.updateMailbox(email, only("space_id", json::str(spaceId))));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::unlinkMailbox(QString email)
{
    return readAccount(m_source.unlink(email));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::createSpace(QString name, QString color, QString icon)
{
    return readAccount(m_source.createSpace(spaceBody(name, color, icon)));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::updateSpace(QString id, QString name, QString color, QString icon)
{
    return readAccount(m_source.updateSpace(id, spaceBody(name, color, icon)));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::deleteSpace(QString id)
{
    return readAccount(m_source.deleteSpace(id));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::setNotify(QString spaceId, NotifySettings settings)
{
    return readAccount(m_source.updateSpace(spaceId, only("notify", AccountModels::notifyJson(settings))));
}
