// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/repositories/accounts_repository_impl.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The answer the fake service gives to every successful call. It holds one space with one mailbox,
// the least that lets a test see that the document was really read.
const QByteArray kAccount =
    R"({"email":"ana@kestrim.com.br","spaces":[{"id":"s1","name":"Casa","mailboxes":[{"email":"ana@kestrim.com.br","primary":true}]}]})";

using Call = std::function<QCoro::Task<KestrimAccount>(AccountsRepository &)>;

} // namespace

// Lets a whole repository call stand in a table column, so that a single test body can run every
// kind of request.
Q_DECLARE_METATYPE(Call)

class TestAccountsRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // The repository's data source keeps a plain pointer to this, so it must be created before the
    // repository and destroyed after it.
    std::unique_ptr<EngineHttp> http;
    std::unique_ptr<AccountsRepositoryImpl> repository;

private Q_SLOTS:
    // Runs before every table row too, which gives each row a new service with an empty list of
    // recorded requests; the count of one in requests() relies on this.
    void init()
    {
        service = std::make_unique<FakeService>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
        repository = std::make_unique<AccountsRepositoryImpl>(AccountsRemoteDataSource(http.get()));
    }
    void cleanup()
    {
        // Taken down in reverse order of creation: first the user of the connection, then the
        // connection, then the service it talks to.
        repository.reset();
        http.reset();
        service.reset();
    }

    // Each row names a call and the exact request it must cause. The lambdas are wrapped in Call
    // by hand because a table accepts only values of the column's own type.
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body"); // empty: no body
        QTest::newRow("me") << Call([](AccountsRepository &r) { return r.me(); }) << QByteArray("GET") << "/v1/me"
                            << QByteArray();
        // The address is trimmed and lower-cased, but the password goes out with its blanks, since
        // they may belong to it.
        QTest::newRow("link trims and lower-cases the address")
            << Call([](AccountsRepository &r) {
                   return r.linkMailbox(QStringLiteral("  Ana@Gmail.com "), QStringLiteral(" s3nha "),
                                        QStringLiteral("s1"), QStringLiteral("gmail"));
               })
            << QByteArray("POST") << "/v1/me/mailboxes"
            << QByteArray(
                   "{\"email\":\"ana@gmail.com\",\"password\":\" s3nha \",\"space_id\":\"s1\",\"provider\":\"gmail\"}");
        // An address the account already holds is not lower-cased, in contrast to linking. It must
        // match the stored spelling, so it is only percent-encoded.
        QTest::newRow("new password, address as held") << Call([](AccountsRepository &r) {
            return r.updateMailboxPassword(QStringLiteral("Ana@gmail.com"), QStringLiteral("x"));
        }) << QByteArray("PATCH") << "/v1/me/mailboxes/Ana%40gmail.com"
                                                       << QByteArray("{\"password\":\"x\"}");
        QTest::newRow("move") << Call([](AccountsRepository &r) {
            return r.moveMailbox(QStringLiteral("a+b@x.com"), QStringLiteral("s2"));
        }) << QByteArray("PATCH")
                              << "/v1/me/mailboxes/a%2Bb%40x.com" << QByteArray("{\"space_id\":\"s2\"}");
        QTest::newRow("unlink") << Call(
            [](AccountsRepository &r) { return r.unlinkMailbox(QStringLiteral("a@x.com")); })
                                << QByteArray("DELETE") << "/v1/me/mailboxes/a%40x.com" << QByteArray();
        QTest::newRow("create space trims the name")
            << Call([](AccountsRepository &r) {
                   return r.createSpace(QStringLiteral("  Trabalho "), QStringLiteral("#112233"),
                                        QStringLiteral("work"));
               })
            << QByteArray("POST") << "/v1/me/spaces"
            << QByteArray("{\"name\":\"Trabalho\",\"color\":\"#112233\",\"icon\":\"work\"}");
        // The slash in the id becomes %2F, or the request would address a different path. The name
        // is trimmed here as it is on creation.
        QTest::newRow("update space with an id to encode")
            << Call([](AccountsRepository &r) {
                   return r.updateSpace(QStringLiteral("a/b"), QStringLiteral("Casa "), QStringLiteral("#000000"),
                                        QStringLiteral("home"));
               })
            << QByteArray("PATCH") << "/v1/me/spaces/a%2Fb"
            << QByteArray("{\"name\":\"Casa\",\"color\":\"#000000\",\"icon\":\"home\"}");
        QTest::newRow("delete space") << Call(
            [](AccountsRepository &r) { return r.deleteSpace(QStringLiteral("s 1")); })
                                      << QByteArray("DELETE") << "/v1/me/spaces/s%201" << QByteArray();
        // Goes to the same path and method as a change of the space, told apart by the single
        // "notify" key. Days and hours are left out because the mode is off.
        QTest::newRow("notify settings") << Call([](AccountsRepository &r) {
            return r.setNotify(QStringLiteral("s1"),
                               NotifySettings{}.copyWith({.mode = NotifyMode::off, .silent = true}));
        }) << QByteArray("PATCH") << "/v1/me/spaces/s1"
                                         << QByteArray(
                                                "{\"notify\":{\"mode\":\"off\",\"tabs\":\"primary\",\"silent\":true}}");
    }
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);
        // The answer is set for this method and path alone, so it has to be in place before the
        // call is made.
        service->on(method, rawPath, FakeResponse::json(200, kAccount));
        const KestrimAccount account = awaitTask(call(*repository));
        // value(0) gives an empty element if a list is empty, so a wrong answer ends in a failed
        // comparison and not in a crash.
        QCOMPARE(account.spaces.value(0).mailboxes.value(0).email, QStringLiteral("ana@kestrim.com.br"));
        // Changes return the new account straight from their own answer; a second request to load
        // it again would fail here.
        QCOMPARE(service->requests().size(), 1);
        const RecordedRequest &request = service->requests().first();
        QCOMPARE(request.method, method);
        // The path is compared before decoding; afterwards an escaped and a bare slash would look
        // the same.
        QCOMPARE(QString::fromLatin1(request.rawPath), rawPath);
        QVERIFY(request.rawQuery.isEmpty());
        // The comparison is byte for byte, so the order of the keys counts as well. Reading and
        // deleting must send no body.
        QCOMPARE(request.body, body);
    }

    void failures()
    {
        // The service reports success, but the space has no id. The format error must reach the
        // caller as an ordinary failure with a general text.
        service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(200, R"({"spaces":[{"name":"sem id"}]})"));
        QCOMPARE(failureOf(repository->me()), (Failure{QStringLiteral("Resposta inválida do servidor.")}));

        // For a refusal with a readable body, the service's own text and code are handed on
        // instead of a general message.
        service->on(
            "DELETE", QStringLiteral("/v1/me/mailboxes/a%40x.com"),
            FakeResponse::json(409, R"({"error":"A caixa principal não pode ser removida.","code":"primary"})"));
        QCOMPARE(
            failureOf(repository->unlinkMailbox(QStringLiteral("a@x.com"))),
            (Failure{QStringLiteral("A caixa principal não pode ser removida."), false, QStringLiteral("primary")}));
    }

    void theLastDocumentIsKeptForItsOwnAddressOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("accounts"));
        // A second repository on the same connection, this time with a folder to keep documents
        // in; the one from init() was given none.
        AccountsRepositoryImpl keeping(AccountsRemoteDataSource(http.get()), folder);
        // The folder has not been created yet, and that counts as nothing known, not as an error.
        QCOMPARE(awaitTask(keeping.lastKnown(QStringLiteral("ana@kestrim.com.br"))), std::nullopt);

        service->on("GET", QStringLiteral("/v1/me"), FakeResponse::json(200, kAccount));
        // A successful me() also stores the document, which the lookups below then find without
        // another request.
        const KestrimAccount account = awaitTask(keeping.me());
        // The next start finds it, in any case of the address, and only for that address.
        QCOMPARE(awaitTask(keeping.lastKnown(QStringLiteral("Ana@Kestrim.com.br"))), std::optional(account));
        QCOMPARE(awaitTask(keeping.lastKnown(QStringLiteral("bia@kestrim.com.br"))), std::nullopt);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The file name must not give away whose account it holds, so the address does not appear
        // in it.
        QVERIFY(!files.first().contains(QStringLiteral("ana")));
        // Nobody but its owner may read it.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The mask keeps just the group and other bits, and none may be set. The owner's own bits
        // are not examined.
        QCOMPARE(QFile::permissions(QDir(folder).filePath(files.first())) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(folder) & others, QFileDevice::Permissions());

        // A file that is not a document of that address is none.
        QFile other(QDir(folder).filePath(files.first()));
        // Opening for writing empties the file first, so nothing of the old document remains
        // behind the new one.
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(R"({"email":"bia@kestrim.com.br","spaces":[]})");
        // Closing writes out what is still buffered; the repository reads the file right after
        // this.
        other.close();
        // The file still has the name that belongs to ana, but the document inside is for bia. The
        // address within is compared on reading, so finding the file is not enough.
        QCOMPARE(awaitTask(keeping.lastKnown(QStringLiteral("ana@kestrim.com.br"))), std::nullopt);

        // Removes the folder itself along with the documents in it.
        keeping.forgetKnown();
        QVERIFY(!QDir(folder).exists());
    }
};

QTEST_GUILESS_MAIN(TestAccountsRepository)
#include "tst_accounts_repository.moc"
