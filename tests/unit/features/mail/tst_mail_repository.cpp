// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/mail_repository_impl.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Call = std::function<QCoro::Task<>(MailRepository &)>;
using QueryList = QList<std::pair<QString, QString>>;

// Serves both as the mailbox given to the repository and as the value expected back in the query.
// The rule and image rows spell the same address out inside their JSON bodies, so a change here
// has to be made there too.
const QString kMailbox = QStringLiteral("ana@kestrim.com.br");

/** Runs an operation for its request only, whatever it gives back. */
template<class T>
QCoro::Task<> drop(QCoro::Task<T> task)
{
    // The parameter is a named variable and a task cannot be copied, so it has to be moved into
    // the await. An exception from the operation still travels through to whoever awaits the outer
    // task; the result alone is dropped.
    co_await std::move(task);
}

// A tab whose id is the part that matters: the name is empty, no colour is set and it is not
// hidden. The "save tabs in order" row depends on these exact values, because it compares the
// whole JSON body.
MailCategory tab(const QString &id)
{
    return MailCategory{id, QString(), QStringLiteral("label"), std::nullopt, false};
}

} // namespace

// Test data columns travel through Qt's meta-type system, so addColumn and QFETCH need these types
// declared. The macro specialises a Qt template and therefore has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(MovedMessages)
Q_DECLARE_METATYPE(ListActionResult)

class TestMailRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // Owns the client that each repository of a test borrows as a raw pointer. It is declared
    // after the service, so even plain member destruction would drop the client first.
    std::unique_ptr<EngineHttp> http;

    // Builds a repository bound to the current test's client. It must not be used after cleanup(),
    // which destroys that client. Passing std::nullopt gives a repository that names no mailbox in
    // its requests.
    MailRepositoryImpl repository(std::optional<QString> mailbox)
    {
        return MailRepositoryImpl(MailRemoteDataSource(http.get(), std::move(mailbox)));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so the recorded
    // requests start from nothing every time. The check for exactly one request in requests()
    // relies on that.
    void init()
    {
        service = std::make_unique<FakeService>();
        // The service has to exist first, since the client is built with its base URL.
        http = std::make_unique<EngineHttp>(service->baseUrl());
    }
    void cleanup()
    {
        // Reverse order of init(): the client goes while the service it was pointed at is still
        // there.
        http.reset();
        service.reset();
    }

    // Each row pairs one repository call with the exact request it must produce. The path is
    // compared while still percent-encoded, the query as an ordered list in which the mailbox
    // comes last, and the body byte for byte, so even a change in JSON key order fails a row.
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QueryList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");
        const QueryList mailboxOnly{{"mailbox", kMailbox}};
        // Answer for the two message rows. Its uid differs from the requested 42, which does no
        // harm because these rows check the request and drop the result.
        const QByteArray uid = "{\"uid\":1}";

        QTest::newRow("folders") << Call([](MailRepository &r) { return drop(r.folders()); }) << QByteArray("GET")
                                 << "/v1/folders" << mailboxOnly << QByteArray() << QByteArray("{}");
        // The slash belongs to the folder's name and has to become %2F; sent as it is, it would
        // split the name into two path segments. The row also pins the defaults: page 1, 50 rows,
        // and neither a category nor a search parameter.
        QTest::newRow("slash in a folder name")
            << Call([](MailRepository &r) { return drop(r.messages(QStringLiteral("Clientes/2024"))); })
            << QByteArray("GET") << "/v1/folders/Clientes%2F2024/messages"
            << QueryList{{"page", "1"}, {"page_size", "50"}, {"mailbox", kMailbox}} << QByteArray() << QByteArray("{}");
        // The tab is sent by its id alone, and an absent search leaves out "q" instead of sending
        // it empty.
        QTest::newRow("tab page 2, no search")
            << Call([](MailRepository &r) { return drop(r.messages(QStringLiteral("INBOX"), tab("promotions"), 2)); })
            << QByteArray("GET") << "/v1/folders/INBOX/messages"
            << QueryList{{"page", "2"}, {"page_size", "50"}, {"category", "promotions"}, {"mailbox", kMailbox}}
            << QByteArray() << QByteArray("{}");
        // The path takes UTF-8 percent-encoding: a space becomes %20 and "í" becomes %C3%AD. The
        // search text holds "&" and "+", which would split the parameter or turn into a space if
        // they were not escaped, so the expected pair carries the original text.
        QTest::newRow("search with spaces and accents")
            << Call([](MailRepository &r) {
                   return drop(r.messages(QStringLiteral("Caixa de saída"), std::nullopt, 1, 20,
                                          QStringLiteral("from:ana & b+c")));
               })
            << QByteArray("GET") << "/v1/folders/Caixa%20de%20sa%C3%ADda/messages"
            << QueryList{{"page", "1"}, {"page_size", "20"}, {"q", "from:ana & b+c"}, {"mailbox", kMailbox}}
            << QByteArray() << QByteArray("{}");
        QTest::newRow("message with images")
            << Call([](MailRepository &r) { return drop(r.message(QStringLiteral("INBOX"), 42, true)); })
            << QByteArray("GET") << "/v1/folders/INBOX/messages/42" << QueryList{{"images", "1"}, {"mailbox", kMailbox}}
            << QByteArray() << uid;
        // Declining images drops the parameter altogether; no "images=0" is sent.
        QTest::newRow("message without images")
            << Call([](MailRepository &r) { return drop(r.message(QStringLiteral("INBOX"), 42, false)); })
            << QByteArray("GET") << "/v1/folders/INBOX/messages/42" << mailboxOnly << QByteArray() << uid;
        // The answer here is plain bytes, not JSON, and the folder name again carries a slash that
        // must be escaped.
        QTest::newRow("attachment") << Call([](MailRepository &r) {
            return drop(r.attachment(QStringLiteral("A/B"), 7, 3));
        }) << QByteArray("GET") << "/v1/folders/A%2FB/messages/7/attachments/3"
                                    << mailboxOnly << QByteArray() << QByteArray("%PDF");
        // The action travels in the body while the mailbox stays in the query, even for a POST.
        // For listed messages the keys run action, uids, to.
        QTest::newRow("move listed messages")
            << Call([](MailRepository &r) {
                   return drop(r.apply(QStringLiteral("INBOX"), {1, 2}, MailAction::move, QStringLiteral("Arquivo")));
               })
            << QByteArray("POST") << "/v1/folders/INBOX/messages/actions" << mailboxOnly
            << QByteArray("{\"action\":\"move\",\"uids\":[1,2],\"to\":\"Arquivo\"}") << QByteArray("{}");
        QTest::newRow("star one") << Call(
            [](MailRepository &r) { return drop(r.apply(QStringLiteral("INBOX"), {9}, MailAction::flag)); })
                                  << QByteArray("POST") << "/v1/folders/INBOX/messages/actions" << mailboxOnly
                                  << QByteArray("{\"action\":\"flag\",\"uids\":[9]}") << QByteArray("{}");
        // Acting on a whole list sends "all":true in place of uids, with the tab's id as the
        // filter.
        QTest::newRow("archive a whole tab")
            << Call([](MailRepository &r) {
                   return drop(r.applyAll(QStringLiteral("INBOX"), MailAction::archive, tab("promotions")));
               })
            << QByteArray("POST") << "/v1/folders/INBOX/messages/actions" << mailboxOnly
            << QByteArray("{\"action\":\"archive\",\"all\":true,\"category\":\"promotions\"}")
            << QByteArray("{\"count\":3}");
        // Key order differs from the listed move: "to" comes before "all", and the search follows.
        // With no tab given there is no "category" key.
        QTest::newRow("move a whole search")
            << Call([](MailRepository &r) {
                   return drop(r.applyAll(QStringLiteral("INBOX"), MailAction::move, std::nullopt,
                                          QStringLiteral("fatura"), QStringLiteral("Contas")));
               })
            << QByteArray("POST") << "/v1/folders/INBOX/messages/actions" << mailboxOnly
            << QByteArray("{\"action\":\"move\",\"to\":\"Contas\",\"all\":true,\"q\":\"fatura\"}") << QByteArray("{}");
        QTest::newRow("tabs") << Call([](MailRepository &r) { return drop(r.tabs()); }) << QByteArray("GET")
                              << "/v1/me/tabs" << mailboxOnly << QByteArray() << QByteArray("{}");
        // The array follows the order of the list passed in. The tab with id "new:1" is sent
        // without an id, and the tab without a colour is sent without a "color" key, while an
        // empty name is still written out.
        QTest::newRow("save tabs in order")
            << Call([](MailRepository &r) {
                   return drop(r.saveTabs({tab("primary"),
                                           MailCategory{QStringLiteral("new:1"), QStringLiteral("Viagens"),
                                                        QStringLiteral("flight"), QStringLiteral("#00FF00"), true}}));
               })
            << QByteArray("PUT") << "/v1/me/tabs" << mailboxOnly
            << QByteArray("{\"tabs\":[{\"id\":\"primary\",\"name\":\"\",\"icon\":\"label\",\"hidden\":false},"
                          "{\"name\":\"Viagens\",\"icon\":\"flight\",\"color\":\"#00FF00\",\"hidden\":true}]}")
            << QByteArray("{}");
        QTest::newRow("rule: mailbox in the body")
            << Call([](MailRepository &r) {
                   return r.moveSenderToCategory(QStringLiteral(" Loja@Example.com\t"), tab("promotions"));
               })
            << QByteArray("PUT") << "/v1/me/rules" << QueryList{}
            << QByteArray(
                   "{\"sender\":\"loja@example.com\",\"category\":\"promotions\",\"mailbox\":\"ana@kestrim.com.br\"}")
            << QByteArray("{}");
        // Forgetting is a rule with an empty category, sent to the same path as setting one. The
        // answer has no body at all, and the call must still succeed with it.
        QTest::newRow("forget sender")
            << Call([](MailRepository &r) { return r.forgetSender(QStringLiteral("  BIA@X.COM ")); })
            << QByteArray("PUT") << "/v1/me/rules" << QueryList{}
            << QByteArray("{\"sender\":\"bia@x.com\",\"category\":\"\",\"mailbox\":\"ana@kestrim.com.br\"}")
            << QByteArray();
        // The sender gets the same trimming and lowercasing as in the rules, and the mailbox again
        // goes into the body.
        QTest::newRow("trust images")
            << Call([](MailRepository &r) { return r.trustImages(QStringLiteral("News@X.com ")); }) << QByteArray("PUT")
            << "/v1/me/images" << QueryList{}
            << QByteArray("{\"sender\":\"news@x.com\",\"allow\":true,\"mailbox\":\"ana@kestrim.com.br\"}")
            << QByteArray("{}");
    }
    // Runs one row: registers the answer under the expected method and path, makes the call, then
    // compares what the service recorded.
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, rawPath);
        QFETCH(QueryList, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        service->on(method, rawPath, FakeResponse::json(200, answer));
        auto repo = repository(kMailbox);
        // The stored lambda takes the repository by reference, so the local variable has to live
        // until the task has finished. Waiting here guarantees that.
        awaitTask(call(repo));
        // Shows that one operation costs one request. QCOMPARE leaves the function when it fails,
        // so first() below is not reached with an empty list.
        QCOMPARE(service->requests().size(), 1);
        const RecordedRequest &request = service->requests().first();
        QCOMPARE(request.method, method);
        // A percent-encoded path is plain ASCII, so the Latin-1 conversion loses nothing.
        QCOMPARE(QString::fromLatin1(request.rawPath), rawPath);
        QCOMPARE(request.query, query);
        QCOMPARE(request.body, body);
    }

    // Covers both places a mailbox can appear, the query and the body. Without one, the parameter
    // or key must be missing, not empty.
    void withoutMailboxNothingNamesOne()
    {
        service->on("GET", QStringLiteral("/v1/folders"), FakeResponse::json(200, "{}"));
        service->on("PUT", QStringLiteral("/v1/me/rules"), FakeResponse::json(200, "{}"));
        service->on("PUT", QStringLiteral("/v1/me/images"), FakeResponse::json(200, "{}"));
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages"), FakeResponse::json(200, "{}"));
        auto repo = repository(std::nullopt);
        // The four calls are awaited one after another, which fixes their positions 0 to 3 in the
        // recorded list that the checks below index.
        awaitTask(drop(repo.folders()));
        awaitTask(repo.forgetSender(QStringLiteral("a@x.com")));
        awaitTask(repo.trustImages(QStringLiteral("a@x.com")));
        awaitTask(drop(repo.messages(QStringLiteral("INBOX"))));
        QCOMPARE(service->requests().size(), 4);
        // The raw text is checked here, so a leftover such as "mailbox=" with no value would also
        // fail.
        QVERIFY(service->requests().at(0).rawQuery.isEmpty());
        QCOMPARE(service->requests().at(1).body, QByteArray("{\"sender\":\"a@x.com\",\"category\":\"\"}"));
        QCOMPARE(service->requests().at(2).body, QByteArray("{\"sender\":\"a@x.com\",\"allow\":true}"));
        QCOMPARE(service->requests().at(3).query, (QueryList{{"page", "1"}, {"page_size", "50"}}));
    }

    // Checks what the repository makes of well-formed answers, including fields that are left out.
    void answers()
    {
        service->on("GET", QStringLiteral("/v1/folders"),
                    FakeResponse::json(200, "{\"folders\":[{\"name\":\"INBOX\",\"role\":\"inbox\",\"unseen\":4}]}"));
        // A whole number written as 12.0 has to be accepted as the count 12.
        service->on("POST", QStringLiteral("/v1/folders/INBOX/messages/actions"),
                    FakeResponse::json(200, "{\"count\":12.0}"));
        service->on("POST", QStringLiteral("/v1/folders/Spam/messages/actions"), FakeResponse::json(200, "{}"));
        // The length is given because the bytes contain a zero: without it the array would end
        // after "%PDF", at 4 bytes instead of 6.
        const QByteArray pdf("%PDF\0\xff", 6);
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages/1/attachments/0"), FakeResponse::json(200, pdf));
        auto repo = repository(kMailbox);
        // The answer has no total for the folder, so 0 is expected there, while unseen keeps its
        // 4.
        QCOMPARE(awaitTask(repo.folders()), (QList<Folder>{{QStringLiteral("INBOX"), FolderRole::inbox, 0, 4}}));
        QCOMPARE(awaitTask(repo.applyAll(QStringLiteral("INBOX"), MailAction::read)).count, 12);
        // The answer for Spam is an empty object, and a missing count reads as 0 instead of
        // failing.
        QCOMPARE(awaitTask(repo.applyAll(QStringLiteral("Spam"), MailAction::trash)).count, 0);
        QCOMPARE(awaitTask(repo.attachment(QStringLiteral("INBOX"), 1, 0)), pdf);
    }

    // The folders and the inbox's first page are kept for the next start, by owner and tab; nothing
    // else is, and only the owner of the files may read them.
    void keepsTheInboxForTheNextStart()
    {
        const QByteArray folders = "{\"folders\":[{\"name\":\"INBOX\",\"role\":\"inbox\",\"unseen\":1}]}";
        // Builds a first page with a single message. The uid marks which answer was kept: 7 for
        // the first one, 9 for the later answers that must not replace it.
        const auto page = [](int uid) {
            return QByteArray("{\"total\":1,\"page\":1,\"page_size\":50,\"messages\":[{\"uid\":")
                + QByteArray::number(uid) + "}]}";
        };
        service->on("GET", QStringLiteral("/v1/folders"), FakeResponse::json(200, folders));
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages"), FakeResponse::json(200, page(7)));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("inbox"));
        // The second argument tells owners apart within one folder. Below, another owner reading
        // the same folder finds nothing.
        const KeptInbox ana(folder, QStringLiteral("service\nana"));
        auto repo = repository(kMailbox);
        // Set before the first request, so that the answers to the calls below can be kept.
        repo.keepInbox(ana);
        // Nothing has been answered yet, so there is no kept start to offer.
        QCOMPARE(repo.keptStart(tab(QStringLiteral("primary"))), std::nullopt);
        // The kept start checked below carries both the folder list and a page, so both requests
        // are made first.
        awaitTask(repo.folders());
        awaitTask(repo.messages(QStringLiteral("INBOX"), tab(QStringLiteral("primary"))));

        const std::optional<KeptStart> kept = repo.keptStart(tab(QStringLiteral("primary")));
        QVERIFY(kept);
        QCOMPARE(kept->folders, (QList<Folder>{{QStringLiteral("INBOX"), FolderRole::inbox, 0, 1}}));
        QCOMPARE(kept->page.messages.size(), 1);
        QCOMPARE(kept->page.messages.first().uid, 7);
        QCOMPARE(kept->page.total, 1);
        // The page was kept for the primary tab, so asking for another tab finds nothing.
        QCOMPARE(repo.keptStart(tab(QStringLiteral("social"))), std::nullopt);
        QCOMPARE(KeptInbox(folder, QStringLiteral("service\nbia")).read(tab(QStringLiteral("primary"))), std::nullopt);

        // A search, a later page and another folder leave the kept page as it is.
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages"), FakeResponse::json(200, page(9)));
        service->on("GET", QStringLiteral("/v1/folders/Sent/messages"), FakeResponse::json(200, page(9)));
        // Same folder and tab as the kept page and also page 1; the search text is all that sets
        // this request apart.
        awaitTask(repo.messages(QStringLiteral("INBOX"), tab(QStringLiteral("primary")), 1, 50, QStringLiteral("oi")));
        awaitTask(repo.messages(QStringLiteral("INBOX"), tab(QStringLiteral("primary")), 2));
        awaitTask(repo.messages(QStringLiteral("Sent")));
        // Had any of the three requests been kept over the first page, the uid here would be 9.
        QCOMPARE(repo.keptStart(tab(QStringLiteral("primary")))->page.messages.first().uid, 7);

        const QStringList files = QDir(folder).entryList(QDir::Files);
        // The count shows that the search, the later page and the Sent folder left no files of
        // their own.
        QCOMPARE(files.size(), 2);
        // Masks out the group and other read bits of the folder itself; both must be clear. The
        // loop below repeats the check for each file.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        for (const QString &name : files) {
            // The owner's name must not show in a file name either.
            QVERIFY2(!name.contains(QStringLiteral("ana")), qPrintable(name));
            QCOMPARE(QFileInfo(QDir(folder).filePath(name)).permissions()
                         & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                     0);
        }
        // A damaged file reads as nothing kept.
        for (const QString &name : files) {
            // Opening with WriteOnly truncates, so the good content is gone and a JSON object that
            // is never closed takes its place.
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"folders\":7");
        }
        QCOMPARE(repo.keptStart(tab(QStringLiteral("primary"))), std::nullopt);
        // Removes the folder itself along with what is in it, which the last check builds on.
        KeptInbox::forgetAll(folder);
        QVERIFY(!QFileInfo::exists(folder));
        // An answer that comes after the account signed out is not kept.
        awaitTask(repo.folders());
        // The repository still holds the keeper from above, so this answer does reach it. It must
        // not create the folder again.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Rows for the answer to an action on listed messages: each moved entry becomes a pair of old
    // and new uid, so uid 1 with new_uid 9 gives {1, 9}. One bad entry empties the whole result:
    // in the malformed row the good pair 1 to 9 is dropped together with the broken second entry.
    void movedMessagesAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<MovedMessages>("moved");
        QTest::newRow("moved") << QByteArray(
            "{\"count\":2,\"to\":\"Arquivo\",\"moved\":[{\"uid\":1,\"new_uid\":9},{\"uid\":2,\"new_uid\":10}]}")
                               << MovedMessages{QStringLiteral("Arquivo"), {{1, 9}, {2, 10}}};
        QTest::newRow("nothing moved") << QByteArray("{\"count\":1}") << MovedMessages{};
        // The action is done all the same; it only cannot be taken back.
        QTest::newRow("malformed") << QByteArray(
            "{\"to\":\"Arquivo\",\"moved\":[{\"uid\":1,\"new_uid\":9},{\"uid\":\"2\"}]}")
                                   << MovedMessages{};
        // Good pairs are not enough: without "to" the result is empty as well.
        QTest::newRow("no destination") << QByteArray("{\"moved\":[{\"uid\":1,\"new_uid\":9}]}") << MovedMessages{};
    }

    void movedMessagesAreReadLeniently()
    {
        QFETCH(QByteArray, answer);
        QFETCH(MovedMessages, moved);
        service->on("POST", QStringLiteral("/v1/folders/INBOX/messages/actions"), FakeResponse::json(200, answer));
        auto repo = repository(kMailbox);
        // Awaiting here also proves that a malformed list does not throw; the caller simply gets
        // an empty result.
        QCOMPARE(awaitTask(repo.apply(QStringLiteral("INBOX"), {1, 2}, MailAction::archive)), moved);
    }

    // Rows for the answer to an action on a whole list. Such a list can span folders, so moved and
    // changed messages are grouped by the folder each entry names, next to the count.
    void listActionAnswersAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<ListActionResult>("done");
        // In the answer uid 2 from Obra stands between uids 1 and 3 from INBOX, so grouping has to
        // gather entries that are not neighbours and keep their order.
        const MovedMessages fromInbox{QStringLiteral("Arquivo"), {{1, 9}, {3, 11}}};
        const MovedMessages fromWork{QStringLiteral("Arquivo"), {{2, 10}}};
        QTest::newRow("moved from two folders")
            << QByteArray(
                   "{\"count\":3,\"to\":\"Arquivo\",\"moved\":[{\"uid\":1,\"new_uid\":9,\"from\":\"INBOX\"},"
                   "{\"uid\":2,\"new_uid\":10,\"from\":\"Obra\"},{\"uid\":3,\"new_uid\":11,\"from\":\"INBOX\"}]}")
            << ListActionResult{3, {{QStringLiteral("INBOX"), fromInbox}, {QStringLiteral("Obra"), fromWork}}, {}};
        QTest::newRow("flags turned") << QByteArray(
            "{\"count\":4,\"changed\":[{\"uid\":5,\"folder\":\"INBOX\"},{\"uid\":6,\"folder\":\"INBOX\"}]}")
                                      << ListActionResult{4, {}, {{QStringLiteral("INBOX"), {5, 6}}}};
        // The action is done all the same; it only cannot be taken back.
        QTest::newRow("moved without its folder")
            << QByteArray("{\"count\":1,\"to\":\"Arquivo\",\"moved\":[{\"uid\":1,\"new_uid\":9}]}")
            << ListActionResult{1, {}, {}};
        // The second entry has a text uid and no folder, which discards uid 5 too, but the count
        // of 2 is kept.
        QTest::newRow("changed malformed")
            << QByteArray("{\"count\":2,\"changed\":[{\"uid\":5,\"folder\":\"INBOX\"},{\"uid\":\"6\"}]}")
            << ListActionResult{2, {}, {}};
    }

    void listActionAnswersAreReadLeniently()
    {
        QFETCH(QByteArray, answer);
        QFETCH(ListActionResult, done);
        service->on("POST", QStringLiteral("/v1/folders/INBOX/messages/actions"), FakeResponse::json(200, answer));
        auto repo = repository(kMailbox);
        // The request names INBOX in every row, yet the groups come from the entries of the
        // answer.
        QCOMPARE(awaitTask(repo.applyAll(QStringLiteral("INBOX"), MailAction::archive)), done);
    }

    // The counterpart to the lenient tests: answers whose required parts are missing or of the
    // wrong type must fail the call with one common message.
    void failures()
    {
        const Failure badAnswer{QStringLiteral("Resposta inválida do servidor.")};
        // The folder has a role but no name.
        service->on("GET", QStringLiteral("/v1/folders"),
                    FakeResponse::json(200, "{\"folders\":[{\"role\":\"inbox\"}]}"));
        // The uid is a text, not a number, and that one message fails the whole page.
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages"),
                    FakeResponse::json(200, "{\"messages\":[{\"uid\":\"1\"}]}"));
        service->on("GET", QStringLiteral("/v1/me/tabs"), FakeResponse::json(200, "{\"tabs\":[{}]}"));
        // A count given as text is refused, although answers() accepts the number 12.0 and a
        // missing count.
        service->on("POST", QStringLiteral("/v1/folders/INBOX/messages/actions"),
                    FakeResponse::json(200, "{\"count\":\"3\"}"));
        // A real service error: the expected failure below takes both its message and its code
        // from this body.
        service->on("GET", QStringLiteral("/v1/folders/INBOX/messages/5"),
                    FakeResponse::json(409, "{\"error\":\"A senha da caixa mudou.\",\"code\":\"mailbox_password\"}"));
        auto repo = repository(kMailbox);
        QCOMPARE(failureOf(repo.folders()), badAnswer);
        QCOMPARE(failureOf(repo.messages(QStringLiteral("INBOX"))), badAnswer);
        QCOMPARE(failureOf(repo.tabs()), badAnswer);
        QCOMPARE(failureOf(repo.applyAll(QStringLiteral("INBOX"), MailAction::read)), badAnswer);
        // Service failures pass through unchanged.
        QCOMPARE(failureOf(repo.message(QStringLiteral("INBOX"), 5)),
                 (Failure{QStringLiteral("A senha da caixa mudou."), false, QStringLiteral("mailbox_password")}));
    }
};

// Runs the slots with a QCoreApplication, which provides an event loop without needing a display.
// The moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMailRepository)
#include "tst_mail_repository.moc"
