// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/portal_appearance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

// Reads the desktop portal's colour scheme over the session bus and reduces it to a dark or not
// dark answer. The constructor subscribes to changes and then reads the current value, blocking
// only if the portal already runs. Replies and change signals both end in apply(), which stores
// the answer and announces it only when it differs. Without a bus or a portal the answer stays
// empty, and the owner has to fall back on something else.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

} // namespace

PortalAppearance::PortalAppearance(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return;
    // A portal that is not running but can be started by the bus still counts; only when neither
    // holds is the whole setup skipped.
    const bool running = bus.interface()->isServiceRegistered(kService);
    const bool activatable = !running && bus.interface()->activatableServiceNames().value().contains(kService);
    if (!running && !activatable)
        return;

    // Subscribing comes before the read, so a change made between the two is not lost.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    if (running) {
        // A running portal answers within milliseconds; waiting avoids a wrong first frame.
        const QDBusMessage reply = bus.call(read, QDBus::Block, 500);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            apply(reply.arguments().constFirst());
        // On this path changed() fires inside the constructor, before an owner can connect, so the
        // owner must query prefersDark() itself afterwards.
        return;
    }
    // Starting the portal can take a while: do not hold the first frame for it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 5000), this);
    // The watcher is a child of this object, so an answer cannot arrive after its destruction.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            apply(reply.arguments().constFirst());
        watcher->deleteLater();
    });
}

void PortalAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == kGroup && key == kKey)
        apply(value.variant());
}

void PortalAppearance::apply(const QVariant &value)
{
    // Older portals wrap the value in a second variant.
    QVariant unwrapped = value;
    // A reply holding a variant within a variant around 1 takes two rounds to reach the number.
    // The limit of three bounds the unwrapping.
    for (int depth = 0; depth < 3 && unwrapped.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        unwrapped = unwrapped.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = unwrapped.toUInt(&ok);
    // A value that is not a number leaves the last known answer in place.
    if (!ok)
        return;
    const bool dark = scheme == 1; // 0 no preference, 1 prefer dark, 2 prefer light
    // The first answer is announced even when it is false, because an empty optional differs from
    // false. A move from 0 to 2 is silent, as both mean not dark.
    if (m_prefersDark == dark)
        return;
    m_prefersDark = dark;
    Q_EMIT changed();
}
