// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/attachment_viewer_cubit.h"
#include "features/mail/presentation/state/message_cubit.h"
#include "features/compose/domain/entities/draft.h"

#include "unit/state/reading/fake_mail_repository.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a MessageCubit against a fake repository and a fake file saver, ending each recorded call
// by hand so that the state can be checked before, between and after the answers. A test typically
// puts a message on screen with showSample(), starts an operation, takes its pending call with
// last() and ends it with succeed() or fail(). Expected states are built by calling sample()
// again, so it must return equal values every time. init() and cleanup() run around each test
// function and each data row, so call counts and notice numbers never carry over.
const QString folder = QStringLiteral("INBOX");
constexpr qint64 uid = 7;

Attachment attachment(int index, const QString &filename, bool isInline = false, const QString &type = QString())
{
    Attachment a;
    a.index = index;
    a.filename = filename;
    a.contentType = type;
    a.size = 2048;
    a.isInline = isInline;
    return a;
}

// The flag changes html and imagesShown but leaves remoteImages at 3. A blockedImages() of 0 after
// images are shown therefore comes from imagesShown, not from a smaller count.
Message sample(bool imagesShown = false)
{
    Message m;
    m.uid = uid;
    m.folder = folder;
    m.subject = QStringLiteral("Fatura de março");
    m.from = {Address{QStringLiteral("Loja Azul"), QStringLiteral("contato@lojaazul.com.br")}};
    m.html = imagesShown ? QStringLiteral("<img src=\"https://x/a.png\">") : QStringLiteral("<p>oi</p>");
    m.remoteImages = 3;
    m.imagesShown = imagesShown;
    // Each entry stands for one case: a plain document, an inline image, an image known only by
    // its upper-case extension because its type is generic, and an image known by its type.
    // Position and index agree, and tests rely on that when they pick at(3) and then expect "3" in
    // a request.
    m.attachments = {attachment(0, QStringLiteral("fatura.pdf"), false, QStringLiteral("application/pdf")),
                     attachment(1, QStringLiteral("logo.png"), true, QStringLiteral("image/png")),
                     attachment(2, QStringLiteral("foto.JPG"), false, QStringLiteral("application/octet-stream")),
                     attachment(3, QStringLiteral("mapa.png"), false, QStringLiteral("image/png"))};
    return m;
}

} // namespace

class TestMessageCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeMailRepository> repo;
    // The cubit is built with these same fakes, so answering a call here is what moves the cubit
    // on.
    std::shared_ptr<FakeFileSaver> saver;
    std::unique_ptr<MessageCubit> cubit;

    /** A holder whose message is on screen. */
    void showSample()
    {
        // load() has to come first because it creates the "message" call that last() picks up. The
        // helper leaves exactly one such call on record, and later counts start from it.
        cubit->load();
        repo->last(QStringLiteral("message"))->succeed(sample());
        QVERIFY(cubit->state().message);
    }

