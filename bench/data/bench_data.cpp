// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a message-list answer into PagedMessages: 50 rows (aim: under 0.3 ms) and 2,000 rows.
#include "core/network/json.h"
#include "features/mail/data/models/mail_models.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

/** A page as the service answers it, with every key the reader looks at. */
QByteArray pageAnswer(int rows)
{
    Json page = Json::object();
    page["total"] = 12345;
    page["page"] = 1;
    page["page_size"] = rows;
    Json messages = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json m = Json::object();
        m["uid"] = 100000 + i;
        m["subject"] = "Confirmação do pedido #" + std::to_string(48000 + i) + " — entrega prevista para amanhã";
        m["from"] = Json::array({{{"name", "Loja Aurora"}, {"email", "pedidos@lojaaurora.com.br"}}});
        // Odd rows carry a UTC offset, even rows a Z with milliseconds, so the reader has to
        // handle both forms.
        m["date"] = i % 2 ? "2024-03-07T14:30:00-03:00" : "2024-03-07T17:30:12.345Z";
        m["seen"] = i % 3 == 0;
        m["flagged"] = i % 7 == 0;
        // Only every fourth row has the key, so reading it both present and missing is part of the
        // measured work.
        if (i % 4 == 0)
            m["folder"] = "INBOX";
        messages.push_back(std::move(m));
    }
    page["messages"] = std::move(messages);
    page["categories"] = {{"primary", {{"total", 120}, {"unseen", 3}}},
                          {"promotions", {{"total", 400}, {"unseen", 40}}},
                          {"social", {{"total", 30}, {"unseen", 0}}},
                          {"updates", {{"total", 90}, {"unseen", 9}}}};
    page["tabs"] = Json::array({{{"id", "primary"}, {"name", "Principal"}, {"icon", "inbox"}},
                                {{"id", "promotions"}, {"name", "Promoções"}, {"icon", "local_offer"}},
                                {{"id", "social"}, {"name", "Social"}, {"icon", "people"}},
                                {{"id", "updates"}, {"name", "Atualizações"}, {"icon", "info"}}});
    return json::dump(page);
}

/** Fastest single run per case, over every pass Qt Test makes; printed once at the end. */
QMap<QString, qint64> &bestNs()
{
    // One map for all instantiations of measure and for the final printout; a static inside the
    // template would give each instantiation its own.
    static QMap<QString, qint64> best;
    return best;
}

template<class F>
void measure(const QString &name, F &&step)
{
    QElapsedTimer timer;
    // Puts the earlier best back under its key, or the largest value the first time, and keeps a
    // reference to that entry. A repeated call for the same case thus goes on from its old best.
    // The steps passed in don't touch the map, so the reference stays valid while they run.
    qint64 &best = bestNs().insert(name, bestNs().value(name, std::numeric_limits<qint64>::max())).value();
    QBENCHMARK
    {
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed());
    }
}

} // namespace

class BenchData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        // Keys come out in string order, not by number: "decode and read 2000 rows" stands before
        // "decode and read 50 rows".
        for (auto it = bestNs().cbegin(); it != bestNs().cend(); ++it)
            qInfo("%s: best %.1f us", qPrintable(it.key()), double(it.value()) / 1000.0);
    }

    void readPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("50 rows") << 50;
        QTest::newRow("2000 rows") << 2000;
    }

    /** From the decoded JSON object, as the repository gets it from the HTTP client. */
    void readPage()
    {
        QFETCH(int, rows);
        const QByteArray body = pageAnswer(rows);
        // Decoded before measure, so only the reading is timed. The variable shares the
        // namespace's name, but a name before :: is looked up only among namespaces and types, so
        // json::parse still resolves.
        const Json json = *json::parse(body);
        PagedMessages page;
        measure(QStringLiteral("read %1 rows (%2 bytes)").arg(rows).arg(body.size()),
                [&] { page = MailModels::page(json); });
        QCOMPARE(page.messages.size(), rows);
        // Both row counts are even, so the last index (49 or 1999) is odd and its date has the
        // offset form.
        QVERIFY(page.messages.last().date.has_value());
    }

    // Qt Test finds a test's rows by the _data suffix, so this test needs its own function to
    // share the same row counts.
    void decodeAndReadPage_data() { readPage_data(); }

    /** From the body's bytes: JSON decoding plus reading. */
    void decodeAndReadPage()
    {
        QFETCH(int, rows);
        const QByteArray body = pageAnswer(rows);
        PagedMessages page;
        measure(QStringLiteral("decode and read %1 rows").arg(rows),
                [&] { page = MailModels::page(*json::parse(body)); });
        QCOMPARE(page.messages.size(), rows);
    }
};

QTEST_APPLESS_MAIN(BenchData)
#include "bench_data.moc"
