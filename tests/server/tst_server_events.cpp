// SPDX-License-Identifier: GPL-3.0-or-later
// The /v1/events stream: framing, who receives what, keep-alive, limits and shutdown.
#include "server_harness.h"
#include "support/wait_until.h"

#include <QTest>

namespace {

const std::string kAna = "ana@kestrim.com.br";
const std::string kShop = "loja@empresa.com.br";
// One complete server-sent event: the event line, the data line and the blank line that ends it.
// Searching for the whole text means a half-received event does not match.
const std::string kInboxEvent = "event: mailbox\ndata: {\"folder\":\"INBOX\"}\n\n";

// One account with its own mailbox, and a second mailbox linked to the same account. A listener
// declared after the fixture is destroyed before it, so the server outlives its clients.
struct Fixture {
    Harness server;
    std::string token;

    // The tweak changes the server options; left out, it is an empty function passed on to the
    // harness.
    explicit Fixture(const std::function<void(ServerOptions &)> &tweak = {})
        : server(tweak)
    {
        server.createAccount(kAna, "a", "Ana");
        server.createMailbox(kShop, "loja");
        token = server.login(kAna, "a");
        // Linking needs the id of a space, so it is read from the account first. That in turn
        // needs the login, and the shop mailbox has to exist before it can be linked.
        const std::string space = server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>();
        server.post("/v1/me/mailboxes", Json{{"email", kShop}, {"password", "loja"}, {"space_id", space}}, token);
    }
};

} // namespace

// No state is shared: each test builds its own Fixture, opens listeners, waits for ": connected"
// and only then causes an event. To show that a stream did not receive something, the tests first
// wait for a later event that must arrive and then count.
class TestServerEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliveryReachesEveryStreamOfTheMailbox();
    void changesFromAnyClientAreAnnounced();
    void revocationSendsExpired();
    void logoutEndsOnlyThatSession();
    void passwordBreakSendsMailboxPassword();
    void unlinkingEndsTheMailboxStreams();
    void keepAliveComments();
    void refusedStreams_data();
    void refusedStreams();
    void manyStreamsDoNotStarveRequests();
    void stopEndsStreamsAtOnce();
};

void TestServerEvents::deliveryReachesEveryStreamOfTheMailbox()
{
    Fixture f;
    // The first stream names no mailbox and the second names the account's own. Both must receive
    // the same delivery, which shows that the own mailbox is the default.
    EventListener first(f.server.port(), f.token);
    EventListener second(f.server.port(), f.token, kAna);
    EventListener shop(f.server.port(), f.token, kShop);
    QCOMPARE(first.status(), 200);
    // Deliveries start only after each stream has reported in; one sent earlier could be missed.
    // The leading colon makes this line a comment in the event-stream format, so it does not count
    // as an event.
    QVERIFY(first.waitForText(": connected"));
    QVERIFY(second.waitForText(": connected"));
    QVERIFY(shop.waitForText(": connected"));

    f.server.deliver({{"mailbox", kAna}, {"subject", "Oi"}});
    QVERIFY(first.waitForText(kInboxEvent));
    QVERIFY(second.waitForText(kInboxEvent));
    // Events reach a stream in order, so once the shop's own delivery has arrived, an event for the
    // other mailbox would already be there.
    f.server.deliver({{"mailbox", kShop}, {"subject", "Pedido"}});
    QVERIFY(shop.waitForText(kInboxEvent));
    // The count would be 2 if the delivery to the other mailbox had leaked into this stream.
    QCOMPARE(shop.count("mailbox"), 1);
    QCOMPARE(first.count("mailbox"), 1);
}

void TestServerEvents::changesFromAnyClientAreAnnounced()
{
    Fixture f;
    // Delivered before the watcher connects, so the INBOX event checked further down has to come
    // from the archiving and not from this delivery.
    const std::int64_t uid = f.server.deliver({{"mailbox", kAna}, {"subject", "Oi"}});
    EventListener watcher(f.server.port(), f.token);
    QVERIFY(watcher.waitForText(": connected"));

    // Another device of the same user archives the message.
    const std::string other = f.server.login(kAna, "a");
    f.server.post("/v1/folders/INBOX/messages/actions", Json{{"action", "archive"}, {"uids", {uid}}}, other);
    QVERIFY(watcher.waitForText("data: {\"folder\":\"Arquivo\"}"));
    // Archiving changes two folders. This looks only at text already received, so it relies on
    // INBOX being announced no later than "Arquivo".
    QVERIFY(watcher.text().find(kInboxEvent) != std::string::npos);

    // Sending announces the sender's sent folder.
    f.server.post("/v1/send", Json{{"to", {{{"email", "x@fora.com"}}}}, {"subject", "S"}}, other);
    QVERIFY(watcher.waitForText("data: {\"folder\":\"Enviados\"}"));
}

