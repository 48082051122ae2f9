// SPDX-License-Identifier: GPL-3.0-or-later
// "Enviar" with an undo delay: the message is held (and kept on disk) for the delay, then sent once;
// "Desfazer" within the delay brings the draft back as it was and nothing is sent; a send that fails
// keeps the draft; closing or signing out sends at once; another account never sends it.
#include "features/compose/presentation/state/compose_cubit.h"
#include "features/compose/presentation/state/drafts_cubit.h"
#include "features/compose/presentation/state/outbox_cubit.h"

#include "fakes.h"

#include <QSignalSpy>
#include <QTest>

// Runs the outbox against fakes for sending, storage and time, so a delay passes only when a test
// advances the clock. A session asked to send hands its message to the outbox, which counts it as
// pending while a copy sits in the draft store. From there it goes to the send fake, comes back
// through the reopen callback, or stays on disk after a failure or an account change. Tests follow
// a message by the id its session reports. Failure is registered as a metatype because a data
// column carries it.
Q_DECLARE_METATYPE(Failure)

using namespace std::chrono_literals;

namespace {

const QString kAna = QStringLiteral("ana@kestrim.com.br");

} // namespace

class TestComposeOutbox : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeCompose> compose;
    // Shared by the drafts cubit and the outbox, so both work on the same copy of a draft.
    std::shared_ptr<MemoryDraftStore> store;
    // Declared ahead of the two cubits built on it: members are destroyed in reverse order, so the
    // clock outlives them.
    std::unique_ptr<ManualScheduler> clock;
    std::unique_ptr<DraftsCubit> drafts;
    std::unique_ptr<OutboxCubit> outbox;
    QList<StoredDraft> reopened;

    // A session with a recipient, a subject and a body, ready to send.
    std::unique_ptr<ComposeCubit> written(const QString &text = QStringLiteral("Segue a planta."),
                                          const std::optional<StoredDraft> &resumed = {})
    {
        auto c = std::make_unique<ComposeCubit>(compose, std::make_shared<FakeContacts>(),
                                                std::make_shared<FakePicker>(),
                                                resumed ? resumed->draft : Draft::empty(), QStringList{kAna});
        drafts->attach(c.get(), resumed, kAna);
        c->holdSendsIn(outbox.get());
        // A resumed session already has its content, so the text argument is ignored then. The
        // cursor at 5 is a mark that undo has to bring back.
        if (!resumed) {
            c->addRecipient(RecipientKind::to, Address{QString(), QStringLiteral("joao@exemplo.com.br")});
            c->subjectChanged(QStringLiteral("Planta"));
            c->textChanged(text);
            c->setCursor(5);
        }
        return c;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs this before each test function and data row, so recorded calls, disk copies
        // and the clock start afresh.
        compose = std::make_shared<FakeCompose>();
        store = std::make_shared<MemoryDraftStore>();
        clock = std::make_unique<ManualScheduler>();
        drafts = std::make_unique<DraftsCubit>(store, *clock);
        drafts->setAccount(kAna);
        outbox = std::make_unique<OutboxCubit>(compose, store, *clock);
        outbox->setAccount(kAna);
        reopened.clear();
        // Records what undo and reopen hand back instead of opening a window.
        outbox->setReopen([this](const QVariant &v) { reopened.append(v.value<StoredDraft>()); });
    }

    void aHeldMessageGoesOnceAfterTheDelay()
    {
        QSignalSpy sent(outbox.get(), &OutboxCubit::sent);
        QSignalSpy drained(outbox.get(), &OutboxCubit::drained);
        auto c = written();
        c->send();
        QVERIFY(c->held());
        QVERIFY(c->heldId() > 0);
        QCOMPARE(outbox->pending(), 1);
        QVERIFY(compose->calls.isEmpty());
        // Its copy is on disk for the wait, and the session that went does not take it away.
        QCOMPARE(store->drafts.size(), 1);
        c->close();
        c.reset();
        QCOMPARE(store->drafts.size(), 1);

        // One millisecond short of the delay nothing may go; the next advance lands exactly on it
        // and sends.
        clock->advance(std::chrono::seconds(OutboxCubit::defaultDelaySeconds) - 1ms);
        QVERIFY(compose->calls.isEmpty());
        clock->advance(1ms);
        QCOMPARE(compose->calls.size(), 1);
        QCOMPARE(compose->calls.first()->draft.text, QStringLiteral("Segue a planta."));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(drained.size(), 1);
        QCOMPARE(outbox->pending(), 0);
        QVERIFY(store->drafts.isEmpty());
        clock->advance(1min);
        QCOMPARE(compose->calls.size(), 1);
    }

    void undoBringsTheDraftBackAndNothingGoes()
    {
        auto c = written();
        c->send();
        const int id = c->heldId();
        // The store holds a single draft here, so its first key is the held message's. It is read
        // before undo, to compare with the id that comes back.
        const QString draftId = store->drafts.firstKey();
        c.reset();
        QVERIFY(outbox->undo(id));
        QCOMPARE(reopened.size(), 1);
        const StoredDraft back = reopened.first();
        QCOMPARE(back.id, draftId);
        QCOMPARE(back.draft.text, QStringLiteral("Segue a planta."));
        QCOMPARE(back.draft.subject, QStringLiteral("Planta"));
        QCOMPARE(back.draft.to.size(), 1);
        QCOMPARE(back.cursor, 5);
        QCOMPARE(outbox->pending(), 0);
        clock->advance(1min);
        QVERIFY(compose->calls.isEmpty());
        // The first undo uses up the entry, so a second one with the same id returns false.
        QVERIFY(!outbox->undo(id));

        // The session that continues it owns the same disk copy, and sending it again sends it once.
        auto again = written(QString(), back);
        QCOMPARE(again->draftText(), QStringLiteral("Segue a planta."));
        QCOMPARE(again->openingCursor(), 5);
        again->textChanged(QStringLiteral("Segue a planta revisada."));
        again->send();
        QVERIFY(again->held());
        // Still one copy: the resumed session writes over the draft under its id instead of adding
        // another.
        QCOMPARE(store->drafts.size(), 1);
        QCOMPARE(store->drafts.first().draft.text, QStringLiteral("Segue a planta revisada."));
        clock->advance(1min);
        QCOMPARE(compose->calls.size(), 1);
        QCOMPARE(compose->calls.first()->draft.text, QStringLiteral("Segue a planta revisada."));
        QVERIFY(store->drafts.isEmpty());
    }

    void undoOnceOnItsWayIsTooLate()
    {
        // The fake records the call but leaves it unanswered until released, which keeps the
        // message in flight while undo is tried. It counts as pending until the answer comes.
        compose->hold = true;
        QSignalSpy sent(outbox.get(), &OutboxCubit::sent);
        auto c = written();
        c->send();
        const int id = c->heldId();
        clock->advance(1min);
        QCOMPARE(compose->calls.size(), 1);
        QVERIFY(!outbox->undo(id));
        QVERIFY(reopened.isEmpty());
        QCOMPARE(outbox->pending(), 1);
        compose->releaseAll();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(outbox->pending(), 0);
    }

    void aFailedSendKeepsTheDraftToOpenAgain_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("refused") << Failure(QStringLiteral("Endereço inválido: joao@.exemplo")) << false;
        QTest::newRow("session ended") << Failure(QStringLiteral("Sessão expirada"), true) << true;
    }
    void aFailedSendKeepsTheDraftToOpenAgain()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, unauthorized);
        // The send ends in the row's Failure, whose message and unauthorized flag should come out
        // of the failed signal after the id.
        compose->outcome = [failure]() -> QString { throw failure; };
        QSignalSpy failed(outbox.get(), &OutboxCubit::failed);
        auto c = written();
        c->send();
        const int id = c->heldId();
        clock->advance(1min);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toInt(), id);
        QCOMPARE(failed.first().at(1).toString(), failure.message);
        QCOMPARE(failed.first().at(2).toBool(), unauthorized);
        QCOMPARE(store->drafts.size(), 1);
        QVERIFY(outbox->reopen(id));
        QCOMPARE(reopened.size(), 1);
        QCOMPARE(reopened.first().draft.text, QStringLiteral("Segue a planta."));
        // Reopening uses up the entry too, so the same draft cannot be brought back twice.
        QVERIFY(!outbox->reopen(id));
    }

    void withoutADelayTheSessionSendsItself()
    {
        // With no delay there is nothing to hold: the session makes the call itself, the outbox
        // stays at 0 pending and the clock need not move.
        outbox->setDelaySeconds(0);
        auto c = written();
        c->send();
        QVERIFY(!c->held());
        QVERIFY(c->sent());
        QCOMPARE(compose->calls.size(), 1);
        QCOMPARE(outbox->pending(), 0);
        // Out of range is kept within what the choice offers.
        outbox->setDelaySeconds(-3);
        QCOMPARE(outbox->delaySeconds(), 0);
        outbox->setDelaySeconds(600);
        QCOMPARE(outbox->delaySeconds(), OutboxCubit::longestDelaySeconds);
    }

    void closingSendsEverythingHeldAtOnce()
    {
        compose->hold = true;
        QSignalSpy drained(outbox.get(), &OutboxCubit::drained);
        auto first = written(QStringLiteral("um"));
        first->send();
        auto second = written(QStringLiteral("dois"));
        second->send();
        QCOMPARE(outbox->pending(), 2);
        outbox->sendAllNow();
        QCOMPARE(compose->calls.size(), 2);
        compose->release(0);
        // One answer still leaves the other message in flight, so drained has to wait for the
        // second.
        QCOMPARE(drained.size(), 0);
        compose->release(1);
        QCOMPARE(drained.size(), 1);
        // Their timers were cancelled: nothing goes twice.
        clock->advance(1min);
        QCOMPARE(compose->calls.size(), 2);
    }

    void anotherAccountNeverSendsIt()
    {
        QSignalSpy drained(outbox.get(), &OutboxCubit::drained);
        auto c = written();
        c->send();
        outbox->setAccount(QStringLiteral("bia@kestrim.com.br"));
        clock->advance(1min);
        QVERIFY(compose->calls.isEmpty());
        // The outbox reports itself drained although nothing was sent, so code waiting for that
        // signal is not left hanging by an account change.
        QCOMPARE(drained.size(), 1);
        // It waits on disk as the first account's draft.
        QCOMPARE(store->list(kAna).size(), 1);
    }
};

// No widgets are created, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestComposeOutbox)
#include "tst_compose_outbox.moc"
