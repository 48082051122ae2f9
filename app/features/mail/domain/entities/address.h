// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief A mail address with its display name; both may be empty. */
struct Address {
    QString name;
    QString email;

    bool operator==(const Address &) const = default;

    /** @brief The name when there is one, else the address. */
    [[nodiscard]] QString display() const { return name.isEmpty() ? email : name; }
};
