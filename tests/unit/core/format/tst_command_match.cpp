// SPDX-License-Identifier: GPL-3.0-or-later
// What the command palette finds for what is typed, and in which order.
#include "core/format/command_match.h"

#include <QTest>

// Checks the two halves of the command search: whether a title matches a query at all, and how the
// matching titles are ordered. Both tests are table driven, with a _data method filling the rows
// that the method of the same name fetches. The matching rows look only at the sign of the score,
// while the ordering rows compare whole lists of title indexes.
class TestCommandMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("accents and case do not count") << "Caixa de entrada"
                                                       << "caixa" << true;
        QTest::newRow("typed accent, plain title") << "Lixeira"
                                                   << "líxe" << true;
        QTest::newRow("start of a later word") << "Ir para Lixeira"
                                               << "lixe" << true;
        QTest::newRow("every word must be found") << "Marcar como lida"
                                                  << "marcar lida" << true;
        QTest::newRow("one word missing") << "Marcar como lida"
                                          << "marcar estrela" << false;
        // "arqvar" is not a substring of the title. It matches because its letters appear in order
        // once "ui" is skipped.
        QTest::newRow("letters in order, a typo away") << "Arquivar"
                                                       << "arqvar" << true;
        QTest::newRow("two letters are not a fuzzy match") << "Arquivar"
                                                           << "ar x" << false;
        QTest::newRow("nothing typed matches all") << "Escrever"
                                                   << "  " << true;
    }

    void matches()
    {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(bool, found);
        // A negative score means no match, and zero already counts as found, so the comparison
        // must stay >= 0.
        QCOMPARE(commandMatchScore(title, query) >= 0, found);
    }

    void order_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QList<int>>("expected");
        // 0 "Ir para Entrada", 1 "Ir para Lixeira", 2 "Escrever", 3 "Esvaziar lixeira"
        QTest::newRow("nothing typed: recent first") << "" << QStringList{"compose", "trash"} << QList<int>{2, 1, 0, 3};
        QTest::newRow("word start before the middle of a word") << "es" << QStringList{} << QList<int>{2, 3};
        // Both lixeira titles match on a later word. By list order 1 would come first; the recent
        // id lifts 3 above it.
        QTest::newRow("equal matches: the recent one first")
            << "lixeira" << QStringList{"empty-trash"} << QList<int>{3, 1};
        // "Escrever" also holds e, s and v in that order, yet the row expects it to be left out,
        // so loosening the fuzzy match would break this.
        QTest::newRow("title start beats a later word") << "esv" << QStringList{} << QList<int>{3};
        // Being recent does not bring in a command that fails to match.
        QTest::newRow("no result") << "zzz" << QStringList{"trash"} << QList<int>{};
    }

    void order()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, recent);
        QFETCH(QList<int>, expected);
        const QStringList titles{"Ir para Entrada", "Ir para Lixeira", "Escrever", "Esvaziar lixeira"};
        // Runs parallel to titles: recent commands are named by these ids, while the result holds
        // positions in the two lists.
        const QStringList ids{"inbox", "trash", "compose", "empty-trash"};
        QCOMPARE(rankCommands(titles, ids, query, recent), expected);
    }
};

QTEST_GUILESS_MAIN(TestCommandMatch)
#include "tst_command_match.moc"
