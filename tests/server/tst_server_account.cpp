// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in, the account document with its spaces and mailboxes, and contacts.
#include "server_harness.h"

#include <QTest>

namespace {

// Checks sign-in, sessions, spaces, linked mailboxes and contact search through the server's HTTP
// routes. Apart from the contact search, each test starts its own Harness, so clock changes and
// accounts do not leak between tests or data rows. The usual path is to create an account, sign in
// for a token, send a change and compare the account document in the answer, sometimes reading it
// again from /v1/me. Refusals are table-driven: a _data slot lists inputs with the expected status
// and code or text, and the slot of the same name runs once per row.
const std::string kUser = "bia@kestrim.com.br";
const std::string kPassword = "segredo 123";

// The result points into the given account, so the Reply that holds it must outlive the pointer.
// No match gives nullptr; callers that dereference it directly must have made the space first.
const Json *spaceNamed(const Json &account, const std::string &name)
{
    for (const auto &space : account["spaces"]) {
        if (space["name"] == name)
            return &space;
    }
    return nullptr;
}

// Keeps the server's order, so comparing the list also checks where a mailbox was placed.
QStringList mailboxesOf(const Json &space)
{
    QStringList list;
    for (const auto &mailbox : space["mailboxes"])
        list << qs(mailbox["email"].get<std::string>());
    return list;
}

} // namespace

// Qt Test calls the private slots in the order declared and uses those ending in _data to fill the
// table for their namesake. A failed QCOMPARE or QVERIFY returns from the slot at once.
class TestServerAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginGivesTokensThatWork();
    void loginRefusals_data();
    void loginRefusals();
    void accessTokenExpiresAndRefreshRenewsIt();
    void refreshTokenExpiresWhenIdle();
    void refreshTokenRotates();
    void logoutRevokesTheSession();
    void accountOfANewUser();
    void spacesAreCreatedEditedAndDeleted();
    void spaceRefusals_data();
    void spaceRefusals();
    void linkRefusals_data();
    void linkRefusals();
    void linkMoveAndUnlink();
    void primaryMailboxIsProtected();
    void contactsSearch_data();
    void contactsSearch();

private:
    // Made by the first contactsSearch row and kept for the later ones, which only read from it.
    std::unique_ptr<Harness> m_demo;
};

// Signs in with an untidy address and uses the token at once, then signs in again to show that
// tokens are not reused between sessions.
void TestServerAccount::loginGivesTokensThatWork()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    // The address is matched without case or surrounding spaces; the password exactly.
    const Reply login = server.post("/v1/auth/login",
                                    Json{{"email", "  Bia@Kestrim.com.BR "}, {"password", kPassword}});
    QCOMPARE(login.status, 200);
    // The answer carries the address as it was registered, not as it was typed.
    QCOMPARE(qs(login.json["email"].get<std::string>()), qs(kUser));
    const auto access = login.json["access_token"].get<std::string>();
    const auto refresh = login.json["refresh_token"].get<std::string>();
    // The length is a lower bound, so the token format may change as long as it does not get
    // shorter than 40 characters.
    QVERIFY(access.size() >= 40);
    QVERIFY(refresh.size() >= 40 && refresh != access);
    QCOMPARE(server.get("/v1/me", access).status, 200);

    // A second sign-in gets different tokens.
    const Reply again = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}});
    QVERIFY(again.json["access_token"] != login.json["access_token"]);
    QVERIFY(again.json["refresh_token"] != login.json["refresh_token"]);
}

// Credentials that do not match give 401, while a body the route cannot use gives 400 with a code
// that tells the cause.
void TestServerAccount::loginRefusals_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // One character short of the real password; the next row is one space too long. Together they
    // show that the password is neither cut nor trimmed.
    QTest::newRow("wrong password") << R"({"email":"bia@kestrim.com.br","password":"segredo 12"})" << 401
                                    << "invalid_credentials";
    QTest::newRow("password with extra space")
        << R"({"email":"bia@kestrim.com.br","password":"segredo 123 "})" << 401 << "invalid_credentials";
    // Same status and code as a wrong password, so the answer does not tell whether the address
    // has an account.
    QTest::newRow("unknown user") << R"({"email":"ninguem@kestrim.com.br","password":"segredo 123"})" << 401
                                  << "invalid_credentials";
    QTest::newRow("missing password") << R"({"email":"bia@kestrim.com.br"})" << 400 << "missing_field";
    QTest::newRow("password not text") << R"({"email":"bia@kestrim.com.br","password":123})" << 400 << "invalid_field";
    QTest::newRow("not json") << "email=bia" << 400 << "invalid_json";
}

