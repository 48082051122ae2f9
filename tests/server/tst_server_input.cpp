// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input of every kind gets a 4xx with a JSON error, and the service keeps answering.
#include "server_harness.h"

#include "database.h"

#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots by name. refused_data() fills a table of bad requests, and
// refused() runs once per row against a server of its own, so a row that upsets the service can't
// spoil the next. The other two slots build their servers by hand because they need a huge body or
// a database file that outlives one server.
class TestServerInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The "_data" suffix ties this slot to refused(); Qt Test calls it for the rows and doesn't
    // count it as a test.
    void refused_data();
    void refused();
    void oversizedBody();
    void databaseFileAcrossRestarts();
};

void TestServerInput::refused_data()
{
    // A plain literal streamed into a row is stored as a QString, which suits "method", "path" and
    // "code". The body column holds bytes, so its rows must wrap the value in QByteArray or the
    // type check fails.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    // This body is valid JSON, but the expected code is still "invalid_json": a top-level value
    // that isn't an object counts as unreadable.
    QTest::newRow("login body is an array") << "POST"
                                            << "/v1/auth/login" << QByteArray("[1,2]") << 400 << "invalid_json";
    QTest::newRow("login body cut short") << "POST"
                                          << "/v1/auth/login" << QByteArray("{\"email\":") << 400 << "invalid_json";
    // The bytes FF and FE can't occur in UTF-8, so the JSON around them is well formed and the
    // string content alone causes the refusal.
    QTest::newRow("invalid UTF-8 in a string")
        << "POST"
        << "/v1/me/spaces" << QByteArray("{\"name\":\"\xff\xfe\"}") << 400 << "invalid_json";
    // A parser that recursed once per bracket would go 60000 levels deep here before learning that
    // nothing closes.
    QTest::newRow("deeply nested JSON") << "POST"
                                        << "/v1/me/spaces" << QByteArray(60000, '[') << 400 << "invalid_json";
    // These brackets are broken JSON as well, so expecting 413 instead of 400 pins the order: size
    // is checked before parsing.
    QTest::newRow("sign-in body over its limit") << "POST"
                                                 << "/v1/auth/login" << QByteArray(200000, '[') << 413 << "too_large";
    QTest::newRow("actions body over its limit")
        << "POST"
        << "/v1/folders/INBOX/messages/actions" << QByteArray(2 * 1024 * 1024, ' ') << 413 << "too_large";
    QTest::newRow("space name is a number")
        << "POST"
        << "/v1/me/spaces" << QByteArray(R"({"name":12})") << 400 << "invalid_field";
    // The id of a space isn't known while rows are built, so refused() puts the real one in place
    // of "{space}".
    QTest::newRow("space colour is a list")
        << "PATCH"
        << "/v1/me/spaces/{space}" << QByteArray(R"({"color":[1]})") << 400 << "invalid_field";
    QTest::newRow("link without password")
        << "POST"
        << "/v1/me/mailboxes" << QByteArray(R"({"email":"a@b.com","space_id":"x"})") << 400 << "missing_field";
    QTest::newRow("unknown mailbox") << "GET"
                                     << "/v1/folders?mailbox=nao%40existe.com" << QByteArray() << 404
                                     << "mailbox_not_found";
    QTest::newRow("unknown folder") << "GET"
                                    << "/v1/folders/Nada/messages" << QByteArray() << 404 << "folder_not_found";
    QTest::newRow("page not a number") << "GET"
                                       << "/v1/folders/INBOX/messages?page=abc" << QByteArray() << 400
                                       << "invalid_page";
    QTest::newRow("page zero") << "GET"
                               << "/v1/folders/INBOX/messages?page=0" << QByteArray() << 400 << "invalid_page";
    // The page is 2^62. With an offset of (page - 1) * page_size, four rows per page give 2^64 -
    // 4, which reads as -4 in signed 64-bit arithmetic.
    QTest::newRow("search page whose offset wraps")
        << "GET"
        << "/v1/folders/INBOX/messages?q=oi&page=4611686018427387904&page_size=4" << QByteArray() << 400
        << "invalid_page";
    // This is 2^63 - 1, which still fits a signed 64-bit integer, so parsing succeeds and a range
    // check has to refuse it. The next row doesn't fit and fails at parsing.
    QTest::newRow("largest page") << "GET"
                                  << "/v1/folders/INBOX/messages?q=oi&page=9223372036854775807&page_size=200"
                                  << QByteArray() << 400 << "invalid_page";
    QTest::newRow("page beyond 64 bits") << "GET"
                                         << "/v1/folders/INBOX/messages?page=99999999999999999999" << QByteArray()
                                         << 400 << "invalid_page";
    QTest::newRow("negative page") << "GET"
                                   << "/v1/folders/INBOX/messages?q=oi&page=-3" << QByteArray() << 400
                                   << "invalid_page";
    QTest::newRow("page past the last one served")
        << "GET"
        << "/v1/folders/INBOX/messages?page=1000001" << QByteArray() << 400 << "invalid_page";
    QTest::newRow("negative page size") << "GET"
                                        << "/v1/folders/INBOX/messages?q=oi&page_size=-4" << QByteArray() << 400
                                        << "invalid_page_size";
    QTest::newRow("page size too big") << "GET"
                                       << "/v1/folders/INBOX/messages?page_size=100000" << QByteArray() << 400
                                       << "invalid_page_size";
    // A number in the path that can't be a uid means "no such message" and gives 404, while a bad
    // number in the query string gives 400.
    QTest::newRow("uid beyond 64 bits") << "GET"
                                        << "/v1/folders/INBOX/messages/99999999999999999999999" << QByteArray() << 404
                                        << "message_not_found";
    QTest::newRow("attachment index beyond 64 bits") << "GET"
                                                     << "/v1/folders/INBOX/messages/1/attachments/99999999999999999999"
                                                     << QByteArray() << 404 << "attachment_not_found";
    // Message 1 is the one refused() delivers without files, so the expected code blames the
    // attachment and not the message.
    QTest::newRow("unknown attachment") << "GET"
                                        << "/v1/folders/INBOX/messages/1/attachments/7" << QByteArray() << 404
                                        << "attachment_not_found";
    // The query decodes to "depois:31/02/2025". It has the right shape but names a day that
    // February lacks, so checking the pattern isn't enough.
    QTest::newRow("impossible date") << "GET"
                                     << "/v1/folders/INBOX/messages?q=depois%3A31%2F02%2F2025" << QByteArray() << 400
                                     << "invalid_search_date";
    QTest::newRow("action is a number") << "POST"
                                        << "/v1/folders/INBOX/messages/actions"
                                        << QByteArray(R"({"action":1,"uids":[1]})") << 400 << "invalid_field";
    // 1e300 is a legal JSON number, but converting a double that large to a 64-bit integer is
    // undefined in C++, so the range must be checked first.
    QTest::newRow("uid far too big") << "POST"
                                     << "/v1/folders/INBOX/messages/actions"
                                     << QByteArray(R"({"action":"read","uids":[1e300]})") << 400 << "invalid_field";
    QTest::newRow("tabs not a list") << "PUT"
                                     << "/v1/me/tabs" << QByteArray(R"({"tabs":"x"})") << 400 << "invalid_field";
    QTest::newRow("tab not an object") << "PUT"
                                       << "/v1/me/tabs" << QByteArray(R"({"tabs":[1]})") << 400 << "invalid_field";
    QTest::newRow("rule without sender") << "PUT"
                                         << "/v1/me/rules" << QByteArray("{}") << 400 << "missing_field";
    QTest::newRow("allow is text") << "PUT"
                                   << "/v1/me/images" << QByteArray(R"({"sender":"a@b.com","allow":"sim"})") << 400
                                   << "invalid_field";
    QTest::newRow("contacts limit zero") << "GET"
                                         << "/v1/contacts?limit=0" << QByteArray() << 400 << "invalid_limit";
    QTest::newRow("contacts limit text") << "GET"
                                         << "/v1/contacts?limit=muitos" << QByteArray() << 400 << "invalid_limit";
    // The 4000 repeats make an address of 8023 characters with unescaped slashes. It must still be
    // routed as a folder name, hence "folder_not_found" and not "not_found".
    QTest::newRow("folder name near the longest address")
        << "GET"
        << "/v1/folders/" + QString("a/").repeated(4000) + "/messages/1" << QByteArray() << 404 << "folder_not_found";
    QTest::newRow("no such route") << "GET"
                                   << "/v1/nada" << QByteArray() << 404 << "not_found";
    // GET works on this path, yet another method answers 404, not 405.
    QTest::newRow("no such method") << "DELETE"
                                    << "/v1/me" << QByteArray() << 404 << "not_found";
    // "#basic" is a mark for refused(), which cuts it off and sends another authorization scheme;
    // it doesn't reach the server.
    QTest::newRow("not a bearer token") << "GET"
                                        << "/v1/me#basic" << QByteArray() << 401 << "unauthorized";
}

