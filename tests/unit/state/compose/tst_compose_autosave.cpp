// SPDX-License-Identifier: GPL-3.0-or-later
// Drafts kept while they are written: saved a moment after typing stops (and at the latest a few
// seconds into a long burst), on close, never for an untouched draft; removed once sent or thrown
// away. The window-wide holder gives a session back to its mailbox and offers what a run left.
#include "features/compose/presentation/state/compose_cubit.h"
#include "features/compose/presentation/state/drafts_cubit.h"

#include "fakes.h"
#include "support/await.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kAna = QStringLiteral("ana@kestrim.com.br");
const QString kBox = QStringLiteral("ana@kestrim.com.br");

} // namespace

// Runs real compose sessions against the DraftsCubit, with a store in memory and a clock that the
// tests move by hand. An edit reaches the session, a timer or close() asks for a save, and the
// holder writes a StoredDraft to the store. saves grows with each successful write while drafts
// holds one copy per id, so the two together tell a rewrite from a removal.
class TestComposeAutosave : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeCompose> compose;
    std::shared_ptr<MemoryDraftStore> store;
    std::unique_ptr<ManualScheduler> clock;
    std::unique_ptr<DraftsCubit> drafts;

    // attach links the session to the store, so it comes before any edit. A resumed copy is passed
    // here as well as its draft in the constructor, so that later saves keep its id. The caller
    // owns the session; the holder gets a bare pointer.
    std::unique_ptr<ComposeCubit> session(Draft draft = Draft::empty(), const std::optional<StoredDraft> &resumed = {})
    {
        auto cubit = std::make_unique<ComposeCubit>(compose, std::make_shared<FakeContacts>(),
                                                    std::make_shared<FakePicker>(), std::move(draft),
                                                    QStringList{kBox});
        drafts->attach(cubit.get(), resumed, kBox);
        return cubit;
    }

