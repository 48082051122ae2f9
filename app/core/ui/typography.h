// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

/** @brief The Material 3 type scale, set in Roboto (bundled as an application font). */
struct Typography {
    QFont displaySmall;
    QFont headlineSmall;
    QFont titleLarge;
    QFont titleMedium;
    QFont titleSmall;
    QFont bodyLarge;
    QFont bodyMedium;
    QFont bodySmall;
    QFont labelLarge;
    QFont labelMedium;
    QFont labelSmall;

    /** @brief The scale; loads the bundled fonts on first use. */
    [[nodiscard]] static const Typography &standard();
    /** @brief The family name the scale uses. */
    [[nodiscard]] static QString family();
};