private Q_SLOTS:
    // Runs before every data row as well, so each row gets a cubit that has loaded nothing and
    // issued no notice.
    void init()
    {
        repo = std::make_shared<FakeMailRepository>();
        saver = std::make_shared<FakeFileSaver>();
        cubit = std::make_unique<MessageCubit>(repo, saver, folder, uid);
    }

    void cleanup()
    {
        // Calls a test left open are ended while the cubit still exists, and only then is it
        // destroyed, ahead of the fakes. The repository goes first: a fetch that fails here starts
        // no save, so the saver gets no new call afterwards.
        repo->failPending();
        saver->failPending();
        cubit.reset();
        repo.reset();
        saver.reset();
    }

    void loadShowsTheMessageOrTheError()
    {
        // A new cubit already counts as loading, before load() has been called.
        QVERIFY(cubit->loading());
        cubit->load();
        const auto call = repo->last(QStringLiteral("message"));
        // The uid 7 travels as text, and the last argument tells a plain load ("blocked") from one
        // that shows images ("images").
        QCOMPARE(call->args, (QStringList{folder, QStringLiteral("7"), QStringLiteral("blocked")}));
        QVERIFY(cubit->loading());
        call->succeed(sample());
        // The three parts are the message, the error and the notice; a successful load sets just
        // the first.
        QCOMPARE(cubit->state(), (MessageState{sample(), std::nullopt, std::nullopt}));
        QCOMPARE(cubit->blockedImages(), 3);
        QCOMPARE(cubit->senderAddress(), QStringLiteral("contato@lojaazul.com.br"));
        // Inline parts are never offered as chips.
        QCOMPARE(cubit->attachments().size(), 3);

        // "Tentar de novo" after a failure goes back through the loading state.
        cubit->load();
        // Unlike showImages(), a plain load() goes back to loading even though a message was on
        // screen.
        QVERIFY(cubit->loading());
        repo->last(QStringLiteral("message"))->fail(QStringLiteral("Sem conexão com o servidor."));
        QCOMPARE(cubit->state(),
                 (MessageState{std::nullopt, QStringLiteral("Sem conexão com o servidor."), std::nullopt}));
        QVERIFY(cubit->failed());
    }

    // The request for images must not blank the view: the old message stays until the answer
    // replaces it, whether with a new message or with an error.
    void showImagesKeepsTheMessageOnScreen()
    {
        showSample();
        // Created after showSample(), so the changes made by the first load are not counted.
        QSignalSpy changes(cubit.get(), &MessageCubit::stateChanged);
        cubit->showImages();
        const auto call = repo->last(QStringLiteral("message"));
        QCOMPARE(call->args.last(), QStringLiteral("images"));
        // Starting the request changes no state, so a view gets no signal until the answer
        // arrives.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(cubit->state().message, sample());
        call->succeed(sample(true));
        QCOMPARE(cubit->state().message, sample(true));
        // remoteImages is still 3 in this answer; imagesShown being true is what brings the number
        // down to 0.
        QCOMPARE(cubit->blockedImages(), 0);

        // A reload with images that fails replaces the message with the error.
        cubit->showImages();
        repo->last(QStringLiteral("message"))->fail(QStringLiteral("Erro 500"));
        QCOMPARE(cubit->state(), (MessageState{std::nullopt, QStringLiteral("Erro 500"), std::nullopt}));
    }

    // trustSender() runs two requests in a row: "trustImages" first and, only once that has
    // succeeded, a "message" request with images.
    void trustSenderReloadsWithImagesOrTellsTheFailure()
    {
        showSample();
        cubit->trustSender(QStringLiteral("contato@lojaazul.com.br"));
        QCOMPARE(repo->last(QStringLiteral("trustImages"))->args,
                 QStringList{QStringLiteral("contato@lojaazul.com.br")});
        // The single call is the load from showSample(). The reload must not start before the
        // trust request has been answered.
        QCOMPARE(repo->count(QStringLiteral("message")), 1);
        repo->last(QStringLiteral("trustImages"))->succeed();
        QCOMPARE(repo->count(QStringLiteral("message")), 2);
        QCOMPARE(repo->last(QStringLiteral("message"))->args.last(), QStringLiteral("images"));
        QVERIFY(cubit->state().message); // still shown while the images come
        repo->last(QStringLiteral("message"))->succeed(sample(true));
        QCOMPARE(cubit->state().message, sample(true));

        cubit->trustSender(QStringLiteral("contato@lojaazul.com.br"));
        repo->last(QStringLiteral("trustImages"))->fail(QStringLiteral("Sem conexão com o servidor."));
        QCOMPARE(repo->count(QStringLiteral("message")), 2); // no reload
        // A failed trust request becomes a notice beside the message, not an error in its place.
        // Its number is 1 because the earlier success issued no notice.
        QCOMPARE(cubit->state(),
                 (MessageState{sample(true), std::nullopt,
                               Notice{1, QStringLiteral("Sem conexão com o servidor."), std::nullopt}}));
    }

    // The first three columns say how the fakes answer, the last three what the notice must hold.
    // A non-empty fetchFailure ends the run before any save, so the save columns do not matter in
    // that row.
    void downloadTellsHowItEnded_data()
    {
        QTest::addColumn<QString>("fetchFailure");
        QTest::addColumn<QString>("savedPath");
        QTest::addColumn<QString>("saveFailure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asks");

        const QString failure = QStringLiteral("Não foi possível salvar o anexo: disco cheio");
        QTest::newRow("saved") << ""
                               << "/home/ana/Downloads/fatura (1).pdf"
                               << ""
                               << "Salvo em /home/ana/Downloads/fatura (1).pdf"
                               << "/home/ana/Downloads/fatura (1).pdf" << false;
        // The end of the name decides, in any case: ".EXE" asks although ".pdf" stands earlier in
        // the same name.
        QTest::newRow("saved program asks before opening") << ""
                                                           << "/home/ana/Downloads/fatura.pdf (1).EXE"
                                                           << ""
                                                           << "Salvo em /home/ana/Downloads/fatura.pdf (1).EXE"
                                                           << "/home/ana/Downloads/fatura.pdf (1).EXE" << true;
        QTest::newRow("judged by the file, not its folder") << ""
                                                            << "/home/ana/setup.exe/fatura.pdf"
                                                            << ""
                                                            << "Salvo em /home/ana/setup.exe/fatura.pdf"
                                                            << "/home/ana/setup.exe/fatura.pdf" << false;
        // A save can succeed and still give an empty path. The text then falls back to the
        // attachment's own name and the notice carries no path.
        QTest::newRow("saved without a path") << ""
                                              << ""
                                              << ""
                                              << "Baixando fatura.pdf"
                                              << "" << false;
        QTest::newRow("fetch fails") << "Erro 404"
                                     << ""
                                     << ""
                                     << "Erro 404"
                                     << "" << false;
        // The same string is the saver's failure and the expected text, so the message must pass
        // through unchanged.
        QTest::newRow("save fails") << ""
                                    << "" << failure << failure << "" << false;
    }

    void downloadTellsHowItEnded()
    {
        QFETCH(QString, fetchFailure);
        QFETCH(QString, savedPath);
        QFETCH(QString, saveFailure);
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(bool, asks);

        showSample();
        // Records signals from here on, so only changes caused by the download itself could show
        // up.
        QSignalSpy changes(cubit.get(), &MessageCubit::stateChanged);
        cubit->download(sample().attachments.first());
        QCOMPARE(changes.count(), 0); // nothing is told when a download starts
        const auto fetch = repo->last(QStringLiteral("attachment"));
        // "0" is the index of fatura.pdf, the first attachment of sample().
        QCOMPARE(fetch->args, (QStringList{folder, QStringLiteral("7"), QStringLiteral("0")}));
        if (!fetchFailure.isEmpty()) {
            fetch->fail(fetchFailure);
            // A failed fetch has to stop the chain; nothing may reach the saver without bytes.
            QCOMPARE(saver->count(QStringLiteral("save")), 0);
        } else {
            fetch->succeed(QByteArray("%PDF"));
            const auto save = saver->last(QStringLiteral("save"));
            // The saver is given the attachment's name and the fetched bytes. The path it answers
            // with may carry a different name, as in "fatura (1).pdf".
            QCOMPARE(save->args, (QStringList{QStringLiteral("fatura.pdf"), QStringLiteral("%PDF")}));
            if (saveFailure.isEmpty())
                save->succeed(savedPath);
            else
                save->fail(saveFailure);
        }
        // An empty column stands for no path at all. An optional holding an empty string would not
        // compare equal to std::nullopt.
        const std::optional<QString> expectedPath = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        QCOMPARE(cubit->state(), (MessageState{sample(), std::nullopt, Notice{1, text, expectedPath, asks}}));
        // The same flag is read once more through notice(), which looks values up by key name, so
        // the key's spelling is checked too.
        QCOMPARE(cubit->notice().value(QStringLiteral("asksBeforeOpening")).toBool(), asks);
    }

    // Two equal texts in a row would make equal states if the number did not differ, and the
    // second notice could not be told from the first.
    void noticesAreNumberedSoRepeatsShowTwice()
    {
        showSample();
        QSignalSpy changes(cubit.get(), &MessageCubit::stateChanged);
        const Attachment pdf = sample().attachments.first();
        for (int i = 0; i < 2; ++i) {
            // Each round is answered completely before the next begins. The empty path gives both
            // rounds the same text, "Baixando fatura.pdf".
            cubit->download(pdf);
            repo->last(QStringLiteral("attachment"))->succeed(QByteArray("%PDF"));
            saver->last(QStringLiteral("save"))->succeed(QString());
        }
        // One change per download, made when it ends: two rounds, two changes.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(cubit->state().notice, (Notice{2, QStringLiteral("Baixando fatura.pdf"), std::nullopt}));

        // The sequence goes on across a reload, which drops the notice, and across kinds of notice.
        cubit->showImages();
        repo->last(QStringLiteral("message"))->succeed(sample(true));
        // The notice goes with the reload, but the counter does not: the downloads used 1 and 2,
        // so the next failure gets 3.
        QVERIFY(!cubit->state().notice);
        cubit->trustSender(QStringLiteral("contato@lojaazul.com.br"));
        repo->last(QStringLiteral("trustImages"))->fail(QStringLiteral("Erro 500"));
        QCOMPARE(cubit->state().notice->id, 3);
        QCOMPARE(cubit->notice().value(QStringLiteral("id")).toLongLong(), 3);

        // Numbers belong to one holder: the next message starts at 1 again.
        MessageCubit other(repo, saver, folder, 8);
        // This cubit never loads a message, and a failed trust request still yields a notice.
        other.trustSender(QStringLiteral("x@y.com"));
        repo->last(QStringLiteral("trustImages"))->fail(QStringLiteral("Erro 500"));
        QCOMPARE(other.state().notice->id, 1);
    }

    // Two requests overlap here, and the one that fails last must add its notice without wiping
    // out the error left by the first.
    void noticeOnAFailedLoadKeepsTheError()
    {
        showSample();
        cubit->download(sample().attachments.first());
        // Started while the attachment request is still open, so the test can pick the order of
        // the answers: message first, attachment second.
        cubit->showImages();
        repo->last(QStringLiteral("message"))->fail(QStringLiteral("Erro 500"));
        repo->last(QStringLiteral("attachment"))->fail(QStringLiteral("Erro 404"));
        // Still the failed view with its retry button, not an endless loading indicator.
        QCOMPARE(cubit->state(),
                 (MessageState{std::nullopt, QStringLiteral("Erro 500"),
                               Notice{1, QStringLiteral("Erro 404"), std::nullopt}}));
        QVERIFY(!cubit->loading());
    }

    // Covers the two ways a cubit can end with requests under way: closed but still alive, and
    // destroyed.
    void answersAfterCloseAreDropped()
    {
        showSample();
        cubit->showImages();
        cubit->download(sample().attachments.first());
        // Closed after both requests were sent, so both answers below arrive at a closed cubit.
        cubit->close();
        QSignalSpy changes(cubit.get(), &MessageCubit::stateChanged);
        repo->last(QStringLiteral("message"))->succeed(sample(true));
        repo->last(QStringLiteral("attachment"))->succeed(QByteArray("%PDF"));
        // The file the user asked for is still written.
        saver->last(QStringLiteral("save"))->succeed(QStringLiteral("/tmp/fatura.pdf"));
        QCOMPARE(changes.count(), 0);
        // The answer carried sample(true); finding the older message shows that it was not
        // applied.
        QCOMPARE(cubit->state().message, sample());

        // A holder destroyed while a request runs: the late answer must not touch it.
        auto gone = std::make_unique<MessageCubit>(repo, saver, folder, 9);
        gone->load();
        gone->trustSender(QStringLiteral("x@y.com"));
        // Destroyed between the requests and their answers, with both a load and a trust request
        // open.
        gone.reset();
        repo->last(QStringLiteral("message"))->succeed(sample());
        repo->last(QStringLiteral("trustImages"))->succeed();
        // The three calls are the load in showSample(), the showImages() above and gone's own
        // load. A fourth would mean that the trust answer had started a reload for a cubit that no
        // longer exists.
        QCOMPARE(repo->count(QStringLiteral("message")), 3);
    }

    void theViewerBrowsesTheAttachedImages()
    {
        QVERIFY(!cubit->createViewer(sample().attachments.at(3))); // nothing shown yet
        showSample();
        // foto.JPG has a generic type and is included for its extension; the inline logo.png is
        // left out although it is an image. The order is that of the message.
        const QList<Attachment> images{sample().attachments.at(2), sample().attachments.at(3)};
        QCOMPARE(cubit->viewerImages(), images);
        QVERIFY(!cubit->createViewer(sample().attachments.at(1))); // inline

        std::unique_ptr<AttachmentViewerCubit> viewer = cubit->createViewer(sample().attachments.at(3));
        QVERIFY(viewer);
        QCOMPARE(viewer->state().images, images);
        // This is a position within images, not an attachment index: mapa.png has index 3 but is
        // second in the list, hence 1.
        QCOMPARE(viewer->state().current, 1);
        viewer->start();
        // The request uses the attachment's own index, "3", and not its position 1 in the viewer.
        QCOMPARE(repo->last(QStringLiteral("attachment"))->args,
                 (QStringList{folder, QStringLiteral("7"), QStringLiteral("3")}));
        repo->last(QStringLiteral("attachment"))->succeed(QByteArray("png"));

        // A message that does not name its folder is read from the folder it was opened in.
        Message unnamed = sample();
        unnamed.folder.clear();
        MessageCubit other(repo, saver, QStringLiteral("Arquivo"), uid);
        other.load();
        repo->last(QStringLiteral("message"))->succeed(unnamed);
        // at(2) is foto.JPG, so this viewer is opened through an image recognised by its
        // extension.
        std::unique_ptr<AttachmentViewerCubit> fromOther = other.createViewer(unnamed.attachments.at(2));
        fromOther->start();
        // Call 0 came from the first viewer, so call 1 is the one made for the cubit opened in
        // "Arquivo".
        QCOMPARE(repo->calls(QStringLiteral("attachment")).at(1)->args.first(), QStringLiteral("Arquivo"));
        for (const auto &call : repo->pending())
            call->succeed(QByteArray("png"));
    }

    // The expected mode is kept as int, so the enum needs no metatype registration to serve as a
    // column.
    void draftForAnswersTheShownMessage_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("composeMode");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("to");

        QTest::newRow("reply") << QStringLiteral("reply") << int(ComposeMode::reply)
                               << QStringLiteral("Re: Fatura de março")
                               << QStringList{QStringLiteral("contato@lojaazul.com.br")};
        // The sample has one sender and no other recipients, so replying to all reaches the same
        // address as a plain reply.
        QTest::newRow("reply all") << QStringLiteral("replyAll") << int(ComposeMode::replyAll)
                                   << QStringLiteral("Re: Fatura de março")
                                   << QStringList{QStringLiteral("contato@lojaazul.com.br")};
        // A forward starts without recipients and takes the prefix "Enc: " instead of "Re: ".
        QTest::newRow("forward") << QStringLiteral("forward") << int(ComposeMode::forward)
                                 << QStringLiteral("Enc: Fatura de março") << QStringList{};
    }

    void draftForAnswersTheShownMessage()
    {
        QFETCH(QString, mode);
        QFETCH(int, composeMode);
        QFETCH(QString, subject);
        QFETCH(QStringList, to);

        // An invalid QVariant is how draftFor() says that there is no draft to give.
        QVERIFY(!cubit->draftFor(mode, QStringLiteral("ana@kestrim.com.br")).isValid()); // nothing shown yet
        Message unnamed = sample();
        // Clearing the folder forces the draft's reference to fall back on the folder the cubit
        // was built with.
        unnamed.folder.clear();
        unnamed.text = QStringLiteral("Segue a fatura.");
        cubit->load();
        repo->last(QStringLiteral("message"))->succeed(unnamed);

        const QVariant value = cubit->draftFor(mode, QStringLiteral("ana@kestrim.com.br"));
        QVERIFY(value.canConvert<Draft>());
        const Draft draft = value.value<Draft>();
        QCOMPARE(int(draft.mode), composeMode);
        QCOMPARE(draft.subject, subject);
        QStringList emails;
        for (const Address &a : draft.to)
            emails.append(a.email);
        QCOMPARE(emails, to);
        // The answer refers to the folder the message was opened from when the service left it out.
        QCOMPARE(draft.ref, (MessageRef{folder, uid}));
        // Only the presence of the original text is required; what surrounds it in the draft is
        // left open.
        QVERIFY(draft.text.contains(QStringLiteral("Segue a fatura.")));

        // A message is shown by now, so it is the mode that gets refused: "newMessage" answers
        // nothing.
        QVERIFY(!cubit->draftFor(QStringLiteral("newMessage"), QString()).isValid());
    }

    void inlinePartsAreFoundByContentIdThenName_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<int>("index"); // -1: none
        // The stored id is "<logo@loja>", so a match needs both the brackets and the case ignored.
        QTest::newRow("content id, brackets and case") << QStringLiteral("LOGO@loja") << 1;
        QTest::newRow("content id given in brackets") << QStringLiteral("<logo@loja>") << 1;
        // mapa.png has no content id and is not inline, yet its file name is enough for a match.
        QTest::newRow("file name when no id matches") << QStringLiteral("mapa.png") << 3;
        QTest::newRow("unknown") << QStringLiteral("outro@loja") << -1;
        // Two blanks count as no id at all. They must not match the parts whose content id is
        // unset.
        QTest::newRow("empty") << QStringLiteral("  ") << -1;
    }

    void inlinePartsAreFoundByContentIdThenName()
    {
        QFETCH(QString, cid);
        QFETCH(int, index);
        // Kept in a local because find() returns a pointer; the list has to outlive the check that
        // reads through it.
        QList<Attachment> parts = sample().attachments;
        parts[1].contentId = QStringLiteral("<logo@loja>");
        const Attachment *found = MessageInlineImages::find(parts, cid);
        // -1 stands for a null result, since 0 is the index of a real attachment.
        QCOMPARE(found ? found->index : -1, index);
    }

    void inlinePartsComeThroughTheAttachmentRequest()
    {
        Message withLogo = sample();
        withLogo.attachments[1].contentId = QStringLiteral("logo@loja");
        cubit->load();
        repo->last(QStringLiteral("message"))->succeed(withLogo);

        // The context bounds the callback's life: an answer is delivered only while this object
        // exists.
        QObject context;
        QList<QByteArray> got;
        cubit->inlineImages()->fetch(QStringLiteral("logo@loja"), &context,
                                     [&](const QByteArray &bytes) { got.append(bytes); });
        const auto fetch = repo->last(QStringLiteral("attachment"));
        // The content id has been resolved to the part's index, 1, and the bytes come through the
        // same request a download uses.
        QCOMPARE(fetch->args, (QStringList{folder, QString::number(uid), QStringLiteral("1")}));
        fetch->succeed(QByteArray("PNG"));
        QCOMPARE(got, QList<QByteArray>{QByteArray("PNG")});

        // An unknown part answers empty, later; a failed fetch too; nothing reaches a context that is gone.
        cubit->inlineImages()->fetch(QStringLiteral("nada"), &context,
                                     [&](const QByteArray &bytes) { got.append(bytes); });
        // Still 1 straight after the call: the empty answer is not given from inside fetch().
        // QTRY_COMPARE then runs the event loop until it arrives.
        QCOMPARE(got.size(), 1);
        QTRY_COMPARE(got.size(), 2);
        QVERIFY(got.last().isEmpty());
        cubit->inlineImages()->fetch(QStringLiteral("logo@loja"), &context,
                                     [&](const QByteArray &bytes) { got.append(bytes); });
        repo->last(QStringLiteral("attachment"))->fail(QStringLiteral("Erro"));
        // A failed request also calls back, with empty bytes, so a caller waiting for a part is
        // not left without an answer.
        QCOMPARE(got.size(), 3);
        QVERIFY(got.last().isEmpty());
        {
            // The inner scope destroys this context while the request is open. The success that
            // follows must leave got at 3 entries.
            QObject gone;
            cubit->inlineImages()->fetch(QStringLiteral("logo@loja"), &gone,
                                         [&](const QByteArray &bytes) { got.append(bytes); });
        }
        repo->last(QStringLiteral("attachment"))->succeed(QByteArray("PNG"));
        QCOMPARE(got.size(), 3);
    }
};

// Gives the tests a QCoreApplication, whose event loop the delayed empty answer needs, without
// requiring a display.
QTEST_GUILESS_MAIN(TestMessageCubit)
#include "tst_message_cubit.moc"