// The body is sent with postRaw() because one row is not JSON and could not pass through post().
void TestServerAccount::loginRefusals()
{
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, code);
    Harness server;
    server.createAccount(kUser, kPassword);
    const Reply reply = server.postRaw("/v1/auth/login", body.toStdString());
    QCOMPARE(reply.status, status);
    QCOMPARE(qs(reply.json["code"].get<std::string>()), code);
    // The wording is left open here; only the code is fixed by the table.
    QVERIFY(!reply.json["error"].get<std::string>().empty());
    QVERIFY(!reply.json.contains("access_token"));
}

// Follows one access token to its expiry on the hand-moved clock, then renews it with the refresh
// token from the same sign-in.
void TestServerAccount::accessTokenExpiresAndRefreshRenewsIt()
{
    Harness server([](ServerOptions &o) { o.accessTtl = 60; });
    server.createAccount(kUser, kPassword);
    const Reply login = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}});
    QCOMPARE(login.json["expires_in"].get<int>(), 60);
    const auto access = login.json["access_token"].get<std::string>();
    const auto refresh = login.json["refresh_token"].get<std::string>();

    // With a lifetime of 60 the token works at second 59 and is refused at second 60, so the end
    // of the lifetime is exclusive.
    server.advanceClock(59);
    QCOMPARE(server.get("/v1/me", access).status, 200);
    server.advanceClock(1);
    const Reply expired = server.get("/v1/me", access);
    QCOMPARE(expired.status, 401);
    // A code of its own lets a client tell a token that ran out from other refusals and renew it.
    QCOMPARE(qs(expired.json["code"].get<std::string>()), QStringLiteral("token_expired"));

    const Reply renewed = server.post("/v1/auth/refresh", Json{{"refresh_token", refresh}});
    QCOMPARE(renewed.status, 200);
    QCOMPARE(qs(renewed.json["email"].get<std::string>()), qs(kUser));
    // Without rotateRefresh the answer holds no new refresh token; the client goes on using the
    // one it has.
    QVERIFY(!renewed.json.contains("refresh_token"));
    // The clock has not moved since the refusal, so success here comes from the new token alone.
    QCOMPARE(server.get("/v1/me", renewed.json["access_token"].get<std::string>()).status, 200);

    // No body at all, or an unknown token, is a refused renewal.
    QCOMPARE(server.postRaw("/v1/auth/refresh", "").status, 401);
    QCOMPARE(server.post("/v1/auth/refresh", Json{{"refresh_token", "abc"}}).status, 401);
}

// Uses one refresh token several times at the edge of its idle limit, then lets it pass the limit
// by one second.
void TestServerAccount::refreshTokenExpiresWhenIdle()
{
    Harness server([](ServerOptions &o) { o.refreshTtl = 1000; });
    server.createAccount(kUser, kPassword);
    const auto refresh = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}})
                             .json["refresh_token"]
                             .get<std::string>();
    const Json body{{"refresh_token", refresh}};
    // Each use starts the idle time again, so a token in use never runs out.
    for (int i = 0; i < 3; ++i) {
        // An idle time of exactly 1000 is still accepted, unlike the access token's limit. After
        // three rounds the token is 3000 seconds old, three times refreshTtl, so its age since
        // sign-in cannot be what counts.
        server.advanceClock(1000);
        QCOMPARE(server.post("/v1/auth/refresh", body).status, 200);
    }
    server.advanceClock(1001);
    const Reply idle = server.post("/v1/auth/refresh", body);
    QCOMPARE(idle.status, 401);
    QCOMPARE(qs(idle.json["code"].get<std::string>()), QStringLiteral("invalid_refresh_token"));
    // Refused for good: its session ended.
    server.advanceClock(-1001);
    // The clock is back at the last successful renewal, where the idle time would be 0. The
    // refusal therefore comes from the ended session and not from a new look at the time.
    QCOMPARE(server.post("/v1/auth/refresh", body).status, 401);
}

