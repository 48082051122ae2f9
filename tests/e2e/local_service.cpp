// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_service.h"

#include <QDeadlineTimer>

// Runs the server as a child process and learns its address and credentials from the lines it
// prints. The constructor and start() both go through launch(), which blocks until a "listening: "
// line gives m_url, the process ends or time runs out. m_url outlives kill(), and start() reuses
// its port so that clients find the restarted service at the same address. Output gathers in
// m_log, whichever method reads it.
LocalService::LocalService(const QStringList &extraArguments)
    : m_extraArguments(extraArguments)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    launch(QStringLiteral("0"));
}

LocalService::~LocalService()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // It gets up to five seconds to end by itself before it is killed.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString LocalService::log() const
{
    if (m_process.isOpen())
        m_log += QString::fromUtf8(m_process.readAll());
    return m_log;
}

void LocalService::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    (void)log(); // keep what it printed before it went
}

bool LocalService::start()
{
    if (m_process.state() != QProcess::NotRunning)
        return true;
    if (!m_url.isValid())
        return launch(QStringLiteral("0"));
    const QUrl before = m_url;
    // launch() takes a valid m_url as its sign of success, so the old one must be cleared first.
    m_url = QUrl();
    // A port just given up can stay taken for a moment; try again within a bound.
    QDeadlineTimer deadline(15000);
    while (!launch(QString::number(before.port())) && !deadline.hasExpired())
        m_process.waitForFinished(200);
    return m_url == before;
}

bool LocalService::launch(const QString &port)
{
    (void)log();
    m_process.start(QStringLiteral(KESTRIM_SERVER_PATH),
                    QStringList{QStringLiteral("--port"), port, QStringLiteral("--db"), QStringLiteral(":memory:"),
                                QStringLiteral("--demo"), QStringLiteral("--dev")}
                        + m_extraArguments);
    QDeadlineTimer deadline(30000);
    QByteArray pending;
    while (!m_url.isValid() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
            break;
        pending += m_process.readAll();
        qsizetype nl;
        // A read can end inside a line; the rest stays in pending until its line feed comes.
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            m_log += line + QLatin1Char('\n');
            if (line.startsWith(QLatin1String("demo: "))) {
                const QStringList parts = line.mid(6).split(QLatin1Char(' '));
                m_demoEmail = parts.value(0);
                m_demoPassword = parts.value(1);
            } else if (line.startsWith(QLatin1String("dev: "))) {
                m_devToken = line.mid(5).toLatin1();
            } else if (line.startsWith(QLatin1String("listening: "))) {
                m_url = QUrl(line.mid(11));
            }
        }
    }
    // An unfinished last line is not parsed but still reaches the log.
    m_log += QString::fromUtf8(pending);
    return m_url.isValid();
}
