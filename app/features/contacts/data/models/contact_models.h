// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json_reader.h"

#include "core/network/json.h"
#include "features/contacts/domain/entities/contact.h"

#include <QList>
#include <QString>

/**
 * @brief Reads the contacts answer. "id" is taken as text whatever its JSON type; the other keys
 * must have their own type when present (else FormatError).
 */
struct ContactModels {
    using FormatError = JsonFormatError;

    ContactModels() = delete;

    /** @brief {"items": [...]}; absent or null "items" gives an empty list. */
    [[nodiscard]] static QList<Contact> contacts(const Json &json);
    [[nodiscard]] static Contact contact(const Json &json);
};
