// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class Brightness { Light, Dark };

/** @brief Every colour role of a Material 3 scheme. */
struct ColorScheme {
    Brightness brightness = Brightness::Light;
    QColor seed;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor inversePrimary;
    QColor surfaceDim;
    QColor surfaceBright;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;

    /** @brief The role names in a fixed order (camelCase, as the member names). */
    [[nodiscard]] static const QStringList &roleNames();
    /** @brief The role members, in the order of roleNames(). */
    [[nodiscard]] static const QList<QColor ColorScheme::*> &roleMembers();
    [[nodiscard]] std::optional<QColor> role(QStringView name) const;

    bool operator==(const ColorScheme &) const = default;
};

/** @brief The tonal-spot scheme (standard contrast) of a seed colour; the seed's alpha is ignored. */
[[nodiscard]] ColorScheme colorSchemeFromSeed(Brightness brightness, const QColor &seed);
