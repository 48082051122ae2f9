// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy: a later start of the real program hands its command line to the window the harness
// runs (over the same channel and name the program would use for this profile) and leaves with 0; a
// mailto: link opens the compose window there, filled from the link.
#include "command_line.h"
#include "platform/native/single_instance.h"
#include "window_harness.h"

#include <QProcess>
#include <QQuickItem>
#include <QSettings>

class TestE2eSingleCopy : public QObject
{
    Q_OBJECT

    // The program started again for the harness's profile (its settings folder); its exit code.
    static int startAgain(const WindowHarness &h, const QStringList &arguments)
    {
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), h.configPath());
        later.setProcessEnvironment(env);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(KESTRIM_HOST_PATH), arguments);
        // This process must keep answering while the later one calls it.
        if (!QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 20000)) {
            later.kill();
            later.waitForFinished();
            return -1;
        }
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }

    static QStringList chips(const WindowHarness &h)
    {
        QStringList texts;
        for (QQuickItem *chip : h.items(QStringLiteral("recipient-chip")))
            texts.append(chip->property("text").toString());
        return texts;
    }

private Q_SLOTS:
    void laterStartOpensItsLinkInTheRunningWindow()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        // The name the program derives from this profile's settings file (not the usual one).
        SingleInstance running(SingleInstance::nameFor(kAppId, QSettings().fileName(), QString()));
        QCOMPARE(running.start({}), SingleInstance::Role::Primary);
        QList<QStringList> received;
        connect(&running, &SingleInstance::activated, this, [&](const QStringList &arguments) {
            received.append(arguments);
            h.handOver(arguments);
        });
        QVERIFY(h.signIn());

        // A plain start only brings the window up.
        QCOMPARE(startAgain(h, {}), 0);
        QVERIFY(h.waitFor([&] { return received.size() == 1; }, QStringLiteral("the plain start handed over")));
        QCOMPARE(received.first(), QStringList{});

        QCOMPARE(startAgain(h, {QStringLiteral("mailto:caio@exemplo.com.br?subject=Oi")}), 0);
        QVERIFY(h.waitForItem(QStringLiteral("compose-window")));
        QVERIFY(h.waitFor([&] { return chips(h) == QStringList{QStringLiteral("caio@exemplo.com.br")}; },
                          QStringLiteral("the link's recipient")));
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Oi"));
        QCOMPARE(h.items(QStringLiteral("compose-window")).size(), 1);
        QVERIFY2(h.scriptFaults().isEmpty(), qPrintable(h.scriptFaults().join(QLatin1Char('\n'))));
    }

    void linkGivenAtStartOpensOnceSignedIn()
    {
        // The link waits for the mailbox: the login screen comes first.
        WindowHarness h({QStringLiteral("mailto:bia@exemplo.com.br?subject=Or%C3%A7amento")});
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("compose-window")));
        QVERIFY(h.waitFor([&] { return chips(h) == QStringList{QStringLiteral("bia@exemplo.com.br")}; },
                          QStringLiteral("the link's recipient")));
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Orçamento"));
        QCOMPARE(h.items(QStringLiteral("compose-window")).size(), 1);
    }
};

KESTRIM_E2E_MAIN(TestE2eSingleCopy)
#include "tst_e2e_single_copy.moc"
