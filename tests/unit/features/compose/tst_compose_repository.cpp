// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/repositories/compose_repository_impl.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QTest>

// Checks what sending a draft puts on the wire and how the service's answer is read back. Each
// test starts a fake service, points an HTTP client at it, registers an answer for the send route
// and then awaits the repository; the recorded request shows what was sent. The choice between
// reply and forward is checked on the JSON body alone, without a request. The mode has to be known
// to the meta-type system because it is used as a column of test data.
Q_DECLARE_METATYPE(ComposeMode)

namespace {

// Builds the smallest draft these tests need: one recipient, no sender, no attachments. The
// reference is set whatever the mode, so a mode that should ignore it can be tested.
Draft answering(ComposeMode mode, std::optional<MessageRef> ref)
{
    Draft draft;
    draft.mode = mode;
    draft.ref = std::move(ref);
    draft.to = {{QString(), QStringLiteral("a@x.com")}};
    return draft;
}

} // namespace

class TestComposeRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // Built from the address of the running service, so it is created after the service and
    // released before it.
    std::unique_ptr<EngineHttp> http;

private Q_SLOTS:
    // Runs before every test function and every data row, so no answer or recorded request carries
    // over.
    void init()
    {
        service = std::make_unique<FakeService>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
    }
    void cleanup()
    {
        http.reset();
        service.reset();
    }

    void sendsTheWholeDraft()
    {
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::json(200, "{\"message_id\":\"<m1@kestrim>\"}"));
        Draft draft;
        // A recipient without a name is sent with an empty name, not with the key left out.
        draft.to = {{QStringLiteral("Ana"), QStringLiteral("ana@x.com")}, {QString(), QStringLiteral("bia@x.com")}};
        draft.bcc = {{QString(), QStringLiteral("c@x.com")}};
        // The spaces around the subject and at the end of the text must arrive untrimmed.
        draft.subject = QStringLiteral("  Olá ");
        draft.text = QStringLiteral("Linha 1\nLinha 2 ");
        // The second content holds a zero byte and a high byte, so its length is given. The three
        // bytes 00 FF 10 become AP8Q in base64.
        draft.attachments = {
            {QStringLiteral("a.txt"), QStringLiteral("text/plain"), QByteArray("hello")},
            {QStringLiteral("b.bin"), QStringLiteral("application/octet-stream"), QByteArray("\x00\xff\x10", 3)}};
        // These names must not appear in the body, which is compared whole below.
        draft.forwardedAttachments = {QStringLiteral("never.pdf")};
        // The sender travels as the mailbox query parameter and is absent from the body.
        draft.from = QStringLiteral("ana@kestrim.com.br");

        ComposeRepositoryImpl repository(http.get());
        QCOMPARE(awaitTask(repository.send(draft)), QStringLiteral("<m1@kestrim>"));
        const RecordedRequest &request = service->requests().first();
        QCOMPARE(request.query, (QList<std::pair<QString, QString>>{{"mailbox", "ana@kestrim.com.br"}}));
        // Compared byte for byte, which also fixes the order of the keys, the empty list for cc
        // and the unescaped accented letter.
        QCOMPARE(request.body,
                 QByteArray(
                     "{\"to\":[{\"name\":\"Ana\",\"email\":\"ana@x.com\"},{\"name\":\"\",\"email\":\"bia@x.com\"}],"
                     "\"cc\":[],\"bcc\":[{\"name\":\"\",\"email\":\"c@x.com\"}],"
                     "\"subject\":\"  Olá \",\"text\":\"Linha 1\\nLinha 2 \","
                     "\"attachments\":[{\"filename\":\"a.txt\",\"content_type\":\"text/plain\",\"data\":\"aGVsbG8=\"},"
                     "{\"filename\":\"b.bin\",\"content_type\":\"application/octet-stream\",\"data\":\"AP8Q\"}]}"));
    }

    // Reply and reply all share one key, and forward has its own. Neither key is written when the
    // reference is missing or when the message is new, even if a reference was left set.
    void originalByMode_data()
    {
        QTest::addColumn<ComposeMode>("mode");
        QTest::addColumn<bool>("hasRef");
        QTest::addColumn<QByteArray>("tail"); // what follows "attachments":[]
        QTest::newRow("reply") << ComposeMode::reply << true
                               << QByteArray(",\"reply_to\":{\"folder\":\"INBOX\",\"uid\":42}}");
        QTest::newRow("reply all") << ComposeMode::replyAll << true
                                   << QByteArray(",\"reply_to\":{\"folder\":\"INBOX\",\"uid\":42}}");
        QTest::newRow("forward") << ComposeMode::forward << true
                                 << QByteArray(",\"forward\":{\"folder\":\"INBOX\",\"uid\":42}}");
        QTest::newRow("reply without original") << ComposeMode::reply << false << QByteArray("}");
        QTest::newRow("new message") << ComposeMode::newMessage << true << QByteArray("}");
    }
    void originalByMode()
    {
        QFETCH(ComposeMode, mode);
        QFETCH(bool, hasRef);
        QFETCH(QByteArray, tail);
        const Draft draft = answering(mode,
                                      hasRef ? std::optional(MessageRef{QStringLiteral("INBOX"), 42}) : std::nullopt);
        const QByteArray body = json::dump(ComposeRepositoryImpl::body(draft));
        // Matching the end of the body proves that nothing else follows the attachments: for a new
        // message the object closes right after the empty list.
        QVERIFY2(body.endsWith("\"attachments\":[]" + tail), body.constData());
    }

    // Any success status counts as sent. The id is returned only when it is a text; null, an empty
    // body, a number or a body that is not JSON gives an empty string.
    void answers()
    {
        ComposeRepositoryImpl repository(http.get());
        const Draft draft = answering(ComposeMode::newMessage, std::nullopt);

        // Without a chosen sender there is no query at all.
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::json(200, "{\"message_id\":null}"));
        QCOMPARE(awaitTask(repository.send(draft)), QString());
        QVERIFY(service->requests().last().rawQuery.isEmpty());

        // The mail has gone out: an odd id is not worth an error that invites a second send.
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::empty(204));
        QCOMPARE(awaitTask(repository.send(draft)), QString());
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::json(200, "{\"message_id\":7}"));
        QCOMPARE(awaitTask(repository.send(draft)), QString());
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::json(200, "enviado"));
        QCOMPARE(awaitTask(repository.send(draft)), QString());

        // Only an error status becomes a failure, and its message is the one the service wrote in
        // the body.
        service->on("POST", QStringLiteral("/v1/send"), FakeResponse::json(401, "{\"error\":\"Sessão expirada.\"}"));
        QCOMPARE(failureOf(repository.send(draft)), (Failure{QStringLiteral("Sessão expirada."), true, std::nullopt}));
    }
};

QTEST_GUILESS_MAIN(TestComposeRepository)
#include "tst_compose_repository.moc"
