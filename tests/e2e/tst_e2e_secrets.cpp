// SPDX-License-Identifier: GPL-3.0-or-later
// After a session (sign-in, reading, a restart that renews the session), the tokens the service handed
// out are nowhere but in the protected store: not in the preferences, the program's home folders, its
// standard output and error, the service's data folder or the service's log.
#include "fault_proxy.h"
#include "window_harness.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

// Sends this process's standard output and error to a file for as long as it lives.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        m_file.open();
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = dup(1);
        m_err = dup(2);
        dup2(m_file.handle(), 1);
        dup2(m_file.handle(), 2);
    }
    ~CapturedOutput() { restore(); }

    QByteArray restore()
    {
        if (m_out >= 0) {
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(m_out, 1);
            dup2(m_err, 2);
            close(m_out);
            close(m_err);
            m_out = m_err = -1;
        }
        QFile read(m_file.fileName());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

private:
    QTemporaryFile m_file;
    int m_out = -1;
    int m_err = -1;
};

// Files below `root` that hold any of `secrets`.
QStringList filesHolding(const QString &root, const QSet<QByteArray> &secrets)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        for (const QByteArray &secret : secrets) {
            if (content.contains(secret))
                found.append(file.fileName());
        }
    }
    return found;
}

} // namespace

class TestE2ESecrets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tokensStayInTheProtectedStore()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        FaultProxy observer;
        HarnessOptions options;
        options.serviceArguments = {QStringLiteral("--db"), data.filePath(QStringLiteral("demo.db")),
                                    QStringLiteral("--log")};
        options.clientServiceUrl = [&observer](const QUrl &service) {
            observer.setUpstream(service);
            return observer.url();
        };

        QSet<QByteArray> tokens;
        QByteArray output;
        QString stored;
        QString config;
        QString serviceLog;
        {
            CapturedOutput capture;
            WindowHarness h({}, options);
            bool journey = h.isReady() && h.signIn() && h.waitForItem(QStringLiteral("msg-INBOX-1"))
                && h.click(QStringLiteral("msg-INBOX-1")) && h.waitForItem(QStringLiteral("message-view"));
            // Closing and opening the program renews the session from the protected store.
            journey = journey && h.restart() && h.waitSignedIn();
            journey = journey
                && h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("Olá"),
                                 QStringLiteral("Oi"))
                    > 0
                && h.waitFor([&] { return !h.items(QStringLiteral("subject")).isEmpty(); }, QStringLiteral("the list"));
            // Ending the run writes everything the client keeps.
            journey = journey && h.restart() && h.waitSignedIn();
            tokens = observer.tokensSeen();
            for (const QString &value : std::as_const(h.store().values))
                stored += value;
            serviceLog = h.service().log();
            config = h.configPath();
            QVERIFY(QDir(config).exists());
            const QStringList leaks = filesHolding(config, tokens) + filesHolding(qEnvironmentVariable("HOME"), tokens)
                + filesHolding(data.path(), tokens);
            output = capture.restore();
            QVERIFY2(journey, output.right(4000).constData());
            QVERIFY2(leaks.isEmpty(),
                     qPrintable(QStringLiteral("tokens written to: ") + leaks.join(QStringLiteral(", "))));
        }

        // The proxy saw the real tokens (or this test proves nothing): the stored one is among them.
        QVERIFY(tokens.size() >= 4);
        QVERIFY(std::any_of(tokens.cbegin(), tokens.cend(),
                            [&](const QByteArray &t) { return stored.contains(QString::fromUtf8(t)); }));
        QVERIFY(serviceLog.contains(QLatin1String("POST /v1/auth/refresh 200")));
        for (const QByteArray &token : std::as_const(tokens)) {
            QVERIFY2(!output.contains(token), "a token on standard output or error");
            QVERIFY2(!serviceLog.contains(QString::fromUtf8(token)), "a token in the service's log");
        }
    }
};

KESTRIM_E2E_MAIN(TestE2ESecrets)
#include "tst_e2e_secrets.moc"
