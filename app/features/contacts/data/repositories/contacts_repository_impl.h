// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/engine_http.h"
#include "features/contacts/domain/repositories/contacts_repository.h"

#include <QPointer>

/** @brief Contacts search over GET /v1/contacts ("q" as given, "limit"). */
class ContactsRepositoryImpl final : public ContactsRepository
{
public:
    explicit ContactsRepositoryImpl(EngineHttp *http);

    QCoro::Task<QList<Contact>> search(QString query, int limit = defaultLimit) override;

private:
    QPointer<EngineHttp> m_http;
};
