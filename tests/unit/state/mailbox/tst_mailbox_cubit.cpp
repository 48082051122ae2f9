// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/mailbox_cubit.h"

#include "support/await.h"
#include "unit/state/mailbox/fake_mail_repository.h"

#include <QJSEngine>
#include "core/async/scheduler.h"

#include <QTest>

// Plays out scenarios on a MailboxCubit whose repository is a fake: a request waits in the fake's
// log until the scenario answers or fails it, so the order in which answers arrive is chosen
// exactly. The usual path is to call an operation, take the waiting request, check what it asked
// for, answer it, and compare the cubit's state straight afterwards. A fresh repository and cubit
// are built before each run, and openInbox() brings them to a loaded inbox from which most
// scenarios start. The actions, undo and live update scenarios rest on the same log, with feed
// events added by hand. The metatype declarations let the data tables hold these types as columns.
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(MailCategory)
Q_DECLARE_METATYPE(MailAction)
Q_DECLARE_METATYPE(ListActionResult)

namespace {

// Requests, feed events and undo targets are compared with this name. It is also the folder the
// early page request names before the folder list is known.
const QString kInbox = QStringLiteral("INBOX");

// The defaults fit the inbox most scenarios open: 120 messages, 10 of them unread. Promotions
// stays at 30 and 2 whatever is passed, so a scenario that changes the primary counts can also
// check that the other tab was left alone.
CategoryCounts tabCounts(qint64 primaryTotal = 120, qint64 primaryUnseen = 10)
{
    return {{QStringLiteral("primary"), CategoryCount{primaryTotal, primaryUnseen}},
            {QStringLiteral("promotions"), CategoryCount{30, 2}}};
}

// Looks the folder up in the standard list with its default counts, not in the cubit's state.
// Compare it with state().current only when the folders were answered with those same defaults;
// otherwise compare names.
Folder folderNamed(const QString &name)
{
    for (const Folder &f : standardFolders()) {
        if (f.name == name)
            return f;
    }
    // qFatal ends the process, so a mistyped folder name stops the run at once instead of passing
    // a made-up folder on, and no return value is needed after it.
    qFatal("no such folder");
}

// The list is taken by value, so the caller's copy keeps its rows, and the order of the rest is
// unchanged. Rows are matched by uid alone, which fits lists from a single folder; in a search
// over several folders the same uid can name two messages.
QList<MessageSummary> without(QList<MessageSummary> all, const QList<qint64> &uids)
{
    all.removeIf([&](const MessageSummary &m) { return uids.contains(m.uid); });
    return all;
}

// Goes from the text id back to the action by trying mailActionId on each known action. An unknown
// id gives nullopt, and the undo scenarios dereference the result directly, so the ids in their
// tables must be real ones.
std::optional<MailAction> actionById(const QString &id)
{
    for (MailAction action : allMailActions()) {
        if (mailActionId(action) == id)
            return action;
    }
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row, with init() and cleanup() around each
// row, so no state passes from one row to the next.
class TestMailboxCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeMailRepository> repo;
    // Held by pointer so that a scenario can swap in a cubit with another setting, as
    // openingAFolder does. The replacement is given the same repository, so its requests land in
    // the same log.
    std::unique_ptr<MailboxCubit> cubit;

    // This is a reference to what the cubit holds now. A scenario that compares before with after
    // copies it into a MailboxState value first.
    const MailboxState &state() const { return cubit->state(); }

    /** @brief Answers the next waiting page request with the page it asked for of `all`. */
    void answerPage(const QList<MessageSummary> &all, const CategoryCounts &counts = tabCounts())
    {
        // The page number is taken from the request, so the same call serves a first page, a
        // further page or a reload: with 120 messages, a request for page 3 gets the last 20. When
        // two page requests wait, the older one is answered.
        const auto call = repo->next(QStringLiteral("messages"));
        call->answer(pageOf(all, call->page, counts));
    }

    /** @brief Starts on the standard folders with the inbox holding `all`, and loads `pages` pages of it. */
    [[nodiscard]] bool openInbox(const QList<MessageSummary> &all, int pages = 1,
                                 const CategoryCounts &counts = tabCounts(), qint64 inboxUnseen = 10)
    {
        // The task that start() returns is dropped, yet the start goes on, because each answer
        // resumes it. The folders have to be answered first: unless the early request is switched
        // on, the page is asked for only after they arrive.
        cubit->start();
        repo->next(QStringLiteral("folders"))->answer(standardFolders(all.size(), inboxUnseen));
        answerPage(all, counts);
        // Each page is answered before the next is asked for, since loadMore() is refused while a
        // load is under way. Keep `pages` within what `all` fills: at the end of the list
        // loadMore() sends nothing, so there would be no request to answer.
        for (int page = 2; page <= pages; ++page) {
            cubit->loadMore();
            answerPage(all, counts);
        }
        // The outcome is returned rather than checked with QVERIFY here, because that macro
        // returns only from the function it stands in and the scenario would carry on. Callers
        // wrap the call in QVERIFY. No request may be left waiting, or the next one taken would be
        // the wrong one.
        return state().ready && state().page == pages && repo->log.waitingCount() == 0;
    }

    /** @brief Answers every waiting folder and page read with `list` as the service now has it. */
    void settle(const QList<MessageSummary> &list)
    {
        // An answer can set off further requests, for example the page that follows the folders,
        // so one pass is not enough. The limit of five rounds stops a cubit that keeps asking from
        // holding this outer loop forever. Nothing is reported if requests still wait afterwards;
        // scenarios that care check the log themselves.
        for (int round = 0; round < 5 && repo->log.waitingCount() > 0; ++round) {
            // The folders go first in each round because a page is often asked for only once they
            // are in. The inbox is given 4 unread here whatever `list` holds, so unread counts
            // read after this call say nothing about the rows.
            while (const auto call = repo->log.waiting(QStringLiteral("folders")))
                call->answer(standardFolders(list.size(), 4));
            while (const auto call = repo->log.waiting(QStringLiteral("messages")))
                call->answer(pageOf(list, call->page));
        }
    }

    /** @brief Opens a folder and answers its first page with `rows`. */
    void openFolderWith(const QString &name, const QList<MessageSummary> &rows)
    {
        // Opening a folder asks for its page directly, without reading the folders again. The page
        // is answered with empty tab counts, as for a folder that has no tabs.
        cubit->openFolder(folderNamed(name));
        answerPage(rows, {});
    }

    /** @brief Searches and answers with `rows`. */
    void searchWith(const QString &text, const QList<MessageSummary> &rows)
    {
        // The rows may come from several folders, since a message can carry its own folder name.
        // The counts are left empty, and the tab counts from before the search are expected to
        // stay.
        cubit->search(text);
        answerPage(rows, {});
    }

    // Counts what was ever sent for this operation, answered or still waiting, including what
    // openInbox() sent. After a one-page openInbox() the number for "messages" is therefore
    // already 1.
    int requests(const QString &op) const { return int(repo->log.of(op).size()); }

private Q_SLOTS:
    // Runs before each slot and each data row. The cubit shares ownership of the repository, and
    // the fixture keeps its own pointer to steer the answers. The second constructor argument
    // switches the inbox tabs on.
    void init()
    {
        repo = std::make_shared<FakeMailRepository>();
        cubit = std::make_unique<MailboxCubit>(repo, true);
    }

    // The order matters. Closing first makes the cubit ignore whatever still arrives, so draining
    // the log cannot set off new requests, and the cubit is destroyed only after the waiting
    // requests have been dealt with.
    void cleanup()
    {
        cubit->close();
        repo->log.drain();
        cubit.reset();
    }

    // ---- start ----------------------------------------------------------------------------------

    void startOpensTheInboxOnItsPrimaryTab()
    {
        auto task = cubit->start();
        // Starting puts the state back to its defaults, and nothing shows until the folders
        // arrive, because this repository has no kept inbox to offer.
        QCOMPARE(state(), MailboxState{});
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        QCOMPARE(state().folders, standardFolders());

        const auto page = repo->next(QStringLiteral("messages"));
        QCOMPARE(page->folder, kInbox);
        QCOMPARE(page->category, primaryTab());
        QCOMPARE(page->page, 1);
        // The page size is 50, and the sums in the scenarios below rest on it: 120 messages make
        // pages of 50, 50 and 20.
        QCOMPARE(page->pageSize, 50);
        QCOMPARE(page->query, std::nullopt);
        QVERIFY(state().loading);
        QVERIFY(!state().ready);

        // The page answer brings its own tab list, which differs from the built-in one. Finding it
        // in the state afterwards shows that the tabs are taken from the service's answer.
        const QList<MailCategory> tabs{primaryTab(),
                                       MailCategory{QStringLiteral("faturas"), QStringLiteral("Faturas"),
                                                    QStringLiteral("receipt"), QStringLiteral("#336699"), false}};
        const QList<MessageSummary> all = mails(1000, 120, 12);
        page->answer(pageOf(all, 1, tabCounts(), tabs));
        QVERIFY(task.isReady());

        const MailboxState &s = state();
        QVERIFY(s.ready);
        QVERIFY(!s.loading);
        QCOMPARE(s.error, std::nullopt);
        QCOMPARE(s.current, folderNamed(kInbox));
        QCOMPARE(s.category, primaryTab());
        QCOMPARE(s.messages, all.mid(0, 50));
        QCOMPARE(s.page, 1);
        QVERIFY(s.hasMore);
        QCOMPARE(s.total, 120);
        QCOMPARE(s.categories, tabCounts());
        QCOMPARE(s.tabs, tabs);
        // The feed is opened once, after the first page is in, and has a listener, so events added
        // to it reach the cubit.
        QCOMPARE(repo->feeds.size(), 1);
        QVERIFY(repo->feeds.first().hasListener());
    }

    // What the inbox listed last time shows before any answer; the answers replace it, and going
    // elsewhere meanwhile is not undone. A failure is a failed start, with its retry.
    void startShowsTheKeptInboxUntilTheAnswers_data()
    {
        QTest::addColumn<QString>("meanwhile"); // "", "open Arquivo", "fail", "no folders"
        QTest::newRow("answers replace it") << "";
        QTest::newRow("another folder opened meanwhile") << "open Arquivo";
        QTest::newRow("the service fails") << "fail";
        QTest::newRow("the service lists no folder now") << "no folders";
    }

    // The kept list is shown at once, then one of four things happens: the real answers replace
    // it, another folder is opened, the folders fail, or no folder is left. Each case returns
    // after its own checks, and the plain replacement is the fall-through at the end.
    void startShowsTheKeptInboxUntilTheAnswers()
    {
        QFETCH(QString, meanwhile);
        const QList<MessageSummary> before = mails(1000, 60, 7);
        // The kept data has to be in place before start(), which reads it straight away. It is cut
        // to one page, so 50 of the 60 messages show.
        repo->kept = KeptStart{standardFolders(), pageOf(before, 1, tabCounts())};
        auto task = cubit->start();
        QCOMPARE(repo->keptAskedFor, primaryTab());
        QCOMPARE(state().current, folderNamed(kInbox));
        QCOMPARE(state().category, primaryTab());
        QCOMPARE(state().messages, before.mid(0, 50));
        QCOMPARE(state().categories, tabCounts());
        QVERIFY2(state().loading, "no further page is asked for while the answers are on their way");
        QVERIFY2(state().ready, "the screen shows it");
        // The state is ready, so the list can be shown, and at the same time loading, so this call
        // must send nothing. A second page fetched now would belong to a list that is about to be
        // replaced.
        cubit->loadMore();
        QCOMPARE(requests(QStringLiteral("messages")), 0);

        if (meanwhile == QLatin1String("fail")) {
            repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Sem conexão")));
            // The kept rows stay visible beside the error. Only `ready` falls, which marks the
            // start as failed.
            QCOMPARE(state().error, QStringLiteral("Sem conexão"));
            QVERIFY2(!state().ready, "a start that fails offers its retry");
            QCOMPARE(state().messages, before.mid(0, 50));
            QVERIFY(!state().loading);
            return;
        }
        if (meanwhile == QLatin1String("no folders")) {
            // An empty folder list is a valid answer, not a failure. The kept rows must go with
            // it, because the folder they belonged to is no longer listed.
            repo->next(QStringLiteral("folders"))->answer(QList<Folder>());
            QVERIFY(task.isReady());
            QCOMPARE(state().current, std::nullopt);
            QVERIFY(state().messages.isEmpty());
            QVERIFY(!state().loading);
            return;
        }
        if (meanwhile == QLatin1String("open Arquivo")) {
            // The user's choice is made before the folders arrive. Opening Arquivo sends its page
            // at once, and the start must then not open the inbox over it, so a single page
            // request is counted in the end.
            cubit->openFolder(folderNamed(QStringLiteral("Arquivo")));
            repo->next(QStringLiteral("folders"))->answer(standardFolders());
            answerPage(mails(500, 3), {});
            QVERIFY(task.isReady());
            QCOMPARE(state().current, folderNamed(QStringLiteral("Arquivo")));
            QCOMPARE(uidsOf(state().messages), (QList<qint64>{500, 499, 498}));
            QCOMPARE(requests(QStringLiteral("messages")), 1);
            return;
        }
        // The newest row came, the oldest kept ones went: the first page as the service has it now.
        const QList<MessageSummary> now = QList<MessageSummary>{mail(1001, false)} + before.mid(0, 10);
        // The folders alone do not touch the shown rows; they change only when the page itself
        // arrives. The new list has 11 rows, one new and ten kept, which is less than a full page,
        // so nothing more is left to load.
        repo->next(QStringLiteral("folders"))->answer(standardFolders(now.size()));
        QCOMPARE(state().messages, before.mid(0, 50));
        answerPage(now);
        QVERIFY(task.isReady());
        QVERIFY(state().ready);
        QVERIFY(!state().loading);
        QCOMPARE(state().messages, now);
        QCOMPARE(state().total, now.size());
        QVERIFY(!state().hasMore);
    }

    void startChoosesTheFolderToOpen_data()
    {
        QTest::addColumn<QList<Folder>>("folders");
        QTest::addColumn<QString>("opened"); // empty: none
        QTest::newRow("no inbox: the first folder")
            << QList<Folder>{folder(QStringLiteral("Projetos"), FolderRole::other),
                             folder(QStringLiteral("Enviados"), FolderRole::sent)}
            << "Projetos";
        QTest::newRow("no folders at all") << QList<Folder>{} << "";
    }

    // With no inbox in the list, the first folder is opened, so Projetos comes before Enviados
    // here. With no folder at all, no page is asked for, yet the start still succeeds and follows
    // the feed.
    void startChoosesTheFolderToOpen()
    {
        QFETCH(QList<Folder>, folders);
        QFETCH(QString, opened);
        auto task = cubit->start();
        repo->next(QStringLiteral("folders"))->answer(folders);
        if (!opened.isEmpty()) {
            const auto page = repo->next(QStringLiteral("messages"));
            QCOMPARE(page->folder, opened);
            // Tabs are switched on, but they belong to the inbox, so a folder with another role is
            // read without a category.
            QCOMPARE(page->category, std::nullopt);
            page->answer(pageOf(mails(10, 7), 1));
        }
        QVERIFY(task.isReady());
        QCOMPARE(requests(QStringLiteral("messages")), opened.isEmpty() ? 0 : 1);
        QVERIFY(state().ready);
        QCOMPARE(state().current ? state().current->name : QString(), opened);
        QCOMPARE(state().messages.size(), opened.isEmpty() ? 0 : 7);
        QCOMPARE(repo->feeds.size(), 1);
    }

    void theInboxPageIsAskedForBesideTheFolders_data()
    {
        QTest::addColumn<QString>("inboxName");
        QTest::addColumn<bool>("pageFirst");
        QTest::newRow("page answered first") << "INBOX" << true;
        QTest::newRow("folders answered first") << "INBOX" << false;
        // An inbox by another name: the early page is dropped and the real one asked for.
        QTest::newRow("another name") << "Caixa" << false;
    }

    // The inbox page can be asked for before the folder list is known, by assuming the name INBOX.
    // The two answers may come in either order and must lead to the same state, and a wrong guess
    // costs one extra request.
    void theInboxPageIsAskedForBesideTheFolders()
    {
        QFETCH(QString, inboxName);
        QFETCH(bool, pageFirst);
        // This has to be set before start(), which sends both requests before either is answered.
        cubit->setAskInboxEarly(true);
        auto task = cubit->start();
        // Both go out before either answers.
        const auto early = repo->next(QStringLiteral("messages"));
        QCOMPARE(early->folder, QStringLiteral("INBOX"));
        QCOMPARE(early->category, std::optional(primaryTab()));
        QCOMPARE(early->page, 1);
        const auto folders = repo->next(QStringLiteral("folders"));
        const QList<Folder> list{folder(inboxName, FolderRole::inbox, 120, 10),
                                 folder(QStringLiteral("Arquivo"), FolderRole::archive)};
        // A page that arrives first has to be held until the folder list confirms that the inbox
        // really has the assumed name.
        if (pageFirst)
            early->answer(pageOf(mails(1000, 120), 1, tabCounts()));
        folders->answer(list);
        if (!pageFirst)
            early->answer(pageOf(mails(1000, 120), 1, tabCounts()));
        if (inboxName != QLatin1String("INBOX")) {
            const auto real = repo->next(QStringLiteral("messages"));
            QCOMPARE(real->folder, inboxName);
            real->answer(pageOf(mails(500, 120), 1, tabCounts()));
        }
        QVERIFY(task.isReady());
        QVERIFY(state().ready);
        QCOMPARE(state().current->name, inboxName);
        // The two page answers start at different uids, 1000 for the early one and 500 for the
        // real one, so the first row tells which of them was used.
        QCOMPARE(state().messages.first().uid, inboxName == QLatin1String("INBOX") ? 1000 : 500);
        QCOMPARE(requests(QStringLiteral("messages")), inboxName == QLatin1String("INBOX") ? 1 : 2);
        // The next page is asked for as usual.
        cubit->loadMore();
        QCOMPARE(repo->next(QStringLiteral("messages"))->page, 2);
    }

    void startFailure_data()
    {
        QTest::addColumn<bool>("foldersFail");
        QTest::addColumn<bool>("unauthorized");
        QTest::addColumn<QString>("code");
        QTest::newRow("folders fail") << true << false << "";
        QTest::newRow("first page: mailbox password changed") << false << false << "mailbox_password";
        QTest::newRow("first page: session refused") << false << true << "";
    }

    // A start may fail at the folders or at the first page. The message is shown either way, and
    // the two expiry flags are independent: the unauthorized mark sets one, the code
    // "mailbox_password" the other, and a plain error sets neither.
    void startFailure()
    {
        QFETCH(bool, foldersFail);
        QFETCH(bool, unauthorized);
        QFETCH(QString, code);
        // The empty string in the table stands for a failure without a code, because the column is
        // a plain QString.
        const Failure failure(QStringLiteral("Erro 502"), unauthorized,
                              code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        auto task = cubit->start();
        if (foldersFail) {
            repo->next(QStringLiteral("folders"))->fail(failure);
        } else {
            repo->next(QStringLiteral("folders"))->answer(standardFolders());
            repo->next(QStringLiteral("messages"))->fail(failure);
        }
        QVERIFY(task.isReady());
        const MailboxState &s = state();
        QVERIFY(!s.ready);
        QVERIFY(!s.loading);
        QCOMPARE(s.error, QStringLiteral("Erro 502"));
        QCOMPARE(s.sessionExpired, unauthorized);
        QCOMPARE(s.passwordExpired, code == QStringLiteral("mailbox_password"));
        QVERIFY2(repo->feeds.isEmpty(), "the feed is followed only after a successful start");
    }

    // Two starts overlap and the later one is answered first. The earlier one must then come to
    // nothing: no second page request, no second feed, no change to the list already shown.
    void overlappingStartsFollowOneFeed()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        auto first = cubit->start();
        auto second = cubit->start();
        // The index 1 picks the second waiting folder request, the one from the later start. The
        // first one stays waiting until it is answered further down.
        repo->next(QStringLiteral("folders"), 1)->answer(standardFolders());
        answerPage(all);
        QVERIFY(second.isReady());
        QVERIFY(state().ready);
        repo->next(QStringLiteral("folders"))->answer(standardFolders()); // the first start, late
        QVERIFY(first.isReady());
        QCOMPARE(requests(QStringLiteral("messages")), 1);
        QCOMPARE(repo->feeds.size(), 1);

        // A retry starts from nothing and ends the old feed.
        cubit->start();
        // Without this cancellation the old feed would go on delivering events beside the one the
        // new start opens.
        QVERIFY(repo->feeds.first().isCancelled());
        QCOMPARE(state(), MailboxState{});
    }

    void closeDropsLateAnswersAndEndsTheFeed()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        // Copies of the controller share their state, so this one still reports the cancellation
        // that close() causes.
        StreamController<MailEvent> feed = repo->feeds.first();
        cubit->openFolder(folderNamed(QStringLiteral("Enviados")));
        // The snapshot is taken while the page of Enviados is under way, so it has `loading` set.
        // After close() even that must stay as it was when the answer comes late.
        const MailboxState before = state();
        cubit->close();
        QVERIFY(feed.isCancelled());

        answerPage(mails(500, 30), {});
        QCOMPARE(state(), before);
        cubit->loadMore();
        cubit->refresh();
        cubit->start();
        QCOMPARE(repo->log.all().size(), 3); // folders and two pages, nothing after close
    }

