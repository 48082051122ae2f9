// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_document.h"
#include "core/html/html_selection.h"

#include <QFontMetricsF>
#include <QTest>

namespace {

// Returns a copy of the first run whose text equals the word exactly, or nullopt when no run does.
// Punctuation attached to a word is part of the match, so a search for "Olá," succeeds where "Olá"
// would not.
std::optional<HtmlTextRun> runOf(const HtmlSelection &s, const QString &word)
{
    for (const HtmlTextRun &run : s.runs()) {
        if (run.text == word)
            return run;
    }
    return std::nullopt;
}

// Uses the same exact match as runOf() but returns the index, which is what an HtmlTextPosition
// takes as its first member. The result is -1 when no run matches.
int indexOf(const HtmlSelection &s, const QString &word)
{
    for (int i = 0; i < static_cast<int>(s.runs().size()); ++i) {
        if (s.runs()[static_cast<size_t>(i)].text == word)
            return i;
    }
    return -1;
}

} // namespace

// Each test feeds HTML to its own HtmlDocument, lays it out, hands the resulting text runs to an
// HtmlSelection and checks what comes back as text, positions or rectangles. The order is fixed:
// setHtml(), layout(), then setRuns(), because the runs carry the laid-out places. No state passes
// from one test to the next.
class TestHtmlSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectAllCopiesPlainText_data();
    void selectAllCopiesPlainText();
    void dragBetweenPointsSelectsPartialWords();
    void doubleClickSelectsTheWordWithoutPunctuation();
    void pointsOutsideTextSnapToTheNearestLine();
    void highlightCoversTheSelectedPartOnly();
    void relayoutKeepsOrDropsTheSelection();
};

// Qt Test pairs this with selectAllCopiesPlainText() by the _data suffix and runs that function
// once per row. The column names and types here must match its QFETCH lines.
void TestHtmlSelection::selectAllCopiesPlainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("paragraphs") << QStringLiteral("<p>Hello <b>big</b> world</p><p>Second</p>") << 600
                                << QStringLiteral("Hello big world\nSecond");
    QTest::newRow("line break") << QStringLiteral("one<br>two") << 600 << QStringLiteral("one\ntwo");
    // Cells of one row are joined by a tab and rows by a newline, so the 2 by 2 table reads A,
    // tab, B, newline, C, tab, D.
    QTest::newRow("table cells") << QStringLiteral(
        "<table><tr><td>A</td><td>B</td></tr><tr><td>C</td><td>D</td></tr></table>")
                                 << 600 << QStringLiteral("A\tB\nC\tD");
    // At 70 pixels the sentence has to wrap. The expected text holds a space at each wrap point,
    // so a soft line break must not be copied as a newline.
    QTest::newRow("wrapped lines keep their spaces") << QStringLiteral("<p>alpha beta gamma delta epsilon</p>") << 70
                                                     << QStringLiteral("alpha beta gamma delta epsilon");
    QTest::newRow("no-break space copied as space")
        << QStringLiteral("<p>R$&nbsp;10,00</p>") << 600 << QStringLiteral("R$ 10,00");
    // Text under display:none must leave neither its words nor an empty first line in the copy.
    QTest::newRow("hidden preheader left out")
        << QStringLiteral("<span style=\"display:none\">preview text</span><p>Body</p>") << 600
        << QStringLiteral("Body");
    // The list markers are not part of the copied text.
    QTest::newRow("list items") << QStringLiteral("<ul><li>first</li><li>second</li></ul>") << 600
                                << QStringLiteral("first\nsecond");
}

void TestHtmlSelection::selectAllCopiesPlainText()
{
    QFETCH(QString, html);
    QFETCH(int, width);
    QFETCH(QString, expected);
    HtmlDocument doc;
    doc.setHtml(html);
    doc.layout(width);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    // Handing over runs must not select anything by itself.
    QVERIFY(!selection.hasSelection());
    selection.selectAll();
    QVERIFY(selection.hasSelection());
    QCOMPARE(selection.selectedText(), expected);
}

