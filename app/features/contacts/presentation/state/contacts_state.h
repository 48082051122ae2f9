// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/contacts/domain/entities/contact.h"

#include <QList>
#include <QString>

#include <optional>

/** @brief The contacts screen: the last finished search, whether one runs, and its failure. */
struct ContactsState {
    QList<Contact> items;
    bool loading = false;
    std::optional<QString> error;

    bool operator==(const ContactsState &) const = default;
};
