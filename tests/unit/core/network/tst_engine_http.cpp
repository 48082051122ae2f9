// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/engine_http.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/** Lets a renewal finish only when the test says so. */
class Gate : public QObject
{
    Q_OBJECT
public:
    // Stays true once opened, so a renewal that starts later skips the wait for a signal that has
    // already fired.
    bool isOpen = false;
    void open()
    {
        // The flag is set before the signal, so code resumed by `opened()` already finds the gate
        // open.
        isOpen = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

/** Answers 200 with `body` to the new token and 401 to anything else. */
std::function<void(FakeExchange *)> needsToken(const QByteArray &token, const QByteArray &body = R"({"ok":true})")
{
    // `token` and `body` are captured by value because the handler runs long after this function
    // has returned.
    return [token, body](FakeExchange *e) {
        if (e->request().header("Authorization") == "Bearer " + token)
            e->respond(FakeResponse::json(200, body));
        else
            e->respond(FakeResponse::json(401, R"({"error":"Sessão expirada."})"));
    };
}

// What one listener received. `record()` writes here through a reference, so the log has to
// outlive the subscription; the tests declare it first for that reason.
struct EventLog {
    QList<ServerEvent> events;
    QList<Failure> errors;
    // Set when the stream finishes, after an error as well as after a normal end, so tests wait
    // for it before reading `errors`. A cancelled subscription leaves it false.
    bool done = false;
};

// Connects the three callbacks of a stream to `log`. Listening is what sends the request, so a
// handler has to be registered on the service before this call.
Subscription record(Stream<ServerEvent> stream, EventLog &log)
{
    return stream.listen([&log](const ServerEvent &e) { log.events.append(e); },
                         [&log](const Failure &f) { log.errors.append(f); }, [&log] { log.done = true; });
}

} // namespace

// QtTest stores data columns in QVariant, so both types must be known to the meta-type system
// before `addColumn` and `QFETCH` use them.
Q_DECLARE_METATYPE(Renewal)
Q_DECLARE_METATYPE(Failure)

class TestEngineHttp : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // Talks to `service` and takes its timeouts from `clock`, so `cleanup()` destroys it before
    // either of them.
    std::unique_ptr<EngineHttp> http;
    // Time moves only through `advance()`, which lets the tests check waits of up to a minute
    // without sleeping.
    std::unique_ptr<ManualScheduler> clock;

    /** Starts a task and records how it ended, so the test can move the clock meanwhile. */
    template<class T>
    static QCoro::Task<> outcome(QCoro::Task<T> task, std::optional<Failure> &failure, bool &done)
    {
        // A `Failure` is the one exception caught here. Anything else leaves `done` false, and the
        // waiting test then fails.
        try {
            co_await std::move(task);
        } catch (const Failure &f) {
            failure = f;
        }
        // Set last, on success and failure alike, so `failure` is final once `done` is true. An
        // empty `failure` then means the task succeeded.
        done = true;
    }

private Q_SLOTS:
    // QtTest runs this before each test function and each data row, so request indexes and counts
    // start from zero every time.
    void init()
    {
        service = std::make_unique<FakeService>();
        clock = std::make_unique<ManualScheduler>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
        // The scheduler is passed by reference. The old clock is replaced above while `http` is
        // still null, so no client is left using it.
        http->setScheduler(*clock);
    }
    void cleanup()
    {
        // The client goes first, while the service and the clock it works with still exist.
        http.reset();
        service.reset();
    }

    // Sends one POST with everything set and one plain GET, then compares what the service
    // received with what was asked for.
    void requestCarriesHeadersQueryAndBody()
    {
        service->on("POST", QStringLiteral("/v1/folders/A%2FB/messages/actions"),
                    FakeResponse::json(200, R"({"count":3})"));
        service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(200, R"({"email":"ana@kestrim.com.br"})"));
        http->setAccessToken(QStringLiteral("tok"));

        Json body;
        body["action"] = "move";
        // The braces make a JSON array, sent as `[1,2]`.
        body["uids"] = {1, 2};
        body["to"] = "Arquivo";
        // The query value holds `+`, `&`, `=` and spaces on purpose: sent unescaped, `a+b & c=d`
        // would split into two parameters and its plus could be read as a space.
        const Json answer = awaitTask(
            http->postJson(QStringLiteral("/v1/folders/A%2FB/messages/actions"), body,
                           {{QStringLiteral("q"), QStringLiteral("a+b & c=d")},
                            {QStringLiteral("mailbox"), QStringLiteral("ana@kestrim.com.br")}}));
        QCOMPARE(answer["count"].get<int>(), 3);
        awaitTask(http->getJson(QStringLiteral("/v1/me")));

