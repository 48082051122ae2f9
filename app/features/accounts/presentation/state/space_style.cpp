// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/space_style.h"

#include <QHash>

#include <algorithm>

// Maps a space's colour text and icon key to a QColor and an icon name, each with a fallback for
// values it does not know.
QColor colorFromHex(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    // Only plain hex digits: the number parser would also take signs, blanks and a "0x" prefix.
    const bool hex = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    });
    bool ok = false;
    // Rejected text skips the conversion and leaves ok false; a number too large for 64 bits also
    // clears it, so both end in the brand colour.
    const qulonglong value = hex ? digits.toULongLong(&ok, 16) : 0;
    if (!ok)
        return kBrandColor;
    // "#80E0A526" gives E0, A5, 26, since the masks drop the leading 80. Three digits are not
    // expanded: "#FFF" is 0x000FFF, so red 0, green 0x0F, blue 0xFF.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor spaceColor(const Space &space)
{
    return colorFromHex(space.color);
}

QString spaceIcon(const QString &key)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("person"), QStringLiteral("person_outline")},
        {QStringLiteral("work"), QStringLiteral("work_outline")},
        {QStringLiteral("home"), QStringLiteral("outlined/home")},
        {QStringLiteral("store"), QStringLiteral("outlined/storefront")},
        {QStringLiteral("school"), QStringLiteral("outlined/school")},
        {QStringLiteral("groups"), QStringLiteral("outlined/groups")},
        {QStringLiteral("favorite"), QStringLiteral("favorite_border")},
        {QStringLiteral("star"), QStringLiteral("star_outline")},
    };
    return icons.value(key, QStringLiteral("outlined/folder"));
}