// With rotateRefresh on, a renewal hands out a new refresh token and the one used for it stops
// working.
void TestServerAccount::refreshTokenRotates()
{
    Harness server([](ServerOptions &o) { o.rotateRefresh = true; });
    server.createAccount(kUser, kPassword);
    const auto first = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}})
                           .json["refresh_token"]
                           .get<std::string>();
    const Reply renewed = server.post("/v1/auth/refresh", Json{{"refresh_token", first}});
    QCOMPARE(renewed.status, 200);
    const auto second = renewed.json["refresh_token"].get<std::string>();
    QVERIFY(second.size() >= 40 && second != first);
    QCOMPARE(server.post("/v1/auth/refresh", Json{{"refresh_token", first}}).status, 401);
    // Showing the old token again on the line before did not end the session: its successor still
    // renews.
    QCOMPARE(server.post("/v1/auth/refresh", Json{{"refresh_token", second}}).status, 200);
}

// Opens two sessions for one account, since a single one could not show whether logout ends just
// its own session.
void TestServerAccount::logoutRevokesTheSession()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    const Reply first = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}});
    const Reply second = server.post("/v1/auth/login", Json{{"email", kUser}, {"password", kPassword}});
    const auto access = first.json["access_token"].get<std::string>();

    // Logout needs no body; the session is picked by the bearer token.
    const Reply logout = server.postRaw("/v1/auth/logout", "", access);
    QCOMPARE(logout.status, 200);
    QVERIFY(logout.json.is_object());
    QCOMPARE(server.get("/v1/me", access).status, 401);
    // Ending the session also takes its refresh token, otherwise a signed-out client could get a
    // new access token.
    QCOMPARE(server.post("/v1/auth/refresh", Json{{"refresh_token", first.json["refresh_token"]}}).status, 401);
    // Only that session ends: the other sign-in goes on.
    QCOMPARE(server.get("/v1/me", second.json["access_token"].get<std::string>()).status, 200);
    // Without a token there is no session to end, and that is refused rather than quietly
    // accepted.
    QCOMPARE(server.postRaw("/v1/auth/logout", "").status, 401);
}

// Pins the starting document: one space that holds the primary mailbox, with default notice
// settings.
void TestServerAccount::accountOfANewUser()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    const Reply me = server.get("/v1/me", server.login(kUser, kPassword));
    QCOMPARE(me.status, 200);
    QCOMPARE(qs(me.json["email"].get<std::string>()), qs(kUser));
    QCOMPARE(me.json["spaces"].size(), std::size_t(1));
    const Json &space = me.json["spaces"][0];
    // Tests use the id as an opaque string, so only its type is checked.
    QVERIFY(space["id"].is_string());
    QCOMPARE(space["mailboxes"].size(), std::size_t(1));
    // Comparing the dumped text checks the whole object: an extra key, a missing one or another
    // key order would fail, because Json keeps insertion order.
    QCOMPARE(qj(space["mailboxes"][0]), qj(Json{{"email", kUser}, {"primary", true}, {"provider", ""}}));
    QCOMPARE(qj(space["notify"]), qj(Json{{"mode", "always"}, {"tabs", "primary"}, {"silent", false}}));
}