void TestServerInput::refused()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    // The account, a message and a valid token come first, so a row fails for its own reason and
    // not for a missing sign-in or an empty inbox.
    Harness server;
    server.createAccount("ana@kestrim.com.br", "a");
    server.deliver({{"mailbox", "ana@kestrim.com.br"}, {"subject", "Oi"}});
    std::string token = server.login("ana@kestrim.com.br", "a");
    std::string target = path.toStdString();
    // The mark is six characters long, so the resize removes just that. The emptied token then
    // selects the Basic header further down.
    if (target.ends_with("#basic")) {
        target.resize(target.size() - 6);
        token.clear();
    }
    if (const auto at = target.find("{space}"); at != std::string::npos)
        target.replace(at, 7, encoded(server.get("/v1/me", token).json["spaces"][0]["id"].get<std::string>()));

    httplib::Client client("127.0.0.1", server.port());
    // Targets in the table are already percent-encoded where they need it, so the client must send
    // them as written.
    client.set_url_encode(false);
    httplib::Headers headers;
    // The Basic branch still sends an Authorization header, so the 401 comes from its scheme and
    // not from its absence.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    else
        headers.emplace("Authorization", "Basic YW5hOmE=");
    const std::string payload = body.toStdString();
    const std::string m = method.toStdString();
    // The last branch takes whatever method isn't named above, so a misspelt method in a row would
    // go out as DELETE. GET and DELETE ignore the row's body.
    const auto result = m == "GET" ? client.Get(target, headers)
        : m == "POST"              ? client.Post(target, headers, payload, "application/json")
        : m == "PUT"               ? client.Put(target, headers, payload, "application/json")
        : m == "PATCH"             ? client.Patch(target, headers, payload, "application/json")
                                   : client.Delete(target, headers);
    // The result is empty when no HTTP answer came back, for example after a dropped connection,
    // and must be checked before it is dereferenced.
    QVERIFY(result);
    QCOMPARE(result->status, status);
    // With exceptions off, a body that isn't JSON gives a discarded value. The is_object() test
    // below then fails and prints the body, where a throw would hide it.
    const Json answer = Json::parse(result->body, nullptr, false);
    QVERIFY2(answer.is_object() && answer["error"].is_string() && !answer["error"].get<std::string>().empty(),
             result->body.c_str());
    QCOMPARE(qs(answer["code"].get<std::string>()), code);
    QVERIFY(result->get_header_value("Content-Type").starts_with("application/json"));
    // Still answering afterwards.
    QCOMPARE(server.get("/v1/folders", server.login("ana@kestrim.com.br", "a")).status, 200);
}

