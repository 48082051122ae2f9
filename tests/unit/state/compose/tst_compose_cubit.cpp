// SPDX-License-Identifier: GPL-3.0-or-later
// The compose session: recipients from typed text, suggestions, attachments and sending.
#include "core/network/engine_http.h"
#include "features/compose/data/repositories/compose_repository_impl.h"
#include "features/compose/presentation/state/compose_cubit.h"

#include "address_text.h"
#include "fakes.h"
#include "support/await.h"
#include "support/fake_service.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

// Drives ComposeCubit through the calls a view makes, then checks the state it leaves and the
// calls that reach its fakes. Typed text waits per field until a commit or a send turns it into
// recipients; a send then goes from editing to sending and on to sent, or back to editing with an
// error. Setting hold on a fake stops its answers at a gate, so that states in between can be seen
// and answers can come late or out of order. The last two cases put the real repository and HTTP
// client in front of a fake service.
Q_DECLARE_METATYPE(ComposeMode)

namespace {

const QString kAna = QStringLiteral("ana@kestrim.com.br");
const QString kBia = QStringLiteral("bia@kestrim.com.br");

// The content is filler; the size is what the limit counts and what sizesOf later uses to tell
// files apart.
OutgoingAttachment file(const QString &name, qsizetype bytes)
{
    return {name, QStringLiteral("application/octet-stream"), QByteArray(bytes, '\0')};
}

QList<qsizetype> sizesOf(const QList<OutgoingAttachment> &files)
{
    QList<qsizetype> out;
    for (const OutgoingAttachment &f : files)
        out.append(f.bytes.size());
    return out;
}

// The throw happens when the fake runs its outcome, not here, so the failure is captured by copy.
// The return type is written out because a lambda that just throws is deduced as void and would
// not fit std::function<QString()>.
std::function<QString()> failWith(Failure failure)
{
    return [failure]() -> QString { throw failure; };
}

} // namespace

// init opens a session with an empty draft before each row; a test that needs another start calls
// open() again, which ends the first one. The fakes are shared with the session and outlive it, so
// a test can still release an answer after the session has gone.
class TestComposeCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeCompose> compose;
    std::shared_ptr<FakeContacts> contacts;
    std::shared_ptr<FakePicker> picker;
    std::unique_ptr<ComposeCubit> cubit;

    void open(Draft draft = Draft::empty(), QStringList mailboxes = {})
    {
        cubit = std::make_unique<ComposeCubit>(compose, contacts, picker, std::move(draft), std::move(mailboxes));
    }
    // Leaves the "no recipient" error in the state.
    void makeError()
    {
        // Needs a session without recipients or typed text: the send then stops at the checks,
        // before the repository, and the state stays in editing. Tests call this to see which
        // later actions clear an error and which leave it.
        awaitTask(cubit->send());
        QCOMPARE(cubit->state().error, ComposeCubit::noRecipientText);
    }