void TestServerEvents::revocationSendsExpired()
{
    Fixture f;
    const std::string second = f.server.login(kAna, "a");
    EventListener one(f.server.port(), f.token);
    // The second session listens to the linked mailbox, so the test covers revocation across
    // sessions and across mailboxes.
    EventListener two(f.server.port(), second, kShop);
    QVERIFY(one.waitForText(": connected"));
    QVERIFY(two.waitForText(": connected"));

    const Reply revoked = f.server.post("/dev/users/" + encoded(kAna) + "/revoke", Json::object());
    // Two sessions: the one from the fixture and the second login above.
    QCOMPARE(revoked.json["revoked"].get<int>(), 2);
    QVERIFY(one.waitForText("event: expired\ndata: {}\n\n"));
    QVERIFY(two.waitForText("event: expired\n"));
    QVERIFY(one.waitForEnd());
    QVERIFY(two.waitForEnd());
    // The token itself must be dead too. Otherwise a client could simply reconnect after its
    // stream ended.
    QCOMPARE(f.server.get("/v1/me", f.token).status, 401);
    // The client sees the end before the service has let go of the stream.
    QVERIFY(waitUntil([&] { return f.server.core().openStreams() == 0; }, "every stream let go",
                      [&] { return QStringLiteral("%1 open").arg(f.server.core().openStreams()); }));
}

void TestServerEvents::logoutEndsOnlyThatSession()
{
    Fixture f;
    const std::string second = f.server.login(kAna, "a");
    EventListener mine(f.server.port(), f.token);
    EventListener theirs(f.server.port(), second);
    QVERIFY(mine.waitForText(": connected"));
    QVERIFY(theirs.waitForText(": connected"));
    QCOMPARE(f.server.postRaw("/v1/auth/logout", "", f.token).status, 200);
    QVERIFY(mine.waitForText("event: expired"));
    QVERIFY(mine.waitForEnd());
    // This delivery proves that the other session's stream is still alive. Once it has arrived, an
    // "expired" event sent before it would be there as well, so the count of 0 below means
    // something.
    f.server.deliver({{"mailbox", kAna}, {"subject", "Oi"}});
    QVERIFY(theirs.waitForText(kInboxEvent));
    QCOMPARE(theirs.count("expired"), 0);
}

void TestServerEvents::passwordBreakSendsMailboxPassword()
{
    Fixture f;
    EventListener shop(f.server.port(), f.token, kShop);
    EventListener own(f.server.port(), f.token);
    QVERIFY(shop.waitForText(": connected"));
    QVERIFY(own.waitForText(": connected"));

    QCOMPARE(f.server.post("/dev/mailboxes/" + encoded(kShop) + "/break", Json::object()).status, 200);
    // The event names the affected mailbox, so a client with several linked mailboxes knows which
    // password to ask for.
    QVERIFY(shop.waitForText("event: mailbox_password\ndata: {\"mailbox\":\"loja@empresa.com.br\"}\n\n"));
    QVERIFY(shop.waitForEnd());
    f.server.deliver({{"mailbox", kAna}, {"subject", "Oi"}});
    QVERIFY(own.waitForText(kInboxEvent));
    QCOMPARE(own.count("mailbox_password"), 0);

    // A stream opened while the password is broken says so at once, and ends.
    EventListener again(f.server.port(), f.token, kShop);
    // The stream is accepted with 200 even though the password is broken. The problem is reported
    // as an event inside the stream, not through the HTTP status.
    QCOMPARE(again.status(), 200);
    QVERIFY(again.waitForText("event: mailbox_password\n"));
    QVERIFY(again.waitForEnd());
}

void TestServerEvents::unlinkingEndsTheMailboxStreams()
{
    Fixture f;
    EventListener shop(f.server.port(), f.token, kShop);
    EventListener own(f.server.port(), f.token);
    QVERIFY(shop.waitForText(": connected"));
    QVERIFY(own.waitForText(": connected"));
    QCOMPARE(f.server.del("/v1/me/mailboxes/" + encoded(kShop), f.token).status, 200);
    QVERIFY(shop.waitForEnd());
    // The mailbox's mail no longer reaches this account; its own stream goes on.
    f.server.deliver({{"mailbox", kShop}, {"subject", "Depois"}});
    f.server.deliver({{"mailbox", kAna}, {"subject", "Oi"}});
    // The shop's mail was delivered first, so by the time this event arrives the server has
    // already handled the delivery that must not reach the closed stream.
    QVERIFY(own.waitForText(kInboxEvent));
    QCOMPARE(shop.count("mailbox"), 0);
    // An unlinked mailbox gets the same 404 as the one in refusedStreams_data() that the account
    // never had.
    QCOMPARE(f.server.get("/v1/events?mailbox=" + encoded(kShop), f.token).status, 404);
}

