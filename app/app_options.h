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
    QStringList mailto;           // links to open as new messages once a mailbox is shown
    bool compose = false;         // a new empty message once a mailbox is shown
};

/** The service used when neither --service, KESTRIM_SERVICE_URL nor the settings say otherwise. */
inline const QString kDefaultServiceUrl = QStringLiteral("https://api.kestrimmail.com.br");

/** The settings key an installed copy reads its service address from. */
inline const QString kServiceSettingKey = QStringLiteral("service/url");
/** The theme chosen in the window ("light", "dark" or "system"); `--theme` wins over it. */
inline const QString kThemeSettingKey = QStringLiteral("theme");

/**
 * @brief Reads the command line (see parseCommandLine) and chooses the service address: `--service`,
 * then KESTRIM_SERVICE_URL (`environmentUrl`), then the settings file (`storedUrl`), then the default.
 * On a refused value, `error` holds the lines for the user and none is returned.
 */
[[nodiscard]] std::optional<AppOptions> parseAppOptions(const QStringList &arguments, const QString &environmentUrl,
                                                        QString *error, const QString &storedUrl = {});
