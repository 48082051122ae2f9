// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;

/**
 * @brief Keeps one running copy per profile: a later start hands its arguments to the running one.
 *
 * Over the D-Bus session bus where there is one (a well-known name and an `Activate(as)` method),
 * else over a local socket (Windows, or Linux without a session bus). A copy that does not answer
 * within the timeout counts as gone or hung: the new start then runs by itself.
 */
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    /** Primary: this copy received the name and will report hand-overs. Secondary: another copy took
     *  the arguments, exit now. Alone: run without the name (none given, or a hung copy holds it). */
    enum class Role { Primary, Secondary, Alone };

    /** Automatic: the session bus when connected, else a local socket. */
    enum class Transport { Automatic, LocalSocket };

    /** `name` is a D-Bus well-known name (also used for the local socket); empty disables. */
    explicit SingleInstance(QString name, Transport transport = Transport::Automatic, QObject *parent = nullptr);
    ~SingleInstance() override;

    /** Tries to hand `arguments` to a running copy; when none answers, claims the name. Blocks about one timeout at most. */
    Role start(const QStringList &arguments, int timeoutMs = 2000);
    [[nodiscard]] QString name() const { return m_name; }

    /**
     * @brief The name for the profile whose settings live in `settingsFile`: the application id for the
     * usual profile (`usualSettingsFile`), the id plus a digest of the file otherwise (a test's private
     * folders, say), so separate profiles never meet. KESTRIM_SINGLE_INSTANCE=0 gives none.
     */
    [[nodiscard]] static QString nameFor(const QString &appId, const QString &settingsFile,
                                         const QString &usualSettingsFile);

Q_SIGNALS:
    /** A later start's arguments (after its program name). */
    void activated(const QStringList &arguments);

private:
    /** Taken: the running copy has the arguments. Nobody holds the name. Silent: someone does, but no answer came. */
    enum class Answer { Taken, Nobody, Silent };
    Answer handOver(const QStringList &arguments, int timeoutMs);
    bool claim();
    Answer handOverLocal(const QStringList &arguments, int timeoutMs);
    bool claimLocal();
    [[nodiscard]] QString socketName() const;

    QString m_name;
    // The bus members go unused where there is no bus (Windows).
    [[maybe_unused]] Transport m_transport;
    [[maybe_unused]] bool m_dbus = false;
    [[maybe_unused]] QObject *m_adaptor = nullptr;
    [[maybe_unused]] bool m_registered = false;
    QPointer<QLocalServer> m_server;
};
