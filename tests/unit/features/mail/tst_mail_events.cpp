// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/mail_repository_impl.h"

#include "core/network/sse_parser.h"
#include "support/await.h"
#include "support/fake_service.h"

#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// What one listener has received. The tests compare the whole list, so an extra or missing event
// shows up as well as a wrong one.
struct FeedLog {
    QList<MailEvent> events;
    int errors = 0;
    bool done = false;
};

// The callbacks hold a reference to the log, so the log has to outlive the subscription. The tests
// declare it first for that reason.
Subscription record(Stream<MailEvent> stream, FeedLog &log)
{
    return stream.listen([&log](const MailEvent &e) { log.events.append(e); },
                         [&log](const Failure &) { ++log.errors; }, [&log] { log.done = true; });
}

MailEvent changed(const char *folder)
{
    return FolderChanged{QString::fromUtf8(folder)};
}

} // namespace

// Lets MailEvent be a test data column, as finishingEvents_data() uses it. It has to stand outside
// the unnamed namespace and before that use.
Q_DECLARE_METATYPE(MailEvent)

class TestMailEvents : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // The repository's data source keeps a pointer to this object, so it must be destroyed after
    // the repository.
    std::unique_ptr<EngineHttp> http;
    std::unique_ptr<ManualScheduler> netClock;  // the engine's timeouts and the stream's watchdog
    std::unique_ptr<ManualScheduler> scheduler; // the feed's reconnections
    // The upper limit handed to the draw for each reconnection, in order. Its growth shows the
    // backoff directly, without waiting in real time.
    QList<std::chrono::milliseconds> ceilings;
    std::unique_ptr<MailRepositoryImpl> repository;
    // QPointer turns null when an exchange is deleted. That is why the checks for a closed
    // connection accept either a null entry or one that is no longer open.
    QList<QPointer<FakeExchange>> connections;

    // Counts requests the service has received, including refused ones, so it shows that no
    // further attempt was made.
    int connectionCount() const { return int(service->requestsTo("GET", QStringLiteral("/v1/events")).size()); }

    /** Every events request gets what `answer` does; connections are kept for the test to drive. */
    void serveEvents(std::function<void(FakeExchange *)> answer)
    {
        // The handler outlives this call, so it keeps its own copy of "answer". Calling
        // serveEvents() again changes the answer for later requests, while "connections" goes on
        // growing.
        service->on("GET", QStringLiteral("/v1/events"), [this, answer](FakeExchange *e) {
            connections.append(e);
            answer(e);
        });
    }

    /** Lets the connection fail or end, then gives the delay of the reconnection it scheduled. */
    std::chrono::milliseconds nextReconnectDelay()
    {
        // Each reconnection draws once; other timers (a healthy stream's) may be pending too.
        if (!FakeService::waitUntil([&] { return ceilings.size() > drawsSeen; }))
            return -1ms;
        // Remembering the count makes the next call wait for a new draw instead of returning this
        // one again.
        drawsSeen = ceilings.size();
        return ceilings.last() / 2;
    }
    // How many entries of "ceilings" nextReconnectDelay() has already reported.
    qsizetype drawsSeen = 0;