    // ---- paging ---------------------------------------------------------------------------------

    void pagingThroughAHundredAndTwentyMessages()
    {
        // Two counters are told apart here: `page` is how many pages are loaded, `viewPage` is the
        // one on screen. Moving back and forth within the loaded pages sends nothing, and moving
        // past them loads first and then moves.
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all));
        QCOMPARE(state().page, 1);
        QVERIFY(state().hasMore);
        QCOMPARE(state().total, 120);
        QVERIFY(state().hasNextPage());

        // A message is selected so that the move to the next page can be seen to clear the
        // selection.
        cubit->select(all.at(3));
        auto next = cubit->nextPage();
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->page, 2);
        QCOMPARE(call->category, primaryTab());
        QCOMPARE(state().viewPage, 1); // the view moves once the page is there
        answerPage(all);
        QVERIFY(next.isReady());
        QCOMPARE(state().viewPage, 2);
        QCOMPARE(state().page, 2);
        QCOMPARE(state().selectedUid, std::nullopt);
        QCOMPARE(state().pageMessages(), all.mid(50, 50));

        cubit->prevPage();
        QCOMPARE(state().viewPage, 1);
        cubit->nextPage(); // already loaded: nothing to ask
        QCOMPARE(state().viewPage, 2);
        QCOMPARE(requests(QStringLiteral("messages")), 2);

        // The third page holds the last 20 messages: 120 less two pages of 50. From here neither
        // nextPage() nor loadMore() has anything to ask for, and the number of requests stays at
        // 3.
        cubit->nextPage();
        answerPage(all);
        QCOMPARE(state().viewPage, 3);
        QVERIFY(!state().hasMore);
        QVERIFY(!state().hasNextPage());
        QCOMPARE(state().pageMessages().size(), 20);

        cubit->nextPage();
        cubit->loadMore();
        QCOMPARE(requests(QStringLiteral("messages")), 3);
        QCOMPARE(state().viewPage, 3);
        // Three steps back from page 3 would lead to page 0. The third call has to stop at 1.
        cubit->prevPage();
        cubit->prevPage();
        cubit->prevPage();
        QCOMPARE(state().viewPage, 1);
    }

    void aLoadUnderWayBlocksFurtherLoads()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all));
        // One load is let through and the two calls after it are dropped, not queued. The
        // nextPage() among them does not move the view later either: the page arrives, 100 rows
        // are loaded, and page 1 is still shown.
        cubit->loadMore();
        cubit->loadMore();
        cubit->nextPage();
        QCOMPARE(requests(QStringLiteral("messages")), 2);
        answerPage(all);
        QCOMPARE(state().viewPage, 1);
        QCOMPARE(state().messages.size(), 100);
    }

    // When the load behind nextPage() fails, the view stays on a page that has rows. The error is
    // shown, but `ready` and the 50 loaded rows are kept, unlike after a failed start.
    void nextPageStaysWhenTheLoadFails()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        auto next = cubit->nextPage();
        repo->next(QStringLiteral("messages"))->fail(Failure(QStringLiteral("Sem conexão com o servidor.")));
        QVERIFY(next.isReady());
        QCOMPARE(state().viewPage, 1);
        QCOMPARE(state().error, QStringLiteral("Sem conexão com o servidor."));
        QVERIFY(!state().loading);
        QVERIFY(state().ready);
        QCOMPARE(state().messages.size(), 50);
    }

    void pageDerivedValues_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("viewPage");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("hasNextPage");
        QTest::newRow("first page of 230") << 50 << qint64(230) << 1 << 50 << true;
        // View page 3 covers the rows from index 100 on, which leaves 20 of 120, and nothing
        // follows it.
        QTest::newRow("last view page of 120") << 120 << qint64(120) << 3 << 20 << false;
        // View page 2 begins after 50 rows and none are loaded there, so it shows nothing. A next
        // page still exists, because 230 is more than the 100 messages that two pages cover.
        QTest::newRow("view page not loaded yet") << 50 << qint64(230) << 2 << 0 << true;
        // The total may lag behind the loaded rows. With 60 loaded and a total of 10 there are
        // still rows after the first 50, so a next page is offered.
        QTest::newRow("more loaded than the total says") << 60 << qint64(10) << 1 << 50 << true;
        // A list that ends exactly on a page boundary must not offer an empty page: 100 messages
        // fill two pages, and 100 is not more than 2 times 50.
        QTest::newRow("exactly full") << 100 << qint64(100) << 2 << 50 << false;
    }

    void pageDerivedValues()
    {
        QFETCH(int, loaded);
        QFETCH(qint64, total);
        QFETCH(int, viewPage);
        QFETCH(int, shown);
        QFETCH(bool, hasNextPage);
        MailboxState s;
        s.messages = mails(1000, loaded);
        s.total = total;
        s.viewPage = viewPage;
        QCOMPARE(s.pageMessages().size(), shown);
        // A page that is not loaded has no first row to read. Otherwise the uids fall by one per
        // row, so view page 3 has to begin at 1000 - 2 * 50 = 900.
        if (shown > 0)
            QCOMPARE(s.pageMessages().first().uid, 1000 - (viewPage - 1) * 50);
        QCOMPARE(s.hasNextPage(), hasNextPage);
    }

    // Works on bare state values, without the repository. A message found in a search names its
    // own folder, and selectedFolder() has to prefer that name; with nothing selected, or a
    // message without a name, the open folder is used.
    void checkedAndSelectedDerivedValues()
    {
        MailboxState s;
        s.current = folderNamed(kInbox);
        s.messages = {mail(9, true, QStringLiteral("Arquivo")), mail(8)};
        s.total = 300;
        QVERIFY(!s.selecting());
        QCOMPARE(s.selectedFolder(), kInbox);

        s.selectedUid = 9;
        QCOMPARE(s.selected(), mail(9, true, QStringLiteral("Arquivo")));
        QCOMPARE(s.selectedFolder(), QStringLiteral("Arquivo"));
        s.selectedUid = 8;
        QCOMPARE(s.selectedFolder(), kInbox);

        // In the all mode the count is the total of the list, 300, although only two rows are
        // loaded, and a uid that was never loaded counts as checked too.
        const MailboxState all = s.copyWith({.checked = QSet<qint64>(), .allChecked = true});
        QVERIFY(all.selecting());
        QCOMPARE(all.checkedCount(), 300);
        QVERIFY(all.isChecked(12345));
        // Giving the checks alone leaves the all mode; giving neither keeps it.
        const MailboxState listed = all.copyWith({.checked = QSet<qint64>{8}});
        QVERIFY(!listed.allChecked);
        QCOMPARE(listed.checkedCount(), 1);
        QVERIFY(!listed.isChecked(9));
        QVERIFY(all.copyWith({.page = 4}).allChecked);
        // Clearable fields: an inner none clears, a bare none keeps.
        QCOMPARE(s.copyWith({.selectedUid = std::optional<qint64>()}).selectedUid, std::nullopt);
        QCOMPARE(s.copyWith({.selectedUid = std::nullopt}).selectedUid, 8);
    }

    // ---- stale answers --------------------------------------------------------------------------

    void answersForAListNoLongerOpenAreDropped_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answer") << false;
        QTest::newRow("failure") << true;
    }

    // Two folders are opened in a row and the answer for the first arrives while the second still
    // loads. Neither rows nor errors of the list left behind may show, and the open list's own
    // loading mark has to survive.
    void answersForAListNoLongerOpenAreDropped()
    {
        QFETCH(bool, fails);
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->openFolder(folderNamed(QStringLiteral("Enviados")));
        cubit->openFolder(folderNamed(QStringLiteral("Projetos")));
        const auto old = repo->next(QStringLiteral("messages"), 0);
        QCOMPARE(old->folder, QStringLiteral("Enviados"));
        // The failure carries both the unauthorized mark and the password code, so any part of it
        // that got through would set a flag or an error in the checks below.
        if (fails)
            old->fail(Failure(QStringLiteral("Erro 500"), true, QStringLiteral("mailbox_password")));
        else
            old->answer(pageOf(mails(300, 30), 1));

        QCOMPARE(state().current->name, QStringLiteral("Projetos"));
        QVERIFY(state().messages.isEmpty());
        QVERIFY2(state().loading, "the open list's own load is still under way");
        QCOMPARE(state().error, std::nullopt);
        QVERIFY(!state().sessionExpired && !state().passwordExpired);

        answerPage(mails(20, 7), {});
        QCOMPARE(uidsOf(state().messages), uidsOf(mails(20, 7)));
        QVERIFY(!state().loading);
    }

    // Both waiting requests ask for page 1 of the same folder, so comparing folder and page cannot
    // tell the old one from the new. If both answers were added, the 30 messages would be listed
    // twice.
    void reopeningDuringALoadListsEachMessageOnce()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->openFolder(folderNamed(QStringLiteral("Enviados"))); // first page under way
        cubit->refresh();
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        QCOMPARE(repo->log.waitingCount(), 2); // the old and the new first page
        const QList<MessageSummary> sent = mails(300, 30);
        answerPage(sent, {}); // the older request, for the same folder
        answerPage(sent, {});
        QCOMPARE(uidsOf(state().messages), uidsOf(sent));
        QCOMPARE(state().page, 1);
        QVERIFY(!state().loading);
    }

    // The refresh starts from two loaded pages and a search, and ends on page 1 of the inbox tab
    // with 50 rows and no query. A failure to read the folders does not stop the list itself from
    // being read again.
    void refreshReopensTheFolderEvenWhenTheFoldersFail()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 2));
        searchWith(QStringLiteral("boleto"), mails(50, 3));
        auto task = cubit->refresh();
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Erro 500")));
        QCOMPARE(state().error, std::nullopt); // the fresh list clears it again
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->page, 1);
        QCOMPARE(call->query, std::nullopt);
        QCOMPARE(call->category, primaryTab());
        answerPage(all);
        QVERIFY(task.isReady());
        QCOMPARE(state().messages.size(), 50);
        QCOMPARE(state().query, std::nullopt);
    }

    // ---- tabs and search ------------------------------------------------------------------------

    void openingAFolder_data()
    {
        QTest::addColumn<bool>("tabsOn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("countsKept");
        QTest::newRow("tabs on, inbox") << true << kInbox << true << true;
        QTest::newRow("tabs on, Enviados") << true << "Enviados" << false << false;
        QTest::newRow("tabs off, inbox") << false << kInbox << false << false;
    }

    // Whether a tab is asked for depends on two things at once: tabs must be on and the folder
    // must be the inbox. The known tab counts are kept only when the new list has a tab; otherwise
    // they are emptied.
    void openingAFolder()
    {
        QFETCH(bool, tabsOn);
        QFETCH(QString, name);
        QFETCH(bool, tab);
        QFETCH(bool, countsKept);
        // Replaces the cubit from init(), which was never started and so has sent nothing to the
        // shared repository.
        cubit = std::make_unique<MailboxCubit>(repo, tabsOn);
        QVERIFY(openInbox(mails(1000, 120)));
        // The all mode and a selection are set first, so that the checks below can see them being
        // cleared by the opening.
        cubit->checkAll();
        cubit->select(state().messages.first());

        cubit->openFolder(folderNamed(name));
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->folder, name);
        QCOMPARE(call->category.has_value(), tab);
        QCOMPARE(state().category.has_value(), tab);
        QCOMPARE(state().categories, countsKept ? tabCounts() : CategoryCounts());
        QVERIFY(state().messages.isEmpty());
        QVERIFY(!state().allChecked);
        QCOMPARE(state().selectedUid, std::nullopt);
        QCOMPARE(state().tabs, builtinTabs());
        QVERIFY(state().ready);
    }

    // A change of the setting reloads only when it affects the open list. Setting the value it
    // already has sends nothing, switching it in the inbox opens the list again without a tab, and
    // switching it while Enviados is open is just remembered.
    void followingTheTabsPreference()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->setTabs(true);
        QCOMPARE(requests(QStringLiteral("messages")), 1);

        cubit->setTabs(false);
        QVERIFY(!cubit->tabsEnabled());
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->folder, kInbox);
        QCOMPARE(call->category, std::nullopt);
        QCOMPARE(state().category, std::nullopt);
        answerPage(mails(1000, 120), {});

        openFolderWith(QStringLiteral("Enviados"), mails(300, 30));
        cubit->setTabs(true);
        QVERIFY(cubit->tabsEnabled());
        QCOMPARE(repo->log.waitingCount(), 0);
        QCOMPARE(state().messages.size(), 30);
    }

    void selectingATab()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        // The all mode serves as a marker. Choosing the tab that is already open must do nothing,
        // so the marker stays; choosing another tab opens a new list, which clears it.
        cubit->checkAll();
        cubit->selectCategory(primaryTab());
        QCOMPARE(requests(QStringLiteral("messages")), 1);
        QVERIFY(state().allChecked);

        cubit->selectCategory(promotionsTab());
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->category, promotionsTab());
        QCOMPARE(call->page, 1);
        QCOMPARE(state().category, promotionsTab());
        // The counts describe the tabs of the folder, not the open tab, so they stay visible while
        // the other tab loads.
        QCOMPARE(state().categories, tabCounts());
        QVERIFY(state().messages.isEmpty());
        QVERIFY(!state().allChecked);
    }

    void applyingEditedTabs_data()
    {
        QTest::addColumn<QList<MailCategory>>("tabs");
        QTest::addColumn<MailCategory>("opens");
        // Index 1 in the built-in list is the promotions tab, which the scenario has open when the
        // edited list is applied. The three rows hide it, rename it and take it out.
        QList<MailCategory> hidden = builtinTabs();
        hidden[1].hidden = true;
        QList<MailCategory> renamed = builtinTabs();
        renamed[1].name = QStringLiteral("Ofertas");
        QTest::newRow("the open tab hidden: Principal") << hidden << primaryTab();
        QTest::newRow("the open tab renamed stays open") << renamed << renamed.at(1);
        QTest::newRow("the open tab removed: Principal")
            << QList<MailCategory>{primaryTab(), builtinTabs().at(2)} << primaryTab();
    }

    // The open tab is found again in the new list even when its name changed, and the state then
    // holds the new version of it. If it is hidden or gone, the primary tab opens. In each of
    // these cases the list is read again from page 1.
    void applyingEditedTabs()
    {
        QFETCH(QList<MailCategory>, tabs);
        QFETCH(MailCategory, opens);
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->selectCategory(promotionsTab());
        answerPage(mails(500, 30));

        cubit->applyTabs(tabs);
        QCOMPARE(state().tabs, tabs);
        QCOMPARE(state().category, opens);
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->category, opens);
        QCOMPARE(call->page, 1);
        QVERIFY(state().messages.isEmpty());
    }

    void applyingTabsOutsideTheInboxOnlyStoresThem()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        openFolderWith(QStringLiteral("Enviados"), mails(300, 30));
        const QList<MailCategory> tabs{primaryTab()};
        // No tab is open in Enviados, so there is no list to read again. The new tabs are stored
        // for the next time the inbox opens.
        cubit->applyTabs(tabs);
        QCOMPARE(state().tabs, tabs);
        QCOMPARE(state().visibleTabs(), tabs);
        QCOMPARE(repo->log.waitingCount(), 0);
        QCOMPARE(state().messages.size(), 30);
    }

    // The tabs are read from the service and then applied as edited ones are, which reads the open
    // tab again. If reading them fails, a full refresh takes its place: the folders first, then
    // page 1.
    void reloadingTabsAfterTheirSettings()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        QList<MailCategory> edited = builtinTabs();
        edited[3].hidden = true;
        cubit->reloadTabs();
        repo->next(QStringLiteral("tabs"))->answer(TabsConfig{edited, {}});
        QCOMPARE(state().tabs, edited);
        // Hiding one tab leaves three visible, while the state keeps the hidden one in its full
        // list.
        QCOMPARE(state().visibleTabs().size(), 3);
        QCOMPARE(repo->next(QStringLiteral("messages"))->category, primaryTab());
        answerPage(mails(1000, 120));

        cubit->reloadTabs();
        repo->next(QStringLiteral("tabs"))->fail(Failure(QStringLiteral("Erro 500")));
        repo->next(QStringLiteral("folders"))->answer(standardFolders()); // falls back to a refresh
        QCOMPARE(repo->next(QStringLiteral("messages"))->page, 1);
    }

    void search_data()
    {
        QTest::addColumn<bool>("searchingBefore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query"); // sent and kept; empty: none
        QTest::addColumn<bool>("request");
        QTest::newRow("trimmed text") << false << " \tfatura  "
                                      << "fatura" << true;
        QTest::newRow("spaces only leave the search") << true << "   "
                                                      << "" << true;
        QTest::newRow("spaces only without a search do nothing") << false << "  "
                                                                 << "" << false;
    }

    // Surrounding blanks are cut off before the text is sent or stored. Blank text therefore means
    // leaving a search, and when none is running it must send nothing at all.
    void search()
    {
        QFETCH(bool, searchingBefore);
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, request);
        QVERIFY(openInbox(mails(1000, 120)));
        if (searchingBefore)
            searchWith(QStringLiteral("boleto"), mails(40, 4));
        // Taken after the optional first search, so the difference shows only what the call under
        // test sends.
        const int before = requests(QStringLiteral("messages"));

        cubit->search(text);
        QCOMPARE(requests(QStringLiteral("messages")), before + (request ? 1 : 0));
        QCOMPARE(state().query.value_or(QString()), query);
        if (!request)
            return;
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->query.value_or(QString()), query);
        QCOMPARE(call->folder, kInbox);
        // A search has no tab; leaving it opens the inbox on Principal again.
        QCOMPARE(call->category.has_value(), query.isEmpty());
        QCOMPARE(state().category.has_value(), query.isEmpty());
        // A search has no tab of its own, but the last known counts stay in the state.
        QCOMPARE(state().categories, tabCounts());
    }

    // Outside a search this call sends nothing, and the one request counted is the one openInbox()
    // made. During a search it opens the list again without a query.
    void clearSearchOnlyWhenSearching()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->clearSearch();
        QCOMPARE(requests(QStringLiteral("messages")), 1);
        searchWith(QStringLiteral("boleto"), mails(40, 4));
        cubit->clearSearch();
        QCOMPARE(repo->next(QStringLiteral("messages"))->query, std::nullopt);
        QCOMPARE(state().query, std::nullopt);
    }

    // ---- reading and checking -------------------------------------------------------------------

    void selectMarksReadHere_data()
    {
        QTest::addColumn<bool>("seen");
        QTest::addColumn<qint64>("unseen"); // folder and tab before
        QTest::addColumn<qint64>("after");
        QTest::newRow("unread") << false << qint64(10) << qint64(9);
        QTest::newRow("already read") << true << qint64(10) << qint64(10);
        // The stored counts can already be lower than the rows suggest. Reading an unread message
        // at a count of 0 must leave 0, not -1.
        QTest::newRow("counts never below zero") << false << qint64(0) << qint64(0);
    }

    // Opening a message marks it read in the state alone: the row, the folder and the open tab
    // each go down by one, from 10 to 9, and no request is sent for it. A message that was already
    // read changes none of the counts.
    void selectMarksReadHere()
    {
        QFETCH(bool, seen);
        QFETCH(qint64, unseen);
        QFETCH(qint64, after);
        QList<MessageSummary> all = mails(1000, 120);
        all[2].seen = seen;
        // The same number goes to the folder and to the primary tab, because the scenario expects
        // both to move together.
        QVERIFY(openInbox(all, 1, tabCounts(120, unseen), unseen));
        const int calls = int(repo->log.all().size());

        cubit->select(all.at(2));
        QCOMPARE(state().selectedUid, 998);
        QVERIFY(state().messages.at(2).seen);
        QCOMPARE(state().messages.at(1), all.at(1));
        // Guards the index used in the next check: position 1 of the standard folders has to be
        // the inbox.
        QCOMPARE(folderNamed(kInbox).name, state().folders.at(1).name);
        QCOMPARE(state().folders.at(1).unseen, after);
        QCOMPARE(categoryCountOf(state().categories, QStringLiteral("primary"))->unseen, after);
        QCOMPARE(categoryCountOf(state().categories, QStringLiteral("promotions"))->unseen, 2);
        QCOMPARE(repo->log.all().size(), calls); // nothing is sent

        cubit->clearSelection();
        QCOMPARE(state().selectedUid, std::nullopt);
    }

    void selectInASearchOverSeveralFolders()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        // Both rows have uid 7. Uids are unique only within one folder, so a message has to be
        // recognised by folder and uid together. The second row names no folder and so belongs to
        // the open one, the inbox.
        searchWith(QStringLiteral("nota"), {mail(7, false, QStringLiteral("Arquivo")), mail(7, false)});
        cubit->select(state().messages.first());
        QVERIFY(state().messages.at(0).seen);
        QVERIFY2(!state().messages.at(1).seen, "same uid in another folder is another message");
        QCOMPARE(state().folders.at(2).unseen, 2);  // Arquivo
        QCOMPARE(state().folders.at(1).unseen, 10); // INBOX
        QCOMPARE(state().selectedFolder(), QStringLiteral("Arquivo"));
    }

    // Covers the two ways of checking: a set of uids, and an all mode that covers the whole list,
    // loaded or not. With 300 messages and 50 loaded, checkAll() counts 300 while the set itself
    // stays empty.
    void checking()
    {
        QVERIFY(openInbox(mails(1000, 300)));
        cubit->setChecked({1000, 999});
        QCOMPARE(state().checked, (QSet<qint64>{1000, 999}));
        QCOMPARE(state().checkedCount(), 2);

        cubit->checkAll();
        QVERIFY(state().allChecked);
        QVERIFY(state().checked.isEmpty());
        QCOMPARE(state().checkedCount(), 300);

        cubit->toggleChecked(1000); // leaves the all mode with every other loaded message checked
        QVERIFY(!state().allChecked);
        // Leaving the all mode turns it into a set of the loaded rows, 50 less the one toggled.
        // The 250 messages that are not loaded are no longer covered.
        QCOMPARE(state().checked.size(), 49);
        QCOMPARE(state().checkedCount(), 49);
        QVERIFY(!state().isChecked(1000));
        QVERIFY(state().isChecked(951));
        // Checking the last row again gives 50 checked messages. It does not bring the all mode
        // back, or the count would be 300.
        cubit->toggleChecked(1000);
        QCOMPARE(state().checkedCount(), 50);

        cubit->setChecked({});
        QVERIFY(!state().selecting());
    }

    // ---- actions --------------------------------------------------------------------------------

    void optimisticCounts_data()
    {
        QTest::addColumn<MailAction>("action");
        QTest::addColumn<QList<qint64>>("targets");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("folderUnseen");
        QTest::addColumn<qint64>("tabTotal");
        QTest::addColumn<qint64>("tabUnseen");
        // Rows 5 and 4 are unread; the inbox has 10 unread, the tab 20 messages with 10 unread.
        QTest::newRow("archive 3 checked, 2 unread") << MailAction::archive << QList<qint64>{5, 4, 3} << false << 2
                                                     << qint64(17) << qint64(8) << qint64(17) << qint64(8);
        // Only uid 5 of the four targets is unread, so the unread counts fall from 10 to 9, not by
        // four. Reading removes no row, so the totals stay at 20.
        QTest::newRow("read 4, 1 unread") << MailAction::read << QList<qint64>{5, 3, 2, 1} << false << 5 << qint64(20)
                                          << qint64(9) << qint64(20) << qint64(9);
        // The targets 3 and 2 are read ones, so both become unread and the counts rise from 10 to
        // 12.
        QTest::newRow("unread 2 read ones") << MailAction::unread << QList<qint64>{3, 2} << false << 5 << qint64(20)
                                            << qint64(12) << qint64(20) << qint64(12);
        QTest::newRow("flag changes no count") << MailAction::flag << QList<qint64>{5, 4} << false << 5 << qint64(20)
                                               << qint64(10) << qint64(20) << qint64(10);
        QTest::newRow("read during a search") << MailAction::read << QList<qint64>{5, 4} << true << 5 << qint64(20)
                                              << qint64(10) << qint64(20) << qint64(10);
        // During a search the row goes and the result total falls from 20 to 19, but the counts of
        // the folder and the tab stay as they are until the service sends new ones.
        QTest::newRow("trash during a search") << MailAction::trash << QList<qint64>{5} << true << 4 << qint64(19)
                                               << qint64(10) << qint64(20) << qint64(10);
        // Five rows go, two of them unread. The folder's count was set to 1, so 1 - 2 stops at 0,
        // while the tab goes from 10 to 8. The two counts are limited separately.
        QTest::newRow("move never below zero") << MailAction::move << QList<qint64>{5, 4, 3, 2, 1} << false << 0
                                               << qint64(15) << qint64(0) << qint64(15) << qint64(8);
    }

    // Checks the state that is shown before the service answers. optimisticState() takes a state
    // and gives back a new one, so the old one is still there to compare row by row.
    void optimisticCounts()
    {
        QFETCH(MailAction, action);
        QFETCH(QList<qint64>, targets);
        QFETCH(bool, searching);
        QFETCH(int, rows);
        QFETCH(qint64, total);
        QFETCH(qint64, folderUnseen);
        QFETCH(qint64, tabTotal);
        QFETCH(qint64, tabUnseen);
        MailboxState s = MailboxState().freshList(
            folderNamed(kInbox), searching ? std::nullopt : std::optional(primaryTab()),
            {{QStringLiteral("primary"), CategoryCount{20, 10}}},
            searching ? std::optional<QString>(QStringLiteral("nota")) : std::nullopt);
        s.folders = standardFolders(20, 10);
        s.messages = {mail(5, false), mail(4, false), mail(3), mail(2), mail(1)};
        s.total = 20;
        s.checked = QSet<qint64>(targets.cbegin(), targets.cend());
        // Makes the folder's unread count smaller than the two unread rows about to be moved. This
        // is what the last data row needs to reach the lower limit.
        if (action == MailAction::move)
            s.folders[1].unseen = 1;

        const MailboxState next = optimisticState(s, action, s.checked);
        QCOMPARE(next.messages.size(), rows);
        QCOMPARE(next.total, total);
        QCOMPARE(next.folders.at(1).unseen, folderUnseen);
        QCOMPARE(next.folders.at(0), s.folders.at(0));
        const CategoryCount tab = categoryCountOf(next.categories, QStringLiteral("primary")).value();
        QCOMPARE(tab.total, tabTotal);
        QCOMPARE(tab.unseen, tabUnseen);
        QVERIFY(next.checked.isEmpty());
        for (const MessageSummary &m : next.messages) {
            const bool target = targets.contains(m.uid);
            // The rows run from uid 5 at index 0 down to uid 1 at index 4, so 5 - uid is the index
            // a row had before the action.
            const MessageSummary &was = s.messages.at(5 - m.uid);
            QCOMPARE(m.seen,
                     target && action == MailAction::read         ? true
                         : target && action == MailAction::unread ? false
                                                                  : was.seen);
            QCOMPARE(m.flagged, target && action == MailAction::flag ? true : was.flagged);
        }
    }

    // The list has 101 rows, uids 101 down to 1, so page 3 holds uid 1 alone. Removing it leaves
    // 100 rows, which fill two pages, and the view steps back to page 2. Message 50 is the
    // selected one throughout.
    void optimisticViewPageAndSelection_data()
    {
        QTest::addColumn<MailAction>("action");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<int>("viewPage");
        QTest::addColumn<int>("viewPageAfter");
        QTest::addColumn<qint64>("selectedAfter"); // -1: none
        QTest::newRow("the only row of view page 3 of 101 removed")
            << MailAction::archive << qint64(1) << 3 << 2 << qint64(50);
        QTest::newRow("archiving the message being read") << MailAction::archive << qint64(50) << 1 << 1 << qint64(-1);
        QTest::newRow("starring the message being read") << MailAction::flag << qint64(50) << 1 << 1 << qint64(50);
        // Removing one of 101 rows leaves page 2 full, so the view does not move. The selection
        // stays too, because another message was removed.
        QTest::newRow("a page that stays") << MailAction::trash << qint64(60) << 2 << 2 << qint64(50);
    }

    void optimisticViewPageAndSelection()
    {
        QFETCH(MailAction, action);
        QFETCH(qint64, target);
        QFETCH(int, viewPage);
        QFETCH(int, viewPageAfter);
        QFETCH(qint64, selectedAfter);
        MailboxState s = MailboxState().freshList(folderNamed(kInbox), std::nullopt, {}, std::nullopt);
        s.messages = mails(101, 101);
        s.total = 101;
        s.viewPage = viewPage;
        s.selectedUid = 50;
        const MailboxState next = optimisticState(s, action, {target});
        QCOMPARE(next.viewPage, viewPageAfter);
        QCOMPARE(next.selectedUid.value_or(-1), selectedAfter);
    }

    // One action on search results is split into one request per folder. The folders go in the
    // order in which they first appear in the list, Arquivo before the inbox, and the uids inside
    // a request follow the list as well, although the checks are an unordered set.
    void actionsGoOutPerFolderInListOrder()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        const QList<MessageSummary> found{mail(5, false, QStringLiteral("Arquivo")), mail(9, true, kInbox),
                                          mail(3, true, QStringLiteral("Arquivo")),
                                          mail(4, false, QStringLiteral("Projetos"))};
        searchWith(QStringLiteral("nota"), found);
        cubit->setChecked({5, 9, 3});

        auto task = cubit->apply(MailAction::move, QStringLiteral("Projetos"));
        // The rows leave the list before anything is answered: three of four go, and the total
        // falls from 4 to 1.
        QCOMPARE(uidsOf(state().messages), QList<qint64>{4});
        QVERIFY(state().checked.isEmpty());
        QCOMPARE(state().total, 1);

        auto first = repo->next(QStringLiteral("apply"));
        QCOMPARE(first->folder, QStringLiteral("Arquivo"));
        QCOMPARE(first->uids, (QList<qint64>{5, 3}));
        QCOMPARE(first->action, MailAction::move);
        QCOMPARE(first->to, QStringLiteral("Projetos"));
        // The second folder's request is sent only once the first has been answered. That way a
        // failure can stop the rest.
        QCOMPARE(requests(QStringLiteral("apply")), 1); // one after the other
        first->answer();
        auto second = repo->next(QStringLiteral("apply"));
        QCOMPARE(second->folder, kInbox);
        QCOMPARE(second->uids, QList<qint64>{9});
        QVERIFY(!task.isReady());
        second->answer();
        QVERIFY(task.isReady());
        // The task gives no value on success and the message to show on failure. It is done when
        // the last folder has been answered and does not wait for the reload that follows.
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);

        // The follow-up: counts, then the search again as far as it was loaded.
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        const auto reload = repo->next(QStringLiteral("messages"));
        QCOMPARE(reload->query, QStringLiteral("nota"));
        QCOMPARE(reload->page, 1);
        reload->answer(pageOf({found.at(3)}, 1));
        QCOMPARE(uidsOf(state().messages), QList<qint64>{4});
    }

    // The second of three folder requests fails. The third is then never sent, the list comes back
    // with the selection it had, and the reload that normally follows an action is left out.
    void failedSecondFolderPutsTheListBack()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        searchWith(QStringLiteral("nota"),
                   {mail(5, false, QStringLiteral("Arquivo")), mail(9, false, kInbox),
                    mail(4, false, QStringLiteral("Projetos"))});
        cubit->select(state().messages.at(1));
        cubit->setChecked({5, 9, 4});
        const MailboxState before = state();
        const int folderRequests = requests(QStringLiteral("folders"));

        auto task = cubit->apply(MailAction::trash);
        QVERIFY(state().messages.isEmpty());
        repo->next(QStringLiteral("apply"))->answer();
        repo->next(QStringLiteral("apply"))->fail(Failure(QStringLiteral("Não foi possível mover.")));
        QCOMPARE(awaitTask(std::move(task)), QStringLiteral("Não foi possível mover."));

        // The checks are the one thing that does not come back: they were used up when the action
        // was sent.
        QCOMPARE(state(), before.copyWith({.checked = QSet<qint64>()}));
        QCOMPARE(requests(QStringLiteral("apply")), 2);                // the third folder is not sent
        QCOMPARE(requests(QStringLiteral("folders")), folderRequests); // no follow-up
    }

    void putBackListIsLoadingOnlyWhileItsLoadRuns_data()
    {
        QTest::addColumn<bool>("loadEndsFirst");
        QTest::newRow("load ended during the action") << true;
        QTest::newRow("load still under way") << false;
    }

    // The state saved before the action has `loading` set, because a page was under way. Putting
    // it back as saved would leave the mark on for good if that load ended in the meantime, and
    // each later loadMore() would be refused.
    void putBackListIsLoadingOnlyWhileItsLoadRuns()
    {
        QFETCH(bool, loadEndsFirst);
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all));
        cubit->loadMore();
        auto task = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1000});
        if (loadEndsFirst)
            answerPage(all);
        repo->next(QStringLiteral("apply"))->fail(Failure(QStringLiteral("Falhou.")));
        QCOMPARE(awaitTask(std::move(task)), QStringLiteral("Falhou."));
        // The page answered during the action is undone together with the action, so the list is
        // back to one page in both cases.
        QCOMPARE(state().page, 1);
        QCOMPARE(state().loading, !loadEndsFirst);

        if (loadEndsFirst) {
            cubit->loadMore(); // not stuck: the page that was undone is asked again
            QCOMPARE(repo->next(QStringLiteral("messages"))->page, 2);
        }
        // Answers either the page asked for again or the load that was running all along. Both
        // have to be accepted after the list was put back, and both give 100 rows without repeats.
        answerPage(all);
        QCOMPARE(uidsOf(state().messages), uidsOf(all.mid(0, 100)));
        QVERIFY(!state().loading);
    }

    void followUpReloadsWhatWasLoaded_data()
    {
        QTest::addColumn<MailAction>("action");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("targets");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasMore");
        // Reading moves no rows, so only the folder counts are fetched and the 100 loaded rows
        // stay.
        QTest::newRow("read: the counts only") << MailAction::read << 120 << 2 << 3 << 0 << 100 << true;
        // Archiving 3 of 120 leaves 117. Both loaded pages are read again, which fills the gap at
        // the end: 100 rows, with more to come.
        QTest::newRow("archive: the loaded pages again") << MailAction::archive << 120 << 2 << 3 << 2 << 100 << true;
        // Two pages were loaded, but 70 less 30 is 40, which fits on one page. The reload stops
        // after page 1 instead of asking for an empty page 2.
        QTest::newRow("archive: stops at the end of the list")
            << MailAction::archive << 70 << 2 << 30 << 1 << 40 << false;
    }

    void followUpReloadsWhatWasLoaded()
    {
        QFETCH(MailAction, action);
        QFETCH(int, size);
        QFETCH(int, pages);
        QFETCH(int, targets);
        QFETCH(int, reloads);
        QFETCH(int, rows);
        QFETCH(bool, hasMore);
        const QList<MessageSummary> all = mails(1000, size, 2);
        QVERIFY(openInbox(all, pages));
        const QList<qint64> uids = uidsOf(all.mid(0, targets));
        auto task = cubit->apply(action, std::nullopt, uids);
        repo->next(QStringLiteral("apply"))->answer();
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);

        // The list as the service has it after the action. The answers have to reflect the action,
        // or the reload would bring the archived rows back.
        const QList<MessageSummary> after = isRemovingAction(action) ? without(all, uids) : all;
        const QList<Folder> counted = standardFolders(after.size(), 4);
        repo->next(QStringLiteral("folders"))->answer(counted);
        QCOMPARE(state().folders, counted);
        int asked = 0;
        // Answering one page sends the request for the next, so the loop takes them as they come.
        // Counting along checks that they start at page 1, come in order and stop at the expected
        // number.
        while (const auto call = repo->log.waiting(QStringLiteral("messages"))) {
            QCOMPARE(call->page, ++asked);
            QCOMPARE(call->category, primaryTab());
            call->answer(pageOf(after, call->page, tabCounts(after.size(), 4)));
        }
        QCOMPARE(asked, reloads);
        QCOMPARE(state().messages.size(), rows);
        QCOMPARE(state().hasMore, hasMore);
        if (reloads > 0) {
            QCOMPARE(uidsOf(state().messages), uidsOf(after.mid(0, rows)));
            QCOMPARE(state().total, after.size());
            QCOMPARE(state().categories, tabCounts(after.size(), 4));
        }
    }

    // The action itself succeeded, so an error in the refresh after it is dropped, even one marked
    // unauthorized. The task reports success and the list keeps the 49 rows left by the action.
    void followUpFailuresAreDropped()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        auto task = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1000});
        repo->next(QStringLiteral("apply"))->answer();
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Erro 500"), true));
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        QCOMPARE(state().error, std::nullopt);
        QVERIFY(!state().sessionExpired);
        QCOMPARE(state().messages.size(), 49);
    }

    void actionWithNothingToActOn()
    {
        // Before a start no folder is open. The call has to finish at once without an error.
        QCOMPARE(awaitTask(cubit->apply(MailAction::read, std::nullopt, QList<qint64>{1})), std::nullopt);
        QVERIFY(openInbox(mails(1000, 120)));
        // Uid 1 is not among the loaded rows, which run from 1000 to 951, so there is nothing to
        // send.
        QCOMPARE(awaitTask(cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1})), std::nullopt);
        QCOMPARE(awaitTask(cubit->apply(MailAction::archive)), std::nullopt); // nothing checked
        QCOMPARE(requests(QStringLiteral("apply")), 0);
        QCOMPARE(state().messages.size(), 50);
    }

    void actionOnEverything_data()
    {
        QTest::addColumn<bool>("searching");
        QTest::newRow("the open tab") << false;
        QTest::newRow("a search") << true;
    }

    // In the all mode the service is told which list is meant, by folder with either the tab or
    // the query, and is sent no uids, because most of the messages may not be loaded. The rows
    // stay until the answer, since the outcome is not known before it.
    void actionOnEverything()
    {
        QFETCH(bool, searching);
        QVERIFY(openInbox(mails(1000, 120)));
        if (searching)
            searchWith(QStringLiteral("fatura"), mails(900, 80));
        cubit->checkAll();
        auto task = cubit->apply(MailAction::archive);
        QVERIFY(state().loading);
        QVERIFY(!state().allChecked);
        QCOMPARE(state().messages.size(), 50); // nothing changes before the answer

        const auto call = repo->next(QStringLiteral("applyAll"));
        QCOMPARE(call->folder, kInbox);
        QCOMPARE(call->action, MailAction::archive);
        QCOMPARE(call->category, searching ? std::nullopt : std::optional(primaryTab()));
        QCOMPARE(call->query, searching ? std::optional<QString>(QStringLiteral("fatura")) : std::nullopt);
        QCOMPARE(requests(QStringLiteral("apply")), 0);
        call->answer(ListActionResult{80, {}, {}});

        const auto reload = repo->next(QStringLiteral("messages"));
        QCOMPARE(reload->page, 1);
        QCOMPARE(reload->query, call->query);
        QCOMPARE(reload->category, call->category);
        QVERIFY(state().messages.isEmpty());
        reload->answer(pageOf(mails(100, 12), 1));
        // Unlike an action on single messages, this task ends only after both the list and the
        // folder counts have been read again.
        QVERIFY(!task.isReady());
        repo->next(QStringLiteral("folders"))->answer(standardFolders(40, 0));
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        QCOMPARE(state().messages.size(), 12);
        QCOMPARE(state().folders.at(1).total, 40);
        QVERIFY(!state().loading);
    }

    // No rows were taken out in advance, so there is nothing to put back and nothing to reload.
    // The expected state also has the all mode off, because copyWith() with checks alone leaves
    // that mode.
    void failedActionOnEverythingReloadsNothing()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->checkAll();
        const MailboxState before = state();
        auto task = cubit->apply(MailAction::trash);
        repo->next(QStringLiteral("applyAll"))->fail(Failure(QStringLiteral("Falhou.")));
        QCOMPARE(awaitTask(std::move(task)), QStringLiteral("Falhou."));
        QCOMPARE(state(), before.copyWith({.checked = QSet<qint64>()}));
        QVERIFY(!state().loading);
        QCOMPARE(repo->log.waitingCount(), 0);
    }

    void movingASender_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("moved") << false;
        QTest::newRow("refused") << true;
    }

    // Moving a sender to another tab may affect any number of rows, so the open tab is read again
    // from page 1 once the service agrees. The tab on screen stays the primary one. A refusal
    // changes nothing, not even the selection.
    void movingASender()
    {
        QFETCH(bool, fails);
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->select(state().messages.first());
        const MailboxState before = state();
        auto task = cubit->moveSender(QStringLiteral("Loja@Exemplo.com.br"), promotionsTab());
        const auto call = repo->next(QStringLiteral("moveSender"));
        QCOMPARE(call->sender, QStringLiteral("Loja@Exemplo.com.br"));
        QCOMPARE(call->category, promotionsTab());
        if (fails) {
            call->fail(Failure(QStringLiteral("Falhou.")));
            QCOMPARE(awaitTask(std::move(task)), QStringLiteral("Falhou."));
            QCOMPARE(state(), before);
            return;
        }
        call->answer();
        QCOMPARE(state().selectedUid, std::nullopt);
        const auto reload = repo->next(QStringLiteral("messages"));
        QCOMPARE(reload->category, primaryTab());
        QCOMPARE(reload->page, 1);
        answerPage(mails(990, 80));
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        QCOMPARE(state().messages.first().uid, 990);
    }

    // ---- undo ------------------------------------------------------------------------------------

    void undoPutsEveryMessageBackAsItWas_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QList<qint64>>("uids");
        QTest::addColumn<QString>("undoFolder");
        QTest::addColumn<QList<qint64>>("undoUids");
        QTest::addColumn<QString>("undoAction");
        QTest::addColumn<QString>("undoTo");
        // In the inbox 1000 and 998 are unread, 999 read; none has a star.
        const QList<qint64> two{1000, 998};
        // The uids the messages get in the folder they were moved to: 1000 becomes 5000 and 998
        // becomes 5001. To bring them back, the undo has to name that folder and these uids, not
        // the old ones.
        const QList<qint64> moved{5000, 5001};
        QTest::newRow("archive") << "archive" << two << "Arquivo" << moved << "move"
                                 << "INBOX";
        QTest::newRow("trash") << "trash" << two << "Lixeira" << moved << "move"
                               << "INBOX";
        QTest::newRow("spam") << "spam" << two << "Spam" << moved << "move"
                              << "INBOX";
        QTest::newRow("move") << "move" << two << "Projetos" << moved << "move"
                              << "INBOX";
        // Message 999 was already read, so the action changed 1000 alone. Marking both unread on
        // undo would leave 999 in a state it never had.
        QTest::newRow("read: only what was unread")
            << "read" << QList<qint64>{1000, 999} << "INBOX" << QList<qint64>{1000} << "unread"
            << "";
        QTest::newRow("unread: only what was read")
            << "unread" << QList<qint64>{1000, 999} << "INBOX" << QList<qint64>{999} << "read"
            << "";
        QTest::newRow("star") << "flag" << QList<qint64>{999} << "INBOX" << QList<qint64>{999} << "unflag"
                              << "";
    }

    // Carries out an action, lets the reload finish, then undoes it. The rows have to be back at
    // once, before the service answers, and still be the same after the service's own list is
    // read.
    void undoPutsEveryMessageBackAsItWas()
    {
        QFETCH(QString, actionId);
        QFETCH(QList<qint64>, uids);
        QFETCH(QString, undoFolder);
        QFETCH(QList<qint64>, undoUids);
        QFETCH(QString, undoAction);
        QFETCH(QString, undoTo);
        const QList<MessageSummary> all = mails(1000, 120, 2);
        QVERIFY(openInbox(all, 1));
        const QList<MessageSummary> before = state().messages;
        const MailAction action = *actionById(actionId);
        // Only a move names its destination. For archive, trash and spam the folder is reported by
        // the answer, which is where the undo learns it.
        auto task = cubit->apply(action, action == MailAction::move ? std::optional(undoFolder) : std::nullopt, uids);
        MovedMessages moved;
        if (isRemovingAction(action)) {
            moved.to = undoFolder;
            for (qsizetype i = 0; i < uids.size(); ++i)
                moved.uids.insert(uids.at(i), undoUids.at(i));
        }
        repo->next(QStringLiteral("apply"))->answer(moved);
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        // The reload after the action has to be over before the undo begins. Otherwise its answers
        // would still be waiting and mix with those of the undo.
        settle(isRemovingAction(action) ? without(all, uids) : all);
        QVERIFY(cubit->undoId() > 0);
        QVERIFY(state().messages.mid(0, 50) != before);

        auto undone = cubit->undo(cubit->undoId());
        // The id is used up as soon as the undo starts, so a second call with it cannot send the
        // reverse action twice. An id of 0 means there is nothing to undo.
        QCOMPARE(cubit->undoId(), 0);
        // At once, before the service answers: the rows in their places, read and starred as before.
        QCOMPARE(state().messages.mid(0, 50), before);
        const auto back = repo->next(QStringLiteral("apply"));
        QCOMPARE(back->folder, undoFolder);
        QCOMPARE(back->uids, undoUids);
        QCOMPARE(mailActionId(*back->action), undoAction);
        QCOMPARE(back->to, undoTo.isEmpty() ? std::nullopt : std::optional(undoTo));
        back->answer();
        QCOMPARE(awaitTask(std::move(undone)), std::nullopt);
        settle(all);
        QCOMPARE(state().messages.mid(0, 50), before);
    }

    void undoOfAnActionOnTheWholeList_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<ListActionResult>("done");
        QTest::addColumn<QString>("undoFolder");
        QTest::addColumn<QList<qint64>>("undoUids");
        QTest::addColumn<QString>("undoAction");
        QTest::addColumn<QString>("undoTo");
        // Maps the old uids to the new ones in Arquivo. An action on the whole list covers
        // messages that were never loaded, so what can be undone comes from the service's report
        // alone.
        const MovedMessages archived{QStringLiteral("Arquivo"), {{1000, 5000}, {998, 5001}}};
        QTest::newRow("archive") << "archive" << ListActionResult{2, {{kInbox, archived}}, {}} << "Arquivo"
                                 << QList<qint64>{5000, 5001} << "move" << kInbox;
        // For actions that move nothing, the report lists per folder the messages that really
        // changed. The undo reverses exactly those.
        QTest::newRow("read") << "read" << ListActionResult{2, {}, {{kInbox, {1000, 998}}}} << kInbox
                              << QList<qint64>{1000, 998} << "unread"
                              << "";
        // Nothing the service says it changed: nothing to take back.
        QTest::newRow("nothing changed") << "unflag" << ListActionResult{3, {}, {}} << "" << QList<qint64>{} << ""
                                         << "";
    }

    // The undo of a whole-list action sends one ordinary request built from the service's report.
    // An empty report leaves no undo to offer, even when the answer counts messages, as the 3 in
    // the last row.
    void undoOfAnActionOnTheWholeList()
    {
        QFETCH(QString, actionId);
        QFETCH(ListActionResult, done);
        QFETCH(QString, undoFolder);
        QFETCH(QList<qint64>, undoUids);
        QFETCH(QString, undoAction);
        QFETCH(QString, undoTo);
        const QList<MessageSummary> all = mails(1000, 120, 2);
        QVERIFY(openInbox(all, 1));
        cubit->checkAll();
        auto task = cubit->apply(*actionById(actionId));
        // The task is awaited only after settle(), because it waits for the list and the folders
        // to be read again.
        repo->next(QStringLiteral("applyAll"))->answer(done);
        settle(all);
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        if (undoFolder.isEmpty()) {
            QCOMPARE(cubit->undoId(), 0);
            return;
        }
        QVERIFY(cubit->undoId() > 0);

        auto undone = cubit->undo(cubit->undoId());
        const auto back = repo->next(QStringLiteral("apply"));
        QCOMPARE(back->folder, undoFolder);
        // Both lists are sorted before comparing, so the scenario checks which uids are sent and
        // does not depend on their order.
        QList<qint64> asked = back->uids;
        std::sort(asked.begin(), asked.end());
        std::sort(undoUids.begin(), undoUids.end());
        QCOMPARE(asked, undoUids);
        QCOMPARE(mailActionId(*back->action), undoAction);
        QCOMPARE(back->to, undoTo.isEmpty() ? std::nullopt : std::optional(undoTo));
        back->answer();
        QCOMPARE(awaitTask(std::move(undone)), std::nullopt);
        // The list is read again: the messages come back as the service has them.
        QVERIFY(requests(QStringLiteral("messages")) > 0 && repo->log.waitingCount() > 0);
        settle(all);
        QCOMPARE(state().messages.size(), 50);
    }

    // A new message arrives between an action and its undo. The two rows have to return below it,
    // at 1001, 1000, 999, 998, rather than at the old top of the list.
    void undoAfterNewMailKeepsItOnTop()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 1));
        auto task = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1000, 999});
        repo->next(QStringLiteral("apply"))
            ->answer(MovedMessages{QStringLiteral("Arquivo"), {{1000, 7000}, {999, 7001}}});
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        // The service's list at this moment: the new message 1001 on top, the two archived ones
        // gone.
        const QList<MessageSummary> now = mails(1001, 1) + without(all, {1000, 999});
        settle(now);
        repo->feeds.first().add(FolderChanged{kInbox});
        settle(now);
        QCOMPARE(state().messages.first().uid, 1001);

        auto undone = cubit->undo(cubit->undoId());
        QCOMPARE(uidsOf(state().messages.mid(0, 4)), (QList<qint64>{1001, 1000, 999, 998}));
        // A refused undo says so and shows the list as the service has it.
        repo->next(QStringLiteral("apply"))->fail(Failure(QStringLiteral("Não foi possível mover as mensagens.")));
        QCOMPARE(awaitTask(std::move(undone)),
                 std::optional<QString>(QStringLiteral("Não foi possível mover as mensagens.")));
        // The refusal takes the returned rows out again but leaves 1001 in place, and then the
        // folders and the list are read anew.
        QCOMPARE(state().messages.first().uid, 1001);
        QVERIFY(!uidsOf(state().messages).contains(1000));
        QVERIFY(repo->log.waiting(QStringLiteral("folders")));
        settle(now);
        QCOMPARE(uidsOf(state().messages.mid(0, 2)), (QList<qint64>{1001, 998}));
    }

    // The two newest rows have the lowest uids, so sorting by uid would send them to the bottom.
    // The undo has to put them back in the places they had, and then give them the uids the
    // service assigned on the way back.
    void undoneRowsTakeTheirNewUids()
    {
        // The newest messages need not have the highest uids (they came from another folder).
        QList<MessageSummary> all = mails(1000, 30);
        all[0].uid = 1;
        all[1].uid = 2;
        QVERIFY(openInbox(all, 1));
        auto task = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1, 2});
        repo->next(QStringLiteral("apply"))->answer(MovedMessages{QStringLiteral("Arquivo"), {{1, 7000}, {2, 7001}}});
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        settle(without(all, {1, 2}));
        auto undone = cubit->undo(cubit->undoId());
        // Back on the service under new uids (and dated as before, so in the same places).
        QList<MessageSummary> back = all;
        back[0].uid = 7003;
        back[1].uid = 7002;
        // The event arrives while the undo is still waiting for its answer. It must not disturb
        // the rows that have just been put back.
        repo->feeds.first().add(FolderChanged{kInbox}); // the service tells of the move meanwhile
        const auto moveBack = repo->next(QStringLiteral("apply"));
        QCOMPARE(moveBack->uids, (QList<qint64>{7000, 7001}));
        // Answers the move back with the second set of uids. Message 1 has by now gone from 1 to
        // 7000 and then to 7003, and message 2 from 2 to 7001 and then to 7002.
        moveBack->answer(MovedMessages{kInbox, {{7000, 7003}, {7001, 7002}}});
        QCOMPARE(awaitTask(std::move(undone)), std::nullopt);
        // At once, before the list is read again: the rows answer to their new uids.
        QCOMPARE(uidsOf(state().messages.mid(0, 3)), (QList<qint64>{7003, 7002, all.at(2).uid}));
        settle(back);
        QCOMPARE(uidsOf(state().messages), uidsOf(back));
    }

    // Each action that changes something replaces the undo of the one before it. A call with an
    // older id does nothing and reports no error, so a button left over from an earlier action
    // cannot undo the wrong one.
    void onlyTheLastActionCanBeUndone()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 1));
        auto first = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1000});
        repo->next(QStringLiteral("apply"))->answer(MovedMessages{QStringLiteral("Arquivo"), {{1000, 7000}}});
        QCOMPARE(awaitTask(std::move(first)), std::nullopt);
        settle(without(all, {1000}));
        const int older = cubit->undoId();
        auto second = cubit->apply(MailAction::flag, std::nullopt, QList<qint64>{999});
        repo->next(QStringLiteral("apply"))->answer();
        QCOMPARE(awaitTask(std::move(second)), std::nullopt);
        settle(without(all, {1000}));
        QVERIFY(cubit->undoId() > older);
        QCOMPARE(awaitTask(cubit->undo(older)), std::nullopt);
        QCOMPARE(repo->log.waitingCount(), 0);

        // Nothing to take back: a flag already set, a delete for good (the service moved nothing).
        auto nothing = cubit->apply(MailAction::flag, std::nullopt, QList<qint64>{999});
        repo->next(QStringLiteral("apply"))->answer();
        QCOMPARE(awaitTask(std::move(nothing)), std::nullopt);
        settle(without(all, {1000}));
        // The flag was already set, so this action has nothing to reverse. The undo of the action
        // before it is not offered again in its place.
        QCOMPARE(cubit->undoId(), 0);
        auto gone = cubit->apply(MailAction::trash, std::nullopt, QList<qint64>{998});
        // An empty report after a trash action means that nothing arrived in another folder, so
        // there are no uids from which to bring the message back.
        repo->next(QStringLiteral("apply"))->answer(MovedMessages{});
        QCOMPARE(awaitTask(std::move(gone)), std::nullopt);
        QCOMPARE(cubit->undoId(), 0);
    }

    // ---- live updates ---------------------------------------------------------------------------

    void changeInAnotherFolderRefreshesTheCountsOnly()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        openFolderWith(QStringLiteral("Enviados"), mails(300, 30));
        repo->feeds.first().add(FolderChanged{kInbox});
        QList<Folder> counted = standardFolders(125, 12);
        counted[0].total = 31;
        repo->next(QStringLiteral("folders"))->answer(counted);
        QCOMPARE(state().folders, counted);
        // The open folder is stored separately from the list of folders and has to be taken from
        // the new list too, or its own counts would be out of date.
        QCOMPARE(state().current, counted.at(0));
        QCOMPARE(repo->log.waitingCount(), 0);
        QCOMPARE(state().messages.size(), 30);
    }

    void changeInTheOpenFolderMergesNewMailOnTop_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasMore");
        // Two new messages on top, and 999 was deleted elsewhere.
        QTest::newRow("120 loaded") << 3 << 121 << false;
        // Loaded are 1000 to 951. The new first page has 1002, 1001, 1000 and 998 to 952, which is
        // 50 rows, and 951 lies below it and is kept, giving 51. With three pages loaded, the 71
        // rows from 951 to 881 are kept and the result is 121.
        QTest::newRow("one page loaded") << 1 << 51 << true;
    }

    // Only page 1 is read again and merged into what is loaded. A row within the stretch that page
    // covers but missing from it, like 999, was removed elsewhere and goes; rows below that
    // stretch are kept. Page count, checks, selection and the page on screen do not change.
    void changeInTheOpenFolderMergesNewMailOnTop()
    {
        QFETCH(int, pages);
        QFETCH(int, rows);
        QFETCH(bool, hasMore);
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, pages));
        cubit->select(all.at(5));
        cubit->setChecked({990, 980});
        const MailboxState before = state();

        const QList<MessageSummary> now = mails(1002, 2, 1) + without(all, {999});
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->answer(standardFolders(122, 12));
        const auto call = repo->next(QStringLiteral("messages"));
        QCOMPARE(call->page, 1);
        QCOMPARE(call->category, primaryTab());
        QCOMPARE(call->query, std::nullopt);
        call->answer(pageOf(now, 1, tabCounts(121, 12)));

        const MailboxState &s = state();
        QCOMPARE(s.messages.size(), rows);
        QCOMPARE(uidsOf(s.messages), uidsOf(now.mid(0, rows)));
        QCOMPARE(s.page, pages);
        QCOMPARE(s.hasMore, hasMore);
        QCOMPARE(s.total, 121);
        QCOMPARE(s.current->unseen, 12);
        QCOMPARE(categoryCountOf(s.categories, QStringLiteral("primary"))->unseen, 12);
        QCOMPARE(s.checked, before.checked);
        QCOMPARE(s.selectedUid, before.selectedUid);
        QCOMPARE(s.viewPage, before.viewPage);
    }

    // The first page was asked for before the archive and still lists the archived message.
    // Applying it would bring that row back, so it is dropped, and the list is read again when the
    // action is done.
    void aLiveUpdateReadBeforeAnActionDoesNotUndoIt()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 1));
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        const auto stale = repo->next(QStringLiteral("messages")); // read before the archive below

        auto task = cubit->apply(MailAction::archive, std::nullopt, QList<qint64>{1000});
        QVERIFY(!uidsOf(state().messages).contains(1000));
        stale->answer(pageOf(all, 1)); // still lists 1000
        QVERIFY(!uidsOf(state().messages).contains(1000));

        repo->next(QStringLiteral("apply"))->answer();
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        // The update is read again once the archive is done; every answer now reflects it.
        const QList<MessageSummary> after = without(all, {1000});
        // Goes round like settle(), since one answer may lead to the next request, and then checks
        // that nothing is left waiting: the repeated reading has to come to rest.
        for (int round = 0; round < 5 && repo->log.waitingCount() > 0; ++round) {
            while (const auto call = repo->log.waiting(QStringLiteral("folders")))
                call->answer(standardFolders(after.size(), 4));
            while (const auto call = repo->log.waiting(QStringLiteral("messages")))
                call->answer(pageOf(after, call->page));
        }
        QCOMPARE(repo->log.waitingCount(), 0);
        QVERIFY(!uidsOf(state().messages).contains(1000));
        QCOMPARE(uidsOf(state().messages), uidsOf(after.mid(0, 50)));
    }

    // The action has already finished when the older page arrives. Asking whether an action is
    // running is therefore not enough: what counts is that one took place after the page was
    // requested.
    void aLiveUpdateAnsweredAfterAFinishedActionIsReadAgain()
    {
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 1));
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        const auto stale = repo->next(QStringLiteral("messages"));

        auto task = cubit->apply(MailAction::flag, std::nullopt, QList<qint64>{999});
        repo->next(QStringLiteral("apply"))->answer();
        QCOMPARE(awaitTask(std::move(task)), std::nullopt);
        QVERIFY(state().messages.at(1).flagged);
        stale->answer(pageOf(all, 1)); // shows 999 without its star
        QVERIFY(state().messages.at(1).flagged);
        // It is asked again rather than applied.
        while (const auto call = repo->log.waiting(QStringLiteral("folders")))
            call->answer(standardFolders());
        QVERIFY(repo->log.waiting(QStringLiteral("messages")));
    }

    // Follows the waits between attempts on a clock moved by hand: 2000 ms after the first failure
    // and 4000 ms after the second in a row. A failed folder read and a failed page read both
    // count as an attempt.
    void aFailedResynchronisationIsTriedAgainLater()
    {
        using namespace std::chrono_literals;
        ManualScheduler clock;
        // Has to be set before the first failure, so that the retries are timed by this clock and
        // not by real time.
        cubit->setScheduler(clock);
        const QList<MessageSummary> all = mails(1000, 120);
        QVERIFY(openInbox(all, 1));
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Erro no servidor.")));
        // One millisecond short of the first wait nothing may be sent. The step after it completes
        // the 2000 ms and sets off the retry.
        clock.advance(1999ms);
        QCOMPARE(repo->log.waitingCount(), 0);
        clock.advance(1ms);
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        repo->next(QStringLiteral("messages"))->fail(Failure(QStringLiteral("Erro no servidor.")));
        QCOMPARE(clock.nextDelay(), 4000ms); // later each time
        clock.advance(4000ms);
        repo->next(QStringLiteral("folders"))->answer(standardFolders(121, 12));
        repo->next(QStringLiteral("messages"))->answer(pageOf(mails(1001, 1, 1) + all, 1));
        QCOMPARE(state().messages.first().uid, 1001);
        QCOMPARE(clock.pendingCount(), 0);

        // A new event while a retry waits does the work at once; the retry is dropped.
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Erro no servidor.")));
        QCOMPARE(clock.nextDelay(), 2000ms); // a success started the waits over
        // The new event does what the waiting retry would have done. Without dropping the retry,
        // the same reading would be repeated two seconds later.
        repo->feeds.first().add(FolderChanged{kInbox});
        QCOMPARE(clock.pendingCount(), 0);
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        repo->next(QStringLiteral("messages"))->answer(pageOf(mails(1001, 1, 1) + all, 1));

        // A refusal ends the session instead; a closed holder is left alone.
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Sessão expirada."), true));
        // After a refusal a repeated attempt would not help, so no retry is scheduled and the
        // session is marked as ended.
        QVERIFY(state().sessionExpired);
        QCOMPARE(clock.pendingCount(), 0);
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->fail(Failure(QStringLiteral("Erro no servidor.")));
        // The failure just before may have left a retry waiting. Closing has to take it off the
        // clock, so that nothing runs on the cubit later.
        cubit->close();
        QCOMPARE(clock.pendingCount(), 0);
    }

    // A search starts while the page for a live update is under way. That page belongs to the
    // inbox list, so its answer must not end up among the search results, which are still empty at
    // that point.
    void changeAnswerAfterASearchStartedIsDropped()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        repo->feeds.first().add(FolderChanged{kInbox});
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        cubit->search(QStringLiteral("fatura"));
        repo->next(QStringLiteral("messages"), 0)->answer(pageOf(mails(1002, 122), 1)); // the resynchronisation's
        QCOMPARE(state().query, QStringLiteral("fatura"));
        QVERIFY(state().messages.isEmpty());
        answerPage(mails(70, 4), {});
        QCOMPARE(state().messages.size(), 4);

        // While searching, a change brings the counts only.
        repo->feeds.first().add(FolderChanged{kInbox});
        // During a search only the folder counts are brought up to date. No page request follows,
        // so the four results stay as they were found.
        repo->next(QStringLiteral("folders"))->answer(standardFolders(130, 20));
        QCOMPARE(repo->log.waitingCount(), 0);
        QCOMPARE(state().folders.at(1).unseen, 20);
    }

    // The page for the live update arrives before the folder's own first page, and both hold the
    // same 30 messages. Whichever comes second must not add them again, and the loading mark has
    // to go out.
    void resynchronisingDuringTheFirstLoadListsEachMessageOnce()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        cubit->openFolder(folderNamed(QStringLiteral("Enviados")));
        repo->feeds.first().add(FolderChanged{QStringLiteral("Enviados")});
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        const QList<MessageSummary> sent = mails(300, 30);
        repo->next(QStringLiteral("messages"), 1)->answer(pageOf(sent, 1)); // the resynchronisation first
        answerPage(sent, {});
        QCOMPARE(uidsOf(state().messages), uidsOf(sent));
        QVERIFY(!state().loading);
    }

    void feedEndingEvents_data()
    {
        QTest::addColumn<bool>("session");
        QTest::newRow("session expired") << true;
        QTest::newRow("mailbox password changed") << false;
    }

    // Both events set one flag each, and not the other's. The list stays ready, so what was loaded
    // can still be shown.
    void feedEndingEvents()
    {
        QFETCH(bool, session);
        QVERIFY(openInbox(mails(1000, 120)));
        if (session)
            repo->feeds.first().add(EventsSessionExpired{});
        else
            repo->feeds.first().add(MailboxPasswordExpired{});
        QCOMPARE(state().sessionExpired, session);
        QCOMPARE(state().passwordExpired, !session);
        QVERIFY(state().ready);
    }

    void resynchronisationFailures_data()
    {
        QTest::addColumn<bool>("atPage");
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("folders refused: session ends") << false << true;
        QTest::newRow("page refused: session ends") << true << true;
        QTest::newRow("service error: the list stays (and is tried again later)") << false << false;
    }

    // A failed live update shows no error to the user. A refusal sets the session flag, whether it
    // comes with the folders or with the page, and a service error changes nothing in the state.
    void resynchronisationFailures()
    {
        QFETCH(bool, atPage);
        QFETCH(bool, unauthorized);
        QVERIFY(openInbox(mails(1000, 120)));
        const MailboxState before = state();
        repo->feeds.first().add(FolderChanged{kInbox});
        const Failure failure(QStringLiteral("Erro"), unauthorized);
        if (atPage) {
            repo->next(QStringLiteral("folders"))->answer(standardFolders());
            repo->next(QStringLiteral("messages"))->fail(failure);
        } else {
            repo->next(QStringLiteral("folders"))->fail(failure);
        }
        QCOMPARE(state(), before.copyWith({.sessionExpired = unauthorized}));
    }

    // ---- the views' entry points ----------------------------------------------------------------

    void viewsReachTheOperationsByName()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        QCOMPARE(cubit->folders().size(), 5);
        QCOMPARE(cubit->folders().at(1).toMap().value(QStringLiteral("role")).toString(), QStringLiteral("inbox"));
        QCOMPARE(cubit->current().value(QStringLiteral("label")).toString(), QStringLiteral("Entrada"));
        QCOMPARE(cubit->category().value(QStringLiteral("id")).toString(), QStringLiteral("primary"));
        QCOMPARE(
            cubit->categoryCounts().value(QStringLiteral("primary")).toMap().value(QStringLiteral("unseen")).toInt(),
            10);

        cubit->startSelectCategory(QStringLiteral("promotions"));
        QCOMPARE(repo->next(QStringLiteral("messages"))->category, promotionsTab());
        answerPage(mails(700, 30));
        cubit->selectMessage(699);
        QCOMPARE(cubit->selectedUid(), QVariant(qint64(699)));
        QCOMPARE(cubit->selected().value(QStringLiteral("senderText")).toString(), QStringLiteral("Loja"));
        // Numbers from a script may arrive as an int or as a double, so 698.0 has to become the
        // uid 698. Reading the checks back gives them in ascending order, although they are kept
        // in an unordered set.
        cubit->setCheckedUids({QVariant(700), QVariant(698.0)});
        QCOMPARE(state().checked, (QSet<qint64>{700, 698}));
        QCOMPARE(cubit->checkedUids(), (QVariantList{698, 700}));

        // The invalid QVariant stands for no destination. The uid given here takes precedence over
        // the checks, so 698 stays out of the request although it is checked.
        cubit->requestApply(QStringLiteral("archive"), QVariant(), QVariantList{700});
        const auto call = repo->next(QStringLiteral("apply"));
        QCOMPARE(call->uids, QList<qint64>{700});
        QCOMPARE(call->action, MailAction::archive);
        call->answer();

        cubit->startOpenFolder(QStringLiteral("Projetos"));
        QCOMPARE(repo->next(QStringLiteral("messages"))->folder, QStringLiteral("Projetos"));
        QCOMPARE(cubit->current().value(QStringLiteral("label")).toString(), QStringLiteral("Projetos"));
    }

    // Runs the same entry point from a script, where the result of an action comes through a
    // callback: the message on failure, undefined on success.
    void scriptsGetTheActionResult()
    {
        QVERIFY(openInbox(mails(1000, 120)));
        QJSEngine engine;
        // An object without a parent that is handed to newQObject() would otherwise belong to the
        // script engine, which could delete the cubit that the fixture still holds. The same goes
        // for `screen`, which lives on the stack.
        QJSEngine::setObjectOwnership(cubit.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("mailbox"), engine.newQObject(cubit.get()));
        QObject screen;
        QJSEngine::setObjectOwnership(&screen, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("screen"), engine.newQObject(&screen));
        // QVERIFY2 returns only from this lambda. A script error is still recorded as a failure,
        // but the statements after the call go on running.
        const auto run = [&](const QString &script) {
            const QJSValue result = engine.evaluate(script);
            QVERIFY2(!result.isError(), qPrintable(result.toString()));
        };
        run(QStringLiteral(
            "var got = 'waiting'; mailbox.requestApply('archive', null, [1000]).then(screen, function (m) { got = m; })"));
        // The script passed null for the destination and a plain number as uid, and the row has
        // gone already, before any answer.
        QCOMPARE(state().messages.size(), 49);
        repo->next(QStringLiteral("apply"))->fail(Failure(QStringLiteral("Não foi possível arquivar.")));
        QCOMPARE(engine.evaluate(QStringLiteral("got")).toString(), QStringLiteral("Não foi possível arquivar."));

        run(QStringLiteral(
            "mailbox.setCheckedUids([999, 998]); mailbox.requestApply('move', 'Projetos').then(screen, function (m) { got = m; })"));
        // With no uids in the call, the checked messages are used, and they go out in list order.
        const auto call = repo->next(QStringLiteral("apply"));
        QCOMPARE(call->uids, (QList<qint64>{999, 998}));
        QCOMPARE(call->to, QStringLiteral("Projetos"));
        call->answer();
        QVERIFY(engine.evaluate(QStringLiteral("got === undefined")).toBool());
    }
};

// Provides a main() with a QCoreApplication, so no display is needed. The include after it brings
// in the meta-object code, which is necessary because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestMailboxCubit)
#include "tst_mailbox_cubit.moc"
