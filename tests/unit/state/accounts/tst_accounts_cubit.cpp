// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/accounts_cubit.h"

#include "support/await.h"
#include "unit/state/accounts/fake_accounts.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives AccountsCubit against the fake repositories and checks its state, the results it returns
// and the mailbox it asks to remember. A typical test starts an operation, finds the request it
// left in the fake's log, answers or fails it by hand, and then compares. Answers are variants of
// one standard account, so an expected space or mailbox can be worked out from that layout. Each
// test and each data row gets its own cubit and fakes, and the cubit is closed before leftover
// requests are drained.
const QString kAna = QStringLiteral("ana@kestrim.com.br");
const QString kGmail = QStringLiteral("ana.souza@gmail.com");
const QString kLoja = QStringLiteral("loja@kestrim.com.br");
const QString kVendas = QStringLiteral("vendas@kestrim.com.br");

LinkedMailbox box(const QString &email, bool primary = false)
{
    return LinkedMailbox{email, primary, QString()};
}

// The name repeats the id and the other fields keep their Space defaults, which
// viewsReadTheOpenSpaceAsMaps relies on when it checks the colour and the notify mode.
Space space(const QString &id, QList<LinkedMailbox> mailboxes)
{
    Space s;
    s.id = id;
    s.name = id;
    s.mailboxes = std::move(mailboxes);
    return s;
}

/** pessoal: ana (primary), gmail; trabalho: loja, vendas (primary, not first); vazio: nothing. */
KestrimAccount standardAccount()
{
    // vendas is primary but listed second, so a test can tell "the primary mailbox" from "the
    // first mailbox": opening trabalho must give vendas, not loja.
    return KestrimAccount{kAna,
                          {space(QStringLiteral("pessoal"), {box(kAna, true), box(kGmail)}),
                           space(QStringLiteral("trabalho"), {box(kLoja), box(kVendas, true)}),
                           space(QStringLiteral("vazio"), {})}};
}

/** @brief The account with `mutate` applied, for the answers of changes. */
template<class F>
KestrimAccount changed(F mutate)
{
    // Starts from a fresh account on each call, so one row's edits cannot leak into another.
    KestrimAccount account = standardAccount();
    mutate(account);
    return account;
}

// Returns a reference into `account`, so appending or clearing through it edits the account
// itself. The reference must not be kept across a change to the list of spaces.
QList<LinkedMailbox> &mailboxesOf(KestrimAccount &account, const QString &spaceId)
{
    for (Space &s : account.spaces) {
        if (s.id == spaceId)
            return s.mailboxes;
    }
    // qFatal ends the program, so a mistyped id stops the run at once and no return value is
    // needed here.
    qFatal("no such space");
}

// Looks through every space, so the caller need not know which one holds the address. An address
// found nowhere leaves the account as it was.
void removeMailbox(KestrimAccount &account, const QString &email)
{
    for (Space &s : account.spaces)
        s.mailboxes.removeIf([&](const LinkedMailbox &m) { return m.email == email; });
}

} // namespace

class TestAccountsCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeAccounts> accounts;
    std::shared_ptr<FakePreferences> preferences;
    // Shares both fakes with the test, which keeps its own pointers to read the log and the
    // writes.
    std::unique_ptr<AccountsCubit> cubit;

    /** @brief Loads the standard account with this mailbox remembered; the preference writes start empty. */
    void loadStandard(const std::optional<QString> &remembered = std::nullopt)
    {
        // Set before load(), which reads it to choose the mailbox to open. With nothing
        // remembered, the account opens at ana in pessoal.
        preferences->remembered = remembered;
        auto task = cubit->load();
        accounts->log.waiting(QStringLiteral("me"))->answer(standardAccount());
        QVERIFY(task.isReady());
        // From here the list holds only writes made by the test's own steps.
        preferences->writes.clear();
    }

    /** @brief Runs a change and answers it with `answer`; gives what the change gave back. */
    std::optional<QString> runChange(QCoro::Task<std::optional<QString>> task, const KestrimAccount &answer)
    {
        // The operation has already started by the time its task arrives here, so its request is
        // the newest log entry. Nothing else may send a request between starting the change and
        // calling this helper.
        const auto call = accounts->log.all().last();
        call->answer(answer);
        // Awaited only after the answer is given; the other way round, the task would have nothing
        // to complete it.
        return awaitTask(std::move(task));
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before every test function and every data row, so logs, writes and
        // state never carry over.
        accounts = std::make_shared<FakeAccounts>();
        preferences = std::make_shared<FakePreferences>();
        cubit = std::make_unique<AccountsCubit>(accounts, preferences, kAna);
    }

    void cleanup()
    {
        // The order matters: the cubit is closed first, so whatever drain sets off meets a closed
        // holder, and destroyed last, so it still exists while that happens.
        cubit->close();
        accounts->log.drain();
        cubit.reset();
    }

    void startsWithTheSignedInMailboxAlone()
    {
        const AccountsState &s = cubit->state();
        QCOMPARE(s, AccountsState::initial(kAna));
        QCOMPARE(s.mailbox, kAna);
        QVERIFY(!s.ready);
        QCOMPARE(s.space(), std::nullopt);
        // Before any account is loaded the list is not empty: the signed-in address stands in as a
        // single primary mailbox.
        QCOMPARE(s.spaceMailboxes(), (QList<LinkedMailbox>{LinkedMailbox{kAna, true, QString()}}));
    }

    void load_data()
    {
        QTest::addColumn<KestrimAccount>("account");
        QTest::addColumn<QString>("remembered"); // empty: nothing remembered
        QTest::addColumn<QString>("spaceId");    // empty: none
        QTest::addColumn<QString>("mailbox");

        const KestrimAccount standard = standardAccount();
        QTest::newRow("first run opens the signed-in mailbox") << standard << ""
                                                               << "pessoal" << kAna;
        // The space follows the mailbox: loja lives in trabalho, so trabalho opens rather than the
        // first space.
        QTest::newRow("remembered mailbox in another space") << standard << kLoja << "trabalho" << kLoja;
        QTest::newRow("remembered mailbox unlinked elsewhere") << standard << "velha@kestrim.com.br"
                                                               << "pessoal" << kAna;
        // Differs from loja only in letter case, yet counts as unknown and falls back to ana in
        // pessoal.
        QTest::newRow("remembered mailbox matches by exact text only") << standard << "LOJA@kestrim.com.br"
                                                                       << "pessoal" << kAna;
        // With ana removed, pessoal holds only gmail. The signed-in address is still opened, and
        // pessoal is chosen because it comes first.
        QTest::newRow("signed-in address in no space: first space, signed-in mailbox")
            << changed([](KestrimAccount &a) { removeMailbox(a, kAna); }) << ""
            << "pessoal" << kAna;
        // There is no space to open, so the remembered loja is ignored and the signed-in address
        // is used.
        QTest::newRow("account without spaces") << KestrimAccount{kAna, {}} << kLoja << "" << kAna;
    }

    void load()
    {
        QFETCH(KestrimAccount, account);
        QFETCH(QString, remembered);
        QFETCH(QString, spaceId);
        QFETCH(QString, mailbox);
        // Nothing remembered must be an unset optional, not an optional holding an empty string,
        // so the empty column value is not copied over.
        if (!remembered.isEmpty())
            preferences->remembered = remembered;

        auto task = cubit->load();
        // The fake has no kept account here, so nothing can be shown until the "me" request is
        // answered.
        QVERIFY(!cubit->state().ready);
        // Answering resumes the waiting load within this call, which is why the task can be
        // checked on the next line without running an event loop.
        accounts->log.waiting(QStringLiteral("me"))->answer(account);
        QVERIFY(task.isReady());

        const AccountsState &s = cubit->state();
        QVERIFY(s.ready);
        QVERIFY(!s.unauthorized);
        QCOMPARE(s.account, account);
        QCOMPARE(s.spaceId.value_or(QString()), spaceId);
        QCOMPARE(s.mailbox, mailbox);
        // This also covers the fallback rows: with velha remembered the state shows ana, but the
        // stored preference is left alone.
        QVERIFY2(preferences->writes.isEmpty(), "loading never writes the remembered mailbox");
    }

    void loadFailure_data()
    {
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("service error") << false;
        QTest::newRow("refused session") << true;
    }

    void loadFailure()
    {
        QFETCH(bool, unauthorized);
        auto task = cubit->load();
        // The second argument of Failure says whether the session was refused; it is the only
        // thing that differs between the two rows.
        accounts->log.waiting(QStringLiteral("me"))->fail(Failure(QStringLiteral("Erro 500"), unauthorized));
        QVERIFY(task.isReady());

        // A failed load still ends as ready. Building the expected value from the initial state
        // and changing two fields proves that no other field moved.
        AccountsState expected = AccountsState::initial(kAna);
        expected.ready = true;
        expected.unauthorized = unauthorized;
        QCOMPARE(cubit->state(), expected);
        // Without an account the signed-in mailbox stays usable.
        QCOMPARE(cubit->state().spaceMailboxes(), (QList<LinkedMailbox>{LinkedMailbox{kAna, true, QString()}}));
    }

    void aKeptAccountShowsAtOnceUntilTheServiceAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the service's document replaces it") << "document";
        QTest::newRow("no answer: it stays") << "offline";
        QTest::newRow("refused: the session ends") << "refused";
    }

    void aKeptAccountShowsAtOnceUntilTheServiceAnswers()
    {
        QFETCH(QString, answer);
        // Seeding `known` makes lastKnown return an account, and it does so without waiting, so
        // the state is already filled when load() returns.
        accounts->known = standardAccount();
        preferences->remembered = kLoja;
        auto task = cubit->load();
        // Before the service says anything: the kept account, at the remembered mailbox.
        QVERIFY(cubit->state().ready);
        QCOMPARE(cubit->state().account, standardAccount());
        QCOMPARE(cubit->state().mailbox, kLoja);
        QCOMPARE(cubit->state().spaceId, QStringLiteral("trabalho"));

        // Showing the kept account does not replace the request: "me" must still be waiting here.
        const auto me = accounts->log.waiting(QStringLiteral("me"));
        // Dropping gmail makes the fresh account differ from the kept one, while loja stays in
        // both, so the open mailbox should survive the replacement.
        const KestrimAccount fresh = changed([](KestrimAccount &a) { removeMailbox(a, kGmail); });
        if (answer == QLatin1String("document"))
            me->answer(fresh);
        else
            me->fail(Failure(QStringLiteral("Sem conexão."), answer == QLatin1String("refused")));
        QVERIFY(task.isReady());
        // A refusal keeps the kept account as well; only the unauthorized flag separates it from
        // being offline.
        QCOMPARE(cubit->state().account, answer == QLatin1String("document") ? fresh : standardAccount());
        QCOMPARE(cubit->state().mailbox, kLoja);
        QCOMPARE(cubit->state().unauthorized, answer == QLatin1String("refused"));
    }

    void answersAfterCloseAreDropped()
    {
        // The request is in flight when the cubit closes, so its answer arrives at a closed holder
        // and must not reach the state.
        auto load = cubit->load();
        cubit->close();
        accounts->log.waiting(QStringLiteral("me"))->answer(standardAccount());
        QCOMPARE(cubit->state(), AccountsState::initial(kAna));

        // A closed holder asks nothing more.
        auto laterLoad = cubit->load();
        // A null result means that no "me" request is waiting: the first one was answered above,
        // and the closed cubit sent no second.
        QVERIFY(!accounts->log.waiting(QStringLiteral("me")));
        QCOMPARE(cubit->state(), AccountsState::initial(kAna));

        // Unlike load, a change is still sent after closing. Its caller gets the normal success
        // result, nullopt, but the returned account is not applied.
        auto unlink = cubit->unlinkMailbox(kAna);
        accounts->log.waiting(QStringLiteral("unlinkMailbox"))->answer(standardAccount());
        QCOMPARE(awaitTask(std::move(unlink)), std::nullopt);
        QCOMPARE(cubit->state(), AccountsState::initial(kAna));

        auto refused = cubit->deleteSpace(QStringLiteral("pessoal"));
        accounts->log.waiting(QStringLiteral("deleteSpace"))->fail(Failure(QStringLiteral("Sessão inválida."), true));
        // The caller still receives the failure text, while the unauthorized flag carried by the
        // same failure stays out of the state.
        QCOMPARE(awaitTask(std::move(refused)), QStringLiteral("Sessão inválida."));
        QVERIFY(!cubit->state().unauthorized);
        QVERIFY(preferences->writes.isEmpty());
    }

    void selectMailbox()
    {
        loadStandard();
        // Created after loading, so the changes made by the load are not counted.
        QSignalSpy changes(cubit.get(), &StateHolderBase::stateChanged);

        cubit->selectMailbox(kAna); // already open
        QCOMPARE(changes.size(), 0);
        QVERIFY(preferences->writes.isEmpty());

        // Choosing a mailbox in another space switches the space too, and the choice is written to
        // the preferences.
        cubit->selectMailbox(kLoja);
        QCOMPARE(cubit->state().mailbox, kLoja);
        QCOMPARE(cubit->state().spaceId, QStringLiteral("trabalho"));
        QCOMPARE(preferences->writes, QStringList{kLoja});

        // An address no space holds opens in the space that is open.
        cubit->selectMailbox(QStringLiteral("outra@kestrim.com.br"));
        QCOMPARE(cubit->state().spaceId, QStringLiteral("trabalho"));
        QCOMPARE(cubit->state().mailbox, QStringLiteral("outra@kestrim.com.br"));
    }

    void selectSpace_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("spaceId");
        QTest::addColumn<QString>("mailbox"); // empty: none
        QTest::addColumn<QStringList>("writes");
        // trabalho lists loja and then vendas; the primary flag decides, so vendas opens and is
        // written.
        QTest::newRow("primary mailbox first even when listed second") << "trabalho"
                                                                       << "trabalho" << kVendas << QStringList{kVendas};
        // Nothing is written, so the last real mailbox stays remembered even though none is open.
        QTest::newRow("empty space clears the mailbox and keeps the preference") << "vazio"
                                                                                 << "vazio"
                                                                                 << "" << QStringList();
        QTest::newRow("the open space does nothing") << "pessoal"
                                                     << "pessoal" << kAna << QStringList();
        QTest::newRow("unknown space does nothing") << "sumiu"
                                                    << "pessoal" << kAna << QStringList();
    }

    void selectSpace()
    {
        QFETCH(QString, id);
        QFETCH(QString, spaceId);
        QFETCH(QString, mailbox);
        QFETCH(QStringList, writes);
        // Opens ana in pessoal, the starting point that the "does nothing" rows expect to find
        // unchanged.
        loadStandard();
        cubit->selectSpace(id);
        QCOMPARE(cubit->state().spaceId, spaceId);
        QCOMPARE(cubit->state().mailbox.value_or(QString()), mailbox);
        // The accessor gives an empty string where the state has no mailbox, so it can be compared
        // with the column directly.
        QCOMPARE(cubit->mailbox(), mailbox);
        QCOMPARE(preferences->writes, writes);
    }

    void selectSpaceWithoutAccountDoesNothing()
    {
        // pessoal exists in the standard account, but nothing was loaded, so no id can match.
        cubit->selectSpace(QStringLiteral("pessoal"));
        QCOMPARE(cubit->state(), AccountsState::initial(kAna));
    }

    void changeAppliesTheNewAccount_data()
    {
        QTest::addColumn<QString>("start"); // mailbox selected before the change
        QTest::addColumn<QString>("op");
        QTest::addColumn<KestrimAccount>("answer");
        QTest::addColumn<QString>("spaceId");
        QTest::addColumn<QString>("mailbox"); // empty: none
        QTest::addColumn<QStringList>("writes");

        // Without gmail, pessoal still holds ana, its primary mailbox. The cubit had to pick a new
        // mailbox itself, so the pick is written.
        QTest::newRow("unlinking the open mailbox opens the space's preferred one")
            << kGmail << "unlinkMailbox" << changed([](KestrimAccount &a) { removeMailbox(a, kGmail); }) << "pessoal"
            << kAna << QStringList{kAna};
        // The space still exists, so it stays open with no mailbox instead of jumping to pessoal,
        // and no empty address is written.
        QTest::newRow("unlinking the last mailbox leaves the empty space")
            << kLoja << "unlinkMailbox"
            << changed([](KestrimAccount &a) { mailboxesOf(a, QStringLiteral("trabalho")).clear(); }) << "trabalho"
            << "" << QStringList();
        // The mailbox stays the same and only its space changes, so there is nothing new to
        // remember.
        QTest::newRow("moving the open mailbox follows it to its new space")
            << kGmail << "moveMailbox" << changed([](KestrimAccount &a) {
                   // Removal comes first because removeMailbox searches every space and would also
                   // take the copy appended to trabalho.
                   removeMailbox(a, kGmail);
                   mailboxesOf(a, QStringLiteral("trabalho")).append(box(kGmail));
               })
            << "trabalho" << kGmail << QStringList();
        QTest::newRow("deleting the open space: the service moved the mailbox")
            << kLoja << "deleteSpace" << changed([](KestrimAccount &a) {
                   // Index 1 is trabalho. After its removal vazio moves from index 2 to 1, so it
                   // is looked up by id. loja remains open there although vendas is the primary
                   // one.
                   a.spaces.removeAt(1);
                   mailboxesOf(a, QStringLiteral("vazio")).append({box(kLoja), box(kVendas, true)});
               })
            << "vazio" << kLoja << QStringList();
        // loja is now in no space and its own space is gone, so the selection falls to the first
        // space, pessoal, and its primary mailbox, ana.
        QTest::newRow("deleting the open space with its mailboxes opens the first space")
            << kLoja << "deleteSpace" << changed([](KestrimAccount &a) { a.spaces.removeAt(1); }) << "pessoal" << kAna
            << QStringList{kAna};
        QTest::newRow("creating a space keeps the selection")
            << kGmail << "createSpace"
            << changed([](KestrimAccount &a) { a.spaces.append(space(QStringLiteral("novo"), {})); }) << "pessoal"
            << kGmail << QStringList();
        // Here no mailbox is left open, in contrast to loading an account without spaces, which
        // opens the signed-in address.
        QTest::newRow("last space gone") << kGmail << "deleteSpace" << KestrimAccount{kAna, {}} << ""
                                         << "" << QStringList();
    }

    void changeAppliesTheNewAccount()
    {
        QFETCH(QString, start);
        QFETCH(QString, op);
        QFETCH(KestrimAccount, answer);
        QFETCH(QString, spaceId);
        QFETCH(QString, mailbox);
        QFETCH(QStringList, writes);
        loadStandard();
        cubit->selectMailbox(start);
        // loadStandard and selectMailbox are only preparation; selecting may write the preference,
        // and the comparison below is about writes caused by the change alone.
        preferences->writes.clear();

        // The operation starts as soon as the chosen branch is called. deleteSpace takes the space
        // that is open, so a start at loja deletes trabalho and a start at gmail deletes pessoal.
        // Any name not tested for falls through to createSpace and is caught by the next check.
        QCoro::Task<std::optional<QString>> task = op == QStringLiteral("unlinkMailbox") ? cubit->unlinkMailbox(start)
            : op == QStringLiteral("moveMailbox") ? cubit->moveMailbox(start, QStringLiteral("trabalho"))
            : op == QStringLiteral("deleteSpace")
            ? cubit->deleteSpace(cubit->state().spaceId.value())
            : cubit->createSpace(QStringLiteral("novo"), QStringLiteral("#336699"), QStringLiteral("work"));
        QCOMPARE(accounts->log.all().last()->op, op);
        QCOMPARE(runChange(std::move(task), answer), std::nullopt);

        const AccountsState &s = cubit->state();
        QCOMPARE(s.account, answer);
        QCOMPARE(s.spaceId.value_or(QString()), spaceId);
        QCOMPARE(s.mailbox.value_or(QString()), mailbox);
        QCOMPARE(preferences->writes, writes);
        QVERIFY(s.ready);
    }

    void linkingOpensTheNewMailboxInLowerCase()
    {
        loadStandard();
        // The spaces and capitals are deliberate: they show whether the text is passed on
        // untouched, the password's own spaces included.
        auto task = cubit->linkMailbox(QStringLiteral("  Nova.Caixa@Gmail.COM "), QStringLiteral(" s3nha "),
                                       QStringLiteral("trabalho"), QStringLiteral("gmail"));
        const auto call = accounts->log.waiting(QStringLiteral("linkMailbox"));
        // The repository trims and lower-cases the address itself; the holder hands it on as given.
        QCOMPARE(call->args,
                 (QStringList{QStringLiteral("  Nova.Caixa@Gmail.COM "), QStringLiteral(" s3nha "),
                              QStringLiteral("trabalho"), QStringLiteral("gmail")}));
        const QString linked = QStringLiteral("nova.caixa@gmail.com");
        // The answer lists the address trimmed and in lower case, so the raw text that was typed
        // matches no mailbox in it. The new mailbox must still be found and opened.
        QCOMPARE(runChange(std::move(task), changed([&](KestrimAccount &a) {
                               mailboxesOf(a, QStringLiteral("trabalho"))
                                   .append(LinkedMailbox{linked, false, QStringLiteral("gmail")});
                           })),
                 std::nullopt);
        QCOMPARE(cubit->state().mailbox, linked);
        QCOMPARE(cubit->state().spaceId, QStringLiteral("trabalho"));
        // Linking opens a different mailbox, so it is remembered, and in the form the service
        // returned.
        QCOMPARE(preferences->writes, QStringList{linked});
    }

    void everyChangeReachesItsRepositoryOperation_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("password") << "updateMailboxPassword" << QStringList{kGmail, QStringLiteral("nova")};
        QTest::newRow("move") << "moveMailbox" << QStringList{kGmail, QStringLiteral("trabalho")};
        QTest::newRow("unlink") << "unlinkMailbox" << QStringList{kGmail};
        // The spaces around the name must arrive at the repository unchanged.
        QTest::newRow("create") << "createSpace"
                                << QStringList{QStringLiteral(" Casa "), QStringLiteral("#112233"),
                                               QStringLiteral("home")};
        QTest::newRow("update") << "updateSpace"
                                << QStringList{QStringLiteral("trabalho"), QStringLiteral("Loja"),
                                               QStringLiteral("#445566"), QStringLiteral("store")};
        QTest::newRow("delete") << "deleteSpace" << QStringList{QStringLiteral("vazio")};
        // Only the space id travels in the argument list; the settings sit in the record's own
        // field and are compared separately.
        QTest::newRow("notify") << "setNotify" << QStringList{QStringLiteral("trabalho")};
    }

    void everyChangeReachesItsRepositoryOperation()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, args);
        loadStandard();
        NotifySettings settings = NotifySettings{}.copyWith({.mode = NotifyMode::schedule, .start = 1320});
        // value() gives an empty string for an index past the end, so a row with too few arguments
        // fails in a comparison rather than on an index check.
        const auto a = [&](int i) { return args.value(i); };
        QCoro::Task<std::optional<QString>> task = op == QStringLiteral("updateMailboxPassword")
            ? cubit->updateMailboxPassword(a(0), a(1))
            : op == QStringLiteral("moveMailbox")   ? cubit->moveMailbox(a(0), a(1))
            : op == QStringLiteral("unlinkMailbox") ? cubit->unlinkMailbox(a(0))
            : op == QStringLiteral("createSpace")   ? cubit->createSpace(a(0), a(1), a(2))
            : op == QStringLiteral("updateSpace")   ? cubit->updateSpace(a(0), a(1), a(2), a(3))
            : op == QStringLiteral("deleteSpace")   ? cubit->deleteSpace(a(0))
                                                    : cubit->setNotify(a(0), settings);
        // One entry is the "me" request from loadStandard and the other is the change. A third
        // would mean the cubit sent something extra.
        QCOMPARE(accounts->log.all().size(), 2);
        const auto call = accounts->log.all().last();
        QCOMPARE(call->op, op);
        QCOMPARE(call->args, args);
        if (op == QStringLiteral("setNotify"))
            QCOMPARE(call->notify, settings);
        // The answer lets the task finish; nullopt is how a change reports success.
        QCOMPARE(runChange(std::move(task), standardAccount()), std::nullopt);
    }

    void failedChange_data()
    {
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("refused") << false;
        QTest::newRow("session ended") << true;
    }

    void failedChange()
    {
        QFETCH(bool, unauthorized);
        loadStandard();
        // Moves away from the default selection, so a state that was reset by mistake would differ
        // from the one saved below.
        cubit->selectMailbox(kGmail);
        // A copy rather than a reference, because it has to keep the values from before the
        // failure.
        const AccountsState before = cubit->state();
        auto task = cubit->unlinkMailbox(kGmail);
        accounts->log.waiting(QStringLiteral("unlinkMailbox"))
            ->fail(Failure(QStringLiteral("Caixa não encontrada."), unauthorized, QStringLiteral("not_found")));
        // The message is what the caller gets back; the failure's third argument, "not_found",
        // does not appear in the result.
        QCOMPARE(awaitTask(std::move(task)), QStringLiteral("Caixa não encontrada."));
        // Only the unauthorized flag may change: account, space and mailbox stay as they were,
        // even when the session has ended.
        AccountsState expected = before;
        expected.unauthorized = unauthorized;
        QCOMPARE(cubit->state(), expected);
    }

    void lastChangeToFinishWinsAndKeepsALaterSelection()
    {
        loadStandard();
        auto first = cubit->createSpace(QStringLiteral("um"), QStringLiteral("#111111"), QStringLiteral("home"));
        auto second = cubit->createSpace(QStringLiteral("dois"), QStringLiteral("#222222"), QStringLiteral("home"));
        cubit->selectMailbox(kLoja); // picked while both are in flight

        const KestrimAccount withTwo = changed([](KestrimAccount &a) {
            a.spaces.append(space(QStringLiteral("um"), {}));
            a.spaces.append(space(QStringLiteral("dois"), {}));
        });
        const KestrimAccount withOne = changed(
            [](KestrimAccount &a) { a.spaces.append(space(QStringLiteral("um"), {})); });
        // The index picks among the waiting calls in the order they were made, so 1 is "dois". The
        // later request is answered first, and "um" is then the only one left, at index 0.
        accounts->log.waiting(QStringLiteral("createSpace"), 1)->answer(withTwo);
        accounts->log.waiting(QStringLiteral("createSpace"), 0)->answer(withOne);
        QVERIFY(first.isReady() && second.isReady());

        // The account applied last stays, even though it lacks "dois": the order of answers
        // decides, not the order of requests.
        QCOMPARE(cubit->state().account, withOne);
        // loja was picked after both requests were sent and is present in both answers, so neither
        // may put the earlier selection back.
        QCOMPARE(cubit->state().mailbox, kLoja);
        QCOMPARE(cubit->state().spaceId, QStringLiteral("trabalho"));
    }

    void dialogsGetTheChangeResult()
    {
        loadStandard();
        QJSEngine engine;
        // An object without a parent can otherwise be claimed by the script engine's garbage
        // collector. The cubit belongs to the unique_ptr and the dialog lives on the stack, so
        // neither may be deleted from there.
        QJSEngine::setObjectOwnership(cubit.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("accounts"), engine.newQObject(cubit.get()));
        QObject dialog;
        QJSEngine::setObjectOwnership(&dialog, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("dialog"), engine.newQObject(&dialog));
        // `got` starts as 'waiting', so a callback that never ran can be told from one that
        // received undefined. The days are given as 5, 1 to show that their order is lost in the
        // resulting set.
        QJSValue result = engine.evaluate(QStringLiteral(
            "var got = 'waiting'; accounts.requestSetNotify('trabalho', {mode: 'schedule', days: [5, 1], start: 1320, end: 450})"
            ".then(dialog, function (m) { got = m; })"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        const auto call = accounts->log.waiting(QStringLiteral("setNotify"));
        QCOMPARE(call->notify,
                 NotifySettings{}.copyWith(
                     {.days = std::set<int>{1, 5}, .end = 450, .mode = NotifyMode::schedule, .start = 1320}));
        call->fail(Failure(QStringLiteral("Espaço não encontrado.")));
        // The callback has already run by now, because failing the call delivers the message
        // without a trip through the event loop.
        QCOMPARE(engine.evaluate(QStringLiteral("got")).toString(), QStringLiteral("Espaço não encontrado."));

        // The placeholder is filled with the gmail address. The script keeps its globals between
        // evaluations, so `got` still holds the earlier error text at this point.
        result = engine.evaluate(
            QStringLiteral("accounts.requestUnlinkMailbox('%1').then(dialog, function (m) { got = m; })").arg(kGmail));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        accounts->log.waiting(QStringLiteral("unlinkMailbox"))->answer(standardAccount());
        // Success arrives in the script as undefined, which also proves that the second callback
        // ran, since it had to replace the earlier message.
        QVERIFY(engine.evaluate(QStringLiteral("got === undefined")).toBool());
    }

    void viewsReadTheOpenSpaceAsMaps()
    {
        // Remembering loja makes trabalho the open space, so the views below have two mailboxes to
        // show.
        loadStandard(kLoja);
        QSignalSpy changes(cubit.get(), &StateHolderBase::stateChanged);
        QCOMPARE(cubit->spaceId(), QStringLiteral("trabalho"));
        QCOMPARE(cubit->spaces().size(), 3);
        const QVariantMap open = cubit->space();
        QCOMPARE(open.value(QStringLiteral("id")).toString(), QStringLiteral("trabalho"));
        // The test accounts never set a colour, so the map must carry the default.
        QCOMPARE(open.value(QStringLiteral("color")).toString(), Space::defaultColor);
        QCOMPARE(open.value(QStringLiteral("notify")).toMap().value(QStringLiteral("mode")).toString(),
                 QStringLiteral("always"));
        const QVariantList boxes = cubit->spaceMailboxes();
        QCOMPARE(boxes.size(), 2);
        // The list keeps the account's order: vendas stays at index 1 although it is the primary
        // mailbox.
        QCOMPARE(boxes.at(1).toMap().value(QStringLiteral("email")).toString(), kVendas);
        QVERIFY(boxes.at(1).toMap().value(QStringLiteral("primary")).toBool());
        cubit->selectSpace(QStringLiteral("vazio"));
        // The space and the mailbox both change, but views are told once, so they never see the
        // new space with the old mailbox.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(cubit->mailbox(), QString());
        QVERIFY(cubit->spaceMailboxes().isEmpty());
    }
};

// Runs on a core application without a GUI, so no display is needed. The generated moc file is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAccountsCubit)
#include "tst_accounts_cubit.moc"
