// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/contacts/domain/entities/contact.h"

#include <QList>
#include <QString>

#include <QCoroTask>

/** @brief Searches the user's contacts on the service. Throws Failure. */
class ContactsRepository
{
public:
    static constexpr int defaultLimit = 20;

    virtual ~ContactsRepository() = default;

    /** @brief Contacts matching `query` (sent as given), at most `limit`, in the service's order. */
    virtual QCoro::Task<QList<Contact>> search(QString query, int limit = defaultLimit) = 0;
};
