// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/**
 * @brief Reads the service base address once, at start.
 *
 * Accepts `https://host[:port]` and, for the local service only, `http://` to a loopback host
 * (127.0.0.0/8, ::1, localhost). Any path is dropped: every request replaces it.
 * On refusal, `error` says why in one line.
 */
[[nodiscard]] std::optional<QUrl> parseServiceAddress(const QString &text, QString *error = nullptr);
