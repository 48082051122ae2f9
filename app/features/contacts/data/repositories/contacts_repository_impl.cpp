// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/contacts/data/repositories/contacts_repository_impl.h"

#include "core/network/endpoints.h"
#include "core/network/failure.h"
#include "features/contacts/data/models/contact_models.h"

namespace {

QCoro::Task<QList<Contact>> readContacts(QCoro::Task<Json> request)
{
    // Awaited outside the `try`, so a failure of the request itself reaches the caller unchanged;
    // the handlers below cover just the reading of the answer.
    const Json answer = co_await std::move(request);
    try {
        co_return ContactModels::contacts(answer);
    } catch (const ContactModels::FormatError &) {
        // ContactsCubit::search catches Failure alone, so a format error has to be turned into one
        // here.
        throw Failure{failure_text::badAnswer};
    } catch (const Json::exception &) {
        throw Failure{failure_text::badAnswer};
    }
}

} // namespace

ContactsRepositoryImpl::ContactsRepositoryImpl(EngineHttp *http)
    : m_http(http)
{
}

QCoro::Task<QList<Contact>> ContactsRepositoryImpl::search(QString query, int limit)
{
    // This method is not a coroutine, so the throw happens during the call, before there is a task
    // to await.
    if (!m_http)
        throw Failure{failure_text::offline};
    // The query goes as typed, even empty: the service decides what it matches.
    return readContacts(m_http->getJson(
        endpoints::contacts, {{QStringLiteral("q"), query}, {QStringLiteral("limit"), QString::number(limit)}}));
}
