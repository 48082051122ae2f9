// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts search: typing pause, only the latest answer shown, failures, closing, list rows.
#include "core/network/failure.h"
#include "features/contacts/presentation/state/contacts_cubit.h"

#include "support/gate.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Every search waits for the test, which answers it with contacts or a failure.
class HeldContacts final : public ContactsRepository
{
public:
    // Shared by the list and the suspended search, so the record lives on whichever of the two
    // lets go first.
    struct Call {
        QString query;
        int limit = 0;
        QList<Contact> answer;
        std::optional<Failure> failure;
        // Opened only after the answer or the failure is in place, because the search reads them
        // once it resumes.
        Gate gate;
    };
    // Kept in order of arrival and never shortened, so an index names the same search for the
    // whole test, answered or not.
    QList<std::shared_ptr<Call>> calls;

    // A QCoro task runs at once up to its first wait, so the call is in the list, with its
    // arguments, before the caller gets the task back. That lets a test count searches that have
    // no answer yet.
    QCoro::Task<QList<Contact>> search(QString query, int limit = defaultLimit) override
    {
        auto call = std::make_shared<Call>();
        call->query = query;
        call->limit = limit;
        calls.append(call);
        co_await call->gate;
        // A failure wins over an answer. A gate opened with neither, as in releaseAll(), gives an
        // empty list.
        if (call->failure)
            throw *call->failure;
        co_return QList<Contact>(call->answer);
    }

    // The search must have started already: the index has to be inside the list of calls.
    void answer(qsizetype index, QList<Contact> contacts)
    {
        calls.at(index)->answer = std::move(contacts);
        calls.at(index)->gate.open();
    }
    void fail(qsizetype index, Failure failure)
    {
        calls.at(index)->failure = std::move(failure);
        calls.at(index)->gate.open();
    }
    // Lets searches still waiting run to their end instead of staying suspended. Call it once the
    // cubit is gone: a holder that reacted with a new search would append to the list while it is
    // being walked.
    void releaseAll()
    {
        for (const auto &call : calls)
            call->gate.open();
    }
};

Contact contact(const QString &id, const QString &name, QStringList emails = {}, const QString &company = {})
{
    return {id, name, std::move(emails), company};
}

// Reads through data() and the role, as a view does, so it checks what the model shows and not
// what the state holds.
QStringList namesIn(const ContactListModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row).data(ContactListModel::NameRole).toString());
    return out;
}

} // namespace

class TestContactsCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<HeldContacts> repository;
    std::unique_ptr<ManualScheduler> scheduler;
    // Built with a reference to the scheduler, so it has to be destroyed before it.
    std::unique_ptr<ContactsCubit> cubit;

