// SPDX-License-Identifier: GPL-3.0-or-later
// A new-mail notice says a stranger's subject as words: the desktop's notice service never reads it as markup.
#include "platform/native/system_tray.h"

#include <QTest>

// Feeds mail text to SystemTray::noticeBody() and compares the result with the escaped form that
// should reach the notice service. Each row pairs a body with the text sent, and plain text,
// accents included, must pass unchanged.
class TestSystemTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noticeBodiesAreNeverMarkup_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain") << QStringLiteral("João: Reunião às 10h") << QStringLiteral("João: Reunião às 10h");
        QTest::newRow("image") << QStringLiteral("Fatura <img src=\"http://x/p.png\">")
                               << QStringLiteral("Fatura &lt;img src=&quot;http://x/p.png&quot;&gt;");
        // An entity already in the text is escaped once more, "&amp;" to "&amp;amp;", so the
        // reader sees the characters as they were written.
        QTest::newRow("link and entity") << QStringLiteral("<a href=\"http://x\">Clique</a> &amp; ganhe")
                                         << QStringLiteral(
                                                "&lt;a href=&quot;http://x&quot;&gt;Clique&lt;/a&gt; &amp;amp; ganhe");
    }

    void noticeBodiesAreNeverMarkup()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
        // QSKIP returns from the function, so nothing below it runs on those platforms.
        QSKIP("the notice service reads markup on the freedesktop desktops only");
#endif
        QFETCH(QString, body);
        QFETCH(QString, sent);
        QCOMPARE(SystemTray::noticeBody(body), sent);
    }
};

QTEST_GUILESS_MAIN(TestSystemTray)
#include "tst_system_tray.moc"
