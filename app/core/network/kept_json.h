// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json.h"

#include <QString>

#include <optional>

/** Service answers kept on this computer for the next start, where only their owner may read them. */
namespace kept_json {

/**
 * @brief Writes `document` to `path`, a file of `folder`, both the user's alone (0700 and 0600).
 * Not keeping only costs the next start a moment, so a failure is not reported.
 */
void write(const QString &folder, const QString &path, const Json &document);

/** @brief The document at `path`; none when it is missing, unreadable, larger than `maxBytes` (if set) or not JSON. */
[[nodiscard]] std::optional<Json> read(const QString &path, std::optional<qint64> maxBytes = std::nullopt);

} // namespace kept_json
