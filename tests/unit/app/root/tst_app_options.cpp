// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_options.h"

#include <QTest>

// Runs parseAppOptions() over a table of arguments, environment value and stored address, and
// checks the service and theme it settles on. The rows fix the order in which an address is looked
// for: flag, environment, settings file, built-in default. A row with an empty service expects a
// refusal, which means no result and a non-empty error.
class TestAppOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("service"); // empty: refused
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("stored"); // the settings file's address
        // With all three sources empty the built-in address is used.
        QTest::newRow("defaults") << QStringList{} << "" << kDefaultServiceUrl << ""
                                  << "";
        // Plain http is accepted here because the host is the local machine.
        QTest::newRow("environment") << QStringList{} << "http://127.0.0.1:8080"
                                     << "http://127.0.0.1:8080"
                                     << ""
                                     << "";
        // Flag and environment hold different addresses, so the result shows which one was taken.
        QTest::newRow("flag wins over environment")
            << QStringList{"--service", "https://mail.example.com"} << "http://127.0.0.1:8080"
            << "https://mail.example.com"
            << ""
            << "";
        // The "=" spelling works like the separate value, and the theme may come before the
        // service.
        QTest::newRow("flag with equals and theme") << QStringList{"--theme=dark", "--service=http://localhost:1"} << ""
                                                    << "http://localhost:1"
                                                    << "dark"
                                                    << "";
        QTest::newRow("remote http refused") << QStringList{"--service", "http://mail.example.com"} << ""
                                             << ""
                                             << ""
                                             << "";
        // A bad value ends the parse; it is not skipped in favour of the default.
        QTest::newRow("bad environment refused") << QStringList{} << "ftp://x"
                                                 << ""
                                                 << ""
                                                 << "";
        // The service alone would have been fine: one bad option refuses the whole line.
        QTest::newRow("unknown theme refused") << QStringList{"--theme", "sepia"} << ""
                                               << ""
                                               << ""
                                               << "";
        QTest::newRow("settings file when nothing else") << QStringList{} << ""
                                                         << "https://outro.com.br"
                                                         << ""
                                                         << "https://outro.com.br";
        // This row and the next put the settings file below both other sources; together with the
        // flag and environment row above they give the full order.
        QTest::newRow("flag wins over settings file") << QStringList{"--service", "http://localhost:7"} << ""
                                                      << "http://localhost:7"
                                                      << ""
                                                      << "https://outro.com.br";
        QTest::newRow("environment wins over settings file") << QStringList{} << "http://127.0.0.1:8080"
                                                             << "http://127.0.0.1:8080"
                                                             << ""
                                                             << "https://outro.com.br";
        // The stored address passes through the same rule as the others, so remote http is refused
        // here too and the default does not step in.
        QTest::newRow("refused settings file") << QStringList{} << ""
                                               << ""
                                               << ""
                                               << "http://outro.com.br";
        QTest::newRow("unknown option refused") << QStringList{"--bogus"} << ""
                                                << ""
                                                << ""
                                                << "";
        // The flag is the last argument, so there is no next one to take as its value.
        QTest::newRow("flag without value refused") << QStringList{"--service"} << ""
                                                    << ""
                                                    << ""
                                                    << "";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, service);
        QFETCH(QString, theme);
        QFETCH(QString, stored);
        QString error;
        const auto parsed = parseAppOptions(arguments, environment, &error, stored);
        // Returning here keeps the checks below from reading a result that does not exist.
        if (service.isEmpty()) {
            QVERIFY(!parsed);
            QVERIFY(!error.isEmpty());
            return;
        }
        // If a row is refused against expectation, the parser's own message is printed.
        QVERIFY2(parsed, qPrintable(error));
        // Compared as text, so even an added trailing slash would fail.
        QCOMPARE(parsed->serviceUrl.toString(), service);
        // An absent theme and an empty one look the same in this check.
        QCOMPARE(parsed->theme.value_or(QString()), theme);
    }
};

QTEST_GUILESS_MAIN(TestAppOptions)
#include "tst_app_options.moc"
