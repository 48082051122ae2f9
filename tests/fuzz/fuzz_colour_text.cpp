// SPDX-License-Identifier: GPL-3.0-or-later
// Colour texts from the service: a tab's "color" and a space's "color".
#include "features/accounts/presentation/state/space_style.h"
#include "features/mail/presentation/state/mail_rules.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // A space always gets an opaque colour: its own, or the brand colour.
    const QColor space = colorFromHex(text);
    if (!space.isValid() || space.alpha() != 255)
        std::abort();

    // A tab colour is "#RRGGBB" or none, and then it is exactly those digits, as a space reads them.
    if (const std::optional<QColor> tab = tabColor(std::optional<QString>(text))) {
        if (!tab->isValid() || tab->alpha() != 255 || text.size() != 7
            || tab->name(QColor::HexRgb).mid(1) != text.mid(1).toLower())
            std::abort();
        if (text.startsWith(QLatin1Char('#')) && *tab != space)
            std::abort();
    }
    return 0;
}
