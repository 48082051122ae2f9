// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

class QQmlEngine;

/**
 * @brief Makes `import Kestrim.Ui` work in `engine` and sets up the application theme (fonts,
 * system brightness). Call once per engine, before loading QML.
 */
void setupKestrimUi(QQmlEngine *engine);

/**
 * @brief Applies the value of the --theme option: "light" or "dark" force that brightness,
 * "system" follows the operating system again. False (and no change) for any other value.
 */
[[nodiscard]] bool applyThemeOption(QStringView value);
