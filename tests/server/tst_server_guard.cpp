// SPDX-License-Identifier: GPL-3.0-or-later
// What a hostile caller tries: requests from web pages, password guessing, floods, a second
// service on the same port, and pages that reach past a mailbox's own rows.
#include "server_harness.h"

#include "hash_gate.h"

#include <QTest>

#include <future>

namespace {

const std::string kAna = "ana@kestrim.com.br";
const std::string kBia = "bia@kestrim.com.br";

// Returns the message count, or the negated HTTP status when the request fails: a 401 becomes
// -401. A failure can therefore never pass for a count, and the comparison prints the status.
int inboxTotal(Harness &server, const std::string &token)
{
    const Reply page = server.get("/v1/folders/INBOX/messages", token);
    return page.status == 200 ? page.json["total"].get<int>() : -page.status;
}

// Gives an empty string when the body is not an object or has no code. The rows that expect
// success compare against that empty string.
std::string codeOf(const Reply &reply)
{
    return reply.json.is_object() && reply.json.contains("code") ? reply.json["code"].get<std::string>()
                                                                 : std::string();
}

// Returns the whole reply, where the harness's own login() gives just a token. The tests here need
// the status and the error of refused attempts.
Reply login(Harness &server, const std::string &email, const std::string &password)
{
    return server.post("/v1/auth/login", Json{{"email", email}, {"password", password}});
}

} // namespace

// Each test, and each data row, starts from a fresh server, so failure counts from one cannot lock
// another. The back-off tests move the server's clock with advanceClock() instead of sleeping.
// hashSlotsAreShared() works on a HashGate directly, with no server.
class TestServerGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesFromWebPagesAreRefused_data();
    void pagesFromWebPagesAreRefused();
    void searchPagesStayInTheMailbox();
    void loginBacksOffPerAccount();
    void loginBacksOffPerSource();
    void linkingBacksOff();
    void hashSlotsAreShared();
    void secondServiceOnAPortInUseFails();
};

void TestServerGuard::pagesFromWebPagesAreRefused_data()
{
    // The rows use placeholders because the real values differ for each server: "right" and
    // "wrong" choose a development token, "own" leaves the Host header to the client, and "{port}"
    // becomes the port in use.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token"); // "right", "wrong" or "none"
    QTest::addColumn<QString>("host");  // "own" or a Host header
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    const QString json = QStringLiteral("application/json");
    QTest::newRow("dev without its token") << "/dev/deliver"
                                           << "none"
                                           << "own" << json << 403 << "forbidden";
    QTest::newRow("dev with another token") << "/dev/deliver"
                                            << "wrong"
                                            << "own" << json << 403 << "forbidden";
    // A web page can send text/plain and form bodies to another origin without a preflight
    // request. Insisting on JSON takes that route away, even when the token is right.
    QTest::newRow("dev with a text/plain body") << "/dev/deliver"
                                                << "right"
                                                << "own"
                                                << "text/plain" << 415 << "unsupported_media_type";
    QTest::newRow("dev with a form body") << "/dev/deliver"
                                          << "right"
                                          << "own"
                                          << "application/x-www-form-urlencoded" << 415 << "unsupported_media_type";
    // After DNS rebinding a browser connects to this machine but still sends the page's own name
    // as Host. The name gives such a request away.
    QTest::newRow("dev from a rebound name") << "/dev/deliver"
                                             << "right"
                                             << "kestrim.attacker.example:{port}" << json << 403 << "invalid_host";
    // The address is right but the port is not this server's, so host and port have to match
    // together. The next row leaves the port out, which is refused as well.
    QTest::newRow("dev through another port") << "/dev/deliver"
                                              << "right"
                                              << "127.0.0.1:1" << json << 403 << "invalid_host";
    QTest::newRow("dev without a port") << "/dev/deliver"
                                        << "right"
                                        << "127.0.0.1" << json << 403 << "invalid_host";
    // The name merely begins with "localhost", so a check by prefix would wrongly let it in.
    QTest::newRow("sign-in from a rebound name")
        << "/v1/auth/login"
        << "none"
        << "localhost.attacker.example:{port}" << json << 403 << "invalid_host";
    QTest::newRow("sign-in with a text/plain body") << "/v1/auth/login"
                                                    << "none"
                                                    << "own"
                                                    << "text/plain" << 415 << "unsupported_media_type";
    QTest::newRow("dev by the name localhost") << "/dev/deliver"
                                               << "right"
                                               << "localhost:{port}" << json << 200 << "";
    // Media types ignore case and may carry parameters, so this spelling must be accepted as JSON.
    QTest::newRow("dev with a charset") << "/dev/deliver"
                                        << "right"
                                        << "own"
                                        << "Application/JSON; charset=utf-8" << 200 << "";
}

