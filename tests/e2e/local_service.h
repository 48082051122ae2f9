// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

/**
 * @brief Runs kestrim-server on a free loopback port for the length of a test.
 *
 * `extraArguments` follow the defaults (`--port 0 --db :memory: --demo --dev`), so `--db PATH` replaces
 * the in-memory database. With a database on disk, kill() and start() stop the service abruptly and bring
 * it back on the same port and data, as a crash and a restart would. The /dev routes need the token the
 * service prints at start (`devToken()`, new at every start) in the `X-Kestrim-Dev-Token` header.
 */
class LocalService
{
public:
    explicit LocalService(const QStringList &extraArguments = {});
    ~LocalService();

    [[nodiscard]] bool isReady() const { return m_url.isValid(); }
    [[nodiscard]] bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] QString demoEmail() const { return m_demoEmail; }
    [[nodiscard]] QString demoPassword() const { return m_demoPassword; }
    [[nodiscard]] QByteArray devToken() const { return m_devToken; }
    /** Everything the service printed so far. */
    [[nodiscard]] QString log() const;

    /** Ends the process at once (SIGKILL): connections drop mid-answer. */
    void kill();
    /** Starts it again on the port it had; false (and the reason in log()) when it did not come up. */
    bool start();

private:
    bool launch(const QString &port);

    mutable QProcess m_process;
    QStringList m_extraArguments;
    QUrl m_url;
    QString m_demoEmail;
    QString m_demoPassword;
    QByteArray m_devToken;
    mutable QString m_log;
};
