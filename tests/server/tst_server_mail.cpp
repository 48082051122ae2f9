// SPDX-License-Identifier: GPL-3.0-or-later
// Folders, message pages, messages, attachments, actions, tabs and rules, search and sending.
#include "server_harness.h"

#include <QTest>

namespace {

// Fixture signs in with this pair, and several tests compare addresses in replies with kAna.
const std::string kAna = "ana@kestrim.com.br";
const std::string kPassword = "senha";

// One server with one signed-in account. Tests create it as a local variable, so messages, tabs
// and rules from one test or data row don't reach another. The helpers send the stored token and
// address the account's own mailbox unless a mailbox is given.
struct Fixture {
    Harness server;
    std::string token;

    Fixture()
    {
        // The account has to exist before login() can return a token. The display name matters as
        // well: tests expect "Ana Lima" as the recipient and sender name.
        server.createAccount(kAna, kPassword, "Ana Lima");
        token = server.login(kAna, kPassword);
    }

    // Takes the message by value because it may add the default mailbox. The result is the uid,
    // which tests use to build message paths and action bodies.
    std::int64_t deliver(Json message)
    {
        if (!message.contains("mailbox"))
            message["mailbox"] = kAna;
        return server.deliver(message);
    }

    // The extra text is appended as it stands, so it must start with "&" and have its values
    // encoded already. Fifty rows are enough for these tests to see a whole folder at once.
    Reply page(const std::string &folder, const std::string &extra = {})
    {
        return server.get("/v1/folders/" + encoded(folder) + "/messages?page=1&page_size=50" + extra, token);
    }

    Reply act(const std::string &folder, const Json &body)
    {
        return server.post("/v1/folders/" + encoded(folder) + "/messages/actions", body, token);
    }

    // Fetches the folder list anew on each call, so counts reflect the latest action. An unknown
    // name gives a null value, and reading a number from it throws, so a missing folder can't pass
    // for one with zero messages.
    Json folder(const std::string &name, const std::string &mailbox = {})
    {
        const Reply reply = server.get(
            "/v1/folders" + (mailbox.empty() ? std::string() : "?mailbox=" + encoded(mailbox)), token);
        for (const auto &item : reply.json["folders"]) {
            if (item["name"] == name)
                return item;
        }
        return Json();
    }
};

// Keeps the order of the reply, so comparing the list checks the sorting along with the content.
QStringList subjects(const Reply &reply)
{
    QStringList list;
    for (const auto &message : reply.json["messages"])
        list << qs(message["subject"].get<std::string>());
    return list;
}

// Attachment data travels inside JSON, which can't carry raw bytes. A string literal passed here
// is taken up to its first null byte; data with nulls needs a QByteArray of explicit length.
std::string base64(const QByteArray &bytes)
{
    return bytes.toBase64().toStdString();
}

} // namespace

// Most tests follow one path: deliver messages through Fixture, change something over the HTTP
// interface, then read lists or folder counts back over the same interface to see the effect.
// Since state lives in the server, the steps inside a test build on each other and can't be
// reordered freely. Slots ending in "_data" supply rows to the slot of the same name, which gets a
// new Fixture per row.
class TestServerMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersHaveRolesAndCounts();
    void gmailMailboxFolders();
    void pagesAreNewestFirst();
    void folderNamesWithSlashes();
    void tabsFollowRulesAndCategories();
    void tabListIsStoredAndRulesGoWithDeletedTabs();
    void messageWithRemoteImages();
    void attachmentsComeBackAsBytes();
    void actions_data();
    void actions();
    void actionsOnAllOfAList();
    void search_data();
    void search();
    void sendStoresAndDeliversLocally();
    void sendRefusals_data();
    void sendRefusals();
    void brokenMailboxPassword();
};

void TestServerMail::foldersHaveRolesAndCounts()
{
    Fixture f;
    // A message is unread unless "seen" says otherwise, so these three give a total of 3 with 2
    // unseen.
    f.deliver({{"subject", "Um"}});
    f.deliver({{"subject", "Dois"}});
    f.deliver({{"subject", "Três"}, {"seen", true}});
    const Reply reply = f.server.get("/v1/folders", f.token);
    QCOMPARE(reply.status, 200);
    QStringList names;
    QStringList roles;
    for (const auto &folder : reply.json["folders"]) {
        names << qs(folder["name"].get<std::string>());
        roles << qs(folder["role"].get<std::string>());
    }
    // Names are in Portuguese while roles are fixed English words, so a client should find a
    // folder by its role. The order of the list is checked too.
    QCOMPARE(names, (QStringList{"INBOX", "Enviados", "Rascunhos", "Arquivo", "Spam", "Lixeira"}));
    QCOMPARE(roles, (QStringList{"inbox", "sent", "drafts", "archive", "junk", "trash"}));
    QCOMPARE(qj(f.folder("INBOX")), qj(Json{{"name", "INBOX"}, {"role", "inbox"}, {"total", 3}, {"unseen", 2}}));
}

