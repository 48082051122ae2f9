// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/endpoints.h"
#include "core/network/service_address.h"

#include <QTest>

// Checks the two address helpers of the network layer: building request paths out of names, and
// cutting a service address down to scheme, host and port or refusing it. Each table slot ending
// in _data fills rows that the slot of the same name then runs through one by one, while paths()
// compares a few finished endpoints directly. Nothing is kept between rows, so their order does
// not matter. The expected texts are exact, because a single differing escape would name another
// folder or mailbox.
class TestNetworkBasics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pathSegment_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("slash") << "Clientes/2024"
                               << "Clientes%2F2024";
        QTest::newRow("space") << "Caixa de entrada"
                               << "Caixa%20de%20entrada";
        // These marks pass through as they are, so the expected text equals the input.
        QTest::newRow("kept marks") << "a-b_c.d!e~f*g'h(i)"
                                    << "a-b_c.d!e~f*g'h(i)";
        QTest::newRow("brackets") << "[Gmail]/Spam"
                                  << "%5BGmail%5D%2FSpam";
        // Escapes are made from UTF-8 bytes, not characters: ç is C3 A7 and ã is C3 A3, so each
        // letter turns into two escapes.
        QTest::newRow("utf-8") << "Ação"
                               << "A%C3%A7%C3%A3o";
        QTest::newRow("at and plus") << "ana+x@kestrim.com.br"
                                     << "ana%2Bx%40kestrim.com.br";
        // The percent sign is itself escaped, so one decoding gives back exactly the name that
        // went in.
        QTest::newRow("percent") << "100%"
                                 << "100%25";
    }
    void pathSegment()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(encodePathSegment(in), out);
    }

    void paths()
    {
        // A slash inside the folder name has to leave as %2F; left bare it would split the name
        // into two path segments.
        QCOMPARE(endpoints::messages(QStringLiteral("Clientes/2024")),
                 QStringLiteral("/v1/folders/Clientes%2F2024/messages"));
        QCOMPARE(endpoints::attachment(QStringLiteral("INBOX"), 42, 1),
                 QStringLiteral("/v1/folders/INBOX/messages/42/attachments/1"));
        QCOMPARE(endpoints::actions(QStringLiteral("INBOX")), QStringLiteral("/v1/folders/INBOX/messages/actions"));
        QCOMPARE(endpoints::mailbox(QStringLiteral("a@b.c")), QStringLiteral("/v1/me/mailboxes/a%40b.c"));
        QCOMPARE(endpoints::space(QStringLiteral("7")), QStringLiteral("/v1/me/spaces/7"));
    }

    void serviceAddress_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out"); // empty: refused
        QTest::newRow("https") << "https://mail.example.com"
                               << "https://mail.example.com";
        // Scheme, host and port survive; the path and the query are cut off without an error.
        QTest::newRow("https port and path dropped") << "https://mail.example.com:8443/api/x?y=1"
                                                     << "https://mail.example.com:8443";
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080"
                                          << "http://127.0.0.1:8080";
        // Loopback is the whole 127.x.x.x range, not just 127.0.0.1.
        QTest::newRow("http loopback other") << "http://127.3.2.1:1"
                                             << "http://127.3.2.1:1";
        QTest::newRow("http localhost") << "http://localhost:9000"
                                        << "http://localhost:9000";
        QTest::newRow("http loopback v6") << "http://[::1]:9000"
                                          << "http://[::1]:9000";
        QTest::newRow("http remote") << "http://mail.example.com"
                                     << "";
        QTest::newRow("http private lan") << "http://192.168.0.2"
                                          << "";
        // The host must equal localhost as a whole; comparing only its beginning would let this
        // one through.
        QTest::newRow("http lookalike") << "http://localhost.evil.com"
                                        << "";
        QTest::newRow("ftp") << "ftp://mail.example.com"
                             << "";
        QTest::newRow("relative") << "mail.example.com"
                                  << "";
        // A user name and password lead to refusal, unlike a path, which is merely dropped.
        QTest::newRow("credentials") << "https://u:p@mail.example.com"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void serviceAddress()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString error;
        const auto url = parseServiceAddress(in, &error);
        // An empty expected text marks a row that must be refused: no address comes back and the
        // error text is filled in.
        if (out.isEmpty()) {
            QVERIFY(!url);
            QVERIFY(!error.isEmpty());
        } else {
            // Leaves the test when there is no address, so the dereference below is not reached
            // with an empty result.
            QVERIFY2(url, qPrintable(error));
            QCOMPARE(url->toString(), out);
        }
    }
};

QTEST_GUILESS_MAIN(TestNetworkBasics)
#include "tst_network_basics.moc"
