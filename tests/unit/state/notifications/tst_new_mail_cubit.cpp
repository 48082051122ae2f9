// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notifications/presentation/state/new_mail_cubit.h"

#include "core/async/scheduler.h"
#include "unit/state/reading/fake_mail_repository.h"

#include <QTest>

namespace {

/** Records every notice instead of showing it. */
class RecordingNotifier final : public Notifier
{
public:
    // Nothing to set up, so the task finishes without suspending.
    QCoro::Task<> init() override { co_return; }
    void show(const QString &title, const QString &body, const QString &payload) override
    {
        shown.append(QStringList{title, body, payload});
    }
    // Keeps the full notice, with fields such as uid and silent that show() never receives, and
    // then lets the base class deal with it as usual.
    void showMail(const MailNotice &notice) override
    {
        mail.append(notice);
        Notifier::showMail(notice);
    }
    // No tap ever arrives; these tests cover the sending side and the notice buttons.
    Stream<QString> taps() override { return Stream<QString>::empty(); }

    // One entry for each show() call, in order, as title, body and payload.
    QList<QStringList> shown;
    QList<MailNotice> mail;
};

const QString ana = QStringLiteral("ana@kestrim.com.br");
const QString loja = QStringLiteral("loja@kestrim.com.br");
const QString gmail = QStringLiteral("ana.silva@gmail.com");

// 2024-03-08 is a Friday.
QDateTime at(int day, int hour, int minute)
{
    // The schedule cases count on the weekdays of this month: the 4th is a Monday, the 9th a
    // Saturday and the 10th a Sunday.
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// A null sender and an empty one differ. QString() leaves the message without any sender, while ""
// adds one that has an address but a blank name.
MessageSummary row(qint64 uid, bool seen = false, const QString &sender = QStringLiteral("Bia"),
                   const QString &subject = QStringLiteral("Oi"))
{
    MessageSummary m;
    m.uid = uid;
    m.seen = seen;
    m.subject = subject;
    if (!sender.isNull())
        m.from = {Address{sender, QStringLiteral("bia@exemplo.com")}};
    return m;
}

// The page size of 20 matches what the cubit asks for in its reads.
PagedMessages page(QList<MessageSummary> rows)
{
    PagedMessages p;
    // The size must be read before the list is moved into the page below.
    p.total = rows.size();
    p.pageSize = 20;
    p.messages = std::move(rows);
    return p;
}

// The id doubles as the name, which is why a notice about several messages ends in "s1".
Space space(const QString &id, QStringList mailboxes, NotifySettings notify = NotifySettings())
{
    Space s;
    s.id = id;
    s.name = id;
    for (const QString &email : mailboxes)
        s.mailboxes.append(LinkedMailbox{email, email == ana, QString()});
    s.notify = notify;
    return s;
}

KestrimAccount account(QList<Space> spaces)
{
    return KestrimAccount{ana, std::move(spaces)};
}

// Fields other than the two given keep the defaults of NotifySettings.
NotifySettings settings(NotifyMode mode, bool primaryOnly = true)
{
    return NotifySettings().copyWith({.mode = mode, .primaryOnly = primaryOnly});
}

} // namespace

// Each test plays the server by hand: watch() makes the cubit ask for a repository and start a
// read, inboxRead() finds that read so the test can answer it, inboxChanged() reports a change
// that leads to the next read, and the notices end up in the RecordingNotifier.
class TestNewMailCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingNotifier> notifier;
    // Filled by the factory passed to the cubit, so an address missing here proves that the cubit
    // never asked for its repository.
    std::map<QString, std::shared_ptr<FakeMailRepository>> repos;
    // Starts on Friday at 10:00. One test object serves all the tests and init() does not touch
    // the clock, so a time set in one test lasts into those that follow.
    ManualScheduler clock{at(8, 10, 0)};
    std::unique_ptr<NewMailCubit> cubit;

