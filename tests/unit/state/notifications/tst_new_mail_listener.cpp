// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notifications/presentation/state/new_mail_listener.h"

#include "features/accounts/presentation/state/accounts_cubit.h"
#include "unit/state/accounts/fake_accounts.h"
#include "unit/state/reading/fake_mail_repository.h"

#include <QTest>

namespace {

// Drives a NewMailListener over fakes for accounts, notifications and mail, and checks what it
// watches, when it raises a notice and how it reacts to taps and buttons. The repository factory
// passed in init() records each fake in `made`, so a test can find the one behind a mailbox and
// push events and answers into it. A test delivers the account with loadAccount() first, since
// nothing is watched before that. Answers resume the waiting coroutine at once, so results are
// compared on the next line.
const QString ana = QStringLiteral("ana@kestrim.com.br");
const QString loja = QStringLiteral("loja@kestrim.com.br");

/** Records notices; the test clicks them through `tap`. */
class TapNotifier final : public Notifier
{
public:
    QCoro::Task<> init() override { co_return; }
    void show(const QString &title, const QString &, const QString &payload) override
    {
        // The body text is dropped. Each entry is {title, payload}, so `shown.last().last()` is
        // the payload of the newest notice.
        shown.append({title, payload});
    }
    Stream<QString> taps() override { return controller.stream(); }
    Stream<NoticeRequest> requests() override { return buttons.stream(); }
    void tap(const QString &payload) { controller.add(payload); }

    StreamController<QString> controller;
    StreamController<NoticeRequest> buttons;
    QList<QStringList> shown;
};

// Puts all mailboxes into one space. The account address is `ana` whatever the list holds, and
// only that mailbox gets the `true` flag.
KestrimAccount accountWith(QStringList mailboxes)
{
    Space s;
    s.id = QStringLiteral("pessoal");
    s.name = QStringLiteral("Pessoal");
    for (const QString &m : mailboxes)
        s.mailboxes.append(LinkedMailbox{m, m == ana, QString()});
    return KestrimAccount{ana, {s}};
}

MessageSummary unread(qint64 uid)
{
    MessageSummary m;
    m.uid = uid;
    m.subject = QStringLiteral("Oi");
    m.from = {Address{QStringLiteral("Bia"), QStringLiteral("bia@exemplo.com")}};
    return m;
}

PagedMessages page(QList<MessageSummary> rows)
{
    PagedMessages p;
    // Read before the move below, which may leave `rows` empty.
    p.total = rows.size();
    p.pageSize = 20;
    p.messages = std::move(rows);
    return p;
}

} // namespace

class TestNewMailListener : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeAccounts> accountsRepo;
    std::shared_ptr<TapNotifier> notifier;
    std::unique_ptr<AccountsCubit> accounts;
    QList<std::pair<QString, std::shared_ptr<FakeMailRepository>>> made;
    int windowShown = 0;
    // Works with a raw pointer to `accounts`, so it is declared after it and destroyed before it.
    std::unique_ptr<NewMailListener> listener;

    // Searches from the newest entry back, so an address asked for twice yields its latest
    // repository. Null if the listener never asked for it.
    std::shared_ptr<FakeMailRepository> repoOf(const QString &address) const
    {
        for (auto it = made.crbegin(); it != made.crend(); ++it) {
            if (it->first == address)
                return it->second;
        }
        return nullptr;
    }
    void loadAccount(const KestrimAccount &account)
    {
        // load() runs up to its "me" call before returning, so that call is already there to be
        // answered, and the answer finishes the task.
        auto task = accounts->load();
        accountsRepo->log.waiting(QStringLiteral("me"))->answer(account);
        QVERIFY(task.isReady());
    }
    /** Answers the baseline read of `address`, then delivers one new unread message to it. */
    void newMailFor(const QString &address, qint64 uid)
    {
        auto repo = repoOf(address);
        // Only the first arrival finds an open baseline. For uid 6 after uid 5 on `ana` the last
        // call is already answered, and a second answer would fail the test.
        if (auto baseline = repo->last(QStringLiteral("messages")); baseline && !baseline->answered())
            baseline->succeed(page({}));
        // The event makes the watcher read the folder again. That new "messages" call is the one
        // answered next.
        repo->feeds.last().add(FolderChanged{QStringLiteral("INBOX")});
        repo->last(QStringLiteral("messages"))->succeed(page({unread(uid)}));
    }