private Q_SLOTS:
    // Builds a new service, client and repository for each test and each data row. Both clocks are
    // manual: timers fire only when a test calls advance(), so minutes of waiting take no time.
    void init()
    {
        service = std::make_unique<FakeService>();
        netClock = std::make_unique<ManualScheduler>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
        http->setScheduler(*netClock);
        scheduler = std::make_unique<ManualScheduler>();
        ceilings.clear();
        drawsSeen = 0;
        // Draws half the ceiling, so that the test sees both the ceiling and that the draw is used.
        repository = std::make_unique<MailRepositoryImpl>(
            MailRemoteDataSource(http.get(), QStringLiteral("ana@kestrim.com.br")), *scheduler,
            [this](std::chrono::milliseconds ceiling) {
                // Replaces the random draw with a fixed half: a ceiling of 8 s always gives a wait
                // of 4 s. nextReconnectDelay() repeats the same division.
                ceilings.append(ceiling);
                return ceiling / 2;
            });
        connections.clear();
    }
    // Takes things down from user to used: the repository goes before the client and scheduler it
    // was given, and the client before its clock.
    void cleanup()
    {
        repository.reset();
        http.reset();
        service.reset();
        scheduler.reset();
        netClock.reset();
    }

    void mailboxEventsNameTheirFolder()
    {
        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::events()); });
        FeedLog log;
        auto stream = repository->events();
        // Calling events() only describes the feed; the request is made when something listens.
        QCOMPARE(connectionCount(), 0); // nothing before listen
        auto sub = record(stream, log);
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 1; }));
        QCOMPARE(connections[0]->request().queryValue(QStringLiteral("mailbox")), QStringLiteral("ana@kestrim.com.br"));
        // Of these ten blocks, eight are mailbox events. The one without an event name and the one
        // with an unknown name are skipped. A mailbox event whose folder is missing, is not text
        // or cannot be read, or which has no data at all, falls back to INBOX, so a change is
        // never lost. "Fim" comes last to show that the odd blocks did not stop the stream.
        connections[0]->write("event: mailbox\ndata: {\"folder\":\"Enviados\"}\n\n"
                              "event: mailbox\ndata: {}\n\n"
                              "event: mailbox\ndata: null\n\n"
                              "event: mailbox\ndata: ping\n\n"
                              "event: mailbox\ndata: {\"folder\":7}\n\n"
                              "event: mailbox\n\n"
                              "data: {\"folder\":\"Ignorado\"}\n\n"
                              "event: something_new\ndata: x\n\n"
                              "event: mailbox\ndata: [\"Lixeira\"]\n\n"
                              "event: mailbox\ndata: {\"folder\":\"Fim\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 8; }));
        // The first "open" announces nothing.
        QCOMPARE(log.events,
                 (QList<MailEvent>{changed("Enviados"), changed("INBOX"), changed("INBOX"), changed("INBOX"),
                                   changed("INBOX"), changed("INBOX"), changed("INBOX"), changed("Fim")}));
        QCOMPARE(log.errors, 0);
        QVERIFY(!log.done);
        sub.cancel();
    }

    // The ceiling doubles from 2 s and stops at 60 s, and the wait drawn here is half of it. Only
    // a stream that proves itself brings it back to 2 s.
    void reconnectionDelaysGrowAndResetAfterAnEvent()
    {
        bool up = false;
        serveEvents([&](FakeExchange *e) {
            if (up)
                e->respond(FakeResponse::events());
            else
                e->respond(FakeResponse::json(500, "{\"error\":\"x\"}"));
        });
        FeedLog log;
        auto sub = record(repository->events(), log);
        QList<std::chrono::milliseconds> waits;
        for (int attempt = 1; attempt <= 7; ++attempt) {
            waits.append(nextReconnectDelay());
            // Read before the clock moves: the failed attempt has been made, and the next must not
            // start until its delay has passed.
            QCOMPARE(connectionCount(), attempt);
            scheduler->advance(waits.last());
        }
        QCOMPARE(ceilings, (QList<std::chrono::milliseconds>{2s, 4s, 8s, 16s, 32s, 60s, 60s}));
        QCOMPARE(waits, (QList<std::chrono::milliseconds>{1s, 2s, 4s, 8s, 16s, 30s, 30s}));
        // A 500 is not the end of the feed, and says nothing to the listener.
        QVERIFY(log.events.isEmpty());
        QCOMPARE(log.errors, 0);
        QVERIFY(!log.done);

        // Back after a gap: the open announces the inbox once; a stream that then ends without
        // having delivered an event leaves the delays where they were.
        up = true;
        // The last advance in the loop started the eighth request. It is answered while this wait
        // runs the event loop, when "up" is already true.
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 1; }));
        QCOMPARE(log.events.first(), changed("INBOX"));
        connections.last()->end();
        // Opening alone does not reset the backoff, or a service that accepts and drops
        // connections would be called again every second. The ceiling is still 60 s.
        QCOMPARE(nextReconnectDelay(), 30s);
        scheduler->advance(30s);
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 2; }));
        QCOMPARE(log.events.last(), changed("INBOX")); // every later open too

        // A stream that delivered an event starts the delays over.
        connections.last()->write("event: mailbox\ndata: {\"folder\":\"Enviados\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 3; }));
        connections.last()->cut();
        // The delivered event reset the ceiling to 2 s, and half of that is 1 s.
        QCOMPARE(nextReconnectDelay(), 1s);
        QCOMPARE(ceilings.last(), 2s);
        QCOMPARE(log.errors, 0);
        sub.cancel();
    }

    // What failed while the service could not be used (a list after an event) is not retried by itself.
    void backFromAnOutageTheFeedCatchesUp()
    {
        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::events()); });
        FeedLog log;
        auto sub = record(repository->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 1; }));
        connections[0]->write("event: mailbox\ndata: {\"folder\":\"Enviados\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 1; })); // the stream is open
        http->noteUnreachable(EngineHttp::Unreachable::renewal);
        // Losing the service announces nothing; the resync belongs to the moment it answers again.
        QCOMPARE(log.events.size(), 1);
        http->noteAnswered(200);
        // Compared without waiting, because the event has to arrive during noteAnswered() itself.
        // The stream stayed open, so no new opening would announce the inbox.
        QCOMPARE(log.events, (QList<MailEvent>{changed("Enviados"), changed("INBOX")}));

        // A stream waiting to reconnect goes at once, and its opening resyncs.
        connections.last()->end();
        // A reconnection is now scheduled, and this test never advances that clock. The second
        // connection below can therefore only come from the service answering again.
        QVERIFY(nextReconnectDelay() > 0ms);
        http->noteUnreachable(EngineHttp::Unreachable::transport);
        // Even a 404 shows that the service can be reached, so it ends the outage.
        http->noteAnswered(404);
        // Three events in total: the reconnecting stream resyncs through its opening and not a
        // second time for the end of the outage.
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 2 && log.events.size() == 3; }));
        QCOMPARE(log.events.last(), changed("INBOX"));
        sub.cancel();
    }

    // Time spent open also counts as proof that a stream works. The limit is one minute on the
    // feed's clock; the watchdog runs on netClock, which stays still here, so the silence does not
    // break the stream.
    void aQuietStreamThatStaysUpStartsTheDelaysOver()
    {
        bool up = false;
        serveEvents([&](FakeExchange *e) {
            e->respond(up ? FakeResponse::events() : FakeResponse::json(503, "{\"error\":\"x\"}"));
        });
        FeedLog log;
        auto sub = record(repository->events(), log);
        for (int attempt = 1; attempt <= 4; ++attempt)
            scheduler->advance(nextReconnectDelay());
        up = true;
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 1; }));
        // Four refusals raised the ceiling through 2, 4, 8 and 16 s; the fifth attempt is the one
        // that opened.
        QCOMPARE(ceilings.last(), 16s);

        // Open for less than a minute and gone: the delays keep growing.
        scheduler->advance(59s);
        connections.last()->end();
        // One second short of the minute, so the ceiling doubles from 16 s to 32 s and the wait is
        // 16 s.
        QCOMPARE(nextReconnectDelay(), 16s);
        scheduler->advance(16s);
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 2; }));

        // Open for a minute with only keep-alives: the next drop waits the shortest delay again.
        scheduler->advance(60s);
        connections.last()->end();
        QCOMPARE(nextReconnectDelay(), 1s);
        sub.cancel();
    }

    void refusedAttemptsResyncOnceWhenBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("503") << 503 << QByteArray("application/json");
        // A status of 200 is not enough: a sign-in page answers the same way, so the content type
        // has to be checked before the stream counts as open.
        QTest::newRow("network sign-in page") << 200 << QByteArray("text/html");
        QTest::newRow("redirect") << 302 << QByteArray("text/html");
        QTest::newRow("401 while renewal cannot be done") << 401 << QByteArray("application/json");
    }
    void refusedAttemptsResyncOnceWhenBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        int attempts = 0;
        serveEvents([&](FakeExchange *e) {
            // The first three attempts are refused and the fourth opens.
            if (++attempts > 3) {
                e->respond(FakeResponse::events());
                return;
            }
            FakeResponse answer = FakeResponse::json(status, "<html>Entre na rede</html>");
            answer.headers = {{"Content-Type", contentType}};
            e->respond(answer);
        });
        // With renewal unavailable, a 401 is a passing fault and the feed keeps trying. In
        // finishingEvents() the renewal is refused, and the same status ends the feed.
        http->setRefresher([]() -> QCoro::Task<Renewal> { co_return Renewal::unavailable; });
        FeedLog log;
        auto sub = record(repository->events(), log);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const auto wait = nextReconnectDelay();
            QVERIFY(wait >= 0ms);
            scheduler->advance(wait);
        }
        QVERIFY(FakeService::waitUntil([&] { return !log.events.isEmpty(); }));
        // Gives a second, unwanted event the chance to arrive before the list is compared.
        QCoreApplication::processEvents();
        QCOMPARE(log.events, (QList<MailEvent>{changed("INBOX")}));
        QCOMPARE(ceilings, (QList<std::chrono::milliseconds>{2s, 4s, 8s}));
        QCOMPARE(log.errors, 0);
        QVERIFY(!log.done);
        sub.cancel();
    }

    void brokenStreamIsReplaced_data()
    {
        QTest::addColumn<int>("fault"); // 0: silent, 1: a line past the limit, 2: an event past the limit
        QTest::newRow("silent for 45 s") << 0;
        QTest::newRow("line past the limit") << 1;
        QTest::newRow("event data past the limit") << 2;
    }
    void brokenStreamIsReplaced()
    {
        QFETCH(int, fault);
        // The line starting with a colon is a comment in the event stream format. It opens the
        // stream without delivering an event, so the delays have no reason to change.
        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::events(": connected\n\n")); });
        FeedLog log;
        auto sub = record(repository->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 1 && connections[0]->answered(); }));
        if (fault == 0) {
            // Moves only the network clock, where the watchdog runs; the feed's own clock stays
            // still.
            netClock->advance(45s);
        } else if (fault == 1) {
            connections[0]->write("data: " + QByteArray(SseParser::defaultMaxLineBytes, 'x'));
        } else {
            // No blank line follows, so the lines add up to a single event: 17 times 64 KiB is
            // 1,088 KiB.
            for (int i = 0; i < 17; ++i)
                connections[0]->write("data: " + QByteArray(64 * 1024, 'x') + "\n");
        }
        const auto wait = nextReconnectDelay();
        QCOMPARE(wait, 1s);
        // The client has to close the broken connection itself, since the service never ended it.
        QVERIFY(FakeService::waitUntil([&] { return !connections[0] || !connections[0]->isOpen(); }));
        // The first opening announces nothing and the unfinished event is dropped, so the log is
        // still empty.
        QVERIFY(log.events.isEmpty());
        scheduler->advance(wait);
        // The new stream resyncs once, and what it brings arrives.
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 2 && log.events.size() == 1; }));
        connections[1]->write("event: mailbox\ndata: {\"folder\":\"INBOX\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 2; }));
        QCOMPARE(log.events, (QList<MailEvent>{changed("INBOX"), changed("INBOX")}));
        QCOMPARE(log.errors, 0);
        QVERIFY(!log.done);
        sub.cancel();
    }

    void finishingEvents_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<MailEvent>("expected");
        // A mailbox event follows the final one in the same body. It must be dropped, because
        // nothing may come after the event that ends the feed.
        QTest::newRow("expired") << 200 << QByteArray("event: expired\ndata: {}\n\nevent: mailbox\ndata: {}\n\n")
                                 << MailEvent(EventsSessionExpired{});
        QTest::newRow("mailbox password") << 200 << QByteArray("event: mailbox_password\n\nevent: mailbox\n\n")
                                          << MailEvent(MailboxPasswordExpired{});
        // The client asks for a renewal first; its refusal is what turns the 401 into an expired
        // session.
        QTest::newRow("401 whose renewal is refused") << 401 << QByteArray() << MailEvent(EventsSessionExpired{});
    }
    void finishingEvents()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(MailEvent, expected);
        serveEvents([&](FakeExchange *e) {
            if (status == 200)
                e->respond(FakeResponse::events(body));
            else
                e->respond(FakeResponse::json(status, {}));
        });
        http->setRefresher([]() -> QCoro::Task<Renewal> { co_return Renewal::refused; });
        FeedLog log;
        auto sub = record(repository->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        // The reason arrives as an ordinary event and the stream then completes, so the listener
        // sees no error.
        QCOMPARE(log.events, (QList<MailEvent>{expected}));
        QCOMPARE(log.errors, 0);
        // No reconnection follows, and the connection is let go.
        QCOMPARE(scheduler->pendingCount(), 0);
        // Ten minutes is far beyond the longest delay of 60 s, so a forgotten reconnection would
        // have run by now.
        scheduler->advance(10min);
        QCOMPARE(connectionCount(), 1);
        QVERIFY(FakeService::waitUntil([&] { return !connections[0] || !connections[0]->isOpen(); }));
    }

    void cancelStopsTimerAndConnection()
    {
        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::json(503, {})); });
        FeedLog log;
        auto sub = record(repository->events(), log);
        // The delay has been drawn and its timer is pending, so the cancel falls between two
        // attempts.
        QCOMPARE(nextReconnectDelay(), 1s);
        sub.cancel();
        QCOMPARE(scheduler->pendingCount(), 0);
        scheduler->advance(1min);
        QCOMPARE(connectionCount(), 1);

        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::events()); });
        FeedLog open;
        auto live = record(repository->events(), open);
        // Index 1, because the refused connection from the first half is still in the list.
        QVERIFY(FakeService::waitUntil([&] { return connections.size() == 2 && connections[1]->answered(); }));
        live.cancel();
        QVERIFY(FakeService::waitUntil([&] { return !connections[1] || !connections[1]->isOpen(); }));
        // An open stream has a timer of its own, the one that resets the delays after a minute.
        // Cancelling must remove that too.
        QCOMPARE(scheduler->pendingCount(), 0);
        // Cancelling is silent: the done callback is for a feed that ended by itself.
        QVERIFY(!open.done);
    }

    void eachListenerHasItsOwnConnection()
    {
        serveEvents([](FakeExchange *e) { e->respond(FakeResponse::events()); });
        FeedLog a, b;
        auto subA = record(repository->events(), a);
        auto subB = record(repository->events(), b);
        QVERIFY(FakeService::waitUntil(
            [&] { return connections.size() == 2 && connections[0]->answered() && connections[1]->answered(); }));
        // The two connections may reach the service in either order: an event on one reaches exactly one
        // listener, and an event on the other reaches the other.
        connections[0]->write("event: mailbox\ndata: {\"folder\":\"A\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return a.events.size() + b.events.size() == 1; }));
        // Works out which listener got the first event, since the order of connections does not
        // tell.
        FeedLog &first = a.events.size() == 1 ? a : b;
        FeedLog &second = a.events.size() == 1 ? b : a;
        connections[1]->write("event: mailbox\ndata: {\"folder\":\"B\"}\n\n");
        QVERIFY(FakeService::waitUntil([&] { return second.events.size() == 1; }));
        // The second event must not have reached the first listener as well.
        QCOMPARE(first.events.size(), 1);
        subA.cancel();
        subB.cancel();
    }
};

QTEST_GUILESS_MAIN(TestMailEvents)
#include "tst_mail_events.moc"
