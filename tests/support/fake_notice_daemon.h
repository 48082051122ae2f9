// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

/**
 * @brief The desktop's notification service, played on a connection of its own to the session bus:
 * it records every notice it is given and presses buttons when the test says so.
 */
class FakeNoticeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id = 0;
        QString title;
        QString body;
        /** Keys and texts, alternating, as sent. */
        QStringList actions;
        QVariantMap hints;
    };

    /** @brief `capabilities` is what GetCapabilities answers ("actions", "body-markup", ...). */
    explicit FakeNoticeDaemon(QStringList capabilities);
    ~FakeNoticeDaemon() override;

    /** @brief False when the bus or the service name could not be had (the reason is printed). */
    [[nodiscard]] bool isRegistered() const { return m_registered; }
    [[nodiscard]] const QList<Shown> &shown() const { return m_shown; }
    /** @brief The user presses the button `key` of notice `id`; the service then closes it, as most do. */
    void press(uint id, const QString &key);

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    void emitSignal(const QString &name, const QVariantList &arguments);

    QString m_connectionName;
    QDBusConnection m_bus;
    QStringList m_capabilities;
    QList<Shown> m_shown;
    uint m_nextId = 1;
    bool m_registered = false;
};