private Q_SLOTS:
    void init()
    {
        accountsRepo = std::make_shared<FakeAccounts>();
        notifier = std::make_shared<TapNotifier>();
        accounts = std::make_unique<AccountsCubit>(accountsRepo, std::make_shared<FakePreferences>(), ana);
        made.clear();
        windowShown = 0;
        listener = std::make_unique<NewMailListener>(
            accounts.get(), notifier,
            [this](const QString &address) {
                auto repo = std::make_shared<FakeMailRepository>();
                made.append({address, repo});
                return repo;
            },
            [this]() -> QCoro::Task<> {
                ++windowShown;
                co_return;
            },
            [] { return QDateTime(QDate(2024, 3, 8), QTime(10, 0)); });
    }
    void cleanup()
    {
        for (auto &[address, repo] : made)
            repo->failPending();
        // The listener goes first because it still points at `accounts`.
        listener.reset();
        accounts.reset();
    }

    void followsTheAccountByValue()
    {
        QVERIFY(listener->watcher()->watched().isEmpty()); // nothing before the account arrives
        loadAccount(accountWith({ana}));
        QCOMPARE(listener->watcher()->watched(), QStringList{ana});
        QCOMPARE(made.size(), 1);

        // A change that leaves the account and the open mailbox as they were starts nothing.
        accounts->selectMailbox(ana);
        QCOMPARE(made.size(), 1);

        // A linked mailbox is watched as soon as the account says so.
        auto task = accounts->linkMailbox(loja, QStringLiteral("x"), QStringLiteral("pessoal"), QString());
        accountsRepo->log.all().last()->answer(accountWith({ana, loja}));
        QCOMPARE(listener->watcher()->watched(), (QStringList{ana, loja}));
        // Two and not three: `ana` keeps its repository although a whole new account arrived.
        QCOMPARE(made.size(), 2);
    }

    void theOpenMailboxIsQuietOnlyWhileTheWindowIsActive()
    {
        loadAccount(accountWith({ana, loja}));
        QCOMPARE(accounts->mailbox(), ana);

        newMailFor(ana, 5);
        QVERIFY(notifier->shown.isEmpty()); // the user is looking at it

        newMailFor(loja, 7);
        QCOMPARE(notifier->shown.size(), 1);

        listener->setApplicationActive(false);
        // `ana` is still the open mailbox; only the inactive window makes this arrival raise a
        // notice.
        newMailFor(ana, 6);
        QCOMPARE(notifier->shown.size(), 2);
        QCOMPARE(notifier->shown.last().last(), ana);
    }

    void aTappedNoticeBringsTheWindowUpAndOpensItsMailbox()
    {
        loadAccount(accountWith({ana, loja}));
        notifier->tap(loja);
        QCOMPARE(windowShown, 1);
        QCOMPARE(accounts->mailbox(), loja);
    }

    void aNoticeButtonActsWithoutTheWindow()
    {
        loadAccount(accountWith({ana, loja}));
        notifier->buttons.add(NoticeRequest{loja, 7, NoticeChoice::archive});
        const auto apply = repoOf(loja)->last(QStringLiteral("apply"));
        QVERIFY(apply);
        // The fake logs the folder and the action but not the uids, so 7 does not appear here.
        QCOMPARE(apply->args, (QStringList{"INBOX", "archive"}));
        apply->succeed();
        QCOMPARE(windowShown, 0);
        QCOMPARE(accounts->mailbox(), ana);
    }

    void aTapAfterTheListenerWentDoesNothing()
    {
        loadAccount(accountWith({ana, loja}));
        // The test still holds the notifier, so the tap below is sent with no listener left to
        // receive it.
        listener.reset();
        notifier->tap(loja);
        QCOMPARE(windowShown, 0);
        QCOMPARE(accounts->mailbox(), ana);
    }
};

QTEST_GUILESS_MAIN(TestNewMailListener)
#include "tst_new_mail_listener.moc"