void TestServerGuard::pagesFromWebPagesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, token);
    QFETCH(QString, host);
    QFETCH(QString, contentType);
    QFETCH(int, status);
    QFETCH(QString, code);

    Harness server;
    server.createAccount(kAna, "a");
    const std::string session = server.login(kAna, "a");
    httplib::Headers headers;
    // The wrong token is as long as the right one, so it must be refused for its content and not
    // its length. With "none" no header is sent at all.
    if (token == "right")
        headers.emplace("X-Kestrim-Dev-Token", server.core().devToken());
    else if (token == "wrong")
        headers.emplace("X-Kestrim-Dev-Token", std::string(server.core().devToken().size(), 'x'));
    if (host != "own")
        headers.emplace("Host", host.replace("{port}", QString::number(server.port())).toStdString());
    // The body is valid for its path, so when a row is refused the cause is the headers and not
    // the data.
    const Json body = path.startsWith("/dev/") ? Json{{"mailbox", kAna}, {"subject", "Forjada"}}
                                               : Json{{"email", kAna}, {"password", "a"}};

    const Reply reply = server.request("POST", path.toStdString(), headers, body.dump(), contentType.toStdString());
    QCOMPARE(reply.status, status);
    QCOMPARE(qs(codeOf(reply)), code);
    // A refused delivery must also leave nothing behind. Only an accepted /dev/ request adds a
    // message; the sign-in rows expect 0.
    QCOMPARE(inboxTotal(server, session), status == 200 && path.startsWith("/dev/") ? 1 : 0);
}

void TestServerGuard::searchPagesStayInTheMailbox()
{
    Harness server;
    server.createAccount(kAna, "a");
    server.createAccount(kBia, "b");
    // Deliveries alternate between the two accounts, so a page that ran past the first mailbox's
    // matches would be likely to hit rows of the other.
    for (int i = 0; i < 6; ++i) {
        server.deliver({{"mailbox", kAna}, {"subject", "assunto da Ana " + std::to_string(i)}});
        server.deliver({{"mailbox", kBia}, {"subject", "assunto da Bia " + std::to_string(i)}});
    }
    const std::string ana = server.login(kAna, "a");
    int seen = 0;
    // Six matches at four a page give 4, 2, 0 and 0 rows. The total must stay 6 even on the empty
    // pages.
    for (int page = 1; page <= 4; ++page) {
        const Reply reply = server.get("/v1/folders/INBOX/messages?q=assunto&page_size=4&page=" + std::to_string(page),
                                       ana);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json["total"].get<int>(), 6);
        for (const auto &row : reply.json["messages"]) {
            QVERIFY2(row["subject"].get<std::string>().starts_with("assunto da Ana"), row.dump().c_str());
            ++seen;
        }
    }
    QCOMPARE(seen, 6);
    // A page whose offset wraps around is refused, not read from before the matches.
    const Reply wrapped = server.get("/v1/folders/INBOX/messages?q=assunto&page=4611686018427387904&page_size=4", ana);
    // The page number is 2^62. With four rows a page, (2^62 - 1) * 4 is 2^64 - 4, which wraps to
    // -4 in signed 64-bit arithmetic: four rows before the first match.
    QCOMPARE(wrapped.status, 400);
    QCOMPARE(qs(codeOf(wrapped)), QStringLiteral("invalid_page"));
}