    // Throws std::out_of_range for an address the cubit has not asked for.
    FakeMailRepository &repo(const QString &address) { return *repos.at(address); }
    // Gives the latest read, so call it again after each event that starts a new one; a call kept
    // from before still stands for the older read.
    std::shared_ptr<FakeCall> inboxRead(const QString &address)
    {
        return repo(address).last(QStringLiteral("messages"));
    }
    // Reports the change on the newest subscription of the mailbox, and does not itself answer the
    // read that follows.
    void inboxChanged(const QString &address, const QString &folder = QStringLiteral("INBOX"))
    {
        repo(address).feeds.last().add(FolderChanged{folder});
    }
    /** Watches `address` alone and answers its first read with `rows`. */
    void watchWithBaseline(const QString &address, QList<MessageSummary> rows, NotifySettings notify = NotifySettings())
    {
        cubit->watch(account({space(QStringLiteral("s1"), {address}, notify)}));
        inboxRead(address)->succeed(page(std::move(rows)));
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test and each data row, giving it a new cubit and an empty recorder.
        notifier = std::make_shared<RecordingNotifier>();
        repos.clear();
        cubit = std::make_unique<NewMailCubit>(
            notifier,
            [this](const QString &address) {
                auto repository = std::make_shared<FakeMailRepository>();
                // The repository is shared between the cubit and the test, so the test can still
                // reach its calls after the cubit is gone.
                repos[address] = repository;
                return repository;
            },
            [this] { return clock.now(); });
    }

    void cleanup()
    {
        // Reads left unanswered are failed while the cubit still exists, so none stays suspended
        // when the cubit and then the repositories are released.
        for (auto &[address, repository] : repos)
            repository->failPending();
        cubit.reset();
        repos.clear();
    }

    void theFirstReadOnlySetsTheBaseline()
    {
        cubit->watch(account({space(QStringLiteral("s1"), {ana})}));
        QCOMPARE(cubit->watched(), QStringList{ana});
        // The second argument is the tab: "primary" by default, and "-" when all tabs are read.
        QCOMPARE(inboxRead(ana)->args, (QStringList{"INBOX", "primary", "1", "20", "-"}));
        QCOMPARE(repo(ana).feeds.size(), 1);
        inboxRead(ana)->succeed(page({row(12), row(11)}));
        QVERIFY(notifier->shown.isEmpty()); // unread mail that was already there is not news

        inboxChanged(ana);
        // Uids 12 and 11 are still unread but not above the baseline of 12, so 13 alone is
        // announced.
        inboxRead(ana)->succeed(
            page({row(13, false, QStringLiteral("Carlos"), QStringLiteral("Reunião")), row(12), row(11)}));
        QCOMPARE(notifier->shown, (QList<QStringList>{{"Carlos", "Reunião", ana}}));
    }

    // An empty "notice" column means that nothing may be shown. The expected payload is not in the
    // table, because it is the same address in each row.
    void whatIsAnnounced_data()
    {
        QTest::addColumn<QList<MessageSummary>>("baseline");
        QTest::addColumn<QList<MessageSummary>>("next");
        QTest::addColumn<QStringList>("notice");

        const QList<MessageSummary> ten{row(10)};
        QTest::newRow("one new unread") << ten << QList<MessageSummary>{row(11, false, "Carlos", "Boleto"), row(10)}
                                        << QStringList{"Carlos", "Boleto"};
        QTest::newRow("new but already read elsewhere")
            << ten << QList<MessageSummary>{row(11, true), row(10)} << QStringList();
        // Uids 9 and 8 are unread and were not in the first read, yet both are below 10. News is
        // decided by the greatest uid, not by comparing the two lists.
        QTest::newRow("not above the greatest uid seen")
            << QList<MessageSummary>{row(10), row(7)} << QList<MessageSummary>{row(10), row(9), row(8)}
            << QStringList();
        // The title counts the new messages and names the space; the body takes sender and subject
        // from the first row, uid 13.
        QTest::newRow("three new: count, first sender and subject")
            << ten
            << QList<MessageSummary>{row(13, false, "Carlos", "Boleto"), row(12, false, "Dora"), row(11, false, "Eva"),
                                     row(10)}
            << QStringList{"3 novas mensagens em s1", "Carlos: Boleto"};
        // Of the two uids above 10, the read one is left out. One remains, so the form for a
        // single message is used and not a count.
        QTest::newRow("read ones do not count")
            << ten << QList<MessageSummary>{row(12, true), row(11, false, "Eva", "Foto"), row(10)}
            << QStringList{"Eva", "Foto"};
        // An empty first read is still a baseline. Uid 1 is above 0 and therefore news, unlike the
        // case where no read has succeeded yet.
        QTest::newRow("empty inbox is a baseline of 0")
            << QList<MessageSummary>{} << QList<MessageSummary>{row(1, false, "Ana", "Bem-vinda")}
            << QStringList{"Ana", "Bem-vinda"};
        // Both values are null, so row() adds no sender and both texts fall back to their
        // placeholders.
        QTest::newRow("no sender, no subject") << ten << QList<MessageSummary>{row(11, false, QString(), QString())}
                                               << QStringList{"(sem remetente)", "(sem assunto)"};
        QTest::newRow("a sender named by its address")
            << ten << QList<MessageSummary>{row(11, false, "", "Oi")} << QStringList{"bia@exemplo.com", "Oi"};
    }

