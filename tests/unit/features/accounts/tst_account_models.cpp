// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/models/account_models.h"

#include <QTest>

// Checks how account documents become account models, and how notification settings are read,
// written and applied to a point in time. The tests fix where reading is strict and where it is
// lenient: a malformed account, space or mailbox throws, while odd notification settings fall back
// to defaults. Times of day are minutes since midnight throughout, and days of the week are
// numbers with Monday as 1. The tests share nothing but two small helpers, so they can run in any
// order.
Q_DECLARE_METATYPE(NotifySettings)

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

/** A Monday in March 2024, shifted by whole days. */
QDateTime at(int dayAfterMonday, int hour, int minute)
{
    // 4 March 2024 is the Monday, so 0 is Monday, 5 is Saturday and 6 is Sunday.
    return QDateTime(QDate(2024, 3, 4).addDays(dayAfterMonday), QTime(hour, minute));
}

} // namespace

class TestAccountModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accountDefaults()
    {
        // Nothing is required at the top level: an empty object is a valid account made of
        // defaults.
        QCOMPARE(AccountModels::account(parse("{}")), KestrimAccount{});

        const KestrimAccount account = AccountModels::account(parse(R"({
            "email": "ana@kestrim.com.br",
            "spaces": [
              {"id": "s1", "name": "Trabalho", "color": null, "mailboxes": [
                {"email": "ana@kestrim.com.br", "primary": true},
                {"email": "ana@gmail.com", "provider": "gmail"}]},
              {"id": "s2", "notify": "loud"}
            ]})"));
        QCOMPARE(account.email, QStringLiteral("ana@kestrim.com.br"));
        QCOMPARE(account.spaces.size(), 2);
        const Space &work = account.spaces[0];
        // The document has null here and no icon at all; null and a missing field both end in the
        // default.
        QCOMPARE(work.color, QStringLiteral("#E0A526"));
        QCOMPARE(work.icon, QStringLiteral("folder"));
        // Without "primary" a mailbox is not the primary one, and without "provider" that text is
        // empty.
        QCOMPARE(work.mailboxes,
                 (QList<LinkedMailbox>{{QStringLiteral("ana@kestrim.com.br"), true, QString()},
                                       {QStringLiteral("ana@gmail.com"), false, QStringLiteral("gmail")}}));
        QCOMPARE(work.notify, NotifySettings{});
        const Space &other = account.spaces[1];
        QVERIFY(other.name.isEmpty());
        QVERIFY(other.mailboxes.isEmpty());
        // "loud" is not an object, yet it does not spoil the account; the space just gets default
        // settings.
        QCOMPARE(other.notify, NotifySettings{});
    }

    // Each row breaks one rule of the format: a missing id or email, or a value of the wrong type.
    // One such fault at any depth refuses the whole account instead of skipping the part.
    void unreadableAccounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("space without id") << QByteArray(R"({"spaces":[{"name":"x"}]})");
        QTest::newRow("mailbox without email")
            << QByteArray(R"({"spaces":[{"id":"1","mailboxes":[{"primary":true}]}]})");
        QTest::newRow("email is a number") << QByteArray(R"({"email":5})");
        QTest::newRow("spaces is an object") << QByteArray(R"({"spaces":{}})");
        QTest::newRow("space is a text") << QByteArray(R"({"spaces":["x"]})");
        QTest::newRow("primary is a text")
            << QByteArray(R"({"spaces":[{"id":"1","mailboxes":[{"email":"a","primary":"yes"}]}]})");
        // This is valid JSON, so it passes the parser and has to be refused by the model reader.
        QTest::newRow("document is an array") << QByteArray("[]");
    }
    void unreadableAccounts()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(AccountModels::FormatError,
                                 (void)AccountModels::account(Json::parse(json.constData())));
    }

    void notifyReading()
    {
        // No settings and settings of the wrong type are treated alike: defaults, no exception.
        QCOMPARE(AccountModels::notify(Json()), NotifySettings{});
        QCOMPARE(AccountModels::notify(Json("x")), NotifySettings{});

        const NotifySettings night = AccountModels::notify(
            parse(R"({"mode":"schedule","days":[],"start":"22:00","end":"7:30","tabs":"all","silent":true})"));
        QCOMPARE(night.mode, NotifyMode::schedule);
        // An empty list of days does not mean "no day" but falls back to Monday to Friday.
        QCOMPARE(night.days, (std::set<int>{1, 2, 3, 4, 5}));
        // 22 * 60 = 1320, and the end is 7 * 60 + 30 = 450. An end before the start is kept as it
        // is; it means a window that runs past midnight.
        QCOMPARE(night.start, 1320);
        QCOMPARE(night.end, 450);
        QVERIFY(!night.primaryOnly);
        QVERIFY(night.silent);

        const NotifySettings odd = AccountModels::notify(
            parse(R"({"mode":"Schedule","days":[6.9, 0, 1e300],"start":"8h","end":"1:2:3","tabs":"ALL"})"));
        // Words are matched with case: "Schedule" is unknown and gives the default mode, just as
        // "ALL" below leaves primaryOnly on.
        QCOMPARE(odd.mode, NotifyMode::always);
        // Numbers are cut to whole ones, 6.9 to 6, and one too large for an int is held at its
        // maximum. Values that are no weekday stay in the set.
        QCOMPARE(odd.days, (std::set<int>{0, 6, std::numeric_limits<int>::max()}));
        // "8h" has no colon and "1:2:3" has one too many, so neither is a time. The defaults
        // apply: 08:00 is 480 and 18:00 is 1080.
        QCOMPARE(odd.start, 480);
        QCOMPARE(odd.end, 1080);
        QVERIFY(odd.primaryOnly);
    }

    void notifyWriting()
    {
        // Days, start and end are written for a schedule only, so they are absent here although
        // the settings hold defaults for them.
        QCOMPARE(json::dump(AccountModels::notifyJson(NotifySettings{})),
                 QByteArray(R"({"mode":"always","tabs":"primary","silent":false})"));
        // The fields named in copyWith() must follow the order in which they are declared, or this
        // does not compile. The days are given unsorted on purpose: the set orders them, so they
        // are written as 1, 3, 5.
        const NotifySettings schedule = NotifySettings{}.copyWith(
            {.days = std::set<int>{5, 1, 3}, .mode = NotifyMode::schedule, .primaryOnly = false, .start = 65});
        QCOMPARE(
            json::dump(AccountModels::notifyJson(schedule)),
            QByteArray(
                R"({"mode":"schedule","days":[1,3,5],"start":"01:05","end":"18:00","tabs":"all","silent":false})"));
        // What is written reads back as the same settings.
        QCOMPARE(AccountModels::notify(AccountModels::notifyJson(schedule)), schedule);
    }

    void timeTexts()
    {
        QCOMPARE(notifyTimeText(480), QStringLiteral("08:00"));
        QCOMPARE(notifyTimeText(65), QStringLiteral("01:05"));
        // Leading zeros are optional: 7 * 60 + 5 = 425.
        QCOMPARE(parseNotifyTime(QStringLiteral("7:5")), 425);
        QCOMPARE(parseNotifyTime(QStringLiteral("25:99")), 25 * 60 + 99); // no range check
        QCOMPARE(parseNotifyTime(QStringLiteral("7")), std::nullopt);
        QCOMPARE(parseNotifyTime(QStringLiteral("a:5")), std::nullopt);
        // The hour does not fit into an int and is reported as no time, not wrapped round to some
        // other number.
        QCOMPARE(parseNotifyTime(QStringLiteral("99999999999:0")), std::nullopt);
    }

    void allows_data()
    {
        QTest::addColumn<NotifySettings>("settings");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("allowed");
        // A window from 22:00 to 07:30 on the default days, Monday to Friday. The part after
        // midnight counts for the day on which the window opened.
        const NotifySettings night = NotifySettings{}.copyWith(
            {.end = 450, .mode = NotifyMode::schedule, .start = 1320});
        QTest::newRow("night: Monday 23:00") << night << at(0, 23, 0) << true;
        QTest::newRow("night: Tuesday 06:00") << night << at(1, 6, 0) << true;
        QTest::newRow("night: Saturday 06:00 belongs to Friday") << night << at(5, 6, 0) << true;
        // Monday is a listed day, but at 06:00 the open window would be Sunday's, and Sunday is
        // not listed.
        QTest::newRow("night: Monday 06:00 belongs to Sunday") << night << at(0, 6, 0) << false;
        // Here a window would open on Saturday itself, which is not listed.
        QTest::newRow("night: Saturday 23:00") << night << at(5, 23, 0) << false;
        QTest::newRow("night: Sunday 06:00") << night << at(6, 6, 0) << false;
        // The end minute is already outside, while the start minute is inside, as the 08:00 and
        // 18:00 rows for the day window show.
        QTest::newRow("night: Tuesday 07:30 is the end") << night << at(1, 7, 30) << false;
        const NotifySettings day = NotifySettings{}.copyWith({.mode = NotifyMode::schedule});
        QTest::newRow("day: 08:00 inside") << day << at(2, 8, 0) << true;
        QTest::newRow("day: 18:00 outside") << day << at(2, 18, 0) << false;
        QTest::newRow("day: Sunday") << day << at(6, 12, 0) << false;
        // Equal start and end, 10:00 here, stand for a full 24 hours and not for an empty window.
        const NotifySettings same = day.copyWith({.end = 600, .start = 600});
        QTest::newRow("start equals end: whole listed day") << same << at(0, 10, 0) << true;
        // Tuesday 09:59 comes before Tuesday's own start, so it is the last minute of Monday's
        // window.
        QTest::newRow("start equals end: early morning of the next day") << same << at(1, 9, 59) << true;
        QTest::newRow("off") << NotifySettings{}.copyWith({.mode = NotifyMode::off}) << at(2, 12, 0) << false;
        // In this mode the default days and hours are ignored: Sunday at 03:00 lies outside both.
        QTest::newRow("always") << NotifySettings{} << at(6, 3, 0) << true;
    }
    void allows()
    {
        QFETCH(NotifySettings, settings);
        QFETCH(QDateTime, time);
        QFETCH(bool, allowed);
        QCOMPARE(settings.allows(time), allowed);
    }

    void spaceLookups()
    {
        const KestrimAccount account = AccountModels::account(parse(R"({"spaces":[
            {"id":"a","mailboxes":[{"email":"x@kestrim.com.br"}]},
            {"id":"b","mailboxes":[{"email":"y@kestrim.com.br"}]}]})"));
        QCOMPARE(account.spaceOf(QStringLiteral("y@kestrim.com.br"))->id, QStringLiteral("b"));
        // Addresses are compared with case, so a caller has to pass the address just as the
        // account holds it.
        QCOMPARE(account.spaceOf(QStringLiteral("Y@kestrim.com.br")), std::nullopt);
        QCOMPARE(account.space(QStringLiteral("a"))->mailboxes.size(), 1);
        QCOMPARE(account.space(QStringLiteral("c")), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestAccountModels)
#include "tst_account_models.moc"