void TestServerInput::oversizedBody()
{
    Harness server;
    server.createAccount("ana@kestrim.com.br", "a");
    const std::string token = server.login("ana@kestrim.com.br", "a");
    // One byte more than 40 MiB, 41943041 in all. Sign-in refuses 200000 bytes in the table above,
    // so limits depend on the route.
    const Reply reply = server.postRaw("/v1/send", std::string(40u * 1024u * 1024u + 1, ' '), token);
    QCOMPARE(reply.status, 413);
    QCOMPARE(qs(reply.json["code"].get<std::string>()), QStringLiteral("too_large"));
    QCOMPARE(server.get("/v1/me", token).status, 200);
}

void TestServerInput::databaseFileAcrossRestarts()
{
    // Declared before the servers so that it is destroyed after them; the directory and the
    // database in it go away with this object.
    QTemporaryDir dir;
    const std::string path = dir.filePath("kestrim.db").toStdString();
    // Both servers get the same path and the same demo switch, so the second start meets data that
    // the first one wrote.
    const auto onFile = [&](ServerOptions &o) {
        o.dbPath = path;
        o.demo = true;
    };
    // Kept outside the blocks because the second server's answers are compared with it. Each block
    // ends its server before the next one opens the file.
    std::int64_t uid = 0;
    {
        Harness first(onFile);
        first.createAccount("ana@kestrim.com.br", "a");
        uid = first.deliver({{"mailbox", "ana@kestrim.com.br"}, {"subject", "Guardada"}});
    }
    {
        // Data and uids survive, and the demo is not seeded twice.
        Harness second(onFile);
        const std::string token = second.login("ana@kestrim.com.br", "a");
        const Reply page = second.get("/v1/folders/INBOX/messages", token);
        QCOMPARE(page.json["messages"][0]["uid"].get<std::int64_t>(), uid);
        // The uid counter must be stored too: if the first message got 1, this one gets 2 even
        // though the process state is new.
        QCOMPARE(second.deliver({{"mailbox", "ana@kestrim.com.br"}, {"subject", "Nova"}}), uid + 1);
        const std::string demo = second.login("ana.souza@kestrim.com.br", "kestrim-demo");
        QCOMPARE(second.get("/v1/me", demo).json["spaces"].size(), std::size_t(4));
    }
    {
        // user_version is an integer SQLite keeps in the file for the application's own use.
        // Setting it to 99 makes the file look written by a newer schema.
        Database db(path);
        db.exec("PRAGMA user_version = 99");
    }
    ServerOptions newer;
    newer.dbPath = path;
    // The core is built directly, without Harness, so that the exception from opening the file
    // reaches the macro.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ServerCore{newer});
}

// No QCoreApplication is created, so code run from these tests can't count on one.
QTEST_APPLESS_MAIN(TestServerInput)
#include "tst_server_input.moc"