    void whatIsAnnounced()
    {
        QFETCH(QList<MessageSummary>, baseline);
        QFETCH(QList<MessageSummary>, next);
        QFETCH(QStringList, notice);
        watchWithBaseline(ana, baseline);
        inboxChanged(ana);
        inboxRead(ana)->succeed(page(next));
        if (notice.isEmpty()) {
            QVERIFY(notifier->shown.isEmpty());
        } else {
            // The payload is the address of the mailbox that the notice belongs to.
            notice.append(ana);
            QCOMPARE(notifier->shown, QList<QStringList>{notice});
        }
        // What was announced once is not announced again.
        inboxChanged(ana);
        // The same page comes back a second time. The baseline has moved up to its greatest uid,
        // so the number of notices stays as it was.
        inboxRead(ana)->succeed(page(next));
        QCOMPARE(notifier->shown.size(), notice.isEmpty() ? 0 : 1);
    }

    void aNoticeNamesItsMessageOnlyWhenThereIsOne()
    {
        // The silent setting must travel from the space to the notice, which is checked below.
        watchWithBaseline(ana, {row(10)}, NotifySettings().copyWith({.silent = true}));
        inboxChanged(ana);
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        inboxChanged(ana);
        // Uids 13 and 12 are new together, so the notice carries no uid and a count of 2 in its
        // title.
        inboxRead(ana)->succeed(page({row(13), row(12), row(11), row(10)}));
        QCOMPARE(notifier->mail.size(), 2);
        QCOMPARE(notifier->mail.at(0).uid, std::optional<qint64>(11));
        QVERIFY(notifier->mail.at(0).silent);
        // A burst is one notice with nothing to act on.
        QCOMPARE(notifier->mail.at(1).uid, std::nullopt);
        QCOMPARE(notifier->mail.at(1).title, QStringLiteral("2 novas mensagens em s1"));
    }

    // In this table an empty "failure" lets the call succeed, an empty "sent" means that no call
    // may reach the repository, and an empty "notice" means that nothing is shown. The choice is
    // stored as an int and cast back in the test.
    void theNoticeButtonsAct_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("mailbox");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("notice");

