// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/color_scheme.h"

#include "core/theme/color_math.h"
#include "core/theme/hct.h"
#include "core/theme/tonal_palette.h"

#include <array>

namespace {

// Turns one seed colour into a full set of themed colours. A table gives each role its ColorScheme
// member, a palette and one tone per brightness; colorSchemeFromSeed builds the palettes from the
// seed's hue and walks the table to fill the struct. The name, member and lookup functions read
// the same table, so a role added there shows up in all of them. The enumerators' order matters,
// because their values index the palette array built in colorSchemeFromSeed.
enum class Palette { Primary, Secondary, Tertiary, Neutral, NeutralVariant, Error };

// One row ties a role's name to the member it fills and to the colour it gets: "primary" is tone
// 40 of the Primary palette in the light scheme and tone 80 in the dark one.
struct RoleRule {
    const char *name;
    // A pointer to member names a field without an object, so one constexpr table serves any
    // ColorScheme, for writing and for reading.
    QColor ColorScheme::*member;
    Palette palette;
    // Tones are L* values, from 0 for black to 100 for white.
    double lightTone;
    double darkTone;
};

// At standard contrast every one of these tones already meets its contrast target against its
// background, so no role needs its tone adjusted.
constexpr std::array kRules{
    RoleRule{"primary", &ColorScheme::primary, Palette::Primary, 40, 80},
    RoleRule{"onPrimary", &ColorScheme::onPrimary, Palette::Primary, 100, 20},
    RoleRule{"primaryContainer", &ColorScheme::primaryContainer, Palette::Primary, 90, 30},
    RoleRule{"onPrimaryContainer", &ColorScheme::onPrimaryContainer, Palette::Primary, 30, 90},
    RoleRule{"secondary", &ColorScheme::secondary, Palette::Secondary, 40, 80},
    RoleRule{"onSecondary", &ColorScheme::onSecondary, Palette::Secondary, 100, 20},
    RoleRule{"secondaryContainer", &ColorScheme::secondaryContainer, Palette::Secondary, 90, 30},
    RoleRule{"onSecondaryContainer", &ColorScheme::onSecondaryContainer, Palette::Secondary, 30, 90},
    RoleRule{"tertiary", &ColorScheme::tertiary, Palette::Tertiary, 40, 80},
    RoleRule{"onTertiary", &ColorScheme::onTertiary, Palette::Tertiary, 100, 20},
    RoleRule{"tertiaryContainer", &ColorScheme::tertiaryContainer, Palette::Tertiary, 90, 30},
    RoleRule{"onTertiaryContainer", &ColorScheme::onTertiaryContainer, Palette::Tertiary, 30, 90},
    RoleRule{"error", &ColorScheme::error, Palette::Error, 40, 80},
    RoleRule{"onError", &ColorScheme::onError, Palette::Error, 100, 20},
    RoleRule{"errorContainer", &ColorScheme::errorContainer, Palette::Error, 90, 30},
    RoleRule{"onErrorContainer", &ColorScheme::onErrorContainer, Palette::Error, 30, 90},
    RoleRule{"background", &ColorScheme::background, Palette::Neutral, 98, 6},
    RoleRule{"onBackground", &ColorScheme::onBackground, Palette::Neutral, 10, 90},
    RoleRule{"surface", &ColorScheme::surface, Palette::Neutral, 98, 6},
    RoleRule{"onSurface", &ColorScheme::onSurface, Palette::Neutral, 10, 90},
    RoleRule{"surfaceVariant", &ColorScheme::surfaceVariant, Palette::NeutralVariant, 90, 30},
    RoleRule{"onSurfaceVariant", &ColorScheme::onSurfaceVariant, Palette::NeutralVariant, 30, 80},
    RoleRule{"outline", &ColorScheme::outline, Palette::NeutralVariant, 50, 60},
    RoleRule{"outlineVariant", &ColorScheme::outlineVariant, Palette::NeutralVariant, 80, 30},
    RoleRule{"shadow", &ColorScheme::shadow, Palette::Neutral, 0, 0},
    RoleRule{"scrim", &ColorScheme::scrim, Palette::Neutral, 0, 0},
    RoleRule{"inverseSurface", &ColorScheme::inverseSurface, Palette::Neutral, 20, 90},
    RoleRule{"inverseOnSurface", &ColorScheme::inverseOnSurface, Palette::Neutral, 95, 20},
    RoleRule{"inversePrimary", &ColorScheme::inversePrimary, Palette::Primary, 80, 40},
    RoleRule{"surfaceDim", &ColorScheme::surfaceDim, Palette::Neutral, 87, 6},
    RoleRule{"surfaceBright", &ColorScheme::surfaceBright, Palette::Neutral, 98, 24},
    RoleRule{"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest, Palette::Neutral, 100, 4},
    RoleRule{"surfaceContainerLow", &ColorScheme::surfaceContainerLow, Palette::Neutral, 96, 10},
    RoleRule{"surfaceContainer", &ColorScheme::surfaceContainer, Palette::Neutral, 94, 12},
    RoleRule{"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh, Palette::Neutral, 92, 17},
    RoleRule{"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, Palette::Neutral, 90, 22},
};

} // namespace

// The order is that of kRules, so index i here and index i of roleMembers() are the same role.
const QStringList &ColorScheme::roleNames()
{
    // The initializer runs once, on the first call, even if several threads arrive together; later
    // calls return the same list.
    static const QStringList names = [] {
        QStringList out;
        for (const RoleRule &rule : kRules)
            out.append(QString::fromLatin1(rule.name));
        return out;
    }();
    return names;
}

// Filled from the same walk over kRules as roleNames(), which is what keeps the two lists
// parallel.
const QList<QColor ColorScheme::*> &ColorScheme::roleMembers()
{
    static const QList<QColor ColorScheme::*> members = [] {
        QList<QColor ColorScheme::*> out;
        for (const RoleRule &rule : kRules)
            out.append(rule.member);
        return out;
    }();
    return members;
}

// A linear search with an exact, case-sensitive match: "onPrimary" is found, "onprimary" gives
// nullopt. The seed and brightness have no row in the table, so they cannot be looked up here.
std::optional<QColor> ColorScheme::role(QStringView name) const
{
    for (const RoleRule &rule : kRules) {
        if (name == QLatin1StringView(rule.name))
            return this->*rule.member;
    }
    return std::nullopt;
}

// Only the hue of the seed reaches the palettes. Its chroma and tone are dropped, so a pale and a
// vivid seed of equal hue differ only in the stored seed field.
ColorScheme colorSchemeFromSeed(Brightness brightness, const QColor &seed)
{
    const Hct source = Hct::fromRgb(seed.rgb());
    // The tonal-spot palettes: a calm primary, a muted secondary, a tertiary turned 60 degrees.
    const std::array palettes{
        TonalPalette(source.hue, 36.0),
        TonalPalette(source.hue, 16.0),
        TonalPalette(sanitizedDegrees(source.hue + 60.0), 24.0),
        TonalPalette(source.hue, 6.0),
        TonalPalette(source.hue, 8.0),
        TonalPalette(25.0, 84.0),
    };

    ColorScheme scheme;
    scheme.brightness = brightness;
    scheme.seed = QColor(seed.rgb());
    for (const RoleRule &rule : kRules) {
        const double tone = brightness == Brightness::Light ? rule.lightTone : rule.darkTone;
        // The enumerator's value is the array index, so the palettes above must stay in the order
        // of Palette. In the dark scheme onSurface takes Neutral, index 3, with chroma 6, at tone
        // 90.
        scheme.*rule.member = QColor(palettes[static_cast<int>(rule.palette)].tone(tone));
    }
    return scheme;
}
