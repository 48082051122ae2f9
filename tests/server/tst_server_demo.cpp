// SPDX-License-Identifier: GPL-3.0-or-later
// The demo account that `--demo` seeds: what the demo and the end-to-end tests rely on.
#include "demo_data.h"
#include "server_harness.h"

#include <QTest>

namespace {

// Callers put the leading "?" or "&" in front themselves. The address goes through encoded() so
// that its "@" cannot upset the query string.
std::string mailboxQuery(const std::string &mailbox)
{
    return "mailbox=" + encoded(mailbox);
}

} // namespace

// Qt Test runs initTestCase() once before the other slots, so one demo server and one session
// serve the whole class. The tests send that server nothing but GET requests and do not depend on
// each other's order. sameDataEveryTime() and bulkMailbox() start servers of their own, because
// they need a second seeding or another option.
class TestServerDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void spacesAndMailboxes();
    void foldersOfEachKind();
    void everyInboxTabHasMail();
    void newslettersAndFiles();
    void contactsAndSenderRules();
    void sameDataEveryTime();
    void bulkMailbox();

private:
    // Null until initTestCase() has run, so no code may use it earlier, such as a constructor.
    std::unique_ptr<Harness> m_server;
    // Session issued by m_server. The tests that start another server log in there for a token of
    // its own.
    std::string m_token;
};

void TestServerDemo::initTestCase()
{
    m_server = std::make_unique<Harness>([](ServerOptions &o) { o.demo = true; });
    // The first note must print the exact credentials that the login below uses. A failed QCOMPARE
    // returns from initTestCase(), and Qt Test then skips the remaining tests instead of running
    // them without a session.
    QCOMPARE(qs(m_server->core().notes().at(0)), qs(std::string("demo: ") + kDemoEmail + " " + kDemoPassword));
    m_token = m_server->login(kDemoEmail, kDemoPassword);
}

void TestServerDemo::spacesAndMailboxes()
{
    const Json account = m_server->get("/v1/me", m_token).json;
    // This is a reference into account, so account has to stay alive for the whole test.
    const Json &spaces = account["spaces"];
    QVERIFY(spaces.size() >= 3);
    int empty = 0;
    int gmail = 0;
    QSet<QString> colours;
    for (const auto &space : spaces) {
        // The set drops duplicates, so the size comparison after the loop holds only if each space
        // has a colour of its own.
        colours.insert(qs(space["color"].get<std::string>()));
        QVERIFY(space["icon"].get<std::string>() != "folder");
        empty += space["mailboxes"].empty() ? 1 : 0;
        for (const auto &mailbox : space["mailboxes"])
            gmail += mailbox["provider"] == "gmail" ? 1 : 0;
    }
    // Exact counts: a second empty space or a second Gmail mailbox in the seed fails here, not
    // just a missing one.
    QCOMPARE(empty, 1);
    QCOMPARE(gmail, 1);
    QCOMPARE(colours.size(), qsizetype(spaces.size()));
    // The whole object is compared, so the order of the seed matters too: the demo address must be
    // the first mailbox of the first space, and the primary one.
    QCOMPARE(qj(spaces[0]["mailboxes"][0]), qj(Json{{"email", kDemoEmail}, {"primary", true}, {"provider", ""}}));
}

void TestServerDemo::foldersOfEachKind()
{
    int total = 0;
    QSet<QString> names;
    const Reply account = m_server->get("/v1/me", m_token);
    for (const auto &space : account.json["spaces"]) {
        for (const auto &mailbox : space["mailboxes"]) {
            const Reply folders = m_server->get("/v1/folders?" + mailboxQuery(mailbox["email"].get<std::string>()),
                                                m_token);
            for (const auto &folder : folders.json["folders"]) {
                // Name and role are joined so that one lookup checks both: "[Gmail]/Spam|junk" is
                // found only if that very folder has the junk role.
                names.insert(qs(folder["name"].get<std::string>() + "|" + folder["role"].get<std::string>()));
                if (folder["role"] != "all" && folder["role"] != "flagged")
                    total += folder["total"].get<int>();
            }
        }
    }
    QVERIFY(names.contains("[Gmail]/Spam|junk"));
    QVERIFY(names.contains("[Gmail]/Todos os e-mails|all"));
    QVERIFY(names.contains("INBOX.Clientes|other"));
    // On failure the message prints the total that was reached, which a bare QVERIFY would hide.
    QVERIFY2(total >= 300, qPrintable(QString::number(total)));
}

void TestServerDemo::everyInboxTabHasMail()
{
    const Reply page = m_server->get("/v1/folders/INBOX/messages?page=1&page_size=50&category=primary", m_token);
    QCOMPARE(page.status, 200);
    // More than four means at least one tab besides the four ids that contactsAndSenderRules()
    // lists.
    QVERIFY(page.json["tabs"].size() > 4);
    // The request asks for the primary category, yet the reply carries counts for each tab, keyed
    // by tab id. One request is therefore enough for the loop.
    for (const auto &tab : page.json["tabs"]) {
        const std::string id = tab["id"].get<std::string>();
        QVERIFY2(page.json["categories"][id]["total"].get<int>() > 0, id.c_str());
    }
    QVERIFY(page.json["categories"]["primary"]["unseen"].get<int>() > 0);
}

