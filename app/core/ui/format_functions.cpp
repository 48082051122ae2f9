// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/format_functions.h"

#include "core/format/display_format.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace {

std::optional<QDateTime> localDate(const QVariant &value)
{
    if (!value.canConvert<QDateTime>())
        return std::nullopt;
    const QDateTime time = value.toDateTime();
    if (!time.isValid())
        return std::nullopt;
    // A JS Date may arrive in UTC: the texts show the local wall clock.
    return time.toLocalTime();
}

} // namespace

QString FormatFunctions::formatShortDate(const QVariant &date) const
{
    return ::formatShortDate(localDate(date));
}

QString FormatFunctions::formatLongDate(const QVariant &date) const
{
    return ::formatLongDate(localDate(date));
}

QString FormatFunctions::formatCount(double n) const
{
    return ::formatCount(std::isfinite(n) ? qint64(std::trunc(n)) : 0);
}