private Q_SLOTS:
    void init()
    {
        compose = std::make_shared<FakeCompose>();
        contacts = std::make_shared<FakeContacts>();
        picker = std::make_shared<FakePicker>();
        open();
    }
    void cleanup()
    {
        // The session goes first, so the answers released next find no holder. Opening the gates
        // lets the suspended coroutines run to their end.
        cubit.reset();
        // Held answers still arrive, after their session has gone.
        compose->releaseAll();
        contacts->releaseAll();
        picker->releaseAll();
    }

    // The sender may change for a new message with two mailboxes to choose from; with one mailbox,
    // or in a reply, it is fixed. Cc and Cco show from the start when either list has an address.
    // Plain literals can fill the QString columns, as Qt Test converts them.
    void opening_data()
    {
        QTest::addColumn<ComposeMode>("mode");
        QTest::addColumn<int>("mailboxes");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<bool>("canChangeFrom");
        QTest::addColumn<bool>("showCcBcc");
        QTest::newRow("new message, two mailboxes") << ComposeMode::newMessage << 2 << ""
                                                    << "" << true << false;
        QTest::newRow("new message, one mailbox") << ComposeMode::newMessage << 1 << ""
                                                  << "" << false << false;
        QTest::newRow("reply, two mailboxes") << ComposeMode::reply << 2 << ""
                                              << "" << false << false;
        QTest::newRow("reply all with copies") << ComposeMode::replyAll << 2 << "c@x.com"
                                               << "" << false << true;
        QTest::newRow("blind copies") << ComposeMode::newMessage << 0 << ""
                                      << "b@x.com" << false << true;
    }
    void opening()
    {
        QFETCH(ComposeMode, mode);
        QFETCH(int, mailboxes);
        QFETCH(QString, cc);
        QFETCH(QString, bcc);
        QFETCH(bool, canChangeFrom);
        QFETCH(bool, showCcBcc);
        Draft draft;
        draft.mode = mode;
        draft.cc = addrs(cc);
        draft.bcc = addrs(bcc);
        draft.from = kAna;
        const QStringList all{kAna, kBia, QStringLiteral("c@kestrim.com.br")};
        // mid(0, n) offers the first n mailboxes, and an n of 0 gives an empty list.
        open(draft, all.mid(0, mailboxes));
        QCOMPARE(cubit->state(), ComposeState::initial(draft));
        QCOMPARE(cubit->state().status, ComposeStatus::editing);
        QCOMPARE(cubit->canChangeFrom(), canChangeFrom);
        QCOMPARE(cubit->ccBccShown(), showCcBcc);

        // The sender changes only where it may, and only to a mailbox of the space.
        cubit->fromChanged(QStringLiteral("outro@kestrim.com.br"));
        QCOMPARE(cubit->from(), kAna);
        // kBia is second in the list, so it is a valid choice in the two-mailbox rows, and there
        // the mode decides whether the change is taken.
        cubit->fromChanged(kBia);
        QCOMPARE(cubit->from(), canChangeFrom ? kBia : kAna);
    }

    void defaultSender_data()
    {
        QTest::addColumn<QString>("from");    // empty: none
        QTest::addColumn<QString>("mailbox"); // empty: no mailbox open
        QTest::addColumn<QString>("expected");
        QTest::newRow("no sender takes the open mailbox") << "" << kBia << kBia;
        QTest::newRow("a chosen sender stays") << kAna << kBia << kAna;
        QTest::newRow("nothing to take") << ""
                                         << ""
                                         << "";
    }
    void defaultSender()
    {
        QFETCH(QString, from);
        QFETCH(QString, mailbox);
        QFETCH(QString, expected);
        Draft draft = Draft::empty();
        if (!from.isEmpty())
            draft.from = from;
        // The open mailbox fills in when the draft has no sender and does not replace one already
        // chosen.
        const Draft opening = ComposeCubit::withDefaultSender(
            draft, mailbox.isEmpty() ? std::nullopt : std::optional(mailbox));
        QCOMPARE(opening.from.value_or(QString()), expected);
        // With neither a sender nor a mailbox the optional must stay without a value; value_or
        // alone would not tell that from a sender set to an empty text.
        QCOMPARE(opening.from.has_value(), !expected.isEmpty());
    }

    // Text is cut at commas and semicolons. Valid pieces join the field in order, and the others
    // go back to the typed text, joined by a comma and a blank. The result is true when no invalid
    // piece is left. So for x; y and a valid address, the address is added, x, y stays and the
    // result is false.
    void commitPending_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("pending");
        QTest::newRow("invalid piece stays, valid one added") << ""
                                                              << "ana, bia@x.com" << false << "bia@x.com"
                                                              << "ana";
        QTest::newRow("only separators and spaces") << ""
                                                    << " ,; ,  ;" << true << ""
                                                    << "";
        QTest::newRow("three pasted at once") << ""
                                              << "a@x.com;B <b@x.com>;  c@x.com" << true << "a@x.com|B:b@x.com|c@x.com"
                                              << "";
        QTest::newRow("invalid pieces joined") << ""
                                               << "x; y ,z@x.com ;" << false << "z@x.com"
                                               << "x, y";
        // The cut ignores quotes, so the name breaks at its comma. The first half is no address
        // and stays with its opening quote; the second half parses and loses the closing one.
        QTest::newRow("separator inside a quoted name splits")
            << ""
            << "\"Souza, Ana\" <ana@x.com>" << false << "Ana:ana@x.com"
            << "\"Souza";
        // Addresses compare without regard to case, and the entry already there keeps its spelling
        // and name. A repeat is no error, so the result is still true.
        QTest::newRow("known address in other case not repeated")
            << "Ana:ana@x.com"
            << "ANA@X.COM, bia@x.com" << true << "Ana:ana@x.com|bia@x.com"
            << "";
    }
    void commitPending()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, result);
        QFETCH(QString, after);
        QFETCH(QString, pending);
        Draft draft;
        draft.to = addrs(before);
        open(draft);
        // Text waiting in Cc must survive a commit of To, since a commit handles one field.
        cubit->pendingChanged(RecipientKind::cc, QStringLiteral("untouched"));
        cubit->pendingChanged(RecipientKind::to, typed);
        QCOMPARE(cubit->commitPending(RecipientKind::to), result);
        QCOMPARE(joined(cubit->state().draft.to), after);
        // The fallback tells a missing key from an empty text: after a full commit the key stays,
        // with an empty value.
        QCOMPARE(cubit->state().pending.value(RecipientKind::to, QStringLiteral("<missing>")), pending);
        QCOMPARE(cubit->pendingCc(), QStringLiteral("untouched"));
        QVERIFY(cubit->state().draft.cc.isEmpty());
    }

    void blankPendingTextIsLeftAlone()
    {
        cubit->pendingChanged(RecipientKind::to, QStringLiteral("   "));
        const ComposeState before = cubit->state();
        // The spy is made after the typing, so it counts what the commit alone emits. Blank text
        // is left as typed and emits nothing, unlike text made of separators, which is emptied.
        QSignalSpy changed(cubit.get(), &StateHolderBase::stateChanged);
        QVERIFY(cubit->commitPending(RecipientKind::to));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(cubit->state(), before);
    }

    // The failed send leaves both an error and the text an in the field. The address added next
    // repeats the first one in capitals under another name: it is not added again, but it counts
    // as handled, so the field's text and the error go.
    void addingARecipientClearsTheErrorAndTheField()
    {
        Draft draft;
        draft.to = addrs(QStringLiteral("Ana:") + kAna);
        open(draft);
        cubit->pendingChanged(RecipientKind::to, QStringLiteral("an"));
        awaitTask(cubit->send());
        QCOMPARE(cubit->state().error, QStringLiteral("Endereço inválido: an"));
        cubit->addRecipient(RecipientKind::to, Address{QStringLiteral("Outra"), kAna.toUpper()});
        QCOMPARE(joined(cubit->state().draft.to), QStringLiteral("Ana:") + kAna);
        QVERIFY(!cubit->state().pending.contains(RecipientKind::to));
        QVERIFY(!cubit->state().error);

        // The same address is welcome in another field.
        cubit->addRecipient(RecipientKind::bcc, Address{QString(), kAna});
        QCOMPARE(joined(cubit->state().draft.bcc), kAna);
    }

    void errorStaysThroughOtherEdits()
    {
        Draft draft;
        draft.attachments = {file(QStringLiteral("a"), 1), file(QStringLiteral("b"), 2), file(QStringLiteral("c"), 3)};
        open(draft);
        makeError();
        cubit->subjectChanged(QStringLiteral("Assunto"));
        cubit->textChanged(QStringLiteral("Corpo"));
        cubit->showCcBcc();
        cubit->pendingChanged(RecipientKind::to, QStringLiteral("x"));
        // Index 1 takes the middle file, which leaves the sizes 1 and 3. Index 7 is past the end,
        // and the recipient removed below is not in the list; both calls are ignored.
        cubit->removeAttachment(1);
        cubit->removeAttachment(7);
        cubit->removeRecipient(RecipientKind::to, Address{QString(), kAna});
        const ComposeState &state = cubit->state();
        QCOMPARE(state.error, ComposeCubit::noRecipientText);
        QCOMPARE(state.draft.subject, QStringLiteral("Assunto"));
        QCOMPARE(state.draft.text, QStringLiteral("Corpo"));
        QVERIFY(state.showCcBcc);
        QCOMPARE(sizesOf(state.draft.attachments), (QList<qsizetype>{1, 3}));
    }

    // Names count as well as addresses: the entry without a name goes, and the one with the same
    // address and a name stays. Matching by address alone would take both.
    void removeRecipientMatchesNameAndAddress()
    {
        Draft draft;
        draft.cc = addrs(QStringLiteral("Ana:ana@x.com|ana@x.com|bia@x.com"));
        open(draft);
        cubit->removeRecipient(RecipientKind::cc, Address{QString(), QStringLiteral("ana@x.com")});
        QCOMPARE(joined(cubit->state().draft.cc), QStringLiteral("Ana:ana@x.com|bia@x.com"));
    }

    // The query is trimmed before it is counted, so blanks do not make up the second character.
    // The contacts fake has an answer ready, and its empty call list shows that no search was
    // started.
    void suggestionsNeedTwoCharacters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "a";
        QTest::newRow("one character among spaces") << "  a \t";
    }
    void suggestionsNeedTwoCharacters()
    {
        QFETCH(QString, query);
        contacts->answer = {Contact{QStringLiteral("1"), QStringLiteral("Ana"), {kAna}, QString()}};
        QVERIFY(awaitTask(cubit->suggestions(query)).isEmpty());
        QVERIFY(contacts->calls.isEmpty());
    }

    // Addresses already in To or Cco are skipped without regard to case, so the first two contacts
    // are left with their second address. One address then appears twice, with and without a name,
    // since results are compared with the recipients and not with one another. A contact without
    // addresses gives no entry.
    void suggestionsLeaveOutRecipients()
    {
        Draft draft;
        draft.to = addrs(QStringLiteral("ANA@kestrim.com.br"));
        draft.bcc = addrs(QStringLiteral("Dora:dora@x.com"));
        open(draft);
        contacts->answer = {
            Contact{QStringLiteral("1"), QStringLiteral("Ana"), {kAna, QStringLiteral("ana@casa.com")}, QString()},
            Contact{QStringLiteral("2"),
                    QString(),
                    {QStringLiteral("Dora@X.com"), QStringLiteral("caio@x.com")},
                    QString()},
            Contact{QStringLiteral("3"), QStringLiteral("Caio"), {QStringLiteral("caio@x.com")}, QString()},
            Contact{QStringLiteral("4"), QStringLiteral("Sem e-mail"), {}, QString()}};
        const QList<Address> found = awaitTask(cubit->suggestions(QStringLiteral("  an ")));
        QCOMPARE(joined(found), QStringLiteral("Ana:ana@casa.com|caio@x.com|Caio:caio@x.com"));
        QCOMPARE(contacts->calls.size(), 1);
        QCOMPARE(contacts->calls.first()->query, QStringLiteral("an"));
        QCOMPARE(contacts->calls.first()->limit, 8);

        // A failed search gives an empty list and leaves the state's error alone, so a lost
        // suggestion does not show up as a problem with the message.
        contacts->failure = Failure{failure_text::offline};
        QVERIFY(awaitTask(cubit->suggestions(QStringLiteral("ana"))).isEmpty());
        QVERIFY(!cubit->state().error);
    }

    void suggestionsForViews()
    {
        contacts->hold = true;
        contacts->answer = {Contact{QStringLiteral("1"), QStringLiteral("Ana"), {kAna}, QString()}};
        QSignalSpy ready(cubit.get(), &ComposeCubit::suggestionsReady);
        cubit->requestSuggestions(QStringLiteral("cc"), QStringLiteral("an"));
        cubit->requestSuggestions(QStringLiteral("cc"), QStringLiteral("ana"));
        // The gates open in reverse, so the older query is answered last. The session emits both
        // answers and leaves the choice to the receiver; the arguments are the field, the query
        // and the list.
        contacts->calls.at(1)->gate.open();
        contacts->calls.at(0)->gate.open();
        // Each answer names its query, so the field keeps only the one for its current text.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(ready.at(0).at(1).toString(), QStringLiteral("ana"));
        QCOMPARE(ready.at(1).at(1).toString(), QStringLiteral("an"));
        QCOMPARE(ready.at(1).at(0).toString(), QStringLiteral("cc"));
        const QVariantMap first = ready.at(1).at(2).toList().first().toMap();
        QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("Ana"));
        QCOMPARE(first.value(QStringLiteral("email")).toString(), kAna);

        // close() comes while this search is waiting, and its answer must emit nothing: the count
        // stays at 2.
        cubit->requestSuggestions(QStringLiteral("to"), QStringLiteral("ana"));
        cubit->close();
        contacts->calls.at(2)->gate.open();
        QCOMPARE(ready.count(), 2);
    }

    // The limit is 25 × 1024 × 1024 = 26,214,400 bytes, counted with the files already attached.
    // 10,000,000 + 16,214,399 + 1 lands right on it and passes; 10,000,000 + 1 + 16,214,400 is one
    // over, and the whole batch is refused, the one-byte file included.
    void attachmentLimit_data()
    {
        QTest::addColumn<QList<qsizetype>>("existing");
        QTest::addColumn<QList<qsizetype>>("picked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly 25 MB at once") << QList<qsizetype>{} << QList<qsizetype>{26'214'400} << true;
        QTest::newRow("25 MB with what is there")
            << QList<qsizetype>{10'000'000} << QList<qsizetype>{16'214'399, 1} << true;
        QTest::newRow("one byte more rejects the batch")
            << QList<qsizetype>{10'000'000} << QList<qsizetype>{1, 16'214'400} << false;
        QTest::newRow("over the limit alone") << QList<qsizetype>{} << QList<qsizetype>{26'214'401} << false;
    }
    void attachmentLimit()
    {
        QFETCH(QList<qsizetype>, existing);
        QFETCH(QList<qsizetype>, picked);
        QFETCH(bool, accepted);
        Draft draft;
        for (qsizetype bytes : existing)
            draft.attachments.append(file(QStringLiteral("old"), bytes));
        open(draft);
        // An error is put in place first, so that the last check sees a successful add clear it
        // and a refused one replace it.
        makeError();
        for (qsizetype bytes : picked)
            picker->files.append(file(QStringLiteral("new"), bytes));
        awaitTask(cubit->addAttachments());
        QCOMPARE(sizesOf(cubit->state().draft.attachments), accepted ? existing + picked : existing);
        QCOMPARE(cubit->state().error, accepted ? std::nullopt : std::optional(ComposeCubit::tooLargeText));
    }

    void filesThePickerFindsTooLargeAreRefused()
    {
        Draft draft;
        draft.attachments = {file(QStringLiteral("old"), 10'000'000)};
        open(draft);
        // The fake answers with this flag and no files, so the refusal has to come from the flag
        // and not from adding up sizes.
        picker->tooLarge = true;
        awaitTask(cubit->addAttachments());
        // The picker is told what is left of the 25 MB, so it can refuse before reading anything.
        QCOMPARE(picker->budgets, QList<qint64>{26'214'400 - 10'000'000});
        QCOMPARE(sizesOf(cubit->state().draft.attachments), QList<qsizetype>{10'000'000});
        QCOMPARE(cubit->state().error, ComposeCubit::tooLargeText);
    }

    void attachmentsInOrder()
    {
        picker->files = {file(QStringLiteral("a.txt"), 1), file(QStringLiteral("b.txt"), 2)};
        awaitTask(cubit->addAttachments());
        // Replacing the fake's files makes the second pick return c.txt alone; the three entries
        // shown below prove that a pick adds to the list.
        picker->files = {file(QStringLiteral("c.txt"), 3)};
        awaitTask(cubit->addAttachments());
        const QVariantList shown = cubit->attachments();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).toMap().value(QStringLiteral("filename")).toString(), QStringLiteral("c.txt"));
        QCOMPARE(shown.at(2).toMap().value(QStringLiteral("sizeLabel")).toString(), QStringLiteral("3 B"));

        // Cancelling the dialog changes nothing, not even the error.
        makeError();
        // An answer with no files and no tooLarge flag is what a cancelled dialog looks like to
        // the session.
        picker->files.clear();
        awaitTask(cubit->addAttachments());
        QCOMPARE(cubit->state().draft.attachments.size(), 3);
        QCOMPARE(cubit->state().error, ComposeCubit::noRecipientText);
    }

    void attachmentsPickedAfterCloseAreDropped()
    {
        // The dialog is still open when the session closes. The pick then finishes in a session
        // that has ended, and its file must not be added.
        picker->hold = true;
        picker->files = {file(QStringLiteral("a.txt"), 1)};
        cubit->startAddAttachments();
        cubit->close();
        picker->releaseAll();
        QVERIFY(cubit->state().draft.attachments.isEmpty());
    }

    // A send commits To, then Cc, then Cco, and stops at the first field with an invalid piece.
    // What was valid up to then stays added: in the first row To is committed, Cc gains one
    // address and keeps nada, and Cco is still as typed. The check for at least one recipient
    // comes after the commits, so an address that was just typed is enough, in Cco as well.
    void sendChecks_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("recipients"); // after the checks, to|cc|bcc
        QTest::addColumn<QString>("pendingCc");
        QTest::addColumn<QString>("pendingBcc");
        QTest::newRow("To committed, stops at Cc, Cco untouched") << "ana@x.com"
                                                                  << "bia@x.com; nada"
                                                                  << "também nada"
                                                                  << "Endereço inválido: nada"
                                                                  << "ana@x.com|bia@x.com|"
                                                                  << "nada"
                                                                  << "também nada";
        QTest::newRow("invalid To stops before Cc") << "ana@x.com, x, y"
                                                    << "bia@x.com"
                                                    << ""
                                                    << "Endereço inválido: x, y"
                                                    << "ana@x.com||"
                                                    << "bia@x.com"
                                                    << "<missing>";
        QTest::newRow("no recipient") << ""
                                      << ""
                                      << ""
                                      << "Informe pelo menos um destinatário."
                                      << "||"
                                      << "<missing>"
                                      << "<missing>";
        QTest::newRow("only separators") << " ;, "
                                         << ""
                                         << ""
                                         << "Informe pelo menos um destinatário."
                                         << "||"
                                         << "<missing>"
                                         << "<missing>";
        QTest::newRow("typed address is sent") << "ana@x.com"
                                               << ""
                                               << ""
                                               << ""
                                               << "ana@x.com||"
                                               << "<missing>"
                                               << "<missing>";
        QTest::newRow("blind copy alone is enough") << ""
                                                    << ""
                                                    << "bia@x.com"
                                                    << ""
                                                    << "||bia@x.com"
                                                    << "<missing>"
                                                    << "";
    }
    void sendChecks()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, bcc);
        QFETCH(QString, error);
        QFETCH(QString, recipients);
        QFETCH(QString, pendingCc);
        QFETCH(QString, pendingBcc);
        // Empty cells are not typed at all, so their keys stay missing. In the table <missing>
        // therefore means never typed in, while a field that was fully committed reads as empty.
        if (!to.isEmpty())
            cubit->pendingChanged(RecipientKind::to, to);
        if (!cc.isEmpty())
            cubit->pendingChanged(RecipientKind::cc, cc);
        if (!bcc.isEmpty())
            cubit->pendingChanged(RecipientKind::bcc, bcc);
        awaitTask(cubit->send());
        const ComposeState &state = cubit->state();
        QCOMPARE(state.error.value_or(QString()), error);
        // The bar separates the three fields here and also the addresses of one field in joined;
        // the rows keep to one address per field, so the text stays clear.
        QCOMPARE(joined(state.draft.to) + '|' + joined(state.draft.cc) + '|' + joined(state.draft.bcc), recipients);
        QCOMPARE(state.pending.value(RecipientKind::cc, QStringLiteral("<missing>")), pendingCc);
        QCOMPARE(state.pending.value(RecipientKind::bcc, QStringLiteral("<missing>")), pendingBcc);
        // A send stopped by a check must not reach the repository. One that passes reaches it
        // once, with the draft as it stands after the commits.
        QCOMPARE(compose->calls.size(), error.isEmpty() ? 1 : 0);
        QCOMPARE(state.status, error.isEmpty() ? ComposeStatus::sent : ComposeStatus::editing);
        if (error.isEmpty())
            QCOMPARE(compose->calls.first()->draft, state.draft);
    }

    void sendingRunsOnceAndCanBeRetried()
    {
        // With the answer held, the state between start and answer can be seen. The second
        // startSend below falls in that time and is ignored; otherwise a doubled click would send
        // the message twice.
        compose->hold = true;
        cubit->pendingChanged(RecipientKind::to, kAna);
        cubit->subjectChanged(QStringLiteral("Olá"));
        cubit->startSend();
        QCOMPARE(cubit->state().status, ComposeStatus::sending);
        cubit->startSend();
        QCOMPARE(compose->calls.size(), 1);

        // The failure brings back editing with subject and recipients intact, so a retry needs no
        // typing.
        compose->release(0, failWith(Failure{failure_text::offline}));
        QCOMPARE(cubit->state().status, ComposeStatus::editing);
        QCOMPARE(cubit->state().error, failure_text::offline);
        QVERIFY(!cubit->state().unauthorized);
        QCOMPARE(cubit->state().draft.subject, QStringLiteral("Olá"));
        QCOMPARE(joined(cubit->state().draft.to), kAna);

        // The retry clears the old error at once, before its answer is known. It is call 1 and, as
        // release gets no other outcome for it, it succeeds.
        cubit->startSend();
        QCOMPARE(cubit->state().status, ComposeStatus::sending);
        QVERIFY(!cubit->state().error);
        compose->release(1);
        QCOMPARE(cubit->state().status, ComposeStatus::sent);
        QCOMPARE(compose->calls.size(), 2);
    }

    // Exceptions of different types do not fit one column, so a number picks what is thrown. A
    // Failure shows its own text, and its second field marks the session as over. Other exceptions
    // get the general text, so wording such as bad answer is not shown.
    void sendFailures_data()
    {
        QTest::addColumn<int>("kind"); // 0 Failure, 1 unauthorised Failure, 2 std exception, 3 anything else
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("service error") << 0 << "Erro 500" << false;
        QTest::newRow("session over") << 1 << "Sessão expirada." << true;
        QTest::newRow("unexpected exception") << 2 << "Não foi possível enviar a mensagem." << false;
        QTest::newRow("anything thrown") << 3 << "Não foi possível enviar a mensagem." << false;
    }
    void sendFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        QFETCH(bool, unauthorized);
        compose->outcome = [kind]() -> QString {
            switch (kind) {
            case 0:
                throw Failure{QStringLiteral("Erro 500")};
            case 1:
                throw Failure{QStringLiteral("Sessão expirada."), true};
            case 2:
                throw std::runtime_error("bad answer");
            // An int is no std::exception, so a handler for that type alone would let it escape
            // from the send.
            default:
                throw 42;
            }
        };
        cubit->pendingChanged(RecipientKind::to, kAna);
        awaitTask(cubit->send());
        QCOMPARE(cubit->state().status, ComposeStatus::editing);
        QCOMPARE(cubit->state().error, error);
        QCOMPARE(cubit->state().unauthorized, unauthorized);
        QCOMPARE(joined(cubit->state().draft.to), kAna);
    }

    void answersAfterCloseAreDropped()
    {
        compose->hold = true;
        cubit->pendingChanged(RecipientKind::to, kAna);
        cubit->startSend();
        cubit->close();
        // The failure arrives, but the state stays as close() left it: the status is still sending
        // and no error shows.
        compose->release(0, failWith(Failure{failure_text::offline}));
        QCOMPARE(cubit->state().status, ComposeStatus::sending);
        QVERIFY(!cubit->state().error);

        // A session that has ended sends nothing more.
        awaitTask(cubit->send());
        QCOMPARE(compose->calls.size(), 1);

        // Nor does an answer reach a holder that is gone.
        open();
        cubit->pendingChanged(RecipientKind::to, kAna);
        cubit->startSend();
        cubit.reset();
        // The fake still lists the earlier call, so this one has index 1. Its answer resumes a
        // coroutine whose session is destroyed, and using a member of the session there would read
        // freed memory.
        compose->release(1);
    }

    // A reply is compared with how it opened, so its given subject and quote ask for nothing while
    // one added letter does. A new message asks once it has content; blanks are not content, and
    // neither is the sender, which is set in these rows too.
    void discardNeedsConfirmation_data()
    {
        QTest::addColumn<ComposeMode>("mode");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("untouched reply") << ComposeMode::reply << "Re: Oi"
                                         << "\n\n> Oi" << false;
        QTest::newRow("reply with one more character") << ComposeMode::reply << "Re: Oi"
                                                       << "x\n\n> Oi" << true;
        QTest::newRow("new message with a blank subject") << ComposeMode::newMessage << "   "
                                                          << "" << false;
        QTest::newRow("new message with a subject") << ComposeMode::newMessage << "Oi"
                                                    << "" << true;
    }
    void discardNeedsConfirmation()
    {
        QFETCH(ComposeMode, mode);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(bool, confirm);
        Draft draft;
        draft.mode = mode;
        draft.from = kAna;
        if (mode == ComposeMode::reply) {
            draft.to = addrs(kBia);
            draft.subject = QStringLiteral("Re: Oi");
            draft.text = QStringLiteral("\n\n> Oi");
        }
        open(draft, {kAna, kBia});
        QVERIFY(!cubit->needsDiscardConfirmation());
        cubit->subjectChanged(subject);
        cubit->textChanged(text);
        QCOMPARE(cubit->needsDiscardConfirmation(), confirm);
    }

    // Success hangs on the status, not on the body: 200 with plain text or an array and 201 with
    // no body all count as sent, though they hold no message_id. A refusal shows the error text
    // from its JSON answer.
    void sendThroughTheService_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: sent
        QTest::newRow("message id") << 200 << QByteArray(R"({"message_id":"<m1@kestrim>"})") << "";
        QTest::newRow("success with a text body") << 200 << QByteArray("ok") << "";
        QTest::newRow("success with a JSON array") << 200 << QByteArray("[1,2]") << "";
        QTest::newRow("created, no body") << 201 << QByteArray() << "";
        QTest::newRow("refused") << 422 << QByteArray(R"({"error":"Destinatário recusado."})")
                                 << "Destinatário recusado.";
    }
    void sendThroughTheService()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        FakeService service;
        EngineHttp http(service.baseUrl());
        service.on("POST", QStringLiteral("/v1/send"), FakeResponse::json(status, body));
        Draft draft;
        draft.from = kAna;
        // The repository holds a pointer to http, a local of this test. The session is therefore
        // reset on the last line, before http and the service go; cleanup runs after that and
        // would be too late.
        cubit = std::make_unique<ComposeCubit>(std::make_shared<ComposeRepositoryImpl>(&http), contacts, picker, draft,
                                               QStringList{kAna});
        cubit->pendingChanged(RecipientKind::to, kBia);
        awaitTask(cubit->send());
        QCOMPARE(cubit->state().status, error.isEmpty() ? ComposeStatus::sent : ComposeStatus::editing);
        QCOMPARE(cubit->state().error.value_or(QString()), error);
        QCOMPARE(service.requests().size(), 1);
        // The mailbox in the query comes from the draft's sender.
        QCOMPARE(service.requests().first().queryValue(QStringLiteral("mailbox")), kAna);
        cubit.reset();
    }

    void sendThatStallsTimesOutAndKeepsTheDraft()
    {
        FakeService service;
        ManualScheduler clock;
        EngineHttp http(service.baseUrl());
        // The timeout runs on the manual clock while the exchange itself goes through the event
        // loop. So clock.advance moves the deadline, and waitUntil lets events run until the
        // request has arrived or the session has reacted.
        http.setScheduler(clock);
        QPointer<FakeExchange> stalled;
        service.on("POST", QStringLiteral("/v1/send"), [&](FakeExchange *e) {
            if (!stalled)
                stalled = e; // the first send gets no answer at all
            else
                e->respond(FakeResponse::json(200, R"({"message_id":"<m1@kestrim>"})"));
        });
        Draft draft;
        draft.from = kAna;
        draft.to = addrs(kBia);
        draft.subject = QStringLiteral("Relatório");
        draft.text = QStringLiteral("Segue o arquivo.");
        draft.attachments = {file(QStringLiteral("a.bin"), 3 * 1024 * 1024)};
        cubit = std::make_unique<ComposeCubit>(std::make_shared<ComposeRepositoryImpl>(&http), contacts, picker, draft,
                                               QStringList{kAna});
        cubit->startSend();
        // The clock must not move before the request is there: the window below is worked out from
        // the size of its body.
        QVERIFY(FakeService::waitUntil([&] { return stalled != nullptr; }));
        QCOMPARE(cubit->state().status, ComposeStatus::sending);

        // Sending waits longer than a read, and longer still for a large body (4 MB here: 16 s more).
        const auto window = EngineHttp::timeoutFor(EngineHttp::transferTimeout, stalled->request().body.size());
        QCOMPARE(window, std::chrono::milliseconds(60'000 + 16'000));
        // At 75,999 ms the send must still be running, and events are processed so that an abort
        // fired too early would show. The last millisecond then ends it.
        clock.advance(window - std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
        QCOMPARE(cubit->state().status, ComposeStatus::sending);
        clock.advance(std::chrono::milliseconds(1));
        // The abort reaches the session through the event loop, so the new status is awaited
        // rather than read at once.
        QVERIFY(FakeService::waitUntil([&] { return cubit->state().status != ComposeStatus::sending; }));
        QCOMPARE(cubit->state().status, ComposeStatus::editing);
        QCOMPARE(cubit->state().error, failure_text::offline);
        QVERIFY(!cubit->state().unauthorized);
        // The local draft is the one the session was opened with, so this shows that the timeout
        // changed nothing in it.
        QCOMPARE(cubit->state().draft, draft);

        // The draft goes out as it was once the service answers again.
        awaitTask(cubit->send());
        QCOMPARE(cubit->state().status, ComposeStatus::sent);
        QCOMPARE(service.requests().size(), 2);
        // Equal bodies mean that the retry sends the same message, with no recipient added twice
        // and no attachment lost.
        QCOMPARE(service.requests().at(1).body, service.requests().at(0).body);
        cubit.reset();
    }
};

// Sockets and timers need an event loop but no window, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestComposeCubit)
#include "tst_compose_cubit.moc"