// Takes one space through create, two partial edits and delete, reading the document returned by
// each step.
void TestServerAccount::spacesAreCreatedEditedAndDeleted()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    const std::string token = server.login(kUser, kPassword);

    const Reply created = server.post("/v1/me/spaces",
                                      Json{{"name", "  Loja  "}, {"color", "#16A34A"}, {"icon", "store"}}, token);
    QCOMPARE(created.status, 200);
    QCOMPARE(created.json["spaces"].size(), std::size_t(2));
    // New spaces go to the end, so this one sits at index 1 behind the space made with the
    // account. Its name came back without the outer spaces.
    const Json &shop = created.json["spaces"][1];
    QCOMPARE(qs(shop["name"].get<std::string>()), QStringLiteral("Loja"));
    QCOMPARE(qs(shop["color"].get<std::string>()), QStringLiteral("#16A34A"));
    QCOMPARE(shop["mailboxes"].size(), std::size_t(0));
    const std::string id = shop["id"].get<std::string>();

    // Notice settings come back exactly as written.
    const Json notify = {{"mode", "schedule"}, {"days", {1, 3, 5}}, {"start", "22:00"},
                         {"end", "07:30"},     {"tabs", "all"},     {"silent", true}};
    const Reply edited = server.patch("/v1/me/spaces/" + encoded(id), Json{{"notify", notify}}, token);
    QCOMPARE(edited.status, 200);
    QCOMPARE(qj(edited.json["spaces"][1]["notify"]), qj(notify));
    // A patch changes just the fields it names: sending notify left the name alone, and the rename
    // below leaves notify alone.
    QCOMPARE(qs(edited.json["spaces"][1]["name"].get<std::string>()), QStringLiteral("Loja"));

    const Reply renamed = server.patch("/v1/me/spaces/" + encoded(id),
                                       Json{{"name", "Ateliê"}, {"color", "#DB2777"}, {"icon", "favorite"}}, token);
    QCOMPARE(qs(renamed.json["spaces"][1]["name"].get<std::string>()), QStringLiteral("Ateliê"));
    QCOMPARE(qs(renamed.json["spaces"][1]["icon"].get<std::string>()), QStringLiteral("favorite"));
    QCOMPARE(qj(renamed.json["spaces"][1]["notify"]), qj(notify));

    // Deletion works here because the space holds no mailbox and another space remains;
    // spaceRefusals covers both opposite cases.
    const Reply deleted = server.del("/v1/me/spaces/" + encoded(id), token);
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.json["spaces"].size(), std::size_t(1));
}

// Each action names a branch in spaceRefusals(). The exact error text is compared because the two
// delete rows share status 409 and differ only in their message.
void TestServerAccount::spaceRefusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("blank name") << "create-blank" << 400 << "Dê um nome ao espaço.";
    QTest::newRow("space with mailboxes")
        << "delete-used" << 409 << "Este espaço ainda tem caixas. Mova ou remova as caixas antes de apagá-lo.";
    // The only space also holds the primary mailbox, yet the expected message is the one about the
    // last space. That rule must therefore be checked before the one about mailboxes.
    QTest::newRow("last space") << "delete-last" << 409 << "A conta precisa ter pelo menos um espaço.";
    QTest::newRow("unknown space") << "patch-unknown" << 404 << "Espaço não encontrado.";
    QTest::newRow("notify not an object") << "patch-notify" << 400 << "O campo \"notify\" deve ser um objeto.";
}

void TestServerAccount::spaceRefusals()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, error);
    Harness server;
    server.createAccount(kUser, kPassword);
    const std::string token = server.login(kUser, kPassword);
    // The space made with the account, which holds the primary mailbox in these cases.
    const std::string first = server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>();

    Reply reply;
    if (action == "create-blank") {
        reply = server.post("/v1/me/spaces", Json{{"name", "   "}, {"color", "#16A34A"}, {"icon", "store"}}, token);
    } else if (action == "delete-used") {
        // A second space takes the last-space rule out of play, so the mailbox inside the first
        // one is what stops the deletion.
        server.post("/v1/me/spaces", Json{{"name", "Outro"}}, token);
        reply = server.del("/v1/me/spaces/" + encoded(first), token);
    } else if (action == "delete-last") {
        reply = server.del("/v1/me/spaces/" + encoded(first), token);
    } else if (action == "patch-unknown") {
        reply = server.patch("/v1/me/spaces/nada", Json{{"name", "X"}}, token);
    } else if (action == "patch-notify") {
        reply = server.patch("/v1/me/spaces/" + encoded(first), Json{{"notify", "sempre"}}, token);
    }
    // An action without a branch leaves the default Reply with status 0, so a misspelt row fails
    // here.
    QCOMPARE(reply.status, status);
    QCOMPARE(qs(reply.json["error"].get<std::string>()), error);
}

// An empty space column means the account's own first space, which linkRefusals() looks up because
// ids are not known beforehand.
void TestServerAccount::linkRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("wrong password") << "loja@empresa.com.br"
                                    << "errada"
                                    << "" << 400 << "invalid_mailbox_credentials";
    // This mailbox is never created, and the answer is the same as for a wrong password.
    QTest::newRow("not hosted here") << "fora@empresa.com.br"
                                     << "senha-loja"
                                     << "" << 400 << "invalid_mailbox_credentials";
    // Address and password are right, so the space is the one thing left to refuse.
    QTest::newRow("unknown space") << "loja@empresa.com.br"
                                   << "senha-loja"
                                   << "nada" << 404 << "space_not_found";
    // The account's own primary mailbox with its right password: it was linked when the account
    // was made.
    QTest::newRow("already linked") << "bia@kestrim.com.br" << kPassword.c_str() << "" << 409 << "already_linked";
}