private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, so no draft carries over.
    // The account is set before a session opens, since saved drafts are stamped with it.
    void init()
    {
        compose = std::make_shared<FakeCompose>();
        store = std::make_shared<MemoryDraftStore>();
        clock = std::make_unique<ManualScheduler>();
        drafts = std::make_unique<DraftsCubit>(store, *clock);
        drafts->setAccount(kAna);
    }

    // Edits at 0, 600 and 1200 ms each restart the quiet time, so the save falls autosaveQuiet
    // after the last one. The check one millisecond earlier fixes that limit, and the cursor set
    // last must be in the same write.
    void savesAMomentAfterTypingStops()
    {
        auto c = session();
        c->textChanged(QStringLiteral("O"));
        clock->advance(600ms);
        c->textChanged(QStringLiteral("Ol"));
        clock->advance(600ms);
        c->textChanged(QStringLiteral("Olá"));
        c->setCursor(3);
        clock->advance(ComposeCubit::autosaveQuiet - 1ms);
        QVERIFY(store->saves.isEmpty());
        clock->advance(1ms);
        QCOMPARE(store->saves.size(), 1);
        const StoredDraft &saved = store->saves.first();
        QCOMPARE(saved.draft.text, QStringLiteral("Olá"));
        QCOMPARE(saved.cursor, 3);
        QCOMPARE(saved.account, kAna);
        QCOMPARE(saved.mailbox, kBox);
        QCOMPARE(saved.savedAt, clock->now());
        // Nothing changed since: no second write.
        clock->advance(10s);
        QCOMPARE(store->saves.size(), 1);
    }

    void aLongBurstIsSavedWithinTheLongestWait()
    {
        auto c = session();
        QString text;
        // 60 steps of 200 ms make 12 s with pauses shorter than the quiet time, so that timer does
        // not run out and the longest wait alone causes the saves.
        for (int i = 0; i < 60; ++i) {
            text += QLatin1Char('a');
            c->textChanged(text);
            clock->advance(200ms);
        }
        // 12 s of steady typing: saved every few seconds, never more than the longest wait apart.
        QVERIFY(store->saves.size() >= 2);
        // The first gap counts from the start of typing, 12,000 ms back from now.
        QDateTime last = QDateTime(clock->now()).addMSecs(-12'000);
        for (const StoredDraft &s : store->saves) {
            QVERIFY(last.msecsTo(s.savedAt) <= ComposeCubit::autosaveLongest.count());
            last = s.savedAt;
        }
    }

    void closingSavesWhatIsPendingAndSaysSo()
    {
        auto c = session();
        c->subjectChanged(QStringLiteral("Orçamento"));
        // The spy must be in place before close(), as draftKept is emitted during it.
        QSignalSpy kept(c.get(), &ComposeCubit::draftKept);
        c->close();
        QCOMPARE(store->saves.size(), 1);
        QCOMPARE(store->saves.first().draft.subject, QStringLiteral("Orçamento"));
        QCOMPARE(kept.size(), 1);
        // The timer that was pending writes nothing more.
        clock->advance(10s);
        QCOMPARE(store->saves.size(), 1);
        // A holder dropped without close() saves too.
        auto d = session();
        d->textChanged(QStringLiteral("sem fechar"));
        d.reset();
        QCOMPARE(store->saves.last().draft.text, QStringLiteral("sem fechar"));
    }

    // The reply opens with a recipient, a subject and quoted text, so what counts is the
    // difference from how it opened. A new message with nothing but white space counts as blank.
    void nothingWorthKeepingIsNotWritten_data()
    {
        QTest::addColumn<Draft>("opening");
        QTest::addColumn<QString>("typed");
        Draft reply;
        reply.mode = ComposeMode::reply;
        reply.to = {{QString(), QStringLiteral("joao@exemplo.com.br")}};
        reply.subject = QStringLiteral("Re: Oi");
        reply.text = QStringLiteral("\n\n> Oi");
        QTest::newRow("blank new message") << Draft::empty() << QStringLiteral("   \n");
        QTest::newRow("reply left as it opened") << reply << reply.text;
    }
    void nothingWorthKeepingIsNotWritten()
    {
        QFETCH(Draft, opening);
        QFETCH(QString, typed);
        auto c = session(opening);
        // A real save comes first, so that the later edit has a copy to take away. The count of
        // saves then stays at 1: going back removes the copy rather than writing an empty one.
        c->textChanged(QStringLiteral("algo"));
        clock->advance(5s);
        QCOMPARE(store->saves.size(), 1);
        // Taken back to nothing worth keeping: the copy goes rather than lingering.
        c->textChanged(typed);
        clock->advance(5s);
        QVERIFY(store->drafts.isEmpty());
        c->close();
        QCOMPARE(store->saves.size(), 1);
        QVERIFY(store->drafts.isEmpty());
        QVERIFY(!c->hasDraftWorthKeeping());
    }

    void sentOrThrownAwayIsRemoved()
    {
        auto c = session();
        c->addRecipient(RecipientKind::to, {QString(), QStringLiteral("joao@exemplo.com.br")});
        c->textChanged(QStringLiteral("Segue."));
        clock->advance(5s);
        QCOMPARE(store->drafts.size(), 1);
        // Sending must remove the stored copy, and close() afterwards must not write the same text
        // again.
        awaitTask(c->send());
        QVERIFY(c->sent());
        QVERIFY(store->drafts.isEmpty());
        c->close();
        QVERIFY(store->drafts.isEmpty());

        auto d = session();
        d->textChanged(QStringLiteral("rascunho"));
        clock->advance(5s);
        // This edit leaves a timer pending. forgetDraft has to cancel it as well as remove the
        // copy, or the draft would return within the next 5 s. That leaves two saves in all, one
        // per session.
        d->textChanged(QStringLiteral("rascunho mais"));
        d->forgetDraft();
        clock->advance(5s);
        d->close();
        QVERIFY(store->drafts.isEmpty());
        QCOMPARE(store->saves.size(), 2);
    }

    void aFailedSaveIsTriedAgain()
    {
        auto c = session();
        store->failing = true;
        c->textChanged(QStringLiteral("um"));
        clock->advance(5s);
        QVERIFY(store->drafts.isEmpty());
        store->failing = false;
        // A failed save leaves the edit pending, so close() writes it though nothing was typed
        // since.
        c->close();
        QCOMPARE(store->drafts.first().draft.text, QStringLiteral("um"));
    }

    void aResumedDraftContinuesItsCopy()
    {
        StoredDraft left;
        left.id = QStringLiteral("left-1");
        left.account = kAna;
        left.mailbox = kBox;
        left.cursor = 4;
        left.draft.text = QStringLiteral("Três parágrafos");
        store->drafts.insert(left.id, left);

        // The id is carried over, so the next save replaces left-1 in the store instead of adding
        // a second draft.
        auto c = session(left.draft, left);
        QCOMPARE(c->openingCursor(), 4);
        // Unchanged, it is already on disk; closing with the window's × asks first, as it would lose it.
        QVERIFY(c->needsDiscardConfirmation());
        QVERIFY(c->hasDraftWorthKeeping());
        c->textChanged(left.draft.text + QStringLiteral(" e mais"));
        clock->advance(5s);
        QCOMPARE(store->drafts.size(), 1);
        QCOMPARE(store->drafts.value(left.id).draft.text, QStringLiteral("Três parágrafos e mais"));
    }

    void theWindowHolderGivesSessionsBackAndOffersWhatWasLeft()
    {
        StoredDraft left;
        left.id = QStringLiteral("left-1");
        left.account = kAna;
        left.draft.text = QStringLiteral("de ontem");
        StoredDraft others = left;
        others.id = QStringLiteral("bia-1");
        others.account = QStringLiteral("bia@kestrim.com.br");
        store->drafts.insert(left.id, left);
        store->drafts.insert(others.id, others);
        // The store was filled after init had set the account; leaving the account and entering it
        // again makes the holder look for drafts anew.
        drafts->setAccount(QString());
        drafts->setAccount(kAna);

        // Offered once, and never another account's.
        const QVariant offer = drafts->nextOffer();
        QCOMPARE(offer.value<StoredDraft>().id, left.id);
        QVERIFY(!drafts->nextOffer().isValid());

        // A session whose screen goes is parked at its mailbox and given back there once.
        auto c = session();
        c->textChanged(QStringLiteral("a meio"));
        QVERIFY(drafts->hasUnsentOpen());
        c->close();
        QVERIFY(!drafts->hasUnsentOpen());
        QVERIFY(!drafts->takeParked(QStringLiteral("outra@kestrim.com.br")).isValid());
        const QVariant parked = drafts->takeParked(kBox);
        QCOMPARE(parked.value<StoredDraft>().draft.text, QStringLiteral("a meio"));
        QVERIFY(!drafts->takeParked(kBox).isValid());

        // Signing out keeps what is on disk; another account then sees none of it.
        drafts->setAccount(QStringLiteral("bia@kestrim.com.br"));
        QCOMPARE(drafts->nextOffer().value<StoredDraft>().id, others.id);
        QVERIFY(!drafts->nextOffer().isValid());
        QVERIFY(!drafts->takeParked(kBox).isValid());
    }

    void theQuestionsAnswersActOnEveryOpenSession()
    {
        auto a = session();
        auto b = session();
        a->textChanged(QStringLiteral("primeiro"));
        b->textChanged(QStringLiteral("segundo"));
        QVERIFY(drafts->hasDrafts());
        // saveOpen writes at once, without waiting for the clock. discardOpen removes both copies
        // and makes the sessions forget their text, which is why closing them writes nothing.
        drafts->saveOpen();
        QCOMPARE(store->drafts.size(), 2);
        drafts->discardOpen();
        QVERIFY(store->drafts.isEmpty());
        QVERIFY(!drafts->hasUnsentOpen());
        a->close();
        b->close();
        QVERIFY(store->drafts.isEmpty());

        StoredDraft left;
        left.id = QStringLiteral("left-1");
        left.account = kAna;
        left.draft.text = QStringLiteral("de ontem");
        store->drafts.insert(left.id, left);
        // Both sessions are closed by now, so hasDrafts must count stored copies too, and
        // discardAll must reach them.
        QVERIFY(drafts->hasDrafts());
        drafts->discardAll();
        QVERIFY(!drafts->hasDrafts());
    }
};

QTEST_GUILESS_MAIN(TestComposeAutosave)
#include "tst_compose_autosave.moc"