void TestServerEvents::keepAliveComments()
{
    // A short interval lets two keep-alives arrive quickly, without the test waiting for the
    // normal one.
    Fixture f([](ServerOptions &o) { o.keepAlive = std::chrono::milliseconds(20); });
    EventListener idle(f.server.port(), f.token);
    // The second search starts one character after the first match, so the same comment is not
    // found twice. Two matches show that the keep-alive repeats.
    QVERIFY(idle.waitFor([](const std::string &text) {
        const auto first = text.find(": keep-alive\n\n");
        return first != std::string::npos && text.find(": keep-alive\n\n", first + 1) != std::string::npos;
    }));
    // Keep-alives are comments, so an idle stream must still show no mailbox event.
    QCOMPARE(idle.count("mailbox"), 0);
}

void TestServerEvents::refusedStreams_data()
{
    // The token "valid" is a marker that refusedStreams() replaces with a real one, since a
    // session exists only once that row's server is running. An empty mailbox leaves the parameter
    // out of the request.
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<int>("status");
    QTest::newRow("no token") << ""
                              << "" << 401;
    QTest::newRow("unknown token") << "abc"
                                   << "" << 401;
    QTest::newRow("mailbox of nobody here") << "valid"
                                            << "outra@empresa.com.br" << 404;
}

void TestServerEvents::refusedStreams()
{
    QFETCH(QString, token);
    QFETCH(QString, mailbox);
    QFETCH(int, status);
    Fixture f;
    const std::string bearer = token == "valid" ? f.token : token.toStdString();
    // A plain GET works here because a refusal is an ordinary reply that ends, with a JSON error
    // body, and not an open stream.
    const Reply reply = f.server.get(
        "/v1/events" + (mailbox.isEmpty() ? std::string() : "?mailbox=" + encoded(mailbox.toStdString())), bearer);
    QCOMPARE(reply.status, status);
    QVERIFY(reply.json.contains("error"));
}

void TestServerEvents::manyStreamsDoNotStarveRequests()
{
    // The limit equals the number of streams opened below, so the last one is just allowed.
    Fixture f([](ServerOptions &o) { o.maxStreamsPerUser = 64; });
    std::vector<std::unique_ptr<EventListener>> streams;
    for (int i = 0; i < 64; ++i)
        streams.push_back(std::make_unique<EventListener>(f.server.port(), f.token, i % 2 ? kAna : kShop));
    // The open count is exact only after each stream has connected, so this loop has to come
    // before the comparison.
    for (const auto &stream : streams)
        QVERIFY(stream->waitForText(": connected"));
    QCOMPARE(f.server.core().openStreams(), std::size_t(64));

    // Plain requests still find a free thread while all 64 streams stay open.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(f.server.get("/v1/folders", f.token).status, 200);
    f.server.deliver({{"mailbox", kAna}, {"subject", "Para todos"}});
    f.server.deliver({{"mailbox", kShop}, {"subject", "Para todos"}});
    // Even indexes listen to the shop and odd ones to the account's own mailbox, 32 each. Both
    // deliveries produce the same INBOX text, so one check fits all streams.
    for (const auto &stream : streams)
        QVERIFY(stream->waitForText(kInboxEvent));

    // Beyond the configured limits (per account, then in all) a stream is refused rather than left to
    // take the last threads.
    Harness tight([](ServerOptions &o) {
        o.maxStreams = 3;
        o.maxStreamsPerUser = 2;
    });
    tight.createAccount("x@kestrim.com.br", "x");
    tight.createAccount("y@kestrim.com.br", "y");
    const std::string x = tight.login("x@kestrim.com.br", "x");
    const std::string y = tight.login("y@kestrim.com.br", "y");
    EventListener a(tight.port(), x);
    EventListener b(tight.port(), x);
    QVERIFY(a.waitForText(": connected"));
    QVERIFY(b.waitForText(": connected"));
    // Two streams are open, below the total of three, so this refusal can only come from the limit
    // of two per account.
    const Reply perUser = tight.get("/v1/events", x);
    QCOMPARE(perUser.status, 503);
    QCOMPARE(qs(perUser.json["code"].get<std::string>()), QStringLiteral("too_many_streams"));
    EventListener c(tight.port(), y);
    QVERIFY(c.waitForText(": connected"));
    // This account holds one of its two streams, but three are open in all, so here the total
    // limit refuses.
    QCOMPARE(tight.get("/v1/events", y).status, 503);
}

// The end must be seen while the fixture still exists, so that it comes from stop() and not from
// the server being torn down.
void TestServerEvents::stopEndsStreamsAtOnce()
{
    Fixture f([](ServerOptions &o) { o.keepAlive = std::chrono::seconds(60); });
    EventListener stream(f.server.port(), f.token);
    QVERIFY(stream.waitForText(": connected"));
    // The keep-alive wait is a minute; a stop must not wait for it.
    f.server.core().stop();
    QVERIFY(stream.waitForEnd(std::chrono::seconds(10))); // far below the minute, with room for a busy machine
}

QTEST_APPLESS_MAIN(TestServerEvents)
#include "tst_server_events.moc"
