// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/engine_http.h"
#include "features/auth/data/repositories/auth_repository_impl.h"
#include "features/auth/presentation/state/auth_cubit.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QTcpServer>
#include <QTest>

namespace {

// Drives the sign-in state holder through its repository and HTTP client against a loopback fake
// service, with an in-memory vault holding the refresh token. init() builds a fresh chain for
// every test: the cubit calls the repository, which reaches the service through http and keeps the
// token in the vault. Apart from rebuildRule(), which compares plain states, the tests script the
// service's answers, await a cubit or http call, then check what it left in the cubit, the vault
// and http, and what the service recorded.
class MemoryVault final : public SessionVault
{
public:
    std::optional<QString> token;
    // Counts write() calls and is untouched by clear(), so zero proves that no token was ever
    // stored, not merely that none is left.
    int writes = 0;
    QCoro::Task<std::optional<QString>> read() override
    {
        std::optional<QString> copy = token; // co_return of a member would move it out (GCC 12)
        co_return copy;
    }
    QCoro::Task<> write(QString t) override
    {
        ++writes;
        token = t;
        co_return;
    }
    QCoro::Task<> clear() override
    {
        token.reset();
        co_return;
    }
};

const QByteArray kSignedIn = R"({"access_token":"acc-1","refresh_token":"ref-1","email":"ana@kestrim.com.br"})";
// Carries no refresh token, so after a renewal answered with this the vault must still hold the
// old one.
const QByteArray kRenewed = R"({"access_token":"acc-2","email":"ana@kestrim.com.br"})";

} // namespace

// Lets AuthStatus be a test data column that QFETCH can read back. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(AuthStatus)

