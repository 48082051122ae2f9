// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QTest>

// Checks how parseCommandLine() turns the arguments into an action, an exit code, a text to show
// and the values for the start. In the table a run shows no text and exits with 0, while a refusal
// exits with 2 and names what was wrong. A second test covers theme, renderer and compose, with
// their values when nothing is given.
class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("textHas"); // part of the text shown; "" for a run
        QTest::addColumn<QStringList>("mailto");
        QTest::addColumn<QString>("service"); // "-" when not given

        using A = CommandLine::Action;
        // "-" stands for an absent service, which keeps it apart from one given as an empty
        // string.
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << 0 << "" << QStringList{} << "-";
        QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << 0 << "Uso: kestrim-mail" << QStringList{}
                              << "-";
        // Help wins even though the unknown option comes first, so the parser may not stop for
        // good at the first error.
        QTest::newRow("short help beside a typo wins")
            << QStringList{"--bogus", "-h"} << int(A::Help) << 0 << "--compose" << QStringList{} << "-";
        // The compiler joins the two literals, so KESTRIM_VERSION has to be a string literal
        // itself.
        QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << 0 << "Kestrim Mail " KESTRIM_VERSION
                                 << QStringList{} << "-";
        QTest::newRow("unknown long option")
            << QStringList{"--bogus"} << int(A::Refused) << 2 << "Opção desconhecida: --bogus" << QStringList{} << "-";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << int(A::Refused) << 2 << "Opção desconhecida: -x" << QStringList{} << "-";
        // The text is matched as a substring, so the row asks for the option's name and leaves
        // open what follows it.
        QTest::newRow("unknown option with a value") << QStringList{"--tema=escuro"} << int(A::Refused) << 2
                                                     << "Opção desconhecida: --tema" << QStringList{} << "-";
        QTest::newRow("value missing") << QStringList{"--service"} << int(A::Refused) << 2
                                       << "Falta o valor da opção --service" << QStringList{} << "-";
        // A plain argument that is not a mailto link is refused, not ignored.
        QTest::newRow("not a mailto link") << QStringList{"arquivo.eml"} << int(A::Refused) << 2
                                           << "Argumento não reconhecido: arquivo.eml" << QStringList{} << "-";
        QTest::newRow("bad renderer") << QStringList{"--renderer", "vulkan"} << int(A::Refused) << 2 << "\"vulkan\""
                                      << QStringList{} << "-";
        // The scheme is recognised in any case but the link is passed on as typed: "MAILTO:z@w"
        // comes back in capitals.
        QTest::newRow("mailto links in order, any case")
            << QStringList{"mailto:x@y?subject=Oi", "MAILTO:z@w"} << int(A::Run) << 0 << ""
            << QStringList{"mailto:x@y?subject=Oi", "MAILTO:z@w"} << "-";
        // The address after --service is taken as its value; otherwise it would be refused as an
        // argument that is not a mailto link.
        QTest::newRow("service and mailto")
            << QStringList{"--service", "http://127.0.0.1:9", "mailto:a@b"} << int(A::Run) << 0 << ""
            << QStringList{"mailto:a@b"} << "http://127.0.0.1:9";
        // "--" only ends the options: it does not appear among the links itself.
        QTest::newRow("service with equals, after --")
            << QStringList{"--service=https://x.com.br", "--", "mailto:a@b"} << int(A::Run) << 0 << ""
            << QStringList{"mailto:a@b"} << "https://x.com.br";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(int, exitCode);
        QFETCH(QString, textHas);
        QFETCH(QStringList, mailto);
        QFETCH(QString, service);

        const CommandLine line = parseCommandLine(arguments);
        // The column holds the action as an int, so it is compared as one.
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.exitCode(), exitCode);
        // contains("") is true for every string, so an empty expectation needs a check of its own
        // to prove that nothing is shown.
        if (textHas.isEmpty())
            QVERIFY2(line.text.isEmpty(), qPrintable(line.text));
        else
            QVERIFY2(line.text.contains(textHas), qPrintable(line.text));
        QCOMPARE(line.mailto, mailto);
        QCOMPARE(line.service.value_or(QStringLiteral("-")), service);
    }

    void runOptions()
    {
        // One option with a separate value, one with "=" and one without a value, all in one line.
        const CommandLine line = parseCommandLine({"--theme", "dark", "--renderer=software", "--compose"});
        QCOMPARE(int(line.action), int(CommandLine::Action::Run));
        QCOMPARE(line.theme.value_or(QString()), QStringLiteral("dark"));
        QCOMPARE(line.renderer, QStringLiteral("software"));
        QVERIFY(line.compose);
        const CommandLine plain = parseCommandLine({});
        // The renderer has a named default, while the theme stays absent, so a caller can tell
        // that none was chosen.
        QCOMPARE(plain.renderer, QStringLiteral("auto"));
        QVERIFY(!plain.compose);
        QVERIFY(!plain.theme);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
