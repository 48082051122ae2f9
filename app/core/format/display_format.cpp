// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/display_format.h"

namespace {

// Builds the dates and counts shown to the user from fixed day-first patterns and "." grouping,
// without consulting the system locale. The two date functions give an empty string for a missing
// or invalid time, and they share this zero-padding helper (7 gives "07").
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatShortDate(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return QString();
    // Calendar days are compared as each value holds them, with no zone conversion, so both times
    // must be in the same zone. Yesterday evening already shows as a date.
    const QDate d = time->date();
    const QDate today = now.date();
    if (d == today)
        return two(time->time().hour()) + QLatin1Char(':') + two(time->time().minute());
    if (d.year() == today.year())
        return two(d.day()) + QLatin1Char('/') + two(d.month());
    return two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + QString::number(d.year());
}

QString formatLongDate(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return QString();
    const QDate d = time->date();
    const QTime t = time->time();
    return two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + QString::number(d.year())
        + QLatin1Char(' ') + two(t.hour()) + QLatin1Char(':') + two(t.minute());
}

QString formatCount(qint64 n)
{
    // Work on the unsigned magnitude so the most negative value does not overflow.
    const quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0)
        out.append(QLatin1Char('-'));
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to write, this one included. For 1234 the dot goes in at i = 1,
        // where three remain; `i > 0` keeps 100 from starting with one.
        const qsizetype after = digits.size() - i;
        if (i > 0 && after % 3 == 0)
            out.append(QLatin1Char('.'));
        out.append(digits[i]);
    }
    return out;
}
