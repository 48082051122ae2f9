// SPDX-License-Identifier: GPL-3.0-or-later
// The pure rules of the mailbox screen: tab icons and colours, which actions a folder offers, where messages
// move, and the texts of the toolbar, the snacks and the badge.
#include "features/mail/presentation/state/mail_rules.h"

#include <QFile>
#include <QTest>

using OptColor = std::optional<QColor>;
using OptText = std::optional<QString>;
using OptFolder = std::optional<Folder>;
using Actions = QList<MailAction>;
// Test tables store their cells by metatype, and a column and its QFETCH must name exactly the
// same type, which the aliases keep short. Actions needs no entry, because Qt handles a list of a
// known metatype by itself.
Q_DECLARE_METATYPE(OptColor)
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(OptFolder)
Q_DECLARE_METATYPE(MailAction)

namespace {

// The counts stay at zero, as the rules checked here go by name and role.
Folder folder(const QString &name, FolderRole role)
{
    return Folder{name, role, 0, 0};
}

// One folder for each role the tests tell apart. The order matters, since the move targets are
// expected in this same order. It is static because callers get a reference.
const QList<Folder> &mailboxFolders()
{
    static const QList<Folder> folders{
        folder(QStringLiteral("INBOX"), FolderRole::inbox),
        folder(QStringLiteral("[Gmail]/Enviados"), FolderRole::sent),
        folder(QStringLiteral("[Gmail]/Rascunhos"), FolderRole::drafts),
        folder(QStringLiteral("[Gmail]/Spam"), FolderRole::junk),
        folder(QStringLiteral("[Gmail]/Lixeira"), FolderRole::trash),
        folder(QStringLiteral("Arquivo"), FolderRole::archive),
        folder(QStringLiteral("[Gmail]/Com estrela"), FolderRole::flagged),
        folder(QStringLiteral("[Gmail]/Todos os e-mails"), FolderRole::all),
        folder(QStringLiteral("[Gmail]/Importante"), FolderRole::important),
        folder(QStringLiteral("Faturas"), FolderRole::other),
    };
    return folders;
}

// Sets only the two marks that decide between read and unread, and between star and no star.
MessageSummary row(bool seen, bool flagged)
{
    MessageSummary m;
    m.seen = seen;
    m.flagged = flagged;
    return m;
}

} // namespace

