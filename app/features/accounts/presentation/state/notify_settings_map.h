// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/notify_settings.h"

#include <QVariantMap>

/** @brief The settings as QML sees them: mode (its name), days (ascending), start, end, primaryOnly, silent. */
[[nodiscard]] QVariantMap notifySettingsMap(const NotifySettings &settings);

/** @brief Settings from such a map; missing keys keep the defaults, an unknown mode is `always`. */
[[nodiscard]] NotifySettings notifySettingsFromMap(const QVariantMap &map);
