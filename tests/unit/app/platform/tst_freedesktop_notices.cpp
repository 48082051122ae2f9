// SPDX-License-Identifier: GPL-3.0-or-later
// Notices through the desktop's notification service, against a stand-in for it on the session bus.
#include "platform/native/freedesktop_notices.h"
#include "support/fake_notice_daemon.h"

#include "support/await.h"

#include <QTest>

namespace {

// Sends notices over the session bus to a fake notification daemon and checks both directions:
// what the daemon receives from show(), and which button press comes back through the callback.
// The capabilities given to the daemon decide whether buttons are sent and whether the body is
// escaped. Each test builds its own daemon, which must be registered before a notice can be shown.
const QStringList withButtons{"actions", "body", "body-markup"};

} // namespace

class TestFreedesktopNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNoticeGoesOutAsTheDesktopReadsIt_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("body");

        // A flat list of pairs, each action's key followed by its label.
        const QStringList buttons{"default", "Abrir", "archive", "Arquivar"};
        // With body-markup the text is escaped so that it shows literally: "<img" becomes
        // "&lt;img", and an "&amp;" already in the text becomes "&amp;amp;".
        QTest::newRow("buttons, markup escaped")
            << withButtons << false << buttons << "Fatura &lt;img src=&quot;http://x/p.png&quot;&gt; &amp;amp; mais";
        // Without body-markup the same text must go out untouched, as escaping would show up as
        // stray entities. Without "actions" the buttons are left out.
        QTest::newRow("no buttons on this desktop, plain body")
            << QStringList{"body"} << true << QStringList{} << "Fatura <img src=\"http://x/p.png\"> &amp; mais";
    }

    void aNoticeGoesOutAsTheDesktopReadsIt()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(bool, silent);
        QFETCH(QStringList, actions);
        QFETCH(QString, body);
        FakeNoticeDaemon daemon(capabilities);
        QVERIFY(daemon.isRegistered());
        FreedesktopNotices notices;

        QCOMPARE(awaitTask(notices.offersButtons()), capabilities.contains("actions"));
        const DesktopNotice notice{QStringLiteral("Bia <b>"),
                                   QStringLiteral("Fatura <img src=\"http://x/p.png\"> &amp; mais"),
                                   {{"default", "Abrir"}, {"archive", "Arquivar"}},
                                   silent};
        QCOMPARE(awaitTask(notices.show(notice, [](const QString &) {})), true);
        QCOMPARE(daemon.shown().size(), 1);
        const FakeNoticeDaemon::Shown &shown = daemon.shown().first();
        QCOMPARE(shown.title, QStringLiteral("Bia <b>")); // the summary is never markup
        QCOMPARE(shown.body, body);
        QCOMPARE(shown.actions, actions);
        // A missing hint also reads as false, so the silent row is the one that proves the hint is
        // sent.
        QCOMPARE(shown.hints.value("suppress-sound").toBool(), silent);
        QCOMPARE(shown.hints.value("category").toString(), QStringLiteral("email.arrived"));
    }

    void aPressedButtonIsReportedOnce()
    {
        FakeNoticeDaemon daemon(withButtons);
        QVERIFY(daemon.isRegistered());
        FreedesktopNotices notices;
        QStringList chosen;
        const DesktopNotice notice{"Bia", "Oi", {{"default", "Abrir"}, {"read", "Marcar como lida"}}, false};
        QCOMPARE(awaitTask(notices.show(notice, [&](const QString &key) { chosen.append(key); })), true);
        // The prefix tells the two callbacks apart, so a press delivered to the wrong notice would
        // show in the list.
        QCOMPARE(awaitTask(notices.show(notice, [&](const QString &key) { chosen.append("second:" + key); })), true);
        QCOMPARE(notices.waiting(), 2);

        daemon.press(daemon.shown().first().id, "read");
        QVERIFY(QTest::qWaitFor([&] { return !chosen.isEmpty(); }, 5000));
        // Repeats a press already reported. It is sent before the second notice's press, so if it
        // were reported again the list would hold "read" twice and the comparison below would
        // fail.
        daemon.press(daemon.shown().first().id, "read");
        daemon.press(daemon.shown().last().id, "default");
        QVERIFY(QTest::qWaitFor([&] { return chosen.size() == 2; }, 5000));
        QCOMPARE(chosen, (QStringList{"read", "second:default"}));
        // Each reported press takes its notice off the waiting list, bringing the count from 2 to
        // 0.
        QCOMPARE(notices.waiting(), 0);
    }

    void withoutAServiceNothingIsShown()
    {
        FreedesktopNotices notices;
        // With no service on the bus both calls finish with false instead of raising an error or
        // waiting for one to appear.
        QCOMPARE(awaitTask(notices.offersButtons()), false);
        QCOMPARE(awaitTask(notices.show(DesktopNotice{"Bia", "Oi", {}, false}, {})), false);

        // A service that starts later is found at the next notice.
        FakeNoticeDaemon daemon(withButtons);
        QVERIFY(daemon.isRegistered());
        // The same notices object failed a moment ago, so it must not hold on to the earlier
        // absence.
        QCOMPARE(awaitTask(notices.show(DesktopNotice{"Bia", "Oi", {}, false}, {})), true);
        QCOMPARE(daemon.shown().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFreedesktopNotices)
#include "tst_freedesktop_notices.moc"
