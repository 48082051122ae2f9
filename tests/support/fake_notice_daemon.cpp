// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_notice_daemon.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUuid>

#include <cstdio>

namespace {

// Plays a desktop notification service on the session bus. The constructor opens a connection,
// exports the object's slots and claims the service name; only when all three succeed does it
// count as registered. Calls to Notify are then stored in order with the id handed back, and a
// test uses that id to press a button, which goes out as D-Bus signals on the same connection.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// Qt hands back the existing connection when a name is reused, so a fresh UUID keeps two daemons
// in one process apart.
QString uniqueConnectionName()
{
    return QStringLiteral("fake-notices-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

FakeNoticeDaemon::FakeNoticeDaemon(QStringList capabilities)
    : m_connectionName(uniqueConnectionName())
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName))
    , m_capabilities(std::move(capabilities))
{
    if (!m_bus.isConnected()) {
        std::fprintf(stderr, "fake notices: no session bus: %s\n", qPrintable(m_bus.lastError().message()));
        return;
    }
    // The object is exported before the name is claimed, so a client that sees the name appear can
    // call it at once.
    if (!m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots)) {
        std::fprintf(stderr, "fake notices: could not export the object\n");
        return;
    }
    // Take the name even from a notice service the session may already run.
    const auto reply = m_bus.interface()->registerService(service, QDBusConnectionInterface::ReplaceExistingService,
                                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "fake notices: the service name is taken\n");
        return;
    }
    m_registered = true;
}

FakeNoticeDaemon::~FakeNoticeDaemon()
{
    m_bus.unregisterObject(path);
    m_bus.unregisterService(service);
    // Qt keeps a named connection in its own table until it is disconnected by that name.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QStringList FakeNoticeDaemon::GetCapabilities()
{
    return m_capabilities;
}

uint FakeNoticeDaemon::Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                              const QStringList &actions, const QVariantMap &hints, int)
{
    // Ids count up from 1. The replaces id is ignored, so an update is stored as a further notice.
    const uint id = m_nextId++;
    m_shown.append(Shown{id, summary, body, actions, hints});
    return id;
}

void FakeNoticeDaemon::CloseNotification(uint id)
{
    // Reason 3 means closed by a call; the suffix makes it unsigned, as the signal's signature
    // requires.
    emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

QString FakeNoticeDaemon::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake notices");
}

void FakeNoticeDaemon::press(uint id, const QString &key)
{
    // The action goes first, since a client may forget the notice once it hears that it closed.
    emitSignal(QStringLiteral("ActionInvoked"), {id, key});
    emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNoticeDaemon::emitSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, service, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}
