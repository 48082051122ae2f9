// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/display_format.h"

#include <QTest>

// Pins the exact text of short dates, long dates and grouped counts. The short date is formatted
// against a "now" passed in by each row, so results do not depend on the day the test runs. Dates
// and counts are table driven, while the long date and the missing dates are compared directly.
class TestDisplayFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        const QDateTime now(QDate(2024, 3, 7), QTime(14, 30));
        // The calendar day decides, not the time elapsed. Midnight is 14 h 30 min before now and
        // shows a time; 23:59 the day before is one minute further back and shows a date.
        QTest::newRow("today at midnight") << now << QDateTime(QDate(2024, 3, 7), QTime(0, 0)) << "00:00";
        QTest::newRow("today") << now << QDateTime(QDate(2024, 3, 7), QTime(9, 5)) << "09:05";
        QTest::newRow("yesterday") << now << QDateTime(QDate(2024, 3, 6), QTime(23, 59)) << "06/03";
        QTest::newRow("earlier this year") << now << QDateTime(QDate(2024, 1, 2), QTime(8, 0)) << "02/01";
        // The two moments are 61 minutes apart, but the year differs, so the full date is
        // expected.
        QTest::newRow("new year's eve seen on new year's day")
            << QDateTime(QDate(2024, 1, 1), QTime(0, 1)) << QDateTime(QDate(2023, 12, 31), QTime(23, 0))
            << "31/12/2023";
        QTest::newRow("old year unpadded") << now << QDateTime(QDate(987, 7, 3), QTime(1, 0)) << "03/07/987";
    }
    void shortDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(formatShortDate(time, now), expected);
    }

    void longDate()
    {
        QCOMPARE(formatLongDate(QDateTime(QDate(2024, 3, 7), QTime(14, 30))), QStringLiteral("07/03/2024 14:30"));
        QCOMPARE(formatLongDate(QDateTime(QDate(2024, 12, 1), QTime(0, 5))), QStringLiteral("01/12/2024 00:05"));
        QCOMPARE(formatLongDate(std::nullopt), QString());
        QCOMPARE(formatShortDate(std::nullopt), QString());
    }

    void count_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        // The casts are needed because a test row must stream exactly the type its column
        // declares; a plain 0 is an int.
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.000";
        QTest::newRow("100000") << qint64(100000) << "100.000";
        QTest::newRow("million") << qint64(1000000) << "1.000.000";
        QTest::newRow("negative") << qint64(-1234) << "-1.234";
        // The magnitude of this value does not fit in qint64, so a formatter that negates first
        // and groups the digits afterwards would overflow here.
        QTest::newRow("minimum") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
    }
    void count()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(formatCount(n), expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_display_format.moc"
