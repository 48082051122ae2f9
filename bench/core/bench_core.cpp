// SPDX-License-Identifier: GPL-3.0-or-later
// Event-stream framing throughput and JSON decoding of a message-list answer.
#include "core/network/json.h"
#include "core/network/sse_parser.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Measures splitting an event stream into events and decoding a JSON list answer, both on input
// built in memory. The inputs are static in their tests, so repeated calls of a test function
// reuse them and building them is never timed. The framing test also keeps its own best time to
// work out a throughput, while the decoding test leaves timing to QBENCHMARK.
QByteArray eventStream(qsizetype bytes)
{
    QByteArray out;
    // The loop stops only once the size is reached, so the last event and keep-alive can
    // overshoot. Together they take about 70 bytes, which the spare 128 cover.
    out.reserve(bytes + 128);
    int i = 0;
    while (out.size() < bytes) {
        // Events end their lines with CRLF and the keep-alive comments with a bare LF, so the
        // parser meets both.
        out += "event: mailbox\r\ndata: {\"folder\":\"INBOX\",\"n\":" + QByteArray::number(i++) + "}\r\n\r\n";
        if (i % 10 == 0)
            out += ": keep-alive\n\n";
    }
    return out;
}

QByteArray messagePage(int rows)
{
    Json page;
    page["page"] = 1;
    page["page_size"] = rows;
    page["total"] = 1234;
    Json messages = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json m;
        m["uid"] = 1000 + i;
        m["folder"] = "INBOX";
        m["subject"] = "Confirmação do pedido #" + std::to_string(48000 + i) + " — entrega prevista";
        m["from"] = {{"name", "Loja Aurora"}, {"email", "pedidos@lojaaurora.com.br"}};
        m["to"] = Json::array({{{"name", "Ana Souza"}, {"email", "ana@kestrim.com.br"}}});
        m["date"] = "2024-03-07T14:30:00-03:00";
        m["snippet"] = "Olá Ana, seu pedido foi confirmado e já está sendo preparado para envio.";
        m["seen"] = i % 3 == 0;
        m["flagged"] = i % 7 == 0;
        m["has_attachments"] = i % 5 == 0;
        m["category"] = "primary";
        messages.push_back(m);
    }
    page["messages"] = messages;
    page["categories"] = {{"primary", 12}, {"promotions", 40}, {"social", 3}, {"updates", 9}};
    return json::dump(page);
}

} // namespace

class BenchCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sseFraming()
    {
        static const QByteArray stream = eventStream(10 * 1024 * 1024);
        qsizetype events = 0;
        QElapsedTimer timer;
        // Starts at the largest value so that the first pass replaces it.
        qint64 bestNs = std::numeric_limits<qint64>::max();
        QBENCHMARK
        {
            events = 0;
            timer.start();
            SseParser parser([&](ServerEvent) { ++events; });
            for (qsizetype at = 0; at < stream.size(); at += 4096)
                parser.feed(stream.mid(at, 4096));
            parser.finish();
            bestNs = std::min(bestNs, timer.nsecsElapsed());
        }
        // At roughly 56 bytes an event, keep-alives included, 10 MiB hold about 186,000 events.
        // The counter is reset in each pass, so this checks the last one.
        QVERIFY(events > 100000);
        qInfo("SSE framing: %.0f MB/s (%lld events in %.1f ms)", double(stream.size()) / (double(bestNs) / 1e9) / 1e6,
              static_cast<long long>(events), double(bestNs) / 1e6);
    }

    void decodeMessagePage()
    {
        static const QByteArray body = messagePage(50);
        // The static initializer prints the size once, however often the function is called; the
        // comma operator then yields true as the value.
        static const bool once = (qInfo("message page: %lld bytes", static_cast<long long>(body.size())), true);
        Q_UNUSED(once);
        QBENCHMARK
        {
            auto value = json::parse(body);
            QVERIFY(value && value->is_object());
        }
    }
};

QTEST_GUILESS_MAIN(BenchCore)
#include "bench_core.moc"