void TestServerDemo::newslettersAndFiles()
{
    const Reply promotions = m_server->get("/v1/folders/INBOX/messages?page=1&page_size=50&category=promotions",
                                           m_token);
    int blocked = 0;
    int shown = 0;
    for (const auto &row : promotions.json["messages"]) {
        const Reply message = m_server->get(
            "/v1/folders/INBOX/messages/" + std::to_string(row["uid"].get<std::int64_t>()), m_token);
        QVERIFY(!message.json["html"].get<std::string>().empty());
        // A message counts as blocked only when its images are hidden and it has at least one
        // remote image. A newsletter with hidden images and a remote count of 0 adds to neither
        // number.
        if (message.json["images_shown"].get<bool>())
            ++shown;
        else if (message.json["remote_images"].get<int>() > 0)
            ++blocked;
    }
    QVERIFY(blocked > 0);
    QVERIFY2(shown > 0, "one newsletter sender is trusted");

    const Reply withFiles = m_server->get("/v1/folders/INBOX/messages?page=1&page_size=50&q=" + encoded("com anexo"),
                                          m_token);
    bool png = false;
    bool pdf = false;
    for (const auto &row : withFiles.json["messages"]) {
        const std::string base = "/v1/folders/INBOX/messages/" + std::to_string(row["uid"].get<std::int64_t>());
        const Reply message = m_server->get(base, m_token);
        for (const auto &file : message.json["attachments"]) {
            const Reply bytes = m_server->get(base + "/attachments/" + std::to_string(file["index"].get<int>()),
                                              m_token);
            // The listed size must match the bytes served, so it has to be the size of the decoded
            // file, not of its encoded form in the mail.
            QCOMPARE(bytes.body.size(), file["size"].get<std::size_t>());
            if (file["content_type"] == "image/png") {
                // These eight bytes are the standard PNG signature. The \x89 escape ends at the
                // "P", which is not a hex digit.
                QVERIFY(bytes.body.starts_with("\x89PNG\r\n\x1a\n"));
                png = true;
            } else if (file["content_type"] == "application/pdf") {
                // Checking both ends also catches a body that was cut short.
                QVERIFY(bytes.body.starts_with("%PDF-1.4") && bytes.body.ends_with("%%EOF\n"));
                pdf = true;
            }
        }
    }
    // The loops pass without checking anything when the search finds no rows or no attachments.
    // These two flags make sure a file of each kind was really downloaded.
    QVERIFY(png);
    QVERIFY(pdf);
}

void TestServerDemo::contactsAndSenderRules()
{
    const Reply contacts = m_server->get("/v1/contacts?q=&limit=200", m_token);
    QVERIFY(contacts.json["items"].size() >= 30);
    const Reply tabs = m_server->get("/v1/me/tabs", m_token);
    QVERIFY(tabs.json["rules"].size() >= 3);
    // Becomes true at the first tab whose id is none of the four below, and stays true from then
    // on.
    bool custom = false;
    for (const auto &tab : tabs.json["tabs"])
        custom = custom
            || (tab["id"] != "primary" && tab["id"] != "promotions" && tab["id"] != "social" && tab["id"] != "updates");
    QVERIFY(custom);
}

void TestServerDemo::sameDataEveryTime()
{
    Harness other([](ServerOptions &o) { o.demo = true; });
    const std::string token = other.login(kDemoEmail, kDemoPassword);
    // The second page is compared rather than the first, so the seed has to agree deeper in the
    // list as well.
    const std::string path = "/v1/folders/INBOX/messages?page=2&page_size=50&"
        + mailboxQuery("ana@souzaarquitetura.com.br");
    const Reply mine = m_server->get(path, m_token);
    // Without this check two identical error replies would pass as equal data.
    QCOMPARE(mine.status, 200);
    QCOMPARE(qj(other.get(path, token).json), qj(mine.json));
}

void TestServerDemo::bulkMailbox()
{
    Harness bulk([](ServerOptions &o) {
        o.demo = true;
        o.bulk = 500;
    });
    // With bulk on there are exactly three notes, and the development token comes last. Adding a
    // startup note means updating this test.
    QCOMPARE(bulk.core().notes().size(), std::size_t(3));
    QCOMPARE(qs(bulk.core().notes().back()), qs("dev: " + bulk.core().devToken()));
    const std::string token = bulk.login(kBulkEmail, kBulkPassword);
    const Reply page = bulk.get("/v1/folders/INBOX/messages?page=1&page_size=50", token);
    // The total covers the whole folder, not the page: 500 messages at 50 a page make ten pages.
    QCOMPARE(page.json["total"].get<int>(), 500);
    // The demo account sees the load-test mailbox too.
    const std::string demo = bulk.login(kDemoEmail, kDemoPassword);
    QCOMPARE(bulk.get("/v1/folders?" + mailboxQuery(kBulkEmail), demo).status, 200);
}

QTEST_APPLESS_MAIN(TestServerDemo)
#include "tst_server_demo.moc"
