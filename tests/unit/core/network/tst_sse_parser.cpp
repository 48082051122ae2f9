// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/sse_parser.h"

#include <QTest>

using Events = QList<ServerEvent>;
// Makes the event type known to Qt's metatype system, which carries the values of test table
// columns.
Q_DECLARE_METATYPE(ServerEvent)

namespace {

// What one pass through the parser gave: the events in the order they were delivered, and whether
// every call succeeded.
struct Run {
    Events events;
    bool ok = true;
};

// Runs a new parser over the chunks in order and then ends the stream. The callback writes into
// the local result by reference, which works because that result is declared before the parser and
// outlives it.
Run parse(const QList<QByteArray> &chunks, qsizetype maxLine = SseParser::defaultMaxLineBytes)
{
    Run run;
    SseParser parser([&](ServerEvent e) { run.events.append(e); }, maxLine);
    // The call stands left of the && so that it still happens after an earlier failure; the tests
    // can then see that a stopped parser delivers nothing more.
    for (const auto &chunk : chunks)
        run.ok = parser.feed(chunk) && run.ok;
    run.ok = parser.finish() && run.ok;
    return run;
}

ServerEvent ev(const char *name, const char *data)
{
    return ServerEvent{QString::fromUtf8(name), QString::fromUtf8(data)};
}

} // namespace

class TestSseParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<Events>("expected");
        QTest::newRow("named event") << QList<QByteArray>{"event: mailbox\ndata: {\"folder\":\"INBOX\"}\n\n"}
                                     << Events{ev("mailbox", "{\"folder\":\"INBOX\"}")};
        QTest::newRow("default name") << QList<QByteArray>{"data: x\n\n"} << Events{ev("message", "x")};
        // A blank line closes an event, but with no field before it there is nothing to deliver.
        QTest::newRow("empty line alone") << QList<QByteArray>{"\n\n\n"} << Events{};
        // Blanks around each value are dropped and the lines are joined without a line break: " a
        // " and "b" give "ab".
        QTest::newRow("data joined with nothing")
            << QList<QByteArray>{"data:  a \ndata: b\n\n"} << Events{ev("message", "ab")};
        QTest::newRow("CR LF") << QList<QByteArray>{"event: e\r\ndata: 1\r\n\r\n"} << Events{ev("e", "1")};
        QTest::newRow("CR only") << QList<QByteArray>{"event: e\rdata: 1\r\r"} << Events{ev("e", "1")};
        // The first chunk ends between CR and LF. Put together, one CR LF ends the data line and
        // the second is the blank line that closes the event.
        QTest::newRow("CR LF split across chunks")
            << QList<QByteArray>{"data: 1\r", "\n\r", "\n"} << Events{ev("message", "1")};
        QTest::newRow("line split across chunks")
            << QList<QByteArray>{"ev", "ent: ma", "ilbox\nda", "ta: z\n", "\n"} << Events{ev("mailbox", "z")};
        // é is the two bytes C3 A9, cut apart here, so text cannot be decoded chunk by chunk.
        QTest::newRow("UTF-8 split across chunks")
            << QList<QByteArray>{"data: a\xc3", "\xa9\n\n"} << Events{ev("message", "aé")};
        QTest::newRow("comments and ids ignored")
            << QList<QByteArray>{": keep-alive\nid: 4\nretry: 10\ndata: y\n\n"} << Events{ev("message", "y")};
        // A name without any data line is still an event, with empty data.
        QTest::newRow("name only") << QList<QByteArray>{"event: expired\n\n"} << Events{ev("expired", "")};
        // "data: b" never gets its blank line, so it is dropped at the end; that is not an error,
        // since framing() also demands ok.
        QTest::newRow("pending event without closing line is dropped")
            << QList<QByteArray>{"data: a\n\ndata: b"} << Events{ev("message", "a")};
        QTest::newRow("two events") << QList<QByteArray>{"event: a\n\nevent: b\ndata: 2\n\n"}
                                    << Events{ev("a", ""), ev("b", "2")};
    }
    void framing()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(Events, expected);
        const Run run = parse(chunks);
        QVERIFY(run.ok);
        QCOMPARE(run.events, expected);
    }

    void brokenInputStopsTheStream()
    {
        // The event before the bad bytes stays delivered, while the valid one after them is not: a
        // failure is final for the parser.
        const Run badUtf8 = parse({"data: ok\n\n", "data: \xff\xfe\n\n", "data: later\n\n"});
        QVERIFY(!badUtf8.ok);
        QCOMPARE(badUtf8.events, Events{ev("message", "ok")});

        // No chunk passes 100 bytes alone, but the line grows to 6 + 64 + 64 = 134, so the limit
        // has to count across chunks.
        const Run overlong = parse({"data: ", QByteArray(64, 'x'), QByteArray(64, 'y'), "\n\n"}, 100);
        QVERIFY(!overlong.ok);
        QVERIFY(overlong.events.isEmpty());

        // C3 opens a two-byte character that never ends. The line has no line break either, so the
        // unfinished rest must still be checked by the time the stream is closed.
        const Run badLastLine = parse({"data: \xc3"});
        QVERIFY(!badLastLine.ok);
    }

    void eventDataIsBounded_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("ok");
        // Lines of 40 bytes ("data: " and 34 more) under a 100-byte limit.
        QTest::newRow("two lines fit") << 2 << true;
        // Three lines make 120 bytes, or 102 counting only the data, although each line alone is
        // well below the limit.
        QTest::newRow("three lines pass the limit") << 3 << false;
    }
    void eventDataIsBounded()
    {
        QFETCH(int, lines);
        QFETCH(bool, ok);
        // This event is complete before the long one begins, so it must arrive in both rows.
        QList<QByteArray> chunks{"data: first\n\n"};
        for (int i = 0; i < lines; ++i)
            chunks.append("data: " + QByteArray(34, 'z') + "\n");
        chunks.append("\n");
        // The limit is per event: a later event starts again from nothing.
        chunks.append("data: " + QByteArray(34, 'w') + "\ndata: " + QByteArray(34, 'w') + "\n\n");
        const Run run = parse(chunks, 100);
        QCOMPARE(run.ok, ok);
        // With two lines the first, the long and the later event arrive. With three the parser
        // stops inside the long one, which leaves just the first.
        QCOMPARE(run.events.size(), ok ? 3 : 1);
        QCOMPARE(run.events.first(), ev("message", "first"));
    }
};

QTEST_GUILESS_MAIN(TestSseParser)
#include "tst_sse_parser.moc"