void TestServerGuard::loginBacksOffPerAccount()
{
    Harness server;
    server.createAccount(kAna, "a");
    server.createAccount(kBia, "b");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(login(server, kAna, "errada").status, 401);
    // The sixth failure locks the account for a second; then even the right password waits.
    QCOMPARE(login(server, kAna, "errada").status, 401);
    // This attempt is turned away by the lock and does not count as a failure. The next real
    // failure raises the wait to 2 seconds, not 4.
    const Reply locked = login(server, kAna, "a");
    QCOMPARE(locked.status, 429);
    QCOMPARE(qs(codeOf(locked)), QStringLiteral("too_many_attempts"));
    QCOMPARE(qs(locked.json["error"].get<std::string>()), QStringLiteral("Muitas tentativas. Tente de novo em 1 s."));
    // The header and the message must name the same number of seconds, since programs read one and
    // people the other.
    QCOMPARE(httplib::detail::get_header_value(locked.headers, "Retry-After", 0, ""), std::string("1"));
    // Another account is not held up.
    QCOMPARE(login(server, kBia, "b").status, 200);

    // Each further failure doubles the wait.
    server.advanceClock(1);
    // The seventh real failure, made just after the first wait ran out.
    QCOMPARE(login(server, kAna, "errada").status, 401);
    QCOMPARE(qs(login(server, kAna, "a").json["error"].get<std::string>()),
             QStringLiteral("Muitas tentativas. Tente de novo em 2 s."));
    server.advanceClock(2);
    // The clock now stands exactly at the end of the wait, and that already counts as over.
    QCOMPARE(login(server, kAna, "a").status, 200);

    // An address that does not exist backs off just like one that does.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(login(server, "ninguem@kestrim.com.br", "x").status, 401);
    // Other capitals and a trailing space still hit the same counter, so respelling an address
    // gains no extra attempts. The whole test makes only 13 failures, fewer than the 21 that lock
    // a source in loginBacksOffPerSource(), so this 429 belongs to the address.
    QCOMPARE(login(server, "Ninguem@Kestrim.com.br ", "x").status, 429);
}

void TestServerGuard::loginBacksOffPerSource()
{
    Harness server;
    server.createAccount(kAna, "a");
    // Twenty failures spread over many addresses lock the source, whatever address comes next.
    for (int i = 0; i < 21; ++i)
        QCOMPARE(login(server, "conta" + std::to_string(i) + "@kestrim.com.br", "x").status, 401);
    // This account has no failures of its own and the password is right, so only the lock on the
    // source can refuse it.
    QCOMPARE(login(server, kAna, "a").status, 429);
    server.advanceClock(1);
    QCOMPARE(login(server, kAna, "a").status, 200);
}

void TestServerGuard::linkingBacksOff()
{
    Harness server;
    server.createAccount(kAna, "a");
    server.createMailbox("loja@empresa.com.br", "loja");
    const std::string token = server.login(kAna, "a");
    const std::string space = server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>();
    // Only the password varies; account, mailbox and space stay the same, so the attempts add up
    // on one counter.
    const auto link = [&](const std::string &password) {
        return server.post("/v1/me/mailboxes",
                           Json{{"email", "loja@empresa.com.br"}, {"password", password}, {"space_id", space}}, token);
    };
    // The threshold matches the one for signing in: six failures, then one second during which the
    // right password is refused too.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(qs(codeOf(link("errada"))), QStringLiteral("invalid_mailbox_credentials"));
    QCOMPARE(link("loja").status, 429);
    server.advanceClock(1);
    QCOMPARE(link("loja").status, 200);
}