void TestServerMail::gmailMailboxFolders()
{
    Fixture f;
    // This makes the mailbox exist; the request further down links it to the account. The password
    // has to match in both places.
    f.server.createMailbox("ana.lima@gmail.com", "app-senha", "gmail");
    // Linking needs a space to put the mailbox in, and a new account already has one.
    const std::string space = f.server.get("/v1/me", f.token).json["spaces"][0]["id"].get<std::string>();
    QCOMPARE(f.server
                 .post("/v1/me/mailboxes",
                       Json{{"email", "ana.lima@gmail.com"},
                            {"password", "app-senha"},
                            {"space_id", space},
                            {"provider", "gmail"}},
                       f.token)
                 .status,
             200);
    // Two inbox messages, one of them starred, plus a starred one in spam. The spam message is
    // there to show that the views leave it out.
    const std::int64_t starred = f.deliver(
        {{"mailbox", "ana.lima@gmail.com"}, {"subject", "Estrela"}, {"flagged", true}});
    f.deliver({{"mailbox", "ana.lima@gmail.com"}, {"subject", "Comum"}});
    f.deliver({{"mailbox", "ana.lima@gmail.com"}, {"subject", "Lixo"}, {"folder", "[Gmail]/Spam"}, {"flagged", true}});

    QCOMPARE(qs(f.folder("[Gmail]/Spam", "ana.lima@gmail.com")["role"].get<std::string>()), QStringLiteral("junk"));
    // "All mail" counts the two inbox messages and skips spam. The starred view gives 1 for the
    // same reason, although two messages carry the flag.
    QCOMPARE(f.folder("[Gmail]/Todos os e-mails", "ana.lima@gmail.com")["total"].get<int>(), 2);
    QCOMPARE(f.folder("[Gmail]/Com estrela", "ana.lima@gmail.com")["total"].get<int>(), 1);

    // The starred view lists the message with its own folder, and the message opens through the view too.
    const Reply view = f.page("[Gmail]/Com estrela", "&mailbox=" + encoded("ana.lima@gmail.com"));
    QCOMPARE(subjects(view), QStringList{"Estrela"});
    QCOMPARE(qs(view.json["messages"][0]["folder"].get<std::string>()), QStringLiteral("INBOX"));
    // The path names the view, but the reply must name the folder that holds the message, so a
    // client can tell the two apart.
    const Reply opened = f.server.get("/v1/folders/" + encoded("[Gmail]/Com estrela") + "/messages/"
                                          + std::to_string(starred) + "?mailbox=" + encoded("ana.lima@gmail.com"),
                                      f.token);
    QCOMPARE(opened.status, 200);
    QCOMPARE(qs(opened.json["folder"].get<std::string>()), QStringLiteral("INBOX"));

    // Archiving in a Gmail mailbox moves the message to "all mail".
    QCOMPARE(f.server
                 .post("/v1/folders/INBOX/messages/actions?mailbox=" + encoded("ana.lima@gmail.com"),
                       Json{{"action", "archive"}, {"uids", {starred}}}, f.token)
                 .json["count"]
                 .get<int>(),
             1);
    const Reply all = f.page("[Gmail]/Todos os e-mails", "&mailbox=" + encoded("ana.lima@gmail.com"));
    // The total is the same as before archiving, since the view already showed the message. What
    // changed is its own folder, checked on the next line at index 1.
    QCOMPARE(subjects(all), (QStringList{"Comum", "Estrela"}));
    QCOMPARE(qs(all.json["messages"][1]["folder"].get<std::string>()), QStringLiteral("[Gmail]/Todos os e-mails"));
}

void TestServerMail::pagesAreNewestFirst()
{
    Fixture f;
    // The day is pasted after a literal zero, so the loop can't go past 9 without producing a
    // broken date.
    for (int day = 1; day <= 7; ++day)
        f.deliver({{"subject", "Dia " + std::to_string(day)},
                   {"date", "2025-03-0" + std::to_string(day) + "T12:00:00Z"},
                   {"from", {{"name", "Bruno"}, {"email", "bruno@exemplo.com.br"}}}});
    // Seven messages at three per page give 7-6-5, then 4-3-2, then 1 alone on page 3. Page 4 is
    // past the end and comes back empty, not as an error.
    const Reply first = f.server.get("/v1/folders/INBOX/messages?page=1&page_size=3", f.token);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.json["total"].get<int>(), 7);
    QCOMPARE(first.json["page"].get<int>(), 1);
    QCOMPARE(first.json["page_size"].get<int>(), 3);
    QCOMPARE(subjects(first), (QStringList{"Dia 7", "Dia 6", "Dia 5"}));
    // Tab counts come with a request for a category; a plain list leaves the key out.
    QVERIFY(!first.json.contains("categories"));
    const Json &row = first.json["messages"][0];
    // The sender was delivered as a single object but is returned as a list of one.
    QCOMPARE(qj(row["from"]), qj(Json::array({{{"name", "Bruno"}, {"email", "bruno@exemplo.com.br"}}})));
    QCOMPARE(qs(row["date"].get<std::string>()), QStringLiteral("2025-03-07T12:00:00Z"));
    QCOMPARE(row["seen"].get<bool>(), false);
    QCOMPARE(row["flagged"].get<bool>(), false);
    QCOMPARE(qs(row["folder"].get<std::string>()), QStringLiteral("INBOX"));

    QCOMPARE(subjects(f.server.get("/v1/folders/INBOX/messages?page=3&page_size=3", f.token)), QStringList{"Dia 1"});
    QCOMPARE(subjects(f.server.get("/v1/folders/INBOX/messages?page=4&page_size=3", f.token)), QStringList{});
    // Without page keys the service uses page 1 of 50.
    QCOMPARE(f.server.get("/v1/folders/INBOX/messages", f.token).json["page_size"].get<int>(), 50);
}