class TestAuth : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // Handed to each new http by init(), so a test can reach a request timeout by advancing this
    // clock instead of waiting in real time.
    ManualScheduler clock;
    std::unique_ptr<EngineHttp> http;
    std::shared_ptr<MemoryVault> vault;
    std::shared_ptr<AuthRepositoryImpl> repository;
    std::unique_ptr<AuthCubit> cubit;

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, so no token,
    // route or recorded request carries over. The service comes first because http needs its base
    // URL.
    void init()
    {
        service = std::make_unique<FakeService>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
        http->setScheduler(clock);
        vault = std::make_shared<MemoryVault>();
        repository = std::make_shared<AuthRepositoryImpl>(http.get(), vault);
        cubit = std::make_unique<AuthCubit>(repository);
    }
    // Tears down users before what they use: the repository was given a bare pointer to http, so
    // it goes before http, and the service goes last. The vault is simply replaced by the next
    // init().
    void cleanup()
    {
        cubit.reset();
        repository.reset();
        http.reset();
        service.reset();
    }

    // The dividing line in these rows is whether the service refused the token. A 400 or 401
    // deletes it and signs out without a message; every other failure keeps it and stays in
    // Restoring with a message, so that a later attempt can still succeed.
    void restore_data()
    {
        QTest::addColumn<QString>("stored");    // empty: nothing stored
        QTest::addColumn<int>("refreshStatus"); // 0: service unreachable
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("requests");
        // The service would accept a renewal here, so the zero requests show that restore()
        // stopped at the empty vault.
        QTest::newRow("nothing stored makes no request") << "" << 200 << kRenewed << AuthStatus::SignedOut << ""
                                                         << ""
                                                         << "" << 0;
        QTest::newRow("accepted token") << "ref-1" << 200 << kRenewed << AuthStatus::SignedIn << "ana@kestrim.com.br"
                                        << ""
                                        << "ref-1" << 1;
        QTest::newRow("refused token is deleted")
            << "ref-1" << 401 << QByteArray(R"({"error":"Sessão inválida."})") << AuthStatus::SignedOut << ""
            << ""
            << "" << 1;
        QTest::newRow("token turned down with 400 is deleted")
            << "ref-1" << 400 << QByteArray(R"({"error":"x"})") << AuthStatus::SignedOut << ""
            << ""
            << "" << 1;
        // The body is empty, so the message is built from the status code: 500 gives "Erro 500".
        QTest::newRow("service error keeps token") << "ref-1" << 500 << QByteArray() << AuthStatus::Restoring << ""
                                                   << "Erro 500"
                                                   << "ref-1" << 1;
        // Zero requests, since the client in this row points at a closed port and the fake service
        // never hears from it.
        QTest::newRow("offline keeps token") << "ref-1" << 0 << QByteArray() << AuthStatus::Restoring << ""
                                             << "Sem conexão com o servidor."
                                             << "ref-1" << 0;
        // A 200 alone is not enough: without an access token the answer counts as a failure, yet
        // not as a refusal, so the stored token survives.
        QTest::newRow("answer without access token")
            << "ref-1" << 200 << QByteArray(R"({"email":"a@b.c"})") << AuthStatus::Restoring << ""
            << "Resposta inválida do servidor."
            << "ref-1" << 1;
    }
    void restore()
    {
        QFETCH(QString, stored);
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        QFETCH(AuthStatus, status);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        QFETCH(int, requests);
        // An empty column leaves the vault without a value instead of storing an empty string.
        if (!stored.isEmpty())
            vault->token = stored;
        EngineHttp *target = http.get();
        std::unique_ptr<EngineHttp> offline;
        if (refreshStatus == 0) {
            // Listening on port 0 makes the system pick a free port. The probe closes at the end
            // of this block, so a connection to that port is then refused, which stands for an
            // unreachable service.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            offline = std::make_unique<EngineHttp>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort())));
            target = offline.get();
            // The repository and cubit from init() are bound to the reachable http, so both are
            // rebuilt around the offline client.
            repository = std::make_shared<AuthRepositoryImpl>(target, vault);
            cubit = std::make_unique<AuthCubit>(repository);
        }
        service->on("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::json(refreshStatus, refreshBody));

        QList<AuthStatus> seen;
        // Connected before restore() starts, so the first state recorded is the one set at its
        // beginning. That must be Restoring even when nothing is stored.
        connect(cubit.get(), &StateHolderBase::stateChanged, this, [&] { seen.append(cubit->state().status); });
        awaitTask(cubit->restore());
        QCOMPARE(seen.first(), AuthStatus::Restoring);
        QCOMPARE(cubit->state().status, status);
        QCOMPARE(cubit->email(), email);
        QCOMPARE(cubit->message(), message);
        QCOMPARE(vault->token.value_or(QString()), storedAfter);
        QCOMPARE(service->requests().size(), requests);
        // Compared byte for byte, so the renewal must send the stored token and nothing else.
        if (requests == 1)
            QCOMPARE(service->requests().first().body, QByteArray(R"({"refresh_token":"ref-1"})"));
        // An access token is held exactly when the outcome is SignedIn; a failure that keeps the
        // refresh token still leaves the client without one.
        QCOMPARE(target->accessToken().has_value(), status == AuthStatus::SignedIn);
    }

    void loginSendsTrimmedEmailAndRawPassword()
    {
        service->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, kSignedIn));
        // The spaces and the tab around the address are dropped, but those around the password are
        // kept, as they may be part of it.
        awaitTask(cubit->login(QStringLiteral("  ana@kestrim.com.br \t"), QStringLiteral(" s3nha ")));
        QCOMPARE(service->requests().first().body,
                 QByteArray(R"({"email":"ana@kestrim.com.br","password":" s3nha "})"));
        QCOMPARE(cubit->state(), (AuthState{AuthStatus::SignedIn, QStringLiteral("ana@kestrim.com.br"), std::nullopt}));
        QCOMPARE(http->accessToken(), QStringLiteral("acc-1"));
        // The access token goes to http and the refresh token to the vault; neither appears in the
        // cubit's state.
        QCOMPARE(vault->token, QStringLiteral("ref-1"));
    }

    void loginWithoutRefreshTokenIsForThisRunOnly()
    {
        service->on("POST", QStringLiteral("/v1/auth/login"),
                    FakeResponse::json(200, R"({"access_token":"acc-1","email":"ana@kestrim.com.br"})"));
        awaitTask(cubit->login(QStringLiteral("ana@kestrim.com.br"), QStringLiteral("x")));
        QCOMPARE(cubit->state().status, AuthStatus::SignedIn);
        // With no refresh token in the answer, write() must not be called at all, not even with an
        // empty value.
        QCOMPARE(vault->writes, 0);
        // The next start finds nothing and asks nothing.
        AuthCubit next(repository);
        // The new cubit shares the repository, and http still holds acc-1, but restore() goes by
        // the vault alone. It ends signed out, and the request count stays at the one login.
        awaitTask(next.restore());
        QCOMPARE(next.state().status, AuthStatus::SignedOut);
        QCOMPARE(service->requests().size(), 1);
    }

    void failedLoginShowsTheMessageAndIsNotRebuilt()
    {
        service->on("POST", QStringLiteral("/v1/auth/login"),
                    FakeResponse::json(401, R"({"error":"E-mail ou senha incorretos."})"));
        AuthState before = cubit->state();
        QList<AuthState> states;
        // Records whole states, since the checks below need the message and the step through
        // Submitting as well as the final status.
        connect(cubit.get(), &StateHolderBase::stateChanged, this, [&] { states.append(cubit->state()); });
        awaitTask(cubit->login(QStringLiteral("ana@kestrim.com.br"), QStringLiteral("errada")));
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).status, AuthStatus::Submitting);
        QCOMPARE(states.at(1),
                 (AuthState{AuthStatus::SignedOut, std::nullopt, QStringLiteral("E-mail ou senha incorretos.")}));
        // Neither going into Submitting nor coming back with an error message may count as a
        // rebuild, so the whole failed attempt stays on one screen.
        QVERIFY(!screenNeedsRebuild(before, states.at(0)));
        QVERIFY(!screenNeedsRebuild(states.at(0), states.at(1)));
        QVERIFY(!http->accessToken());
    }

    // While restoring, a message that appears or goes away changes the screen although the status
    // stays the same. Between two signed-in states a different address does, and equal states
    // never do.
    void rebuildRule()
    {
        const AuthState restoring{AuthStatus::Restoring, std::nullopt, std::nullopt};
        const AuthState offline{AuthStatus::Restoring, std::nullopt, QStringLiteral("Sem conexão com o servidor.")};
        const AuthState ana{AuthStatus::SignedIn, QStringLiteral("ana@kestrim.com.br"), std::nullopt};
        const AuthState bruno{AuthStatus::SignedIn, QStringLiteral("bruno@kestrim.com.br"), std::nullopt};
        const AuthState out{AuthStatus::SignedOut, std::nullopt, std::nullopt};
        QVERIFY(screenNeedsRebuild(restoring, offline));
        QVERIFY(screenNeedsRebuild(offline, restoring));
        QVERIFY(screenNeedsRebuild(restoring, out));
        QVERIFY(screenNeedsRebuild(out, ana));
        QVERIFY(screenNeedsRebuild(ana, bruno));
        QVERIFY(!screenNeedsRebuild(ana, ana));
    }

    void sessionEndAndSignOutForgetLocally()
    {
        service->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, kSignedIn));
        awaitTask(cubit->login(QStringLiteral("ana@kestrim.com.br"), QStringLiteral("x")));
        // The service is not asked to confirm anything here: the state gets its message, and both
        // tokens are gone once the task ends.
        awaitTask(cubit->sessionExpired());
        QCOMPARE(
            cubit->state(),
            (AuthState{AuthStatus::SignedOut, std::nullopt, QStringLiteral("Sua sessão terminou. Entre de novo.")}));
        QVERIFY(!vault->token);
        QVERIFY(!http->accessToken());

        // Sign-out with the service failing still signs out.
        awaitTask(cubit->login(QStringLiteral("ana@kestrim.com.br"), QStringLiteral("x")));
        service->on("POST", QStringLiteral("/v1/auth/logout"), FakeResponse::json(500, {}));
        awaitTask(cubit->logout());
        QCOMPARE(cubit->state(), (AuthState{AuthStatus::SignedOut, std::nullopt, std::nullopt}));
        QVERIFY(!vault->token);
        // The logout request still carried the access token, so it has to be sent before the local
        // tokens are forgotten.
        QCOMPARE(service->requestsTo("POST", QStringLiteral("/v1/auth/logout")).first().header("Authorization"),
                 QByteArray("Bearer acc-1"));
    }

    void renewalCallbackIsInstalledAndRenews()
    {
        // Nothing in init() sets a refresher explicitly; building the repository and cubit is
        // enough to install it.
        QVERIFY(http->hasRefresher());
        vault->token = QStringLiteral("ref-1");
        http->setAccessToken(QStringLiteral("expired"));
        // Accepts only the renewed token. The request first goes out with "expired" and gets 401,
        // the refresher posts ref-1 and receives acc-2, and the repeated request then gets 200.
        service->on("GET", QStringLiteral("/v1/me"), [](FakeExchange *e) {
            e->respond(e->request().header("Authorization") == "Bearer acc-2"
                           ? FakeResponse::json(200, R"({"spaces":[]})")
                           : FakeResponse::json(401, {}));
        });
        service->on("POST", QStringLiteral("/v1/auth/refresh"), FakeResponse::json(200, kRenewed));
        awaitTask(http->getJson(QStringLiteral("/v1/me")));
        QCOMPARE(http->accessToken(), QStringLiteral("acc-2"));
        QCOMPARE(vault->token, QStringLiteral("ref-1")); // the renewal answer brings no new refresh token
        QCOMPARE(service->requestsTo("POST", QStringLiteral("/v1/auth/refresh")).first().body,
                 QByteArray(R"({"refresh_token":"ref-1"})"));

        // A service that rotates its tokens gives a new one with the renewal: it is kept for the next.
        http->setAccessToken(QStringLiteral("expired"));
        // The first queued answer is used up, so the next renewal takes this one. It gives acc-2
        // again, which the handler above accepts, and ref-2 must replace ref-1 in the vault.
        service->on("POST", QStringLiteral("/v1/auth/refresh"),
                    FakeResponse::json(
                        200, R"({"access_token":"acc-2","refresh_token":"ref-2","email":"ana@kestrim.com.br"})"));
        awaitTask(http->getJson(QStringLiteral("/v1/me")));
        QCOMPARE(vault->token, QStringLiteral("ref-2"));
    }

    // Only a 400 or 401 from the renewal ends the session. Server errors, lost or silent
    // connections and unreadable answers say nothing about the token, so it is kept.
    void renewalFailureDuringARequest_data()
    {
        QTest::addColumn<int>("refreshStatus"); // 0: the connection drops before an answer; -1: no answer at all
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::addColumn<bool>("endsSession");
        QTest::newRow("503 keeps the session") << 503 << QByteArray(R"({"error":"Em manutenção."})") << false;
        QTest::newRow("500 keeps the session") << 500 << QByteArray() << false;
        QTest::newRow("dropped connection keeps the session") << 0 << QByteArray() << false;
        QTest::newRow("stalled renewal keeps the session") << -1 << QByteArray() << false;
        QTest::newRow("unreadable answer keeps the session") << 200 << QByteArray("<html>portal</html>") << false;
        QTest::newRow("401 ends the session")
            << 401 << QByteArray(R"({"error":"Sessão inválida. Entre de novo."})") << true;
        QTest::newRow("400 ends the session") << 400 << QByteArray(R"({"error":"Pedido inválido."})") << true;
    }
    void renewalFailureDuringARequest()
    {
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        QFETCH(bool, endsSession);
        service->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, kSignedIn));
        awaitTask(cubit->login(QStringLiteral("ana@kestrim.com.br"), QStringLiteral("x")));
        // Captures the row's values by reference, so changing them later changes the answer. A
        // negative status matches neither branch and leaves the request unanswered.
        service->on("POST", QStringLiteral("/v1/auth/refresh"), [&](FakeExchange *e) {
            if (refreshStatus == 0)
                e->cut();
            else if (refreshStatus > 0)
                e->respond(FakeResponse::json(refreshStatus, refreshBody));
        });
        service->on("GET", QStringLiteral("/v1/me"), [](FakeExchange *e) {
            e->respond(e->request().header("Authorization") == "Bearer acc-2"
                           ? FakeResponse::json(200, R"({"spaces":[]})")
                           : FakeResponse::json(401, {}));
        });

        std::optional<Failure> failure;
        bool done = false;
        // Started without awaiting, so the test can move the clock while the request is pending.
        // The lambda is a temporary and the coroutine may outlive it, so everything is passed as
        // parameters, which live in the coroutine frame, and nothing is captured.
        [](QCoro::Task<Json> task, std::optional<Failure> &out, bool &finished) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (const Failure &f) {
                out = f;
            }
            finished = true;
        }(http->getJson(QStringLiteral("/v1/me")), failure, done);
        if (refreshStatus < 0) {
            // The renewal must have reached the service before the clock moves; advanced too
            // early, the clock would not run out the renewal's own timeout.
            QVERIFY(FakeService::waitUntil(
                [&] { return service->requestsTo("POST", QStringLiteral("/v1/auth/refresh")).size() == 1; }));
            clock.advance(EngineHttp::requestTimeout + std::chrono::seconds(1));
        }
        QVERIFY(FakeService::waitUntil([&] { return done; }));
        QVERIFY(failure);
        QVERIFY(!http->isRefreshing());
        QCOMPARE(failure->unauthorized, endsSession);
        // Each kept session reports the same connection failure, so the 503 row's own text, "Em
        // manutenção.", does not reach the caller.
        if (!endsSession)
            QCOMPARE(*failure, Failure{QStringLiteral("Sem conexão com o servidor.")});
        // Both tokens share one fate: kept together after a passing failure, forgotten together
        // after a refusal.
        QCOMPARE(vault->token.has_value(), !endsSession);
        QCOMPARE(http->accessToken().has_value(), !endsSession);
        QCOMPARE(cubit->state().status, AuthStatus::SignedIn); // ending the session is the shell's call
        if (endsSession)
            return;

        // The next request renews again, and with the service back the session goes on.
        refreshStatus = 200;
        // The refresh handler sees both new values through its references, so the same route now
        // answers 200 with acc-2.
        refreshBody = kRenewed;
        // (Qt itself may resend a request whose connection dropped, so count from here.)
        const auto renewalsBefore = service->requestsTo("POST", QStringLiteral("/v1/auth/refresh")).size();
        // http still holds acc-1, which this route refuses, so the request has to go through
        // exactly one more renewal.
        awaitTask(http->getJson(QStringLiteral("/v1/me")));
        QCOMPARE(service->requestsTo("POST", QStringLiteral("/v1/auth/refresh")).size(), renewalsBefore + 1);
        QCOMPARE(http->accessToken(), QStringLiteral("acc-2"));
        QCOMPARE(vault->token, QStringLiteral("ref-1"));
    }
};

QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