void TestServerGuard::hashSlotsAreShared()
{
    // Two slots are the fewest that can show sharing: one stays with flood1 for most of the test
    // while the other changes hands.
    HashGate gate(2);
    // A caller on a thread of its own that holds its slot until told to leave.
    struct Holder {
        std::promise<void> entered;
        // A shared future can be waited on again and again, also from a const method. It is
        // initialised from entered, so it must be declared after it.
        std::shared_future<void> inside = entered.get_future().share();
        std::promise<void> leave;
        std::thread thread;

        // With a limit of zero this only asks whether the slot has been granted yet, without
        // waiting.
        bool enteredWithin(std::chrono::milliseconds limit) const
        {
            return inside.wait_for(limit) == std::future_status::ready;
        }
        // The join makes sure the thread has ended and its pass is gone before the test goes on.
        // Call it exactly once for each started holder: a second set_value() throws, and
        // destroying a thread that was not joined ends the program.
        void release()
        {
            leave.set_value();
            thread.join();
        }
    };
    // The gate and the holder are captured by reference and must outlive the thread. The caller is
    // copied, because the parameter is gone once hold() returns.
    const auto hold = [&gate](Holder &h, HashCaller caller) {
        h.thread = std::thread([&gate, &h, caller] {
            // The pass needs a name: it keeps the slot until the end of the lambda, while an
            // unnamed result would be destroyed at once.
            const auto pass = gate.enter(caller);
            h.entered.set_value();
            h.leave.get_future().wait();
        });
    };
    constexpr auto kLimit = std::chrono::seconds(10);

    // A flood against one account holds one slot at most: a later caller for another account goes first.
    Holder flood1, other1, flood2, other2;
    hold(flood1, {"127.0.0.1", "ana"});
    hold(other1, {"127.0.0.1", "bia"});
    QVERIFY(flood1.enteredWithin(kLimit));
    QVERIFY(other1.enteredWithin(kLimit));
    hold(flood2, {"127.0.0.1", "ana"});
    // Waits until flood2 is really in the queue. Otherwise other2 might arrive first, and its
    // getting the slot would prove nothing about the order.
    QVERIFY(gate.waitForWaiting(1, kLimit));
    hold(other2, {"127.0.0.1", "caio"});
    QVERIFY(gate.waitForWaiting(2, kLimit));
    // flood1 still holds a slot for the account "ana", so the freed one must pass over flood2 and
    // go to other2.
    other1.release();
    QVERIFY(other2.enteredWithin(kLimit));
    // No waiting is needed: flood1 and other2 now fill both slots.
    QVERIFY(!flood2.enteredWithin(std::chrono::milliseconds(0)));

    // A source that holds slots yields the next one to a source that holds none, even a later one.
    Holder local, remote;
    hold(local, {"127.0.0.1", "duda"});
    // Waiting are flood2 and local, while flood1 and other2 hold both slots for the same source.
    // The queue must be in this state before remote joins as the third.
    QVERIFY(gate.waitForWaiting(2, kLimit));
    hold(remote, {"10.0.0.8", "eva"});
    QVERIFY(gate.waitForWaiting(3, kLimit));
    // The local source still holds flood1's slot and the remote one holds none, so remote goes
    // ahead of two callers that came earlier.
    other2.release();
    QVERIFY(remote.enteredWithin(kLimit));
    QVERIFY(!local.enteredWithin(std::chrono::milliseconds(0)));

    // With remote gone, flood2 and local compete from the same source. The account of flood2 still
    // has flood1 inside, so local is next although it came later.
    remote.release();
    QVERIFY(local.enteredWithin(kLimit));
    // Only now does the account "ana" hold nothing, so flood2 gets in at last: it was held back,
    // not dropped.
    flood1.release();
    QVERIFY(flood2.enteredWithin(kLimit));
    local.release();
    flood2.release();
    QCOMPARE(gate.waiting(), std::size_t(0));
}

void TestServerGuard::secondServiceOnAPortInUseFails()
{
    Harness first;
    ServerOptions options;
    options.fastHash = true;
    // The port is read from the running server, so it is certain to be taken.
    options.port = first.port();
    ServerCore second(options);
    std::string error;
    QVERIFY(!second.start(&error));
    // The error has to name the port, so that whoever starts the service can see what is in
    // conflict.
    QVERIFY(error.find(std::to_string(first.port())) != std::string::npos);
    QCOMPARE(first.get("/v1/me").status, 401); // the first one still answers alone
}

QTEST_APPLESS_MAIN(TestServerGuard)
#include "tst_server_guard.moc"
