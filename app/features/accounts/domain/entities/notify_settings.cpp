// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/domain/entities/notify_settings.h"

#include <limits>

// Holds the rules for new-mail notices: mode names, the check whether a moment is allowed, and the
// text form of times. Times are minutes after midnight throughout, and notifyTimeText() and
// parseNotifyTime() convert them to and from text. allows() depends only on the settings and the
// moment given.
QString notifyModeName(NotifyMode mode)
{
    switch (mode) {
    case NotifyMode::always:
        return QStringLiteral("always");
    case NotifyMode::schedule:
        return QStringLiteral("schedule");
    case NotifyMode::off:
        return QStringLiteral("off");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QStringLiteral("always");
}

std::optional<NotifyMode> notifyModeFromName(const QString &name)
{
    // Searching through notifyModeName() keeps the spellings in one place, but a new mode must be
    // added to this list too.
    for (const NotifyMode mode : {NotifyMode::always, NotifyMode::schedule, NotifyMode::off}) {
        if (notifyModeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

NotifySettings NotifySettings::copyWith(const Changes &changes) const
{
    // An unset optional keeps the old value; a set one replaces it even when it holds false or an
    // empty set.
    NotifySettings copy = *this;
    if (changes.days)
        copy.days = *changes.days;
    if (changes.end)
        copy.end = *changes.end;
    if (changes.mode)
        copy.mode = *changes.mode;
    if (changes.primaryOnly)
        copy.primaryOnly = *changes.primaryOnly;
    if (changes.silent)
        copy.silent = *changes.silent;
    if (changes.start)
        copy.start = *changes.start;
    return copy;
}

bool NotifySettings::allows(const QDateTime &time) const
{
    switch (mode) {
    case NotifyMode::off:
        return false;
    case NotifyMode::always:
        return true;
    case NotifyMode::schedule:
        break;
    }
    // The remainder turns Qt's Sunday, 7, into 0 and leaves the other days as they are.
    const int day = time.date().dayOfWeek() % 7; // Qt counts Monday = 1 ... Sunday = 7
    const int minute = time.time().hour() * 60 + time.time().minute();
    // The start is included and the end is not: with 480 and 1080, 08:00 passes and 18:00 does
    // not.
    if (start < end)
        return days.contains(day) && start <= minute && minute < end;
    // The window passes midnight: the part after midnight belongs to the day it started on.
    const int previous = (day + 6) % 7;
    // With days {5}, start 1320 and end 360, Saturday 05:00 is minute 300 and its previous day is
    // 5, so it passes. Equal start and end cover 24 hours from the start. Adding 6 above, not
    // subtracting 1, turns Sunday's 0 into 6 instead of -1.
    return (days.contains(day) && minute >= start) || (days.contains(previous) && minute < end);
}

QString notifyTimeText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> parseNotifyTime(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // "8" and "8:30:00" both stop here.
    if (parts.size() != 2)
        return std::nullopt;
    bool okHours = false;
    bool okMinutes = false;
    const qint64 hours = parts[0].toLongLong(&okHours);
    const qint64 minutes = parts[1].toLongLong(&okMinutes);
    if (!okHours || !okMinutes)
        return std::nullopt;
    // No range check on the parts, but the sum must still fit.
    constexpr qint64 limit = std::numeric_limits<int>::max();
    if (hours > limit / 60 || hours < -limit / 60)
        return std::nullopt;
    const qint64 total = hours * 60 + minutes;
    if (total > limit || total < -limit)
        return std::nullopt;
    // Parts need no padding and may exceed clock values: "8:5" gives 485 and "25:70" gives 1570.
    return static_cast<int>(total);
}
