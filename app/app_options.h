// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/** @brief The command line and environment of one run. */
struct AppOptions {
    QUrl serviceUrl;
    std::optional<QString> theme; // "light" or "dark" forces one; none follows the system
};

/** The service used when neither --service nor KESTRIM_SERVICE_URL says otherwise. */
inline const QString kDefaultServiceUrl = QStringLiteral("https://api.kestrimmail.com.br");

/**
 * @brief Reads `--service URL`, `--theme light|dark` and KESTRIM_SERVICE_URL (the flag wins).
 * On a refused value, `error` holds one line for the user and none is returned.
 */
[[nodiscard]] std::optional<AppOptions> parseAppOptions(const QStringList &arguments, const QString &environmentUrl, QString *error);
