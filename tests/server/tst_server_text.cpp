// SPDX-License-Identifier: GPL-3.0-or-later
// The text helpers behind search and image blocking, which outside mail feeds directly.
#include "search_query.h"
#include "server_harness.h"
#include "text_utils.h"

#include <QTest>

// Checks text folding, remote image removal, ISO date parsing and search query parsing against
// fixed examples. Qt Test calls the slot ending in _data first, then the slot without that ending
// once for each row it added. QFETCH finds a column by its name and type, so both slots of a pair
// must agree on them. The search test has no table and makes its checks in one run. The class
// holds no fields, so no test depends on another having run.
class TestServerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folding_data();
    void folding();
    void remoteImages_data();
    void remoteImages();
    void isoDates_data();
    void isoDates();
    void searchWords();
};

void TestServerText::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents and case") << "Ação Está ÓTIMA, Já!"
                                      << "acao esta otima, ja!";
    QTest::newRow("cedilla and tilde") << "Conceição São João"
                                       << "conceicao sao joao";
    // The newline and the tab each turn into one space, so words on separate lines stay apart and
    // can still be matched.
    QTest::newRow("line breaks become spaces") << "um\ndois\tTRÊS"
                                               << "um dois tres";
    // The capital Ω keeps its case here: folding lowers Latin letters but leaves this Greek one
    // alone.
    QTest::newRow("other scripts kept") << "Ωmega 日本"
                                        << "Ωmega 日本";
}

void TestServerText::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(qs(foldText(text.toStdString())), folded);
}

void TestServerText::remoteImages_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("removed");
    QTest::newRow("https") << "<p>a</p><img src=\"https://x.com/a.png\"><p>b</p>"
                           << "<p>a</p><p>b</p>" << 1;
    QTest::newRow("case and single quotes") << "<IMG SRC='HTTP://x.com/a.png' alt=x>"
                                            << "" << 1;
    // The value has neither quotes nor a scheme, and its own slashes must not be taken for the end
    // of the tag.
    QTest::newRow("protocol-relative") << "<img alt=\"\" src=//cdn.x.com/a.gif />"
                                       << "" << 1;
    QTest::newRow("spaces around the value") << "<img src = \"  https://x.com/a.png\">"
                                             << "" << 1;
    QTest::newRow("cid and data stay") << "<img src=\"cid:logo\"><img src=\"data:image/png;base64,AA==\">"
                                       << "<img src=\"cid:logo\"><img src=\"data:image/png;base64,AA==\">" << 0;
    // A plain search for "src=" would hit the tail of data-src and remove an image whose real
    // source is a cid.
    QTest::newRow("data-src is not src") << "<img data-src=\"https://x.com/a.png\" src=\"cid:a\">"
                                         << "<img data-src=\"https://x.com/a.png\" src=\"cid:a\">" << 0;
    QTest::newRow("greater-than inside a quoted value") << "<img alt=\"a>b\" src=\"https://x.com/a.png\">fim"
                                                        << "fim" << 1;
    QTest::newRow("imgs is another tag") << "<imgs src=\"https://x.com\">"
                                         << "<imgs src=\"https://x.com\">" << 0;
    // With no closing bracket the tag runs to the end of the input, so only "texto" is left and
    // the removal still counts.
    QTest::newRow("unclosed tag at the end") << "texto<img src=\"https://x.com/a.png\""
                                             << "texto" << 1;
}

void TestServerText::remoteImages()
{
    QFETCH(QString, html);
    QFETCH(QString, kept);
    QFETCH(int, removed);
    const StrippedHtml result = stripRemoteImages(html.toStdString());
    QCOMPARE(qs(result.html), kept);
    QCOMPARE(result.removed, removed);
}

void TestServerText::isoDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("unix");
    QTest::newRow("UTC") << "2025-03-07T12:00:00Z" << qint64(1741348800);
    // 09:00 at three hours behind UTC is 12:00 UTC, hence the same number as the row above.
    QTest::newRow("offset") << "2025-03-07T09:00:00-03:00" << qint64(1741348800);
    // A time without a zone is read as UTC, and the quarter second is dropped.
    QTest::newRow("fraction, no zone") << "2025-03-07 12:00:00.250" << qint64(1741348800);
    QTest::newRow("date only") << "2025-03-07" << qint64(1741305600);
    QTest::newRow("not a date") << "ontem" << qint64(-1);
    QTest::newRow("month 13") << "2025-13-01T00:00:00Z" << qint64(-1);
}

void TestServerText::isoDates()
{
    QFETCH(QString, text);
    QFETCH(qint64, unix);
    const auto parsed = parseIsoDate(text.toStdString());
    // -1 stands for a failed parse, so no row can use the real moment one second before 1970.
    QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), unix);
    // Formatting the parsed time and parsing it again must give the same second.
    if (parsed)
        QCOMPARE(parseIsoDate(isoDate(*parsed)).value_or(-1), *parsed);
}

void TestServerText::searchWords()
{
    const SearchQuery query = SearchQuery::parse(
        "  Relatório de:Márcia  para:\"Equipe Sul\" NÃO LIDOS com anexo assunto: Orçamento antes:01/04/2025 ");
    // Only the free word remains here, folded: "NÃO LIDOS" and "com anexo" became flags and left
    // no words behind.
    QCOMPARE(query.words, std::vector<std::string>{"relatorio"});
    QCOMPARE(query.from, std::vector<std::string>{"marcia"});
    QCOMPARE(query.to, std::vector<std::string>{"equipe sul"});
    QCOMPARE(query.subject, std::vector<std::string>{"orcamento"});
    QVERIFY(query.unreadOnly);
    QVERIFY(query.withAttachments);
    QVERIFY(query.before.has_value());
    QVERIFY(!query.after.has_value());
    // A filter word with nothing after it is no filter; "não" alone is a word.
    const SearchQuery loose = SearchQuery::parse("de: não");
    // The space after the colon is skipped, so the filter takes the next word as its value.
    QCOMPARE(loose.from, std::vector<std::string>{"nao"});
    QVERIFY(SearchQuery::parse("de:").empty());
    QCOMPARE(SearchQuery::parse("não").words, std::vector<std::string>{"nao"});
}

QTEST_APPLESS_MAIN(TestServerText)
#include "tst_server_text.moc"