void TestServerMail::folderNamesWithSlashes()
{
    Fixture f;
    QCOMPARE(
        f.server.post("/dev/mailboxes/" + encoded(kAna) + "/folders", Json{{"name", "Clientes/2024 Março"}}).status,
        201);
    f.deliver({{"subject", "Pasta funda"}, {"folder", "Clientes/2024 Março"}});
    // "%2F" keeps the slash inside one path segment, and "%C3%A7" is the UTF-8 form of "ç". Both
    // must be decoded after the path is split, or the name would be cut at the slash.
    const Reply reply = f.server.get("/v1/folders/Clientes%2F2024%20Mar%C3%A7o/messages", f.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(subjects(reply), QStringList{"Pasta funda"});
    QCOMPARE(f.server.get("/v1/folders/Clientes%2F2025/messages", f.token).status, 404);
}

void TestServerMail::tabsFollowRulesAndCategories()
{
    Fixture f;
    f.deliver({{"subject", "Oferta"}, {"category", "promotions"}, {"from", "ofertas@loja.com.br"}});
    f.deliver({{"subject", "Curtida"}, {"category", "social"}, {"from", "rede@social.com.br"}});
    // Has no category, which places it under "primary".
    f.deliver({{"subject", "Oi"}, {"from", "amiga@gmail.com"}});
    f.deliver({{"subject", "Boleto"}, {"category", "updates"}, {"from", "cobranca@banco.com.br"}});

    // The list and "total" cover the chosen tab, whereas "categories" gives counts for the other
    // tabs as well, so one request can draw the whole tab bar.
    const Reply primary = f.page("INBOX", "&category=primary");
    QCOMPARE(subjects(primary), QStringList{"Oi"});
    QCOMPARE(primary.json["total"].get<int>(), 1);
    QCOMPARE(qj(primary.json["categories"]),
             qj(Json{{"primary", {{"total", 1}, {"unseen", 1}}},
                     {"promotions", {{"total", 1}, {"unseen", 1}}},
                     {"social", {{"total", 1}, {"unseen", 1}}},
                     {"updates", {{"total", 1}, {"unseen", 1}}}}));
    QCOMPARE(primary.json["tabs"].size(), std::size_t(4));
    QCOMPARE(qj(primary.json["tabs"][1]),
             qj(Json{{"id", "promotions"},
                     {"name", "Promoções"},
                     {"icon", "local_offer"},
                     {"color", nullptr},
                     {"hidden", false}}));

    // A rule on the whole domain beats the message's own category; an address rule beats the domain's.
    f.server.put("/v1/me/rules", Json{{"sender", "@banco.com.br"}, {"category", "promotions"}}, f.token);
    // "Boleto" was delivered as "updates" and moves here through the domain rule. It was delivered
    // last, so it comes before "Oferta".
    QCOMPARE(subjects(f.page("INBOX", "&category=promotions")), (QStringList{"Boleto", "Oferta"}));
    // The spaces and capitals are deliberate. The rule must be stored in a normalised form,
    // because it has to match the lower-case sender and is later removed by its lower-case
    // address.
    f.server.put("/v1/me/rules", Json{{"sender", " Cobranca@Banco.com.br "}, {"category", "primary"}}, f.token);
    QCOMPARE(subjects(f.page("INBOX", "&category=primary")), (QStringList{"Boleto", "Oi"}));

    // A hidden built-in tab's messages show under "primary", and the hidden tab has no count.
    const Reply hidden = f.server.put(
        "/v1/me/tabs",
        Json{
            {"tabs",
             {{{"id", "primary"}}, {{"id", "promotions"}}, {{"id", "social"}, {"hidden", true}}, {{"id", "updates"}}}}},
        f.token);
    QCOMPARE(hidden.status, 200);
    const Reply after = f.page("INBOX", "&category=primary");
    QCOMPARE(subjects(after), (QStringList{"Boleto", "Oi", "Curtida"}));
    QVERIFY(!after.json["categories"].contains("social"));
    // A hidden tab is still known, so asking for it gives an empty list; an unknown one such as
    // "nada" below gives 404.
    QCOMPARE(subjects(f.page("INBOX", "&category=social")), QStringList{});

    // Forgetting a sender: an empty category removes the rule.
    f.server.put("/v1/me/rules", Json{{"sender", "cobranca@banco.com.br"}, {"category", ""}}, f.token);
    // With the address rule gone the domain rule applies again, so "Boleto" goes back to
    // promotions and not to its own category.
    QCOMPARE(subjects(f.page("INBOX", "&category=promotions")), (QStringList{"Boleto", "Oferta"}));
    QCOMPARE(f.page("INBOX", "&category=nada").status, 404);
    QCOMPARE(f.server.put("/v1/me/rules", Json{{"sender", "x@y.com"}, {"category", "nada"}}, f.token).status, 404);
}

void TestServerMail::tabListIsStoredAndRulesGoWithDeletedTabs()
{
    Fixture f;
    f.deliver({{"subject", "Conta de luz"}, {"category", "updates"}, {"from", "fatura@energia.com.br"}});
    // Four tabs are sent: two built-in ones and two new ones without ids. "social" and "updates"
    // are left out on purpose, which makes six in the reply.
    const Reply saved = f.server.put(
        "/v1/me/tabs",
        Json{{"tabs",
              {{{"id", "primary"}},
               {{"name", "Faturas"}, {"icon", "receipt"}, {"color", "#DC2626"}, {"hidden", false}},
               {{"id", "promotions"}, {"name", "Outro nome"}},
               {{"name", "Sem cor"}, {"color", ""}}}}},
        f.token);
    QCOMPARE(saved.status, 200);
    const Json &tabs = saved.json["tabs"];
    // Order kept, ids given to new tabs, built-ins keep their names, missing built-ins come back at the end.
    QCOMPARE(tabs.size(), std::size_t(6));
    QCOMPARE(qs(tabs[1]["name"].get<std::string>()), QStringLiteral("Faturas"));
    QVERIFY(tabs[1]["id"].is_string() && !tabs[1]["id"].get<std::string>().empty());
    QCOMPARE(qs(tabs[2]["name"].get<std::string>()), QStringLiteral("Promoções"));
    // An empty colour means no colour and is returned as null, the same value built-in tabs have.
    QVERIFY(tabs[3]["color"].is_null());
    QCOMPARE(qs(tabs[4]["id"].get<std::string>()), QStringLiteral("social"));
    QCOMPARE(qs(tabs[5]["id"].get<std::string>()), QStringLiteral("updates"));
    // The server chose this id, so it has to be read from the reply before a rule or a list
    // request can refer to the tab.
    const std::string bills = tabs[1]["id"].get<std::string>();
    QCOMPARE(qj(f.server.get("/v1/me/tabs", f.token).json), qj(saved.json));

    f.server.put("/v1/me/rules", Json{{"sender", "@energia.com.br"}, {"category", bills}}, f.token);
    QCOMPARE(subjects(f.page("INBOX", "&category=" + encoded(bills))), QStringList{"Conta de luz"});
    QCOMPARE(f.server.get("/v1/me/tabs", f.token).json["rules"].size(), std::size_t(1));

    // Deleting the tab drops its rules; its messages return to their own category.
    Json without = saved.json["tabs"];
    // Index 1 is "Faturas", the tab that has the rule. A PUT replaces the whole list, so leaving
    // out a tab the user made deletes it.
    without.erase(1);
    const Reply after = f.server.put("/v1/me/tabs", Json{{"tabs", without}}, f.token);
    QCOMPARE(after.json["rules"].size(), std::size_t(0));
    QCOMPARE(subjects(f.page("INBOX", "&category=updates")), QStringList{"Conta de luz"});

    // "primary" takes the messages of hidden tabs, so hiding it would leave them nowhere to show.
    // The two requests after this one repeat an id and give a name made of spaces; both are
    // refused as well.
    const Reply hidePrimary = f.server.put("/v1/me/tabs", Json{{"tabs", {{{"id", "primary"}, {"hidden", true}}}}},
                                           f.token);
    QCOMPARE(hidePrimary.status, 400);
    const Reply twice = f.server.put("/v1/me/tabs", Json{{"tabs", {{{"id", "primary"}}, {{"id", "primary"}}}}},
                                     f.token);
    QCOMPARE(twice.status, 400);
    const Reply noName = f.server.put("/v1/me/tabs", Json{{"tabs", {{{"name", "  "}}}}}, f.token);
    QCOMPARE(noName.status, 400);
}

void TestServerMail::messageWithRemoteImages()
{
    Fixture f;
    // Four images in different spellings: https, upper-case tag with http, an inline "cid:"
    // reference, and an address without a scheme. The first, second and fourth load from the
    // network, which gives the count of 3.
    const std::string html =
        "<p>Oferta</p><img src=\"https://img.loja.com.br/a.jpg\"><IMG alt='x' SRC='http://img.loja.com.br/b.png'>"
        "<img src=\"cid:logo\"><img src=\"//cdn.loja.com.br/c.gif\"/><p>Fim</p>";
    const std::int64_t uid = f.deliver({{"subject", "Novidades"},
                                        {"html", html},
                                        {"from", {{"name", "Loja"}, {"email", "News@Loja.com.br"}}},
                                        {"cc", {"copia@exemplo.com"}}});
    const std::string path = "/v1/folders/INBOX/messages/" + std::to_string(uid);
    const Reply blocked = f.server.get(path, f.token);
    QCOMPARE(blocked.status, 200);
    QCOMPARE(blocked.json["remote_images"].get<int>(), 3);
    QCOMPARE(blocked.json["images_shown"].get<bool>(), false);
    // The host must be gone from the HTML as a whole, while the inline image and the text after
    // the last image survive. That catches a filter that cuts too much as well as one that cuts
    // too little.
    const std::string stripped = blocked.json["html"].get<std::string>();
    QVERIFY(stripped.find("loja.com.br") == std::string::npos);
    QVERIFY(stripped.find("cid:logo") != std::string::npos);
    QVERIFY(stripped.find("<p>Fim</p>") != std::string::npos);
    QCOMPARE(qs(blocked.json["subject"].get<std::string>()), QStringLiteral("Novidades"));
    // No recipient was given on delivery, so it is filled in from the mailbox owner. The bare "cc"
    // address comes back as an object with an empty name.
    QCOMPARE(qj(blocked.json["to"]), qj(Json::array({{{"name", "Ana Lima"}, {"email", kAna}}})));
    QCOMPARE(qj(blocked.json["cc"]), qj(Json::array({{{"name", ""}, {"email", "copia@exemplo.com"}}})));
    QVERIFY(blocked.json["reply_to"].is_array());
    // Only HTML was delivered, yet "text" must still be a string, so clients needn't handle null.
    QVERIFY(blocked.json["text"].is_string());

    // Reading the message marked it read on the service.
    QCOMPARE(f.folder("INBOX")["unseen"].get<int>(), 0);

    const Reply shown = f.server.get(path + "?images=1", f.token);
    QCOMPARE(shown.json["images_shown"].get<bool>(), true);
    QCOMPARE(shown.json["remote_images"].get<int>(), 0);
    // The stored HTML is untouched by the earlier blocked view: stripping happens when a message
    // is read, not when it is saved.
    QCOMPARE(qs(shown.json["html"].get<std::string>()), qs(html));

    // Trusting the sender (any case) shows the images without asking.
    QCOMPARE(f.server.put("/v1/me/images", Json{{"sender", "news@loja.com.br"}, {"allow", true}}, f.token).status, 200);
    QCOMPARE(f.server.get(path, f.token).json["images_shown"].get<bool>(), true);
    f.server.put("/v1/me/images", Json{{"sender", "news@loja.com.br"}, {"allow", false}}, f.token);
    // Withdrawing the permission takes effect on the next read. It also shows that the "images=1"
    // request earlier applied to itself alone.
    QCOMPARE(f.server.get(path, f.token).json["images_shown"].get<bool>(), false);

    QCOMPARE(f.server.get("/v1/folders/INBOX/messages/999", f.token).status, 404);
    // The uid is real but the folder isn't, so a message can't be reached through a made-up folder
    // name.
    QCOMPARE(f.server.get("/v1/folders/Nada/messages/" + std::to_string(uid), f.token).status, 404);
}

void TestServerMail::attachmentsComeBackAsBytes()
{
    Fixture f;
    // The explicit length of 16 is needed because the bytes include nulls; without it the array
    // would end after the first 8.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    png.append(QByteArray(3000, '\x7f'));
    const QByteArray pdf("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
    // The third file is marked inline and has a content id. It keeps its place in the list, so
    // indexes run from 0 to 2.
    const std::int64_t uid = f.deliver(
        {{"subject", "Anexos"},
         {"text", "Seguem."},
         {"attachments",
          {{{"filename", "foto.png"}, {"content_type", "image/png"}, {"data", base64(png)}},
           {{"filename", "relatório março.pdf"}, {"content_type", "application/pdf"}, {"data", base64(pdf)}},
           {{"filename", "logo.png"},
            {"content_type", "image/png"},
            {"data", base64("abc")},
            {"inline", true},
            {"content_id", "logo@loja"}}}}});
    const Reply message = f.server.get("/v1/folders/INBOX/messages/" + std::to_string(uid), f.token);
    // "size" is the length of the decoded bytes, not of the longer Base64 text that was delivered.
    QCOMPARE(qj(message.json["attachments"][1]),
             qj(Json{{"index", 1},
                     {"filename", "relatório março.pdf"},
                     {"content_type", "application/pdf"},
                     {"size", pdf.size()},
                     {"inline", false},
                     {"content_id", ""}}));
    QCOMPARE(message.json["attachments"][2]["inline"].get<bool>(), true);
    QCOMPARE(message.json["attachments"][2]["content_id"].get<std::string>(), "logo@loja");

    const std::string base = "/v1/folders/INBOX/messages/" + std::to_string(uid) + "/attachments/";
    const Reply first = f.server.get(base + "0", f.token);
    QCOMPARE(first.status, 200);
    QCOMPARE(qs(first.contentType), QStringLiteral("image/png"));
    // Compares bytes, nulls included: 16 of header and 3000 of filler must return unchanged.
    QCOMPARE(QByteArray::fromStdString(first.body), png);
    const Reply second = f.server.get(base + "1", f.token);
    QCOMPARE(QByteArray::fromStdString(second.body), pdf);
    QCOMPARE(qs(second.contentType), QStringLiteral("application/pdf"));
    // Index 3 is one past the last file, the nearest value that can be wrong.
    const Reply missing = f.server.get(base + "3", f.token);
    QCOMPARE(missing.status, 404);
    QCOMPARE(qs(missing.json["code"].get<std::string>()), QStringLiteral("attachment_not_found"));
    // A message without files is not "com anexo"; this one is, though its inline part is not a file.
    QCOMPARE(f.page("INBOX", "&q=" + encoded("com anexo")).json["total"].get<int>(), 1);
}

void TestServerMail::actions_data()
{
    // "to" is the target sent with the request and is used by "move" alone. "endsIn" is where the
    // messages should be found afterwards, with the flags they should then have.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("endsIn");
    QTest::addColumn<bool>("seen");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("read") << "read"
                          << ""
                          << "INBOX" << true << false;
    // The messages are unread to begin with, so this row changes nothing. It is the case where the
    // undo list must be empty.
    QTest::newRow("unread") << "unread"
                            << ""
                            << "INBOX" << false << false;
    QTest::newRow("flag") << "flag"
                          << ""
                          << "INBOX" << false << true;
    QTest::newRow("archive") << "archive"
                             << ""
                             << "Arquivo" << false << false;
    QTest::newRow("trash") << "trash"
                           << ""
                           << "Lixeira" << false << false;
    QTest::newRow("spam") << "spam"
                          << ""
                          << "Spam" << false << false;
    QTest::newRow("move") << "move"
                          << "Rascunhos"
                          << "Rascunhos" << false << false;
}

void TestServerMail::actions()
{
    QFETCH(QString, action);
    QFETCH(QString, to);
    QFETCH(QString, endsIn);
    QFETCH(bool, seen);
    QFETCH(bool, flagged);
    Fixture f;
    // Two messages are acted on and "C" is left alone, which shows that the action keeps to the
    // uids it was given.
    const std::int64_t a = f.deliver({{"subject", "A"}});
    const std::int64_t b = f.deliver({{"subject", "B"}});
    f.deliver({{"subject", "C"}});
    Json body{{"action", action.toStdString()}, {"uids", {a, b, 4242}}};
    if (!to.isEmpty())
        body["to"] = to.toStdString();
    const Reply reply = f.act("INBOX", body);
    QCOMPARE(reply.status, 200);
    // Uids that are not in the folder are skipped, not refused.
    QCOMPARE(reply.json["count"].get<int>(), 2);
    // What takes it back: each moved message's folder before, or the messages whose flag turned.
    const Json undo = reply.json.contains("moved") ? reply.json["moved"] : reply.json.value("changed", Json::array());
    // Marking as unread touches messages that already are, so there is nothing to take back. The
    // other actions list both messages.
    QCOMPARE(undo.size(), std::size_t(action == "unread" ? 0 : 2));
    for (const auto &entry : undo)
        QCOMPARE(qs(entry[entry.contains("from") ? "from" : "folder"].get<std::string>()), QStringLiteral("INBOX"));

    // After a move the old uids are of no use, so the messages are looked up by subject in the
    // folder where they should be.
    const Reply list = f.page(endsIn.toStdString());
    QVERIFY(subjects(list).contains("A") && subjects(list).contains("B"));
    for (const auto &row : list.json["messages"]) {
        // "C" shows up in the rows that stay in the inbox, and its flags were not changed.
        if (row["subject"] == "C")
            continue;
        QCOMPARE(row["seen"].get<bool>(), seen);
        QCOMPARE(row["flagged"].get<bool>(), flagged);
        if (endsIn != "INBOX") {
            // A move gives the message a new uid in its new folder.
            QVERIFY(row["uid"].get<std::int64_t>() > 3);
            QCOMPARE(qs(row["folder"].get<std::string>()), endsIn);
        }
    }
    // Moves take "A" and "B" away and leave "C"; flag changes leave all three in place.
    QCOMPARE(f.folder("INBOX")["total"].get<int>(), endsIn == "INBOX" ? 3 : 1);
}

void TestServerMail::actionsOnAllOfAList()
{
    Fixture f;
    f.deliver({{"subject", "Promo 1"}, {"category", "promotions"}});
    f.deliver({{"subject", "Promo 2 fatura"}, {"category", "promotions"}});
    f.deliver({{"subject", "Pessoal fatura"}});
    f.deliver({{"subject", "Pessoal"}});

    // "all" replaces the uid list, and "category" narrows it to the two promotions.
    const Reply promos = f.act("INBOX", Json{{"action", "archive"}, {"all", true}, {"category", "promotions"}});
    QCOMPARE(promos.json["count"].get<int>(), 2);
    QCOMPARE(subjects(f.page("Arquivo")), (QStringList{"Promo 2 fatura", "Promo 1"}));

    const Reply searched = f.act("INBOX", Json{{"action", "read"}, {"all", true}, {"q", "fatura"}});
    // Two subjects contain "fatura", but one of those messages was archived a step earlier. One is
    // left, which also brings the unseen count down from 2 to 1.
    QCOMPARE(searched.json["count"].get<int>(), 1);
    QCOMPARE(f.folder("INBOX")["unseen"].get<int>(), 1);

    // Deleting in the trash deletes for ever.
    QCOMPARE(f.act("INBOX", Json{{"action", "trash"}, {"all", true}}).json["count"].get<int>(), 2);
    QCOMPARE(f.act("Lixeira", Json{{"action", "trash"}, {"all", true}}).json["count"].get<int>(), 2);
    QCOMPARE(f.folder("Lixeira")["total"].get<int>(), 0);
    QCOMPARE(f.folder("INBOX")["total"].get<int>(), 0);

    // An unknown action is refused even though there are no uids to apply it to, so the action is
    // checked before the list.
    QCOMPARE(f.act("INBOX", Json{{"action", "explodir"}, {"uids", Json::array()}}).status, 400);
    QCOMPARE(f.act("INBOX", Json{{"action", "move"}, {"uids", {1}}}).status, 400);
    QCOMPARE(f.act("INBOX", Json{{"action", "move"}, {"uids", {1}}, {"to", "Nada"}}).status, 404);
    // Neither "uids" nor "all" is given. That is an error and must not be read as "the whole
    // folder", which would be costly with a deleting action.
    QCOMPARE(f.act("INBOX", Json{{"action", "read"}}).status, 400);
    QCOMPARE(f.act("INBOX", Json{{"action", "read"}, {"uids", {"um"}}}).status, 400);
    // An empty list, in contrast, is a valid request that affects nothing.
    QCOMPARE(f.act("INBOX", Json{{"action", "read"}, {"uids", Json::array()}}).json["count"].get<int>(), 0);
}

void TestServerMail::search_data()
{
    QTest::addColumn<QString>("query");
    // Expected subjects are newest first: "Proposta" (20 March), "Fatura de março" (12 March),
    // "Reunião de equipe" (5 March).
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("word, no accents, any case") << "REUNIAO" << QStringList{"Reunião de equipe"};
    // The word stands inside bold tags in a message that has no plain text, so HTML bodies must be
    // searchable too.
    QTest::newRow("word in the body") << "orçamento" << QStringList{"Proposta"};
    QTest::newRow("word in the sender's name") << "marcia" << QStringList{"Proposta", "Reunião de equipe"};
    QTest::newRow("two words must both match") << "marcia proposta" << QStringList{"Proposta"};
    // Half an address is enough: the filter matches part of the sender's address, which ends in
    // ".com".
    QTest::newRow("de:") << "de:joao@exemplo" << QStringList{"Fatura de março"};
    QTest::newRow("de: quoted name") << "de:\"márcia alves\"" << QStringList{"Proposta", "Reunião de equipe"};
    QTest::newRow("de: with a space") << "de: joao" << QStringList{"Fatura de março"};
    QTest::newRow("para:") << "para:diretoria" << QStringList{"Reunião de equipe"};
    QTest::newRow("assunto:") << "assunto:fatura" << QStringList{"Fatura de março"};
    // "Proposta" has this word in its body, so an empty result shows that the filter looks at the
    // subject alone.
    QTest::newRow("assunto: not the body") << "assunto:orcamento" << QStringList{};
    QTest::newRow("não lidos") << "não lidos" << QStringList{"Proposta", "Fatura de março"};
    QTest::newRow("nao lidos without accent") << "nao lidos" << QStringList{"Proposta", "Fatura de março"};
    // One message says "em anexo" in its text but has no file. It must stay out, since the phrase
    // is a filter and not two words to look for.
    QTest::newRow("com anexo") << "com anexo" << QStringList{"Fatura de março"};
    // Dates are day first, so this is 10 March. Read month first it would be 3 October, and the
    // list would be empty.
    QTest::newRow("depois:") << "depois:10/03/2025" << QStringList{"Proposta", "Fatura de março"};
    QTest::newRow("antes:") << "antes:10/03/2025" << QStringList{"Reunião de equipe"};
    QTest::newRow("depois: and antes:") << "depois:10/03/2025 antes:15/03/2025" << QStringList{"Fatura de março"};
    QTest::newRow("filter and word") << "não lidos marcia" << QStringList{"Proposta"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void TestServerMail::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    Fixture f;
    // The single message delivered as read, which is why the "não lidos" rows leave it out.
    f.deliver({{"subject", "Reunião de equipe"},
               {"from", {{"name", "Márcia Alves"}, {"email", "marcia@empresa.com.br"}}},
               {"to", {{{"name", "Diretoria"}, {"email", "diretoria@empresa.com.br"}}}},
               {"text", "Pauta em anexo."},
               {"seen", true},
               {"date", "2025-03-05T12:00:00Z"}});
    f.deliver(
        {{"subject", "Fatura de março"},
         {"from", {{"name", "João"}, {"email", "joao@exemplo.com"}}},
         {"text", "Segue a fatura."},
         {"attachments", {{{"filename", "fatura.pdf"}, {"content_type", "application/pdf"}, {"data", "JVBERg=="}}}},
         {"date", "2025-03-12T12:00:00Z"}});
    f.deliver({{"subject", "Proposta"},
               {"from", {{"name", "Márcia Alves"}, {"email", "marcia@empresa.com.br"}}},
               {"html", "<p>Segue o <b>Orçamento</b> revisado.</p>"},
               {"date", "2025-03-20T12:00:00Z"}});
    // Queries contain spaces, quotes, colons and accents, so they must be encoded to survive as
    // one parameter.
    const Reply reply = f.page("INBOX", "&q=" + encoded(query.toStdString()));
    QCOMPARE(reply.status, 200);
    QCOMPARE(subjects(reply), expected);
    // The total counts matches, not the messages in the folder, which stay at three in each row.
    QCOMPARE(reply.json["total"].get<int>(), expected.size());
}

void TestServerMail::sendStoresAndDeliversLocally()
{
    Fixture f;
    f.server.createAccount("bruno@kestrim.com.br", "b", "Bruno");
    // The original has a file of its own, so that the forward below has something to carry along.
    const std::int64_t original = f.deliver(
        {{"subject", "Fotos"},
         {"from", {{"name", "Carla"}, {"email", "carla@fora.com"}}},
         {"attachments", {{{"filename", "praia.png"}, {"content_type", "image/png"}, {"data", base64("PNGDATA")}}}}});
    // The local recipient appears twice, once with capitals in "to" and once in lower case in
    // "bcc", to show that copies are merged without regard to case. "cc" is written as
    // Json::array() because empty braces wouldn't make an array.
    const Json body{
        {"to", {{{"name", "Bruno"}, {"email", "Bruno@Kestrim.com.br"}}, {{"name", ""}, {"email", "alguem@fora.com"}}}},
        {"cc", Json::array()},
        {"bcc", {{{"name", ""}, {"email", "bruno@kestrim.com.br"}}}},
        {"subject", "Fwd: Fotos"},
        {"text", "Olha só!"},
        {"attachments", {{{"filename", "nota.txt"}, {"content_type", "text/plain"}, {"data", base64("anotação")}}}},
        {"forward", {{"folder", "INBOX"}, {"uid", original}}}};
    const Reply sent = f.server.post("/v1/send?mailbox=" + encoded(kAna), body, f.token);
    QCOMPARE(sent.status, 200);
    const std::string messageId = sent.json["message_id"].get<std::string>();
    // The id is built with the mail domain and closes with an angle bracket, the form a Message-ID
    // header takes.
    QVERIFY(messageId.find("@kestrim.com.br>") != std::string::npos);

    const Reply outbox = f.page("Enviados");
    QCOMPARE(subjects(outbox), QStringList{"Fwd: Fotos"});
    // The sender's own copy is stored as read, unlike the one the recipient gets.
    QCOMPARE(outbox.json["messages"][0]["seen"].get<bool>(), true);

    // The recipient hosted here gets one copy (To and Bcc together), unread, with both files.
    const std::string bruno = f.server.login("bruno@kestrim.com.br", "b");
    const Reply inbox = f.server.get("/v1/folders/INBOX/messages", bruno);
    QCOMPARE(subjects(inbox), QStringList{"Fwd: Fotos"});
    QCOMPARE(inbox.json["messages"][0]["seen"].get<bool>(), false);
    QCOMPARE(qj(inbox.json["messages"][0]["from"]), qj(Json::array({{{"name", "Ana Lima"}, {"email", kAna}}})));
    const std::string uid = std::to_string(inbox.json["messages"][0]["uid"].get<std::int64_t>());
    const Reply received = f.server.get("/v1/folders/INBOX/messages/" + uid, bruno);
    QCOMPARE(qs(received.json["text"].get<std::string>()), QStringLiteral("Olha só!"));
    QCOMPARE(received.json["attachments"].size(), std::size_t(2));
    // The sender's new file comes first at index 0, and the forwarded one follows at index 1.
    QCOMPARE(qs(received.json["attachments"][1]["filename"].get<std::string>()), QStringLiteral("praia.png"));
    QCOMPARE(qs(f.server.get("/v1/folders/INBOX/messages/" + uid + "/attachments/0", bruno).body),
             QStringLiteral("anotação"));

    // A reply names its original; without "mailbox" the account's own mailbox sends.
    const Reply reply = f.server.post("/v1/send",
                                      Json{{"to", {{{"name", "Carla"}, {"email", "carla@fora.com"}}}},
                                           {"subject", "Re: Fotos"},
                                           {"text", "Lindas!"},
                                           {"reply_to", {{"folder", "INBOX"}, {"uid", original}}}},
                                      f.token);
    QCOMPARE(reply.status, 200);
    // The forward and the reply are both kept, so a send without "mailbox" lands in the same sent
    // folder.
    QCOMPARE(f.page("Enviados").json["total"].get<int>(), 2);
}

void TestServerMail::sendRefusals_data()
{
    // Bodies are raw text so that wrongly shaped JSON goes out just as written. The error column
    // holds the exact sentence shown to the user, some of which name the faulty address, field or
    // file.
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no recipients") << R"({"to":[],"cc":[],"bcc":[],"subject":"x","text":"y"})" << 400
                                   << "Informe pelo menos um destinatário.";
    QTest::newRow("invalid address") << R"({"to":[{"name":"","email":"sem-arroba"}]})" << 400
                                     << "Endereço inválido: sem-arroba";
    QTest::newRow("recipient not an object")
        << R"({"to":["a@b.com"]})" << 400 << "Cada destinatário em \"to\" deve ser um objeto.";
    QTest::newRow("bad Base64") << R"({"to":[{"email":"a@b.com"}],"attachments":[{"filename":"x.bin","data":"@@@"}]})"
                                << 400 << "Anexo inválido: x.bin.";
    // The address is valid here, so the 404 comes from looking up the original message.
    QTest::newRow("unknown original") << R"({"to":[{"email":"a@b.com"}],"reply_to":{"folder":"INBOX","uid":999}})"
                                      << 404 << "Mensagem original não encontrada.";
    // Text that looks like a number is refused and not converted.
    QTest::newRow("uid not a number") << R"({"to":[{"email":"a@b.com"}],"forward":{"folder":"INBOX","uid":"1"}})" << 400
                                      << "O campo \"uid\" deve ser um número inteiro.";
}

void TestServerMail::sendRefusals()
{
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    Fixture f;
    const Reply reply = f.server.postRaw("/v1/send", body.toStdString(), f.token);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.error(), error);
    // A refused send must leave no trace, so the checks have to be done before a copy is stored.
    QCOMPARE(f.folder("Enviados")["total"].get<int>(), 0);
}

void TestServerMail::brokenMailboxPassword()
{
    Fixture f;
    // Created with one password and linked with the same one, so the first folder request works.
    // That gives a baseline for the failure that follows.
    f.server.createMailbox("loja@empresa.com.br", "antiga");
    const std::string space = f.server.get("/v1/me", f.token).json["spaces"][0]["id"].get<std::string>();
    f.server.post("/v1/me/mailboxes",
                  Json{{"email", "loja@empresa.com.br"}, {"password", "antiga"}, {"space_id", space}}, f.token);
    const std::string query = "?mailbox=" + encoded("loja@empresa.com.br");
    QCOMPARE(f.server.get("/v1/folders" + query, f.token).status, 200);

    // Changes the password on the mailbox's side only, which leaves the one saved with the account
    // out of date.
    QCOMPARE(
        f.server.post("/dev/mailboxes/" + encoded("loja@empresa.com.br") + "/break", Json{{"password", "nova"}}).status,
        200);
    const Reply refused = f.server.get("/v1/folders" + query, f.token);
    // 409 and not 401: the account's token is still good, and the client should ask for the
    // mailbox password instead of signing the user out.
    QCOMPARE(refused.status, 409);
    QCOMPARE(qs(refused.json["code"].get<std::string>()), QStringLiteral("mailbox_password"));
    QVERIFY(!refused.json["error"].get<std::string>().empty());
    QCOMPARE(f.server.get("/v1/folders/INBOX/messages" + query, f.token).status, 409);
    // Lists and sending are refused in the same way, so the check isn't tied to one route.
    QCOMPARE(f.server.post("/v1/send" + query, Json{{"to", {{{"email", "a@b.com"}}}}}, f.token).status, 409);
    // The account's own mailbox is not affected.
    QCOMPARE(f.server.get("/v1/folders", f.token).status, 200);

    const std::string path = "/v1/me/mailboxes/" + encoded("loja@empresa.com.br");
    // The new password is tried before it is saved. The old one is refused with 400 and the
    // mailbox stays blocked, as the next line shows.
    QCOMPARE(f.server.patch(path, Json{{"password", "antiga"}}, f.token).status, 400);
    QCOMPARE(f.server.get("/v1/folders" + query, f.token).status, 409);
    QCOMPARE(f.server.patch(path, Json{{"password", "nova"}}, f.token).status, 200);
    // The right password lifts the block at once; the mailbox needn't be linked again.
    QCOMPARE(f.server.get("/v1/folders" + query, f.token).status, 200);
}

QTEST_APPLESS_MAIN(TestServerMail)
#include "tst_server_mail.moc"