        const int archive = static_cast<int>(NoticeChoice::archive);
        const int read = static_cast<int>(NoticeChoice::markRead);
        QTest::newRow("archive") << archive << ana << QString() << "archive" << QStringList();
        QTest::newRow("mark read") << read << ana << QString() << "read" << QStringList();
        QTest::newRow("refused: said in a notice")
            << archive << ana << "Mensagem não encontrada"
            << "archive" << QStringList{"Não foi possível arquivar", "Mensagem não encontrada", ana};
        // The request names a mailbox that has no watch, so the failure notice has an empty
        // payload instead of an address.
        QTest::newRow("a mailbox not watched is not touched")
            << read << gmail << QString() << QString()
            << QStringList{"Não foi possível marcar como lida", "Esta caixa não está mais nesta conta.", QString()};
    }

    void theNoticeButtonsAct()
    {
        QFETCH(int, choice);
        QFETCH(QString, mailbox);
        QFETCH(QString, failure);
        QFETCH(QString, sent);
        QFETCH(QStringList, notice);
        watchWithBaseline(ana, {row(10)});
        cubit->act(NoticeRequest{mailbox, 10, static_cast<NoticeChoice>(choice)});
        // Looks in the repository of ana for both mailboxes, so a request for the unwatched one
        // must not end up there either. Without such a call the result is null.
        const std::shared_ptr<FakeCall> call = repo(ana).last(QStringLiteral("apply"));
        if (sent.isEmpty()) {
            QVERIFY(!call);
        } else {
            QVERIFY(call);
            QCOMPARE(call->args, (QStringList{"INBOX", sent}));
            if (failure.isEmpty())
                call->succeed();
            else
                call->fail(failure);
        }
        // Success stays quiet; a failure is told to the user with the repository's message as its
        // body.
        QCOMPARE(notifier->shown, notice.isEmpty() ? QList<QStringList>{} : QList<QStringList>{notice});
    }

    void checksNeverOverlap()
    {
        // One read is used up by the baseline, so the counts below start from 1.
        watchWithBaseline(ana, {row(10)});
        inboxChanged(ana);
        inboxChanged(ana);
        inboxChanged(ana);
        // Only inbox changes count, by the exact name.
        inboxChanged(ana, QStringLiteral("Enviados"));
        inboxChanged(ana, QStringLiteral("inbox"));
        // Five events have led to a single read beyond the baseline. The second and third wait for
        // it, and "Enviados" and "inbox" do not match "INBOX".
        QCOMPARE(repo(ana).count(QStringLiteral("messages")), 2);
        // The events during the running read fold into one more read.
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QCOMPARE(repo(ana).count(QStringLiteral("messages")), 3);
        inboxRead(ana)->succeed(page({row(12), row(11), row(10)}));
        // The two waiting events were served by one read, and its answer starts no further one.
        QCOMPARE(repo(ana).count(QStringLiteral("messages")), 3);
        // Each of the two reads found one new message, uid 11 and then uid 12.
        QCOMPARE(notifier->shown.size(), 2);
    }

    void aFailedReadIsDropped()
    {
        cubit->watch(account({space(QStringLiteral("s1"), {ana})}));
        inboxRead(ana)->fail(QStringLiteral("Sem conexão com o servidor."));
        // No baseline yet: the next read sets it and announces nothing.
        inboxChanged(ana);
        // Uid 10 is unread, but with the first read failed there is nothing to compare it with, so
        // it becomes the baseline.
        inboxRead(ana)->succeed(page({row(10)}));
        QVERIFY(notifier->shown.isEmpty());
        inboxChanged(ana);
        inboxRead(ana)->fail(QStringLiteral("Erro 500"));
        // The baseline survives a failed read, and the watch keeps checking.
        inboxChanged(ana);
        // Uid 11 is measured against the 10 from before the failure. Had the baseline been lost,
        // this read would set a new one and announce nothing.
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QCOMPARE(notifier->shown.size(), 1);
    }

    // "start" and "end" are minutes after midnight: 1320 is 22:00, 420 is 07:00, 480 is 08:00 and
    // 1080 is 18:00. Days run from 1 for Monday to 7 for Sunday, as in QDate.
    void theScheduleDecides_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("announced");

        const int schedule = static_cast<int>(NotifyMode::schedule);
        const QList<int> friday{5};
        // A window from 22:00 to 07:00 on Fridays runs into Saturday morning.
        QTest::newRow("friday night") << schedule << friday << 1320 << 420 << at(8, 23, 0) << true;
        // The hours after midnight belong to the day on which the window opened, so Friday in the
        // list covers Saturday at 06:30.
        QTest::newRow("saturday 06:30, friday's window") << schedule << friday << 1320 << 420 << at(9, 6, 30) << true;
        // The end is exclusive: minute 420 itself is already outside.
        QTest::newRow("saturday 07:00, window over") << schedule << friday << 1320 << 420 << at(9, 7, 0) << false;
        QTest::newRow("saturday 22:30, not a listed day")
            << schedule << friday << 1320 << 420 << at(9, 22, 30) << false;
        // Friday morning would belong to a window opened on Thursday, which is not listed, even
        // though Friday is.
        QTest::newRow("friday 06:30, thursday not listed")
            << schedule << friday << 1320 << 420 << at(8, 6, 30) << false;
        QTest::newRow("friday 21:59, before the window") << schedule << friday << 1320 << 420 << at(8, 21, 59) << false;
        const QList<int> weekdays{1, 2, 3, 4, 5};
        // The start is inclusive, so minute 480 counts as inside.
        QTest::newRow("office hours, 08:00 is inside") << schedule << weekdays << 480 << 1080 << at(4, 8, 0) << true;
        QTest::newRow("office hours, 18:00 is outside") << schedule << weekdays << 480 << 1080 << at(4, 18, 0) << false;
        QTest::newRow("office hours on a sunday") << schedule << weekdays << 480 << 1080 << at(10, 12, 0) << false;
        // Sunday at 03:00 is outside the given hours, but this mode does not look at them.
        QTest::newRow("always, sunday 03:00")
            << static_cast<int>(NotifyMode::always) << QList<int>{} << 480 << 1080 << at(10, 3, 0) << true;
    }

    void theScheduleDecides()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, days);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QDateTime, now);
        QFETCH(bool, announced);
        NotifySettings notify;
        notify.mode = static_cast<NotifyMode>(mode);
        // An empty list leaves the default days of NotifySettings in place instead of clearing
        // them.
        if (!days.isEmpty())
            notify.days = std::set<int>(days.begin(), days.end());
        notify.start = start;
        notify.end = end;
        watchWithBaseline(ana, {row(10)}, notify);
        // Set after the baseline, so the tested time applies when the new message is found.
        clock.setNow(now);
        inboxChanged(ana);
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QCOMPARE(notifier->shown.size(), announced ? 1 : 0);
    }

    // A notice is held back when two things hold together: the mailbox is the open one and the
    // window is in front. Each of the other rows breaks one of them.
    void theOpenMailboxInTheForegroundIsNotAnnounced_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<bool>("announced");
        QTest::newRow("open and in front") << ana << true << false;
        QTest::newRow("open, window in the background") << ana << false << true;
        QTest::newRow("another mailbox open") << loja << true << true;
        QTest::newRow("no mailbox open") << QString() << true << true;
    }

    void theOpenMailboxInTheForegroundIsNotAnnounced()
    {
        QFETCH(QString, open);
        QFETCH(bool, foreground);
        QFETCH(bool, announced);
        watchWithBaseline(ana, {row(10)});
        // Set before the change arrives, so it is in force when the read is answered.
        cubit->setActive(open, foreground);
        inboxChanged(ana);
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QCOMPARE(notifier->shown.size(), announced ? 1 : 0);
    }

    void watchesFollowTheAccount()
    {
        const Space work = space(QStringLiteral("work"), {ana, loja});
        // Notices are off for this space, so its mailbox must get neither a watch nor a
        // repository.
        Space home = space(QStringLiteral("home"), {gmail}, settings(NotifyMode::off));
        cubit->watch(account({work, home}));
        QCOMPARE(cubit->watched(), (QStringList{ana, loja}));
        QVERIFY(!repos.contains(gmail));
        inboxRead(ana)->succeed(page({row(10)}));
        inboxRead(loja)->succeed(page({}));
        // Starts a read that is left running on purpose, to be answered after its watch has
        // stopped.
        inboxChanged(ana);

        // Notices on at home, off at work: work's watches stop at once, home's starts.
        home.notify = settings(NotifyMode::always);
        Space quiet = work;
        quiet.notify = settings(NotifyMode::off);
        // Held from before the switch, so the test can see that this very subscription is
        // cancelled.
        const auto anaFeed = repo(ana).feeds.first();
        cubit->watch(account({quiet, home}));
        QCOMPARE(cubit->watched(), QStringList{gmail});
        QVERIFY(anaFeed.isCancelled());
        QVERIFY(repo(loja).feeds.first().isCancelled());
        QCOMPARE(repo(gmail).feeds.size(), 1);

        // A read that was running when its watch stopped announces nothing.
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QVERIFY(notifier->shown.isEmpty());

        // An address listed in two spaces follows the later one's settings.
        Space second = space(QStringLiteral("second"), {gmail}, settings(NotifyMode::always, false));
        cubit->watch(account({home, second}));
        QCOMPARE(repo(gmail).feeds.size(), 1); // the running watch is kept
        // Finishes the read begun under the earlier settings; the next one has to use the new tab.
        inboxRead(gmail)->succeed(page({}));
        inboxChanged(gmail);
        QCOMPARE(inboxRead(gmail)->args.at(1), QStringLiteral("-")); // all tabs
    }

    void switchingPrimaryOnlyStartsAfresh()
    {
        // The baseline is uid 10, read from the primary tab.
        watchWithBaseline(ana, {row(10)});
        // Another setting changes: the baseline stays.
        cubit->watch(account({space(QStringLiteral("s1"), {ana}, NotifySettings().copyWith({.silent = true}))}));
        inboxChanged(ana);
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QCOMPARE(notifier->shown.size(), 1);

        // All tabs now: the unread mail of the other tabs is not news.
        cubit->watch(account({space(QStringLiteral("s1"), {ana}, settings(NotifyMode::always, false))}));
        // The two are the baseline and the read that found uid 11. The switch itself waits for the
        // next inbox change.
        QCOMPARE(repo(ana).count(QStringLiteral("messages")), 2); // no read of its own
        inboxChanged(ana);
        QCOMPARE(inboxRead(ana)->args.at(1), QStringLiteral("-"));
        // Uids 12 to 14 are above the old baseline of 11, but this is the first read of all tabs,
        // so it sets a new baseline of 14 and the count of notices stays at 1.
        inboxRead(ana)->succeed(page({row(14), row(13), row(12), row(11), row(10)}));
        QCOMPARE(notifier->shown.size(), 1);
        inboxChanged(ana);
        // Uid 15 is above 14, which shows that announcing goes on after the fresh start.
        inboxRead(ana)->succeed(page({row(15), row(14), row(13)}));
        QCOMPARE(notifier->shown.size(), 2);
    }

    void aSwitchDuringAReadDoesNotTakeThatReadAsBaseline()
    {
        // Primary tab only: greatest uid 10. Promotions holds 11 and 12, unread.
        watchWithBaseline(ana, {row(10)});
        inboxChanged(ana);
        // The read started by the line above is still running and was asked for the primary tab.
        cubit->watch(account({space(QStringLiteral("s1"), {ana}, settings(NotifyMode::always, false))}));
        // The read of the primary tab that was running comes back after the switch.
        inboxRead(ana)->succeed(page({row(10)}));
        inboxChanged(ana);
        // The first answer that covers all tabs sets the baseline, so nothing in it is news.
        inboxRead(ana)->succeed(page({row(12), row(11), row(10)}));
        QVERIFY(notifier->shown.isEmpty());
    }

    void closeStopsEverything()
    {
        watchWithBaseline(ana, {row(10)});
        inboxChanged(ana);
        // Held from before close(), to check the cancellation on the subscription itself.
        const auto feed = repo(ana).feeds.first();
        cubit->close();
        QVERIFY(feed.isCancelled());
        // A read that was already running may still be answered after close(), but its result must
        // have no effect.
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QVERIFY(notifier->shown.isEmpty());
        // A closed cubit ignores watch(): it does not even ask for a repository.
        cubit->watch(account({space(QStringLiteral("s1"), {loja})}));
        QVERIFY(!repos.contains(loja));

        // Destroyed with a read running.
        cleanup();
        // Starts over with a new cubit, because the closed one takes no more watches.
        init();
        watchWithBaseline(ana, {row(10)});
        inboxChanged(ana);
        // The repository lives on in the map, so its pending call can be answered after the cubit
        // is gone. The answer must then neither show a notice nor touch the destroyed object.
        cubit.reset();
        inboxRead(ana)->succeed(page({row(11), row(10)}));
        QVERIFY(notifier->shown.isEmpty());
    }
};

// No display is needed, as notices go to the RecordingNotifier and not to the desktop.
QTEST_GUILESS_MAIN(TestNewMailCubit)
#include "tst_new_mail_cubit.moc"