// There is no shared state: each rule is a free function of its arguments. A function ending in
// _data fills the table, and its namesake runs once for each row. Where a test has the name of the
// rule it checks, the call needs a leading "::", or it would find the test itself.
class MailRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The icon often differs from the stored name, as in "store" giving "storefront", so the table
    // pins each pair. A result without a folder, such as "people_outline", belongs to the filled
    // set.
    void tabIconByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("inbox") << QStringLiteral("inbox") << QStringLiteral("outlined/inbox");
        QTest::newRow("local_offer") << QStringLiteral("local_offer") << QStringLiteral("outlined/local_offer");
        QTest::newRow("people") << QStringLiteral("people") << QStringLiteral("people_outline");
        QTest::newRow("info") << QStringLiteral("info") << QStringLiteral("outlined/info");
        QTest::newRow("store") << QStringLiteral("store") << QStringLiteral("outlined/storefront");
        QTest::newRow("work") << QStringLiteral("work") << QStringLiteral("work_outline");
        QTest::newRow("favorite") << QStringLiteral("favorite") << QStringLiteral("favorite_border");
        QTest::newRow("receipt") << QStringLiteral("receipt") << QStringLiteral("outlined/receipt_long");
        QTest::newRow("shopping") << QStringLiteral("shopping") << QStringLiteral("outlined/shopping_bag");
        QTest::newRow("health") << QStringLiteral("health") << QStringLiteral("outlined/health_and_safety");
        QTest::newRow("family") << QStringLiteral("family") << QStringLiteral("outlined/family_restroom");
        QTest::newRow("label") << QStringLiteral("label") << QStringLiteral("outlined/label");
        // A name outside the known set and a missing name both fall back to the label icon, so a
        // tab is never left without one.
        QTest::newRow("unknown") << QStringLiteral("rocket") << QStringLiteral("outlined/label");
        QTest::newRow("none") << QString() << QStringLiteral("outlined/label");
    }
    void tabIconByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(tabIcon(name), icon);
        // The same expectation through a category that has nothing but its icon set, so both ways
        // to the icon must agree.
        MailCategory category;
        category.icon = name;
        QCOMPARE(categoryIcon(category), icon);
    }

    // Every icon a rule hands out must be a vendored one, or the screen draws nothing.
    void iconsAreVendored()
    {
        // Wider than the table above: star, payments, school, flight, home and newspaper appear
        // only here. The check is that the file exists, not which icon a name gets. A new name has
        // to be added by hand.
        const QStringList names{QStringLiteral("inbox"),   QStringLiteral("local_offer"), QStringLiteral("people"),
                                QStringLiteral("info"),    QStringLiteral("label"),       QStringLiteral("store"),
                                QStringLiteral("work"),    QStringLiteral("star"),        QStringLiteral("favorite"),
                                QStringLiteral("receipt"), QStringLiteral("payments"),    QStringLiteral("school"),
                                QStringLiteral("flight"),  QStringLiteral("home"),        QStringLiteral("shopping"),
                                QStringLiteral("health"),  QStringLiteral("newspaper"),   QStringLiteral("family")};
        QStringList icons;
        for (const QString &n : names)
            icons.append(tabIcon(n));
        // Taken from the full list of actions, so a new action is covered without touching this
        // test.
        for (MailAction a : allMailActions())
            icons.append(mailActionIcon(a));
        for (const QString &icon : icons) {
            // Follows the naming of the icon folders: "people_outline" becomes
            // "filled/people_outline", while "outlined/inbox" already names its folder.
            const QString path = icon.contains(QLatin1Char('/')) ? icon : QStringLiteral("filled/") + icon;
            // The folder comes from the build as a string literal, which the compiler joins with
            // the slash. The message names the icon, since the loop alone would not tell which one
            // failed.
            QVERIFY2(QFile::exists(QStringLiteral(KESTRIM_ICON_DIR "/") + path + QStringLiteral(".svg")),
                     qPrintable(icon));
        }
    }

    // A colour needs exactly seven characters, of which the last six are hex digits. Anything else
    // gives no colour instead of a guess.
    void tabColor_data()
    {
        QTest::addColumn<OptText>("text");
        QTest::addColumn<OptColor>("color");
        QTest::newRow("sign and six digits")
            << OptText(QStringLiteral("#1E88E5")) << OptColor(QColor(0x1E, 0x88, 0xE5));
        // Only the place of the first character counts, so "x00ff00" is read as 00ff00. Small
        // letters are accepted too.
        QTest::newRow("first character not examined")
            << OptText(QStringLiteral("x00ff00")) << OptColor(QColor(0, 0xFF, 0));
        // Six characters are one short; reading them anyway would lose the "1" as if it were the
        // sign.
        QTest::newRow("six digits without sign") << OptText(QStringLiteral("1E88E5")) << OptColor();
        QTest::newRow("non-hex character") << OptText(QStringLiteral("#1E88G5")) << OptColor();
        // Seven characters, and a number reader would take "-1E88E" as a valid negative number.
        // The digits therefore have to be checked one by one as well.
        QTest::newRow("sign inside") << OptText(QStringLiteral("#-1E88E")) << OptColor();
        // A form with transparency is refused and not cut down to six digits.
        QTest::newRow("eight digits") << OptText(QStringLiteral("#FF1E88E5")) << OptColor();
        // Digits of other scripts count as digits for QChar but not for the number reader.
        QTest::newRow("arabic-indic digit") << OptText(QStringLiteral("#1E88E\u0663")) << OptColor();
        QTest::newRow("empty") << OptText(QString()) << OptColor();
        QTest::newRow("absent") << OptText() << OptColor();
    }
    void tabColor()
    {
        QFETCH(OptText, text);
        QFETCH(OptColor, color);
        QCOMPARE(::tabColor(text), color);
    }

    // Compared as lists, so the order archive, trash, spam is part of the rule. A folder leaves
    // out the action that would move its messages to where they already are.
    void removeActions_data()
    {
        QTest::addColumn<OptFolder>("open");
        QTest::addColumn<Actions>("actions");
        const Actions all{MailAction::archive, MailAction::trash, MailAction::spam};
        QTest::newRow("inbox") << OptFolder(folder(QStringLiteral("INBOX"), FolderRole::inbox)) << all;
        // Without an open folder there is nothing to leave out, so the full set is offered.
        QTest::newRow("no folder") << OptFolder() << all;
        QTest::newRow("archive") << OptFolder(folder(QStringLiteral("Arquivo"), FolderRole::archive))
                                 << Actions{MailAction::trash, MailAction::spam};
        // All mail counts as archived already, so it loses the same action as the archive.
        QTest::newRow("all mail") << OptFolder(folder(QStringLiteral("Todos"), FolderRole::all))
                                  << Actions{MailAction::trash, MailAction::spam};
        QTest::newRow("junk") << OptFolder(folder(QStringLiteral("Spam"), FolderRole::junk))
                              << Actions{MailAction::archive, MailAction::trash};
        // The exception: trash stays on offer inside the trash, where it means deleting for good.
        QTest::newRow("trash") << OptFolder(folder(QStringLiteral("Lixeira"), FolderRole::trash)) << all;
    }
    void removeActions()
    {
        QFETCH(OptFolder, open);
        QFETCH(Actions, actions);
        QCOMPARE(removeActionsFor(open), actions);
    }

    // The question needs both halves, the trash action and an open folder with the trash role.
    // Each of the three negative cases breaks one of them, and a missing folder counts as not
    // being the trash.
    void trashInTrashAsksFirst()
    {
        const OptFolder trash = folder(QStringLiteral("Lixeira"), FolderRole::trash);
        const OptFolder inbox = folder(QStringLiteral("INBOX"), FolderRole::inbox);
        QVERIFY(confirmsDelete(MailAction::trash, trash));
        QVERIFY(!confirmsDelete(MailAction::trash, inbox));
        QVERIFY(!confirmsDelete(MailAction::trash, std::nullopt));
        QVERIFY(!confirmsDelete(MailAction::spam, trash));
        QCOMPARE(mailActionTooltip(MailAction::trash, trash), QStringLiteral("Excluir para sempre"));
        QCOMPARE(mailActionTooltip(MailAction::trash, inbox), QStringLiteral("Excluir"));
        // The open folder changes only the wording of the trash action, not that of the others.
        QCOMPARE(mailActionTooltip(MailAction::archive, trash), QStringLiteral("Arquivar"));
    }

    // The first action is about reading and the second about stars, each decided alone. One unread
    // message is enough to offer "read", and one without a star is enough to offer "flag"; the
    // opposite is offered only when no such message is left.
    void toggleActions_data()
    {
        QTest::addColumn<QList<MessageSummary>>("checked");
        QTest::addColumn<Actions>("actions");
        // The second row is unread, which gives "read"; both have stars, which gives "unflag".
        QTest::newRow("one unread of two") << QList<MessageSummary>{row(true, true), row(false, true)}
                                           << Actions{MailAction::read, MailAction::unflag};
        QTest::newRow("all read, one unstarred") << QList<MessageSummary>{row(true, true), row(true, false)}
                                                 << Actions{MailAction::unread, MailAction::flag};
        // With nothing checked, no message is unread and none lacks a star, so both fall to the
        // opposite action.
        QTest::newRow("none checked") << QList<MessageSummary>{} << Actions{MailAction::unread, MailAction::unflag};
    }
    void toggleActions()
    {
        QFETCH(QList<MessageSummary>, checked);
        QFETCH(Actions, actions);
        QCOMPARE(toggleActionsFor(checked), actions);
    }

    // Of the ten folders, sent, drafts, starred, all mail and important are never targets. That
    // leaves five, less the open one: four names from the inbox or from Faturas.
    void moveTargets_data()
    {
        QTest::addColumn<OptText>("open");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("from the inbox") << OptText(QStringLiteral("INBOX"))
                                        << QStringList{QStringLiteral("[Gmail]/Spam"),
                                                       QStringLiteral("[Gmail]/Lixeira"), QStringLiteral("Arquivo"),
                                                       QStringLiteral("Faturas")};
        QTest::newRow("from a folder of the user")
            << OptText(QStringLiteral("Faturas"))
            << QStringList{QStringLiteral("INBOX"), QStringLiteral("[Gmail]/Spam"), QStringLiteral("[Gmail]/Lixeira"),
                           QStringLiteral("Arquivo")};
        // No open folder means none to leave out, so all five remain.
        QTest::newRow("no open folder") << OptText()
                                        << QStringList{QStringLiteral("INBOX"), QStringLiteral("[Gmail]/Spam"),
                                                       QStringLiteral("[Gmail]/Lixeira"), QStringLiteral("Arquivo"),
                                                       QStringLiteral("Faturas")};
        // "inbox" does not match "INBOX", so nothing is left out and the inbox itself stays among
        // the targets.
        QTest::newRow("name compared exactly")
            << OptText(QStringLiteral("inbox"))
            << QStringList{QStringLiteral("INBOX"), QStringLiteral("[Gmail]/Spam"), QStringLiteral("[Gmail]/Lixeira"),
                           QStringLiteral("Arquivo"), QStringLiteral("Faturas")};
    }
    void moveTargets()
    {
        QFETCH(OptText, open);
        QFETCH(QStringList, names);
        QStringList got;
        for (const Folder &f : ::moveTargets(mailboxFolders(), open))
            got.append(f.name);
        QCOMPARE(got, names);
    }

    // Only a count of exactly 1 takes the singular, which shows no number; 0 goes with the plural.
    void doneText_data()
    {
        QTest::addColumn<MailAction>("action");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<OptText>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("one read") << MailAction::read << qint64(1) << OptText()
                                  << QStringLiteral("Mensagem marcada como lida");
        QTest::newRow("two read") << MailAction::read << qint64(2) << OptText()
                                  << QStringLiteral("2 mensagens marcadas como lidas");
        QTest::newRow("zero read") << MailAction::read << qint64(0) << OptText()
                                   << QStringLiteral("0 mensagens marcadas como lidas");
        QTest::newRow("one starred") << MailAction::flag << qint64(1) << OptText()
                                     << QStringLiteral("Mensagem com estrela");
        // The number is written plainly, 1234 and not 1.234, unlike the totals of the toolbar.
        QTest::newRow("many archived, no grouping")
            << MailAction::archive << qint64(1234) << OptText() << QStringLiteral("1234 mensagens arquivadas");
        QTest::newRow("spam") << MailAction::spam << qint64(3) << OptText()
                              << QStringLiteral("3 mensagens movidas para o Spam");
        QTest::newRow("move two") << MailAction::move << qint64(2) << OptText(QStringLiteral("Arquivo"))
                                  << QStringLiteral("2 mensagens movidas para Arquivo");
        QTest::newRow("move one") << MailAction::move << qint64(1) << OptText(QStringLiteral("Arquivo"))
                                  << QStringLiteral("Mensagem movida para Arquivo");
        // Without a target the sentence ends early, leaving no loose "para" at its end.
        QTest::newRow("move without target")
            << MailAction::move << qint64(1) << OptText() << QStringLiteral("Mensagem movida");
        // A target passed along with another action is ignored, so the text does not name a folder
        // that played no part.
        QTest::newRow("target only for move") << MailAction::trash << qint64(1) << OptText(QStringLiteral("Arquivo"))
                                              << QStringLiteral("Mensagem excluída");
    }
    void doneText()
    {
        QFETCH(MailAction, action);
        QFETCH(qint64, count);
        QFETCH(OptText, target);
        QFETCH(QString, text);
        QCOMPARE(actionDoneText(action, count, target), text);
    }

    // Follows the same rule as the texts above: no number for one message, and a plain number
    // without grouping for more.
    void deleteForeverTitle_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << qint64(1) << QStringLiteral("Excluir para sempre?");
        QTest::newRow("three") << qint64(3) << QStringLiteral("Excluir 3 mensagens para sempre?");
        QTest::newRow("many, no grouping") << qint64(1234) << QStringLiteral("Excluir 1234 mensagens para sempre?");
    }
    void deleteForeverTitle()
    {
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(::deleteForeverTitle(count), title);
    }

    // The first number comes from full pages of 50 and the last from the rows really shown. Page 2
    // with 50 rows starts at 1 × 50 + 1 = 51 and ends at 100.
    void pageRange_data()
    {
        QTest::addColumn<int>("viewPage");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("loaded");
        QTest::addColumn<QString>("text");
        QTest::newRow("first page") << 1 << qint64(50) << qint64(120) << qint64(50) << QStringLiteral("1–50 de 120");
        QTest::newRow("second page") << 2 << qint64(50) << qint64(120) << qint64(100)
                                     << QStringLiteral("51–100 de 120");
        // The start must not be worked out from the rows on this page: 2 × 20 + 1 would give 41 in
        // place of 101.
        QTest::newRow("last, short page")
            << 3 << qint64(20) << qint64(120) << qint64(120) << QStringLiteral("101–120 de 120");
        // The total can lag behind the rows already loaded. The larger of 10 and 12 is shown, so
        // the range does not end past the total.
        QTest::newRow("more loaded than the total")
            << 1 << qint64(12) << qint64(10) << qint64(12) << QStringLiteral("1–12 de 12");
        // Page 21 starts at 20 × 50 + 1 = 1001. Only the total gets the thousands dot; the two
        // ends of the range stay plain.
        QTest::newRow("total grouped") << 21 << qint64(50) << qint64(12345) << qint64(1050)
                                       << QStringLiteral("1001–1050 de 12.345");
    }
    void pageRange()
    {
        QFETCH(int, viewPage);
        QFETCH(qint64, rows);
        QFETCH(qint64, total);
        QFETCH(qint64, loaded);
        QFETCH(QString, text);
        QCOMPARE(pageRangeText(viewPage, rows, total, loaded), text);
    }

    // The results are grouped with a dot, as in 1.234. The badge is capped instead: 999 is the
    // last number shown in full, and from 1000 on the text stays "999+", so its width is bounded.
    void countTexts()
    {
        QCOMPARE(resultsText(37), QStringLiteral("37 resultados"));
        QCOMPARE(resultsText(1234), QStringLiteral("1.234 resultados"));
        QCOMPARE(badgeText(1), QStringLiteral("1"));
        QCOMPARE(badgeText(999), QStringLiteral("999"));
        QCOMPARE(badgeText(1000), QStringLiteral("999+"));
        QCOMPARE(badgeText(250000), QStringLiteral("999+"));
    }

    // The text turns black once (L + 0.05)² passes 0.15, where L is the relative luminance of the
    // fill, which weighs green far above red and blue.
    void badgeTextColor_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("brand amber") << QColor(0xE0, 0xA5, 0x26) << QColor(Qt::black);
        QTest::newRow("material blue") << QColor(0x1E, 0x88, 0xE5) << QColor(Qt::white);
        // Pure green has L of about 0.72, giving 0.59, well above the limit. Pure red has about
        // 0.21, giving 0.07, so it takes white although both use one full channel.
        QTest::newRow("pure green is light") << QColor(0, 0xFF, 0) << QColor(Qt::black);
        QTest::newRow("pure red is dark") << QColor(0xFF, 0, 0) << QColor(Qt::white);
        // Greys just either side of the threshold (L + 0.05)² = 0.15.
        QTest::newRow("grey 157 is dark") << QColor(157, 157, 157) << QColor(Qt::white);
        QTest::newRow("grey 158 is light") << QColor(158, 158, 158) << QColor(Qt::black);
    }
    void badgeTextColor()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QCOMPARE(::badgeTextColor(fill), text);
    }
};

// Colours and icon paths need no window system, so the tests run without a GUI application. The
// moc include below is needed because the class with Q_OBJECT is declared in this source and not
// in a header.
QTEST_GUILESS_MAIN(MailRulesTest)
#include "tst_mail_rules.moc"