        const auto post = service->requests().at(0);
        QCOMPARE(post.method, QByteArray("POST"));
        // The folder is named `A/B`. Its slash must stay `%2F` on the wire, since a decoded slash
        // would add a path segment.
        QCOMPARE(post.rawPath, QByteArray("/v1/folders/A%2FB/messages/actions"));
        QCOMPARE(post.query,
                 (QList<std::pair<QString, QString>>{{"q", "a+b & c=d"}, {"mailbox", "ana@kestrim.com.br"}}));
        QCOMPARE(post.header("Accept"), QByteArray("application/json"));
        QCOMPARE(post.header("Authorization"), QByteArray("Bearer tok"));
        QVERIFY(post.header("Content-Type").startsWith("application/json"));
        QVERIFY(post.header("Content-Type").contains("charset=utf-8"));
        // The comparison is byte for byte, so it also fixes the key order: keys are sent in the
        // order they were assigned, where a sorted object would put `to` before `uids`.
        QCOMPARE(post.body, QByteArray(R"({"action":"move","uids":[1,2],"to":"Arquivo"})"));

        const auto get = service->requests().at(1);
        QVERIFY(get.rawQuery.isEmpty());
        // Without a body there must be no content type either.
        QVERIFY(get.header("Content-Type").isEmpty());
        QVERIFY(get.body.isEmpty());
    }

    // Each row is a status and body with the message and code they must turn into. The fallback
    // message is built from the status, so 502 with an HTML page gives `Erro 502`.
    void errorAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code"); // empty: none
        QTest::newRow("json error and code")
            << 404 << QByteArray(R"({"error":"Pasta não encontrada.","code":"no_folder"})") << "Pasta não encontrada."
            << "no_folder";
        QTest::newRow("html page") << 502 << QByteArray("<html><body>Bad gateway</body></html>") << "Erro 502"
                                   << "";
        // The two fields are read independently: a numeric `error` falls back to `Erro 400`, while
        // the valid `code` beside it is kept.
        QTest::newRow("error is a number") << 400 << QByteArray(R"({"error":42,"code":"x"})") << "Erro 400"
                                           << "x";
        // Valid JSON that is not an object has no `error` field to read, even when the word
        // appears in it.
        QTest::newRow("array body") << 500 << QByteArray(R"(["error"])") << "Erro 500"
                                    << "";
        QTest::newRow("empty body") << 503 << QByteArray() << "Erro 503"
                                    << "";
        // A password problem of the mailbox is reported by its code and must not look like an
        // expired session, so `unauthorized` stays false here too.
        QTest::newRow("mailbox password")
            << 409 << QByteArray(R"({"error":"Senha mudou.","code":"mailbox_password"})") << "Senha mudou."
            << "mailbox_password";
    }
    void errorAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, code);
        service->on("GET", QStringLiteral("/v1/folders"), FakeResponse::json(status, body));
        const auto failure = failureOf(http->getJson(QStringLiteral("/v1/folders")));
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        // A data column cannot easily hold "no value", so an empty string stands for `nullopt` in
        // the table and is converted back here.
        QCOMPARE(failure->code, code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        QVERIFY(!failure->unauthorized);
    }

    void successBodies()
    {
        service->on("DELETE", QStringLiteral("/v1/me/spaces/1"), FakeResponse::empty(204));
        // An answer with no content becomes an empty object, so callers of `deleteJson` need no
        // special case for 204.
        QVERIFY(awaitTask(http->deleteJson(QStringLiteral("/v1/me/spaces/1"))) == Json::object());

        // Three of these are valid JSON and one is broken. All must fail alike, because callers
        // index the result as an object.
        for (const QByteArray &bad :
             {QByteArray("[1,2]"), QByteArray("42"), QByteArray("{broken"), QByteArray("\"text\"")}) {
            service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(200, bad));
            const auto failure = failureOf(http->getJson(QStringLiteral("/v1/me")));
            QVERIFY2(failure, bad.constData());
            QCOMPARE(failure->message, QStringLiteral("Resposta inválida do servidor."));
        }

        // The explicit size keeps the bytes after `\x00`; read as a C string the data would stop
        // after 8 bytes. The 18 includes the literal's closing NUL.
        const QByteArray pdf("%PDF-1.4\x00\xff binary", 18);
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages/1/attachments/0"), FakeResponse::json(200, pdf));
        // `getBytes` must hand the body over untouched, even though this answer is not valid JSON.
        QCOMPARE(awaitTask(http->getBytes(QStringLiteral("/v1/folders/INBOX/messages/1/attachments/0"))), pdf);

        // A redirect must not be followed: the 302 itself is the answer, and its empty body gives
        // an empty object. On the event stream the same status is an error, as
        // `eventStreamFailures` checks.
        FakeResponse redirect = FakeResponse::empty(302);
        redirect.headers = {{"Location", "https://elsewhere.example/"}};
        service->on("GET", QStringLiteral("/v1/redirect"), redirect);
        QVERIFY(awaitTask(http->getJson(QStringLiteral("/v1/redirect"))) == Json::object());
    }

    void transportErrorIsOffline()
    {
        // Listening on port 0 makes the system pick a free port. Closing the server leaves a port
        // where connections are refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        EngineHttp offline(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        const auto failure = failureOf(offline.getJson(QStringLiteral("/v1/me")));
        QVERIFY(failure);
        // With no answer there is neither a code nor a refusal, so `unauthorized` must be false or
        // callers would take a lost network for a lost session.
        QCOMPARE(*failure, (Failure{QStringLiteral("Sem conexão com o servidor."), false, std::nullopt}));

        FakeResponse cut = FakeResponse::json(200, R"({"folders":[1,2,3]})");
        // The status is 200 but the body breaks off. That must count as a lost connection, not as
        // an invalid answer.
        cut.cutAfter = 5;
        service->on("GET", QStringLiteral("/v1/folders"), cut);
        QCOMPARE(failureOf(http->getJson(QStringLiteral("/v1/folders")))->message,
                 QStringLiteral("Sem conexão com o servidor."));
    }

    void stalledAnswerTimesOut_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("textBytes"); // -1: no body
        // The longest silence allowed. The test checks it to the millisecond: still pending at
        // `windowMs - 1`, over at `windowMs`.
        QTest::addColumn<int>("windowMs");
        QTest::newRow("read") << QByteArray("GET") << -1 << 15'000;
        // The JSON frame adds 11 bytes to the text, and a body of 31 bytes is too small to
        // lengthen the 15 s.
        QTest::newRow("small action") << QByteArray("POST") << 20 << 15'000;
        // A second more per 256 KiB of body (1 MiB of text and its JSON frame: 4 s).
        QTest::newRow("large body") << QByteArray("POST") << 1024 * 1024 << 19'000;
        // `BYTES` is no HTTP method but a mark for the test to call `getBytes`, which the service
        // sees as a GET.
        QTest::newRow("attachment download") << QByteArray("BYTES") << -1 << 60'000;
    }
    void stalledAnswerTimesOut()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, textBytes);
        QFETCH(int, windowMs);
        const QString path = QStringLiteral("/v1/slow");
        // Becomes null when the exchange is destroyed, so the checks below accept either a deleted
        // or a closed exchange as dropped.
        QPointer<FakeExchange> exchange;
        service->on(method == "BYTES" ? QByteArray("GET") : method, path,
                    [&](FakeExchange *e) { exchange = e; }); // never answers
        std::optional<Failure> failure;
        bool done = false;
        if (method == "BYTES") {
            // The returned task is not kept. A QCoro coroutine starts at once and goes on without
            // it, writing its result into the two locals.
            outcome(http->getBytes(path), failure, done);
        } else {
            std::optional<Json> body;
            // A negative size leaves `body` without a value, which means no body at all rather
            // than an empty one.
            if (textBytes >= 0)
                body = Json{{"text", std::string(std::size_t(textBytes), 'x')}};
            outcome(http->json(method, path, {}, body), failure, done);
        }
        // The request has to be on its way before the clock moves, or the advance would not count
        // against its timeout.
        QVERIFY(FakeService::waitUntil([&] { return exchange != nullptr; }));
        clock->advance(std::chrono::milliseconds(windowMs - 1));
        // Gives a timeout that fired too early the chance to finish the task, so that the next
        // check would notice it.
        QCoreApplication::processEvents();
        QVERIFY(!done);
        clock->advance(std::chrono::milliseconds(1));
        QVERIFY(FakeService::waitUntil([&] { return done; }));
        QCOMPARE(failure, Failure{QStringLiteral("Sem conexão com o servidor.")});
        QVERIFY(FakeService::waitUntil([&] { return !exchange || !exchange->isOpen(); })); // the connection is dropped
    }

    void answerThatKeepsMovingIsNotCut()
    {
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/me"), [&](FakeExchange *e) { exchange = e; });
        std::optional<Failure> failure;
        bool done = false;
        outcome(http->getJson(QStringLiteral("/v1/me")), failure, done);
        QVERIFY(FakeService::waitUntil([&] { return exchange != nullptr; }));
        // The reply is looked up among the client's children because the request interface does
        // not expose it. Exactly one must exist for `first()` to be the right one.
        const auto replies = http->client()->findChildren<QNetworkReply *>();
        QCOMPARE(replies.size(), 1);
        int arrivals = 0;
        // Counts data that has reached the client. Knowing that the service has written it would
        // not be enough to move the clock safely.
        connect(replies.first(), &QNetworkReply::readyRead, this, [&] { ++arrivals; });

        clock->advance(std::chrono::seconds(10));
        // The JSON is left unfinished and the answer open, so the timeout is what ends this
        // request.
        FakeResponse answer = FakeResponse::json(200, R"({"email":)");
        answer.stream = true;
        exchange->respond(answer);
        QVERIFY(FakeService::waitUntil([&] { return arrivals > 0; }));
        clock->advance(std::chrono::seconds(10)); // 20 s since the request, 10 s since the last byte
        QCoreApplication::processEvents();
        QVERIFY(!done);
        // Now 15 s have passed since the last byte and 25 s since the request: the window is
        // measured from the last byte.
        clock->advance(std::chrono::seconds(5));
        QVERIFY(FakeService::waitUntil([&] { return done; }));
        QCOMPARE(failure, Failure{QStringLiteral("Sem conexão com o servidor.")});
    }

    // Two requests are refused with the old token while the gate holds the renewal, so the second
    // has to join the one already running.
    void concurrent401sShareOneRenewal()
    {
        service->on("GET", QStringLiteral("/v1/folders"), needsToken("new"));
        service->on("GET", QStringLiteral("/v1/me"), needsToken("new"));
        http->setAccessToken(QStringLiteral("old"));
        Gate gate;
        int renewals = 0;
        // The lambda captures locals of this test by reference, so its renewals must be over
        // before the test returns.
        http->setRefresher([&]() -> QCoro::Task<Renewal> {
            ++renewals;
            // Waiting on an already open gate would never end, because `opened()` is not emitted
            // again.
            if (!gate.isOpen)
                co_await qCoro(&gate, &Gate::opened);
            // The token is replaced before `renewed` is returned, since the repeated requests take
            // it from the client.
            http->setAccessToken(QStringLiteral("new"));
            co_return Renewal::renewed;
        });

        std::optional<Json> a, b;
        // Everything arrives as a parameter instead of a capture, so the coroutine does not depend
        // on the lambda object while it is suspended.
        auto run = [](QCoro::Task<Json> task, std::optional<Json> &out) -> QCoro::Task<> {
            out = co_await std::move(task);
        };
        run(http->getJson(QStringLiteral("/v1/folders")), a);
        run(http->getJson(QStringLiteral("/v1/me")), b);
        // Both 401 answers must have reached the client, not only both requests the service.
        QVERIFY(FakeService::waitUntil([&] { return http->refreshWaiters() == 2; }));
        QCOMPARE(renewals, 1);
        gate.open();
        QVERIFY(FakeService::waitUntil([&] { return a && b; }));
        QCOMPARE(renewals, 1);
        QVERIFY(!http->isRefreshing());
        // Two requests refused with the old token plus one repeat of each. The repeats come last,
        // at indexes 2 and 3, in either order.
        QCOMPARE(service->requests().size(), 4);
        QCOMPARE(service->requests().at(2).header("Authorization"), QByteArray("Bearer new"));
        QCOMPARE(service->requests().at(3).header("Authorization"), QByteArray("Bearer new"));

        // The next 401 after a finished renewal starts a new one.
        http->setAccessToken(QStringLiteral("stale"));
        // The gate is still open, so this renewal runs straight through and the repeat succeeds
        // with `new`.
        awaitTask(http->getJson(QStringLiteral("/v1/me")));
        QCOMPARE(renewals, 2);
    }

    // The service refuses every attempt here, so the rows differ in the path and in how the
    // renewal ends. `expectedAttempts` counts the first request plus a repeat, which follows only
    // a renewal that worked.
    void renewalRules_data()
    {
        // What the service's own 401 turns into: its message and code, with `unauthorized` set.
        // Rows expecting `offline` hide it, so that a passing problem does not end the session.
        const Failure refused{QStringLiteral("E-mail ou senha incorretos."), true, QStringLiteral("bad_login")};
        const Failure offline{QStringLiteral("Sem conexão com o servidor.")};
        QTest::addColumn<QString>("path");
        QTest::addColumn<Renewal>("renewal");
        QTest::addColumn<int>("expectedRenewals");
        QTest::addColumn<int>("expectedAttempts");
        QTest::addColumn<Failure>("failure");
        // The 401 of a login means a wrong password, so it goes straight to the caller although a
        // renewal would succeed.
        QTest::newRow("login is never renewed") << "/v1/auth/login" << Renewal::renewed << 0 << 1 << refused;
        QTest::newRow("refresh is never renewed") << "/v1/auth/refresh" << Renewal::renewed << 0 << 1 << refused;
        QTest::newRow("refused renewal ends the session") << "/v1/me" << Renewal::refused << 1 << 1 << refused;
        QTest::newRow("renewal that could not be done is offline")
            << "/v1/me" << Renewal::unavailable << 1 << 1 << offline;
        // A second 401 right after a renewal that worked is no refusal: the next request renews again.
        QTest::newRow("401 after a renewal is offline") << "/v1/me" << Renewal::renewed << 1 << 2 << offline;
    }
    void renewalRules()
    {
        QFETCH(QString, path);
        QFETCH(Renewal, renewal);
        QFETCH(int, expectedRenewals);
        QFETCH(int, expectedAttempts);
        QFETCH(Failure, failure);
        // The answer does not depend on the token, so even a renewal that reports success is
        // followed by another 401.
        service->on("POST", path,
                    FakeResponse::json(401, R"({"error":"E-mail ou senha incorretos.","code":"bad_login"})"));
        int renewals = 0;
        http->setRefresher([&]() -> QCoro::Task<Renewal> {
            ++renewals;
            co_return renewal;
        });
        const auto failed = failureOf(http->postJson(path, Json::object()));
        QVERIFY(failed);
        QCOMPARE(*failed, failure);
        QCOMPARE(renewals, expectedRenewals);
        QCOMPARE(service->requests().size(), expectedAttempts);
    }

    void throwingRenewalIsOffline()
    {
        service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(401, {}));
        http->setRefresher([]() -> QCoro::Task<Renewal> {
            throw std::runtime_error("renewal broke");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of arriving through the task.
            co_return Renewal::refused;
        });
        const auto failure = failureOf(http->getJson(QStringLiteral("/v1/me")));
        QCOMPARE(*failure, (Failure{QStringLiteral("Sem conexão com o servidor."), false, std::nullopt}));
        // The running state has to be cleared on an exception too, or later 401 answers would wait
        // for a renewal that is already over.
        QVERIFY(!http->isRefreshing());
    }

    // The window's "no connection" notice follows what the service does, and ends by itself.
    void reachabilityFollowsTheService()
    {
        // Counts changes of state, not failures: repeated failures while unreachable must add
        // nothing.
        QSignalSpy changes(http.get(), &EngineHttp::reachableChanged);
        // A dropped answer: unusable, asked again every few seconds (without a token) until it answers.
        FakeResponse cut = FakeResponse::json(200, R"({"folders":[1,2,3]})");
        cut.cutAfter = 5;
        service->on("GET", QStringLiteral("/v1/folders"), cut);
        http->setAccessToken(QStringLiteral("tok"));
        QVERIFY(failureOf(http->getJson(QStringLiteral("/v1/folders"))));
        QVERIFY(!http->isReachable());
        // The failure must have scheduled a probe as the next thing on the clock.
        QCOMPARE(clock->nextDelay(), EngineHttp::probeInterval);
        // Even a 404 proves that the service answers, which is all the probe has to find out.
        service->on("HEAD", QStringLiteral("/"), FakeResponse::json(404, {}));
        clock->advance(EngineHttp::probeInterval);
        QVERIFY(FakeService::waitUntil([&] { return http->isReachable(); }));
        QCOMPARE(service->requestsTo("HEAD", QStringLiteral("/")).first().header("Authorization"), QByteArray());
        // One change to unreachable and one back.
        QCOMPARE(changes.size(), 2);

        // A renewal that cannot be done: unusable until a renewal works; answers meanwhile do not count.
        service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(401, {}));
        // Captured by reference below, so the test can change the outcome between renewals.
        Renewal renewal = Renewal::unavailable;
        int renewals = 0;
        http->setRefresher([&]() -> QCoro::Task<Renewal> {
            ++renewals;
            co_return renewal;
        });
        QVERIFY(failureOf(http->getJson(QStringLiteral("/v1/me"))));
        QVERIFY(!http->isReachable());
        // The service does answer this request, with a 401, yet the state stays unreachable
        // because the renewal failed again.
        QVERIFY(failureOf(http->getJson(QStringLiteral("/v1/me"))));
        QVERIFY(!http->isReachable());
        clock->advance(EngineHttp::probeInterval);
        // Two renewals came from the requests above and the third from the probe, which in this
        // state tries to renew the token.
        QVERIFY(FakeService::waitUntil([&] { return renewals == 3; }));
        QVERIFY(!http->isReachable());
        renewal = Renewal::renewed;
        clock->advance(EngineHttp::probeInterval);
        QVERIFY(FakeService::waitUntil([&] { return http->isReachable(); }));
        QCOMPARE(renewals, 4);
        // Down and up from the dropped answer, then down and up from the renewal. The failures in
        // between emitted nothing.
        QCOMPARE(changes.size(), 4);
    }

    void eventStreamDeliversBlocks()
    {
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/events"), [&](FakeExchange *e) {
            exchange = e;
            // A line starting with a colon is a comment in an event stream and delivers nothing,
            // so the first event in the log is the client's own `open`.
            e->respond(FakeResponse::events(": hello\n\n"));
        });
        http->setAccessToken(QStringLiteral("tok"));
        EventLog log;
        auto stream = http->events({{QStringLiteral("mailbox"), QStringLiteral("ana@kestrim.com.br")}});
        QVERIFY(service->requests().isEmpty()); // nothing before listen
        auto sub = record(stream, log);
        QVERIFY(FakeService::waitUntil([&] { return !log.events.isEmpty(); }));
        QCOMPARE(log.events.first(), (ServerEvent{QStringLiteral("open"), QString()}));
        const auto request = service->requests().first();
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(request.queryValue(QStringLiteral("mailbox")), QStringLiteral("ana@kestrim.com.br"));

        // The writes break in the middle of a line and mix CRLF with LF, so the parser has to keep
        // unfinished input between arrivals.
        exchange->write("event: mailbox\r\ndata: {\"folder\":");
        exchange->write("\"Enviados\"}\r\n\r\ndata: a\n");
        exchange->write("data: b\n\n");
        exchange->end();
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        // The block without an `event:` line is named `message`, and its two data lines arrive as
        // `ab`, joined with nothing between them.
        QCOMPARE(log.events,
                 (QList<ServerEvent>{{QStringLiteral("open"), {}},
                                     {QStringLiteral("mailbox"), QStringLiteral("{\"folder\":\"Enviados\"}")},
                                     {QStringLiteral("message"), QStringLiteral("ab")}}));
        QVERIFY(log.errors.isEmpty());
    }

    void eventStreamFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unauthorized");
        // How many `open` events are expected: 0 when the answer is rejected before it counts as a
        // stream, 1 when it was accepted and failed later.
        QTest::addColumn<int>("opens");
        const QByteArray sse("text/event-stream");
        const QByteArray json("application/json");
        // Unlike a plain request, the stream does not use the message in the body: `{"error":"x"}`
        // still gives `Erro 500`.
        QTest::newRow("status 500") << 500 << json << QByteArray(R"({"error":"x"})") << false << "Erro 500" << false
                                    << 0;
        // No refresher is set in this test, so the 401 reaches the listener directly, marked as
        // unauthorized.
        QTest::newRow("status 401 without renewal") << 401 << json << QByteArray() << false << "Erro 401" << true << 0;
        QTest::newRow("redirect") << 302 << QByteArray("text/html") << QByteArray() << false << "Erro 302" << false
                                  << 0;
        // A captive network may answer 200 with its own page, so the content type decides whether
        // this is the service at all.
        QTest::newRow("sign-in page in place of the stream")
            << 200 << QByteArray("text/html; charset=utf-8") << QByteArray("<html>Entre na rede</html>") << false
            << "Sem conexão com o servidor." << false << 0;
        QTest::newRow("dropped connection")
            << 200 << sse << QByteArray("data: a\n\ndata: b") << true << "Conexão de eventos caiu." << false << 1;
        // The byte 0xFF never occurs in valid UTF-8.
        QTest::newRow("malformed utf-8") << 200 << sse << QByteArray("data: \xff\n\n") << false
                                         << "Conexão de eventos caiu." << false << 1;
        // Twenty data lines of 64 KiB with no blank line form one unfinished event of about 1.25
        // MiB, which the client must refuse to go on collecting.
        QByteArray huge;
        for (int i = 0; i < 20; ++i)
            huge += "data: " + QByteArray(64 * 1024, 'x') + "\n";
        QTest::newRow("event past the size limit")
            << 200 << sse << huge << false << "Conexão de eventos caiu." << false << 1;
    }
    void eventStreamFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, cut);
        QFETCH(QString, message);
        QFETCH(bool, unauthorized);
        QFETCH(int, opens);
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/events"), [&](FakeExchange *e) {
            exchange = e;
            if (contentType != "text/event-stream") {
                FakeResponse answer = FakeResponse::json(status, body);
                // Replaces the JSON content type with the one of the row, so the same helper can
                // also serve HTML.
                answer.headers = {{"Content-Type", contentType}};
                e->respond(answer);
                return;
            }
            e->respond(FakeResponse::events(body));
            if (cut)
                e->cut();
        });
        EventLog log;
        auto sub = record(http->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        // Exactly one error per failed stream, without a code.
        QCOMPARE(log.errors, (QList<Failure>{{message, unauthorized, std::nullopt}}));
        QCOMPARE(int(log.events.count(ServerEvent{QStringLiteral("open"), {}})), opens);
        if (opens == 0)
            QVERIFY(log.events.isEmpty()); // nothing of such an answer reaches the listener
        // The client has to let go of the connection itself: after malformed or oversized data the
        // handler neither ends nor cuts it.
        QVERIFY(FakeService::waitUntil([&] { return !exchange || !exchange->isOpen(); }));
    }

    void silentStreamIsDropped_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("message");
        QTest::newRow("silent after some events") << true << "Conexão de eventos caiu.";
        QTest::newRow("no answer at all") << false << "Sem conexão com o servidor.";
    }
    void silentStreamIsDropped()
    {
        QFETCH(bool, answered);
        QFETCH(QString, message);
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/events"), [&](FakeExchange *e) {
            exchange = e;
            if (answered)
                e->respond(FakeResponse::events(": connected\n\n"));
        });
        EventLog log;
        auto sub = record(http->events(), log);
        // An answered stream has to have delivered `open` before the clock moves; an unanswered
        // one can only be known to have reached the service.
        QVERIFY(FakeService::waitUntil([&] { return exchange != nullptr && (!answered || log.events.size() == 1); }));
        if (answered) {
            // Every byte starts the wait again.
            clock->advance(40s);
            // This byte arrives at 40 s. If it did not restart the 45 s wait, the stream would
            // drop 5 s later and fail the check below.
            exchange->write("data: x\n\n");
            // The wait restarts when the client receives the byte, so the clock must stand still
            // until then.
            QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 2; }));
        }
        clock->advance(45s - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(!log.done);
        clock->advance(1ms);
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        // The message tells a stream that was lost from one that never began.
        QCOMPARE(log.errors, (QList<Failure>{{message}}));
        QVERIFY(FakeService::waitUntil([&] { return !exchange || !exchange->isOpen(); }));
    }

    // A 401 on the stream follows the same renewal as a request. After `renewed` the stream is
    // asked for again and the listener sees no error.
    void eventStream401Renews_data()
    {
        QTest::addColumn<Renewal>("renewal");
        QTest::addColumn<QList<Failure>>("errors");
        QTest::addColumn<int>("delivered");
        QTest::newRow("renewed") << Renewal::renewed << QList<Failure>{} << 1;
        QTest::newRow("refused") << Renewal::refused << QList<Failure>{{QStringLiteral("Erro 401"), true}} << 0;
        QTest::newRow("unavailable") << Renewal::unavailable
                                     << QList<Failure>{{QStringLiteral("Sem conexão com o servidor.")}} << 0;
    }
    void eventStream401Renews()
    {
        QFETCH(Renewal, renewal);
        QFETCH(QList<Failure>, errors);
        QFETCH(int, delivered);
        service->on("GET", QStringLiteral("/v1/events"), [](FakeExchange *e) {
            if (e->request().header("Authorization") == "Bearer new") {
                e->respond(FakeResponse::events("event: mailbox\ndata: {}\n\n"));
                // Ends the stream so that `done` is set in the successful row as well.
                e->end();
            } else {
                e->respond(FakeResponse::json(401, {}));
            }
        });
        http->setAccessToken(QStringLiteral("old"));
        int renewals = 0;
        http->setRefresher([&]() -> QCoro::Task<Renewal> {
            ++renewals;
            // The other outcomes keep the old token, as a renewal that did not work has no new one
            // to set.
            if (renewal == Renewal::renewed)
                http->setAccessToken(QStringLiteral("new"));
            co_return renewal;
        });
        EventLog log;
        auto sub = record(http->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        // One refusal leads to one renewal, whatever its outcome.
        QCOMPARE(renewals, 1);
        QCOMPARE(log.errors, errors);
        QCOMPARE(int(log.events.count(ServerEvent{QStringLiteral("mailbox"), QStringLiteral("{}")})), delivered);
    }

    // The counterpart of `transportErrorIsOffline` for the stream: the failure comes through the
    // error callback, and no `open` goes before it.
    void transportErrorOnEvents()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        EngineHttp offline(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        EventLog log;
        auto sub = record(offline.events(), log);
        QVERIFY(FakeService::waitUntil([&] { return log.done; }));
        QCOMPARE(log.errors, (QList<Failure>{{QStringLiteral("Sem conexão com o servidor."), false, std::nullopt}}));
        QVERIFY(log.events.isEmpty());
    }

    void cancelWhileConnectingClosesTheConnection()
    {
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/events"), [&](FakeExchange *e) { exchange = e; }); // never answers
        EventLog log;
        auto sub = record(http->events(), log);
        QVERIFY(FakeService::waitUntil([&] { return exchange != nullptr; }));
        // Cancels before any answer has come, so the request itself has to be aborted.
        sub.cancel();
        QVERIFY(FakeService::waitUntil([&] { return !exchange || !exchange->isOpen(); }));
        // The exchange may still exist with its connection closed. A late answer on it must not
        // reach the listener.
        if (exchange)
            exchange->respond(FakeResponse::events("data: late\n\n"));
        // Cancelling is silent: it delivers no event, no error and no end, since the listener
        // asked for it.
        QVERIFY(log.events.isEmpty());
        QVERIFY(log.errors.isEmpty());
        QVERIFY(!log.done);
    }

    void cancelOpenStreamStopsDelivery()
    {
        QPointer<FakeExchange> exchange;
        service->on("GET", QStringLiteral("/v1/events"), [&](FakeExchange *e) {
            exchange = e;
            e->respond(FakeResponse::events());
        });
        EventLog log;
        auto sub = record(http->events(), log);
        // The `open` event shows that the stream is running, which sets this case apart from
        // cancelling while still connecting.
        QVERIFY(FakeService::waitUntil([&] { return log.events.size() == 1; }));
        sub.cancel();
        QVERIFY(FakeService::waitUntil([&] { return !exchange || !exchange->isOpen(); }));
        QCOMPARE(log.events.size(), 1);
        // An unset `done` shows that the close came from the cancellation and was not reported as
        // a normal end.
        QVERIFY(!log.done);
    }
};

// Runs the tests with a QCoreApplication, which gives the event loop that networking needs without
// a display. The moc output is included below because classes with `Q_OBJECT` are defined in a
// source file.
QTEST_GUILESS_MAIN(TestEngineHttp)
#include "tst_engine_http.moc"
