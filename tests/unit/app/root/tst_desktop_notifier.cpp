// SPDX-License-Identifier: GPL-3.0-or-later
// Which way a new-mail notice goes out, what it offers, and what a press on it becomes.
#include "tray_desktop.h"

#include <QTest>

namespace {

// Plays the desktop's notice service: it records what is shown and keeps the handler for a press.
// With answers set to false it acts like a desktop without such a service. Neither coroutine waits
// for anything, so results can be checked as soon as showMail() returns.
class FakeNotices final : public NoticeService
{
public:
    bool answers = true;
    bool buttons = true;
    QList<DesktopNotice> shown;
    std::function<void(const QString &)> lastChosen;

    // A service that does not answer offers no buttons, whatever the other flag says.
    QCoro::Task<bool> offersButtons() override { co_return answers &&buttons; }
    QCoro::Task<bool> show(DesktopNotice notice, std::function<void(const QString &)> chosen) override
    {
        if (!answers)
            co_return false;
        shown.append(notice);
        // Kept so that a test can press a button later by calling it with a key.
        lastChosen = std::move(chosen);
        co_return true;
    }
};

// Plays the tray: it notes each message as "title | body" and keeps the click handler. It reports
// itself available, so the way through the tray is open whenever the notice service fails.
class FakeTray final : public TrayService
{
public:
    QStringList messages;
    std::function<void()> clicked;

    bool isAvailable() const override { return true; }
    void show(const QString &) override { }
    void hide() override { }
    void showMessage(const QString &title, const QString &body, bool) override { messages << title + " | " + body; }
    void setOnActivated(std::function<void()>) override { }
    void setOnMessageClicked(std::function<void()> handler) override { clicked = std::move(handler); }
    void setMenu(QList<TrayMenuEntry>) override { }
};

// Keeps the order of the buttons, so comparing the lists checks the order too.
QStringList keys(const DesktopNotice &notice)
{
    QStringList out;
    for (const NoticeButton &b : notice.buttons)
        out << b.key;
    return out;
}

// This notice carries the uid 42, so a press on it can point to one message; the burst below has
// none and can only open the mailbox.
const MailNotice one{"Bia", "Oi", "ana@kestrim.com.br", 42, true};
const MailNotice burst{"3 novas mensagens em Pessoal", "Bia: Oi", "ana@kestrim.com.br", std::nullopt, false};

} // namespace

// Each test starts from new fakes and a new notifier, made in init(). What a press leads to is
// gathered in two lists: requests to act on a message, and taps that carry the mailbox to open.
class TestDesktopNotifier : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeNotices> notices;
    std::shared_ptr<FakeTray> tray;
    std::shared_ptr<Notifier> notifier;
    QList<NoticeRequest> requests;
    QStringList taps;
    Subscription requestsSub;
    Subscription tapsSub;

private Q_SLOTS:
    void init()
    {
        notices = std::make_shared<FakeNotices>();
        tray = std::make_shared<FakeTray>();
        notifier = createNotifier(notices, tray);
        notifier->init();
        // One test object serves all rows, so without clearing, presses from an earlier row would
        // be counted again.
        requests.clear();
        taps.clear();
        requestsSub = notifier->requests().listen([this](const NoticeRequest &r) { requests << r; });
        tapsSub = notifier->taps().listen([this](const QString &p) { taps << p; });
    }

    void whatANoticeOffers_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("one message") << true << true << QStringList{"default", "archive", "read"};
        QTest::newRow("a burst: only opening") << false << true << QStringList{"default"};
        // Without buttons not even "default" is offered.
        QTest::newRow("a desktop without buttons") << true << false << QStringList{};
    }

    void whatANoticeOffers()
    {
        QFETCH(bool, single);
        QFETCH(bool, buttons);
        QFETCH(QStringList, offered);
        notices->buttons = buttons;
        notifier->showMail(single ? one : burst);
        QCOMPARE(notices->shown.size(), 1);
        QCOMPARE(keys(notices->shown.first()), offered);
        // The two sample notices differ in their last field, true for one and false for burst, and
        // silent must follow it.
        QCOMPARE(notices->shown.first().silent, single);
        // The tray must stay quiet once the service has taken the notice, or the same mail would
        // be announced twice.
        QVERIFY(tray->messages.isEmpty());
    }

    void aPressBecomesARequestOrATap_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("tapped");
        QTest::newRow("archive") << "archive" << 1 << 0;
        QTest::newRow("mark read") << "read" << 1 << 0;
        QTest::newRow("the notice itself") << "default" << 0 << 1;
        // A key that was not offered must lead to neither a request nor a tap.
        QTest::newRow("a key nobody sent") << "reply" << 0 << 0;
    }

    void aPressBecomesARequestOrATap()
    {
        QFETCH(QString, key);
        QFETCH(int, requested);
        QFETCH(int, tapped);
        notifier->showMail(one);
        // Calls the handler the notifier passed to show(), just as the desktop would on a press.
        notices->lastChosen(key);
        QCOMPARE(requests.size(), requested);
        QCOMPARE(taps.size(), tapped);
        // The list has an entry to look at only when the row expects one.
        if (requested) {
            QCOMPARE(requests.first().uid, 42);
            QCOMPARE(requests.first().mailbox, one.mailbox);
            QCOMPARE(requests.first().choice, key == "archive" ? NoticeChoice::archive : NoticeChoice::markRead);
        }
        if (tapped)
            QCOMPARE(taps.first(), one.mailbox);
    }

    void withoutANoticeServiceTheTrayTellsIt()
    {
        // Switched off after init(), so the refusal comes when the notice is sent and the notifier
        // has to turn to the tray at that point.
        notices->answers = false;
        notifier->showMail(one);
        QCOMPARE(tray->messages, QStringList{"Bia | Oi"});
        // A click on the tray's notice opens its mailbox.
        tray->clicked();
        // The click carries no argument, so the notifier itself has to know which mailbox the
        // tray's message was about.
        QCOMPARE(taps, QStringList{one.mailbox});
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