// Tries one link against a server that hosts a single extra mailbox, then reads the account again.
void TestServerAccount::linkRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, space);
    QFETCH(int, status);
    QFETCH(QString, code);
    Harness server;
    server.createAccount(kUser, kPassword);
    server.createMailbox("loja@empresa.com.br", "senha-loja");
    const std::string token = server.login(kUser, kPassword);
    const std::string spaceId = space.isEmpty() ? server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>()
                                                : space.toStdString();
    const Reply reply = server.post("/v1/me/mailboxes",
                                    Json{{"email", email.toStdString()},
                                         {"password", password.toStdString()},
                                         {"space_id", spaceId},
                                         {"provider", ""}},
                                    token);
    QCOMPARE(reply.status, status);
    QCOMPARE(qs(reply.json["code"].get<std::string>()), code);
    // Still just the primary mailbox, so a refused link leaves nothing behind.
    QCOMPARE(server.get("/v1/me", token).json["spaces"][0]["mailboxes"].size(), std::size_t(1));
}

// Links two mailboxes into different spaces, moves one, shares the other with a second account and
// unlinks it again. The steps build on each other, so their order matters.
void TestServerAccount::linkMoveAndUnlink()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    server.createAccount("caio@kestrim.com.br", "outra");
    server.createMailbox("vendas@loja.com.br", "senha-loja");
    server.createMailbox("bia.pessoal@gmail.com", "abcdabcdabcdabcd", "gmail");
    const std::string token = server.login(kUser, kPassword);
    const std::string first = server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>();
    const Reply work = server.post("/v1/me/spaces", Json{{"name", "Trabalho"}, {"color", "#2563EB"}, {"icon", "work"}},
                                   token);
    // The id is copied out of the answer, so it stays usable for the later requests.
    const std::string workId = spaceNamed(work.json, "Trabalho")->at("id").get<std::string>();

    const Reply linked = server.post(
        "/v1/me/mailboxes",
        Json{{"email", "vendas@loja.com.br"}, {"password", "senha-loja"}, {"space_id", workId}, {"provider", ""}},
        token);
    QCOMPARE(linked.status, 200);
    QCOMPARE(mailboxesOf(*spaceNamed(linked.json, "Trabalho")), QStringList{"vendas@loja.com.br"});
    const Reply gmail = server.post("/v1/me/mailboxes",
                                    Json{{"email", "bia.pessoal@gmail.com"},
                                         {"password", "abcdabcdabcdabcd"},
                                         {"space_id", first},
                                         {"provider", "gmail"}},
                                    token);
    const Json &personal = gmail.json["spaces"][0];
    // A linked mailbox goes after those already in the space, here behind the primary one.
    QCOMPARE(mailboxesOf(personal), (QStringList{qs(kUser), "bia.pessoal@gmail.com"}));
    QCOMPARE(qj(personal["mailboxes"][1]),
             qj(Json{{"email", "bia.pessoal@gmail.com"}, {"primary", false}, {"provider", "gmail"}}));

    // Moving appends the mailbox to the other space.
    const Reply moved = server.patch("/v1/me/mailboxes/" + encoded("bia.pessoal@gmail.com"), Json{{"space_id", workId}},
                                     token);
    QCOMPARE(moved.status, 200);
    QCOMPARE(mailboxesOf(*spaceNamed(moved.json, "Trabalho")),
             (QStringList{"vendas@loja.com.br", "bia.pessoal@gmail.com"}));
    // The moved mailbox is gone from its old space, so a mailbox is in one space of an account at
    // a time.
    QCOMPARE(mailboxesOf(moved.json["spaces"][0]), QStringList{qs(kUser)});

    // The same mailbox may be linked by a second account as well.
    const std::string caio = server.login("caio@kestrim.com.br", "outra");
    const std::string caioSpace = server.get("/v1/me", caio).json["spaces"][0]["id"].get<std::string>();
    // Capitals and the trailing space do not stop the match, and the provider may be left out.
    QCOMPARE(server
                 .post("/v1/me/mailboxes",
                       Json{{"email", "VENDAS@loja.com.br "}, {"password", "senha-loja"}, {"space_id", caioSpace}},
                       caio)
                 .status,
             200);
    // Folders open with the plain address, which shows that the untidy one was linked as the same
    // mailbox.
    QCOMPARE(server.get("/v1/folders?mailbox=" + encoded("vendas@loja.com.br"), caio).status, 200);
    // ...while a mailbox never linked stays out of reach.
    QCOMPARE(server.get("/v1/folders?mailbox=" + encoded("bia.pessoal@gmail.com"), caio).status, 404);

    // Unlinking touches one account's link: the checks below get 404 for the first account and
    // still 200 for the second.
    const Reply unlinked = server.del("/v1/me/mailboxes/" + encoded("vendas@loja.com.br"), token);
    QCOMPARE(unlinked.status, 200);
    QCOMPARE(mailboxesOf(*spaceNamed(unlinked.json, "Trabalho")), QStringList{"bia.pessoal@gmail.com"});
    // The token was issued before the unlink, so access follows the current links and not those at
    // sign-in.
    QCOMPARE(server.get("/v1/folders?mailbox=" + encoded("vendas@loja.com.br"), token).status, 404);
    QCOMPARE(server.get("/v1/folders?mailbox=" + encoded("vendas@loja.com.br"), caio).status, 200);
    // A second unlink finds nothing to remove and says so with 404 instead of repeating the
    // success.
    QCOMPARE(server.del("/v1/me/mailboxes/" + encoded("vendas@loja.com.br"), token).status, 404);
}