private Q_SLOTS:
    // Runs before each test function and each data row, so call indexes start from 0 and no wait
    // is left over from another test.
    void init()
    {
        repository = std::make_shared<HeldContacts>();
        scheduler = std::make_unique<ManualScheduler>();
        cubit = std::make_unique<ContactsCubit>(repository, *scheduler);
    }
    void cleanup()
    {
        // The order matters: with the cubit gone first, the answers released next reach no live
        // holder, and the scheduler it refers to goes last.
        cubit.reset();
        repository->releaseAll();
        scheduler.reset();
    }

    // Each new text restarts the 300 ms wait. Here 200 + 200 + 299 = 699 ms pass after the first
    // letter without a search, since no gap between two texts reaches 300 ms.
    void typingSearchesOnceAfterThePause()
    {
        cubit->queryChanged(QStringLiteral("a"));
        scheduler->advance(200ms);
        cubit->queryChanged(QStringLiteral("an"));
        scheduler->advance(200ms);
        cubit->queryChanged(QStringLiteral("ana"));
        scheduler->advance(299ms);
        QVERIFY(repository->calls.isEmpty());
        // Completes exactly 300 ms after the last text, so the search is due at the limit itself
        // and not after it.
        scheduler->advance(1ms);
        QCOMPARE(repository->calls.size(), 1);
        QCOMPARE(repository->calls.first()->query, QStringLiteral("ana"));
        // Written as a number and not as defaultLimit, so a change of the limit fails here.
        QCOMPARE(repository->calls.first()->limit, 20);
        QVERIFY(cubit->state().loading);

        // Clearing the field searches again, with the empty text, after the pause.
        cubit->queryChanged(QString());
        scheduler->advance(300ms);
        QCOMPARE(repository->calls.size(), 2);
        QCOMPARE(repository->calls.last()->query, QString());
    }

    void onlyTheLatestAnswerIsShown_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older answer arrives first") << true;
        QTest::newRow("older answer arrives last") << false;
    }
    void onlyTheLatestAnswerIsShown()
    {
        QFETCH(bool, olderFirst);
        // startSearch() skips the typing pause, so both searches are waiting at once without
        // moving the clock: "a" is call 0 and "an" is call 1.
        cubit->startSearch(QStringLiteral("a"));
        cubit->startSearch(QStringLiteral("an"));
        const QList<Contact> older{contact("1", QStringLiteral("Antigo"))};
        const QList<Contact> newer{contact("2", QStringLiteral("Ana"))};
        if (olderFirst) {
            repository->answer(0, older);
            // The older answer publishes nothing: the list waits for the latest search.
            QCOMPARE(cubit->state(), (ContactsState{{}, true, std::nullopt}));
            repository->answer(1, newer);
        } else {
            // The late answer arrives when loading is already over, and must not put "Antigo" back
            // in place of "Ana".
            repository->answer(1, newer);
            repository->answer(0, older);
        }
        QCOMPARE(cubit->state(), (ContactsState{newer, false, std::nullopt}));
        QCOMPARE(namesIn(*cubit->items()), QStringList{QStringLiteral("Ana")});
    }

    // Three searches in a row: call 0 fills the list, call 1 fails, and call 2 comes from typing.
    void failureEmptiesTheListUntilTheNextSearch()
    {
        cubit->startSearch(QString());
        repository->answer(0, {contact("1", QStringLiteral("Ana")), contact("2", QStringLiteral("Bia"))});
        cubit->startSearch(QStringLiteral("x"));
        // The list stays while the next search runs.
        QCOMPARE(cubit->state().items.size(), 2);
        repository->fail(1, Failure{failure_text::offline});
        QCOMPARE(cubit->state(), (ContactsState{{}, false, failure_text::offline}));
        QCOMPARE(cubit->items()->rowCount(), 0);

        // Typing again clears the message at once; the empty list shows under the progress bar.
        cubit->queryChanged(QStringLiteral("an"));
        scheduler->advance(300ms);
        QCOMPARE(cubit->state(), (ContactsState{{}, true, std::nullopt}));
        // An empty answer ends the loading with no message, so finding nobody stays distinct from
        // a failure.
        repository->answer(2, {});
        QCOMPARE(cubit->state(), (ContactsState{{}, false, std::nullopt}));
    }

    void closingCancelsTheWaitAndDropsAnswers()
    {
        // Sets up both things that closing must stop: a search in flight and a typed text still in
        // its pause.
        cubit->startSearch(QStringLiteral("a"));
        cubit->queryChanged(QStringLiteral("an"));
        QCOMPARE(scheduler->pendingCount(), 1);
        // Attached before close(), so a change published by closing itself would be counted too.
        QSignalSpy changed(cubit.get(), &StateHolderBase::stateChanged);
        cubit->close();
        QCOMPARE(scheduler->pendingCount(), 0);
        // Well past the 300 ms pause: the typed "an" would have become a second call by now.
        scheduler->advance(1s);
        QCOMPARE(repository->calls.size(), 1);
        repository->answer(0, {contact("1", QStringLiteral("Ana"))});
        QCOMPARE(changed.count(), 0);
        // The state stays as it was when the holder closed, still loading, because the late answer
        // is dropped whole.
        QVERIFY(cubit->state().loading);
        QCOMPARE(cubit->items()->rowCount(), 0);

        // A holder that is gone leaves no call behind.
        cubit = std::make_unique<ContactsCubit>(repository, *scheduler);
        // This time the holder is destroyed without close(), with the pause still pending.
        cubit->queryChanged(QStringLiteral("b"));
        cubit.reset();
        QCOMPARE(scheduler->pendingCount(), 0);
    }

    // The badge is the first letter in upper case, accents kept, or "?" without a name. The detail
    // joins the e-mails and then the company with " · ", and empty parts leave no separator
    // behind.
    void rows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("detail");
        QTest::newRow("everything") << "ana Souza" << QStringList{"ana@x.com", "ana@casa.com"} << "Kestrim"
                                    << "A"
                                    << "ana@x.com · ana@casa.com · Kestrim";
        QTest::newRow("no name, e-mail only") << "" << QStringList{"bia@x.com"} << ""
                                              << "?"
                                              << "bia@x.com";
        QTest::newRow("no e-mail, company only") << "Édson" << QStringList{} << "Kestrim"
                                                 << "É"
                                                 << "Kestrim";
        QTest::newRow("nothing") << "" << QStringList{} << ""
                                 << "?"
                                 << "";
    }
    void rows()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, emails);
        QFETCH(QString, company);
        QFETCH(QString, badge);
        QFETCH(QString, detail);
        ContactListModel model;
        model.setContacts({contact("1", name, emails, company)});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(ContactListModel::BadgeRole).toString(), badge);
        QCOMPARE(row.data(ContactListModel::DetailRole).toString(), detail);
        // The raw name comes back even when empty; the "?" belongs to the badge alone.
        QCOMPARE(row.data(ContactListModel::NameRole).toString(), name);
        QCOMPARE(row.data(ContactListModel::EmailsRole).toStringList(), emails);
        QCOMPARE(row.data(ContactListModel::CompanyRole).toString(), company);
    }

    void newListsChangeRowsWithoutReset()
    {
        ContactListModel model;
        // Watches the model during the whole test and reports a broken signal or index as a test
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setContacts({contact("1", "Ana"), contact("2", "Bia"), contact("3", "Caio")});
        QCOMPARE(inserted.count(), 1);
        // From 1, 2, 3 to 1, 4: row 0 is equal and stays silent, row 1 changes from Bia to Dora,
        // and row 2 is removed.
        model.setContacts({contact("1", "Ana"), contact("4", "Dora")});
        QCOMPARE(namesIn(model), (QStringList{"Ana", "Dora"}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The two arguments are the first and last changed cells; both on row 1 means that the
        // unchanged row 0 was not announced.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        model.setContacts({});
        QCOMPARE(model.rowCount(), 0);
        // Checked last, so it covers filling, changing and emptying. A reset would make a view
        // drop its selection and scroll position.
        QCOMPARE(reset.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestContactsCubit)
#include "tst_contacts_cubit.moc"
