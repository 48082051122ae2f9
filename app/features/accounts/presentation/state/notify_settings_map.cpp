// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/notify_settings_map.h"

#include <QVariantList>

// Converts notification settings to a QVariantMap and back, using the same six keys in both
// directions. Reading starts from a default-constructed NotifySettings and overlays what the map
// holds, so a partial map still gives a complete object. Neither direction checks the range of
// days or times.
QVariantMap notifySettingsMap(const NotifySettings &n)
{
    QVariantList days;
    for (int d : n.days)
        days.append(d);
    return {{QStringLiteral("mode"), notifyModeName(n.mode)},
            {QStringLiteral("days"), days},
            {QStringLiteral("start"), n.start},
            {QStringLiteral("end"), n.end},
            {QStringLiteral("primaryOnly"), n.primaryOnly},
            {QStringLiteral("silent"), n.silent}};
}

NotifySettings notifySettingsFromMap(const QVariantMap &map)
{
    NotifySettings n;
    n.mode = notifyModeFromName(map.value(QStringLiteral("mode")).toString()).value_or(NotifyMode::always);
    // An absent key keeps the default days, while a present but empty list leaves no days at all.
    if (map.contains(QStringLiteral("days"))) {
        n.days.clear();
        for (const QVariant &d : map.value(QStringLiteral("days")).toList())
            n.days.insert(d.toInt());
    }
    n.start = map.value(QStringLiteral("start"), n.start).toInt();
    n.end = map.value(QStringLiteral("end"), n.end).toInt();
    n.primaryOnly = map.value(QStringLiteral("primaryOnly"), n.primaryOnly).toBool();
    n.silent = map.value(QStringLiteral("silent"), n.silent).toBool();
    return n;
}