// The mailbox made with the account can be neither unlinked nor given a new password through the
// mailbox routes.
void TestServerAccount::primaryMailboxIsProtected()
{
    Harness server;
    server.createAccount(kUser, kPassword);
    const std::string token = server.login(kUser, kPassword);
    const Reply unlink = server.del("/v1/me/mailboxes/" + encoded(kUser), token);
    QCOMPARE(unlink.status, 400);
    QCOMPARE(qs(unlink.json["code"].get<std::string>()), QStringLiteral("primary_mailbox"));
    const Reply password = server.patch("/v1/me/mailboxes/" + encoded(kUser), Json{{"password", "nova"}}, token);
    QCOMPARE(password.status, 400);
    // Read again from the server, as the refusals alone would not show that the mailbox is still
    // linked.
    QCOMPARE(server.get("/v1/me", token).json["spaces"][0]["mailboxes"].size(), std::size_t(1));
}

// The expected names come from the server's demo data. They are compared as a list, so the row
// with two names also fixes their order.
void TestServerAccount::contactsSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("accent-free word finds the accented name") << "joao" << QStringList{"João Pedro Santos"};
    QTest::newRow("company, any case") << "GOMES ADVOGADOS" << QStringList{"Larissa Teixeira", "Patrícia Gomes"};
    QTest::newRow("second e-mail") << "freitasdesign" << QStringList{"Tatiana Freitas"};
    QTest::newRow("two words across fields") << "pedro almeida consultoria" << QStringList{"Pedro Almeida"};
    // No match is a normal answer with status 200 and an empty list, not an error.
    QTest::newRow("nothing") << "zzzz" << QStringList{};
}

void TestServerAccount::contactsSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);
    // Seeding with demo data is done once, on the first row; the sign-in below works without
    // createAccount() because the demo option supplies that account.
    if (!m_demo)
        m_demo = std::make_unique<Harness>([](ServerOptions &o) { o.demo = true; });
    const std::string token = m_demo->login("ana.souza@kestrim.com.br", "kestrim-demo");
    // The query has to be encoded since some rows contain spaces. The limit is well above the
    // longest expected list, so it does not cut a result short.
    const Reply reply = m_demo->get("/v1/contacts?q=" + encoded(query.toStdString()) + "&limit=20", token);
    QCOMPARE(reply.status, 200);
    QStringList found;
    for (const auto &item : reply.json["items"]) {
        // Checks the types a client reads before taking the name; a failure here returns from the
        // slot and skips the comparison.
        QVERIFY(item["id"].is_string());
        QVERIFY(item["emails"].is_array());
        QVERIFY(item["empresa"].is_string());
        found << qs(item["nome"].get<std::string>());
    }
    QCOMPARE(found, names);
}

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestServerAccount)
#include "tst_server_account.moc"