void TestHtmlSelection::dragBetweenPointsSelectsPartialWords()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p>Hello <b>big</b> world</p><p>Second line</p>"));
    doc.layout(600);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    const auto hello = runOf(selection, QStringLiteral("Hello"));
    const auto second = runOf(selection, QStringLiteral("Second"));
    QVERIFY(hello && second);
    // From just after "He" to just after "Sec", dragged backwards: the order does not matter.
    const QFontMetricsF fm(hello->font);
    // The extra half pixel puts the point just past the boundary after "He", so it resolves to
    // offset 2 instead of sitting exactly on an edge.
    const QPointF start(hello->rect.left() + fm.horizontalAdvance(QStringLiteral("He")) + 0.5,
                        hello->rect.center().y());
    const QFontMetricsF fm2(second->font);
    const QPointF end(second->rect.left() + fm2.horizontalAdvance(QStringLiteral("Sec")) + 0.5,
                      second->rect.center().y());
    // The ends are swapped here: from lies at offset 3 in "Second" and to at offset 2 in "Hello".
    // select() has to put them in document order to give "llo", the words between and "Sec".
    const auto from = selection.positionAt(end);
    const auto to = selection.positionAt(start);
    QVERIFY(from && to);
    selection.select(*from, *to);
    QCOMPARE(selection.selectedText(), QStringLiteral("llo big world\nSec"));
}

void TestHtmlSelection::doubleClickSelectsTheWordWithoutPunctuation()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p>Olá, mundo! Até logo.</p>"));
    doc.layout(600);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    // The comma belongs to the run, so selectWordAt() must pick a part of the run and not the
    // whole of it.
    const auto ola = runOf(selection, QStringLiteral("Olá,"));
    QVERIFY(ola);
    QVERIFY(selection.selectWordAt(ola->rect.topLeft() + QPointF(3, ola->rect.height() / 2)));
    QCOMPARE(selection.selectedText(), QStringLiteral("Olá"));
    const auto logo = runOf(selection, QStringLiteral("logo."));
    QVERIFY(logo);
    // Three pixels left of the centre keeps the point over the letters, away from the full stop.
    QVERIFY(selection.selectWordAt(logo->rect.center() - QPointF(3, 0)));
    QCOMPARE(selection.selectedText(), QStringLiteral("logo"));
}

void TestHtmlSelection::pointsOutsideTextSnapToTheNearestLine()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p style=\"margin:40px\">first</p><p style=\"margin:40px\">second</p>"));
    doc.layout(600);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    const int first = indexOf(selection, QStringLiteral("first"));
    const int second = indexOf(selection, QStringLiteral("second"));
    // The second check also shows that runs come in document order.
    QVERIFY(first >= 0 && second > first);
    // Above everything: the start of the first line; far right of a line: its end.
    QCOMPARE(selection.positionAt(QPointF(300, 0)), (HtmlTextPosition{first, 0}));
    const HtmlTextRun &run = selection.runs()[static_cast<size_t>(second)];
    // x = 590 is inside the 600 pixel layout but right of the word. Offset 6 is the length of
    // "second", the position after its last letter.
    QCOMPARE(selection.positionAt(QPointF(590, run.rect.center().y())), (HtmlTextPosition{second, 6}));
    // With no runs there is no line to snap to, so the answer is nullopt and not position 0.
    QCOMPARE(HtmlSelection().positionAt(QPointF(1, 1)), std::nullopt);
}

void TestHtmlSelection::highlightCoversTheSelectedPartOnly()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p>abcdef ghij</p>"));
    doc.layout(600);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    const int i = indexOf(selection, QStringLiteral("abcdef"));
    // Offsets lie between characters and the end is exclusive: 2 to 4 in "abcdef" covers "c" and
    // "d".
    selection.select({i, 2}, {i, 4});
    const std::vector<QRectF> rects = selection.highlightRects();
    QCOMPARE(rects.size(), size_t(1));
    const HtmlTextRun &run = selection.runs()[static_cast<size_t>(i)];
    // The one pixel margin on both sides proves that "ab" and "ef" stay outside the highlight, and
    // that it isn't merely the run's own rectangle.
    QVERIFY(rects[0].left() > run.rect.left() + 1);
    QVERIFY(rects[0].right() < run.rect.right() - 1);
    QCOMPARE(selection.selectedText(), QStringLiteral("cd"));
    selection.clear();
    QVERIFY(selection.highlightRects().empty());
    QCOMPARE(selection.selectedText(), QString());
}

void TestHtmlSelection::relayoutKeepsOrDropsTheSelection()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p>one two three</p>"));
    doc.layout(600);
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    selection.selectAll();
    doc.layout(40); // same runs, new places
    // The run texts are unchanged after the narrower layout, so the selection has to survive this
    // second setRuns().
    selection.setRuns(doc.textRuns());
    QCOMPARE(selection.selectedText(), QStringLiteral("one two three"));
    doc.setHtml(QStringLiteral("<p>other</p>"));
    doc.layout(600);
    // The body now has other text. Positions kept from "one two three" would no longer refer to
    // the words the user selected, so the selection must go.
    selection.setRuns(doc.textRuns());
    QVERIFY(!selection.hasSelection());
}

// Creates the application object before the tests run; fonts and font metrics need it. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestHtmlSelection)
#include "tst_html_selection.moc"
