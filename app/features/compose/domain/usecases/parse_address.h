// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/address.h"

#include <QString>

#include <optional>

/**
 * @brief Reads a typed recipient: `Name <a@b.c>`, `"Name" <a@b.c>` or a bare `a@b.c`.
 * Gives none when what is left is not a plausible address; letter case is kept as typed.
 */
[[nodiscard]] std::optional<Address> parseAddress(const QString &text);
