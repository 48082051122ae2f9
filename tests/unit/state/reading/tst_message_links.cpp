// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/message_links.h"

#include <QTest>

namespace {

// Checks how a link found in a message is classified and how a mailto link is turned into a draft.
// Each test is a table of URLs in a _data function, fed row by row to the function of the same
// name without the suffix. The functions under test take a string and return a value, so there is
// no fixture and the order of rows does not matter. texts() flattens addresses to the bare email
// or to "name <email>", which lets a row state its recipients as plain strings.
QStringList texts(const QList<Address> &addresses)
{
    QStringList list;
    for (const Address &a : addresses)
        list.append(a.name.isEmpty() ? a.email : a.name + QStringLiteral(" <") + a.email + QLatin1Char('>'));
    return list;
}

} // namespace

class TestMessageLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only http and https with a host, and mailto, count as links to follow; the other rows must
    // all give none.
    void kind_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("kind");

        QTest::newRow("http") << QStringLiteral("http://exemplo.com.br/a?b=1") << int(LinkKind::web);
        QTest::newRow("https, upper case") << QStringLiteral("HTTPS://Exemplo.com.br/") << int(LinkKind::web);
        QTest::newRow("spaces around") << QStringLiteral("  https://exemplo.com.br  ") << int(LinkKind::web);
        QTest::newRow("mailto") << QStringLiteral("mailto:ana@x.com") << int(LinkKind::mailto);
        // The scheme alone settles mailto, while http also needs a host, as the "http:/caminho"
        // row shows.
        QTest::newRow("mailto, no address") << QStringLiteral("MAILTO:") << int(LinkKind::mailto);
        QTest::newRow("ftp") << QStringLiteral("ftp://exemplo.com.br/f") << int(LinkKind::none);
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << int(LinkKind::none);
        QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << int(LinkKind::none);
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << int(LinkKind::none);
        // With a single slash, "caminho" is parsed as a path and the host stays empty.
        QTest::newRow("http without a host") << QStringLiteral("http:/caminho") << int(LinkKind::none);
        // The bracket opening an IPv6 host is never closed, so the URL cannot be parsed.
        QTest::newRow("unreadable") << QStringLiteral("http://[::1") << int(LinkKind::none);
        QTest::newRow("relative") << QStringLiteral("/caminho") << int(LinkKind::none);
        QTest::newRow("empty") << QString() << int(LinkKind::none);
    }

    void kind()
    {
        QFETCH(QString, url);
        QFETCH(int, kind);
        QCOMPARE(int(linkKind(url)), kind);
    }

    void mailtoDraft_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");

        QTest::newRow("one address") << QStringLiteral("mailto:ana@x.com") << QStringList{QStringLiteral("ana@x.com")}
                                     << QStringList{} << QString() << QString();
        QTest::newRow("several, encoded") << QStringLiteral("mailto:ana@x.com,bia%40y.com.br")
                                          << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("bia@y.com.br")}
                                          << QStringList{} << QString() << QString();
        // Header names are matched without regard to case. %C3%A9 is the UTF-8 form of "é", so the
        // body becomes "Até logo".
        QTest::newRow("headers in any case")
            << QStringLiteral("mailto:ana@x.com?SUBJECT=Oi&Cc=caio@z.com&Body=At%C3%A9%20logo")
            << QStringList{QStringLiteral("ana@x.com")} << QStringList{QStringLiteral("caio@z.com")}
            << QStringLiteral("Oi") << QStringLiteral("Até logo");
        QTest::newRow("to header adds") << QStringLiteral("mailto:?to=ana@x.com&to=bia@y.com,ana@X.com")
                                        << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("bia@y.com")}
                                        << QStringList{} << QString() << QString();
        QTest::newRow("named address") << QStringLiteral("mailto:%22Ana%20Souza%22%20%3Cana@x.com%3E")
                                       << QStringList{QStringLiteral("Ana Souza <ana@x.com>")} << QStringList{}
                                       << QString() << QString();
        // Both CRLF and a lone LF become "\n", so the body has a single kind of line break.
        QTest::newRow("body line breaks")
            << QStringLiteral("mailto:ana@x.com?body=linha%201%0D%0Alinha%202%0Alinha%203")
            << QStringList{QStringLiteral("ana@x.com")} << QStringList{} << QString()
            << QStringLiteral("linha 1\nlinha 2\nlinha 3");
        // Form decoding would turn "+" into a space and give "1 1", and would damage the address
        // as well.
        QTest::newRow("plus stays a plus")
            << QStringLiteral("mailto:ana+loja@x.com?subject=1+1") << QStringList{QStringLiteral("ana+loja@x.com")}
            << QStringList{} << QStringLiteral("1+1") << QString();
        // A subject is a one-line field, so the encoded CRLF is folded into one space: "a b".
        QTest::newRow("subject on one line")
            << QStringLiteral("mailto:ana@x.com?subject=a%0D%0Ab") << QStringList{QStringLiteral("ana@x.com")}
            << QStringList{} << QStringLiteral("a b") << QString();
        // A link cannot add a hidden recipient or set the sender or the reply reference; the test
        // body checks those fields for every row.
        QTest::newRow("bcc and other headers ignored")
            << QStringLiteral("mailto:ana@x.com?bcc=espiao@z.com&from=x@y.com&in-reply-to=%3Cid%3E")
            << QStringList{QStringLiteral("ana@x.com")} << QStringList{} << QString() << QString();
        // "semarroba" has no "@" and "a@@b.com" has two. Each is left out alone, without losing
        // the valid address beside it.
        QTest::newRow("bad addresses dropped")
            << QStringLiteral("mailto:semarroba,ana@x.com?cc=a@@b.com") << QStringList{QStringLiteral("ana@x.com")}
            << QStringList{} << QString() << QString();
        // Duplicates are also removed across fields, again ignoring case, and the entry in "to" is
        // the one that stays.
        QTest::newRow("cc already in to")
            << QStringLiteral("mailto:ana@x.com?cc=ANA@x.com,bia@y.com") << QStringList{QStringLiteral("ana@x.com")}
            << QStringList{QStringLiteral("bia@y.com")} << QString() << QString();
        QTest::newRow("first subject wins, fragment cut")
            << QStringLiteral("mailto:ana@x.com?subject=um&subject=dois#x") << QStringList{QStringLiteral("ana@x.com")}
            << QStringList{} << QStringLiteral("um") << QString();
        // A "%" without two hex digits after it is no escape, so it is kept as typed.
        QTest::newRow("broken percent sign kept")
            << QStringLiteral("mailto:ana@x.com?subject=100%") << QStringList{QStringLiteral("ana@x.com")}
            << QStringList{} << QStringLiteral("100%") << QString();
        // The query would be valid in a mailto link, but the scheme is wrong, so the draft stays
        // empty.
        QTest::newRow("not a mailto") << QStringLiteral("https://x.com/?to=ana@x.com") << QStringList{} << QStringList{}
                                      << QString() << QString();
    }

    void mailtoDraft()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, to);
        QFETCH(QStringList, cc);
        QFETCH(QString, subject);
        QFETCH(QString, text);

        // The leading :: is required: inside the class, the test method of the same name hides the
        // free function.
        const Draft draft = ::mailtoDraft(url);
        QCOMPARE(draft.mode, ComposeMode::newMessage);
        QCOMPARE(texts(draft.to), to);
        QCOMPARE(texts(draft.cc), cc);
        // Holds for every row, including the one whose link carries a bcc header.
        QVERIFY(draft.bcc.isEmpty());
        QCOMPARE(draft.subject, subject);
        QCOMPARE(draft.text, text);
        QVERIFY(!draft.ref);
        QVERIFY(!draft.from);
    }
};

QTEST_GUILESS_MAIN(TestMessageLinks)
#include "tst_message_links.moc"
