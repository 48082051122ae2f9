// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/datasources/mail_remote_data_source.h"

#include "core/network/endpoints.h"
#include "core/network/failure.h"

MailRemoteDataSource::MailRemoteDataSource(EngineHttp *http, std::optional<QString> mailbox)
    : m_http(http)
    , m_mailbox(std::move(mailbox))
{
}

EngineHttp &MailRemoteDataSource::http() const
{
    // The pointer clears itself when the client is destroyed. The methods here are not coroutines,
    // so this Failure is thrown by the call itself and not by awaiting its task.
    if (!m_http)
        throw Failure{failure_text::offline};
    return *m_http;
}

Query MailRemoteDataSource::withMailbox(Query query) const
{
    // Without a mailbox the key is left out altogether, which leaves the account's default one in
    // effect.
    if (m_mailbox)
        query.append({QStringLiteral("mailbox"), *m_mailbox});
    return query;
}

QCoro::Task<Json> MailRemoteDataSource::folders() const
{
    return http().getJson(endpoints::folders, withMailbox());
}

QCoro::Task<Json> MailRemoteDataSource::messages(const QString &folder, int page, int pageSize,
                                                 const std::optional<QString> &category,
                                                 const std::optional<QString> &query) const
{
    Query q{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("page_size"), QString::number(pageSize)}};
    // The test is for a given value, not for a filled one: an empty text is still sent, and just
    // `nullopt` leaves the key out. With all of them given, the order is page, page_size,
    // category, q, mailbox.
    if (category)
        q.append({QStringLiteral("category"), *category});
    if (query)
        q.append({QStringLiteral("q"), *query});
    return http().getJson(endpoints::messages(folder), withMailbox(std::move(q)));
}

QCoro::Task<Json> MailRemoteDataSource::message(const QString &folder, qint64 uid, bool images) const
{
    Query q;
    // The key is left out when images are not wanted; no "0" is sent.
    if (images)
        q.append({QStringLiteral("images"), QStringLiteral("1")});
    return http().getJson(endpoints::message(folder, uid), withMailbox(std::move(q)));
}

QCoro::Task<QByteArray> MailRemoteDataSource::attachment(const QString &folder, qint64 uid, int index) const
{
    return http().getBytes(endpoints::attachment(folder, uid, index), withMailbox());
}

QCoro::Task<Json> MailRemoteDataSource::action(const QString &folder, const QList<qint64> &uids,
                                               const QString &actionId, const std::optional<QString> &to,
                                               const MailActionScope &scope) const
{
    Json body = Json::object();
    body["action"] = json::str(actionId);
    // With `scope.all` set, `uids` is ignored even when it holds values. Without it, an empty
    // `uids` is still sent as an empty array.
    if (!scope.all) {
        Json list = Json::array();
        for (const qint64 uid : uids)
            list.push_back(uid);
        body["uids"] = std::move(list);
    }
    if (to)
        body["to"] = json::str(*to);
    // `category` and `query` narrow an action on a whole list, so they are read just here; set in
    // a scope without `all`, they have no effect on the request.
    if (scope.all) {
        body["all"] = true;
        if (scope.category)
            body["category"] = json::str(*scope.category);
        if (scope.query)
            body["q"] = json::str(*scope.query);
    }
    // The mailbox travels in the query here although the request has a body, unlike in `setRule`
    // and `trustImages`.
    return http().postJson(endpoints::actions(folder), std::move(body), withMailbox());
}

QCoro::Task<Json> MailRemoteDataSource::tabs() const
{
    return http().getJson(endpoints::tabs, withMailbox());
}

QCoro::Task<Json> MailRemoteDataSource::saveTabs(const Json &tabs) const
{
    Json body = Json::object();
    // Copies the array into the body, so the caller's `tabs` need not outlive the call.
    body["tabs"] = tabs;
    return http().putJson(endpoints::tabs, std::move(body), withMailbox());
}

QCoro::Task<Json> MailRemoteDataSource::setRule(const QString &sender, const QString &category) const
{
    Json body = Json::object();
    body["sender"] = json::str(sender);
    body["category"] = json::str(category);
    // Sent in the body, so the request below goes without `withMailbox`; adding it there would
    // name the mailbox twice.
    if (m_mailbox)
        body["mailbox"] = json::str(*m_mailbox);
    return http().putJson(endpoints::rules, std::move(body));
}

QCoro::Task<Json> MailRemoteDataSource::trustImages(const QString &sender) const
{
    Json body = Json::object();
    body["sender"] = json::str(sender);
    // Fixed to true: this call can grant image loading for a sender but has no way to withdraw it.
    body["allow"] = true;
    if (m_mailbox)
        body["mailbox"] = json::str(*m_mailbox);
    return http().putJson(endpoints::images, std::move(body));
}

Stream<ServerEvent> MailRemoteDataSource::events() const
{
    // A client that is gone gives an empty stream here, where the request methods throw the
    // offline Failure from `http`. Going through `http` would make subscribing throw.
    if (!m_http)
        return Stream<ServerEvent>::empty();
    return m_http->events(withMailbox());
}
