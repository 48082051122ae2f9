// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_document.h"
#include "core/html/html_inline_images.h"
#include "core/html/html_input.h"
#include "fake_network.h"
#include "support/png_bytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// Encodes a solid red image. A mono image stores palette indexes, so its colour table puts red at
// index 1 and the fill uses 1 in place of a colour value.
QByteArray png(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    if (format == QImage::Format_Mono)
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    img.fill(format == QImage::Format_Mono ? 1 : uint(qRgb(255, 0, 0)));
    return pngBytes(img);
}

// Joins the runs with nothing between them, so a space in the result has to come from the document
// itself. The whitespace test relies on this.
QString allText(const HtmlDocument &doc)
{
    QString out;
    for (const HtmlTextRun &run : doc.textRuns())
        out += run.text;
    return out;
}

// Finds the first run whose text equals the word exactly, so it takes a single word and not a
// phrase. The document must have been laid out, and a word without a run of its own gives nullopt.
std::optional<QPointF> centerOf(const HtmlDocument &doc, const QString &word)
{
    for (const HtmlTextRun &run : doc.textRuns()) {
        if (run.text == word)
            return run.rect.center();
    }
    return std::nullopt;
}

// Paints the whole body, as the view would, and tells whether anything but white was drawn.
/** @brief The inline parts of a test message, by content id; fetches answer later, like the service. */
class FakeInlineImages : public HtmlInlineImages
{
public:
    QHash<QString, QByteArray> parts;
    QStringList fetched;

    void fetch(const QString &contentId, QObject *context, Done done) override
    {
        fetched.append(contentId);
        // The id is copied into the lambda because the reference may be gone by the time the timer
        // fires. An unknown id answers an empty array, and the answer is dropped if the context is
        // destroyed first.
        QTimer::singleShot(0, context, [this, contentId, done] { done(parts.value(contentId)); });
    }
};

// Samples every second pixel in both directions, a quarter of the image, which is enough for text
// but could miss a lone dot. The height is clamped because an image of height 0 cannot be painted
// on, and anything below 4000 px is not looked at. The document must be laid out first.
bool paintsSomething(HtmlDocument &doc, int width)
{
    QImage image(width, std::clamp(doc.height(), 1, 4000), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paint(&painter, image.rect());
    painter.end();
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

} // namespace

// Runs real documents through the whole path: setHtml() prepares the markup, layout() places it
// for a width, and paint() or textRuns() shows the outcome. Images load separately through the
// document's image store, so tests that need them wait until pendingCount() is back to 0 and,
// where sizes matter, lay out again. Network and inline parts come from fakes declared before the
// document that points to them, so that they are destroyed after it.
class TestHtmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusRendersWithoutRemoteRequests_data();
    void corpusRendersWithoutRemoteRequests();
    void styleRulesThatCannotMatchAreDroppedWithoutVisibleChange();
    void imagePolicy_data();
    void imagePolicy();
    void allowingRemoteLaterStartsTheBlockedLoads();
    void remoteImageArrivalRelaysOut();
    void imageSizeLimits_data();
    void imageSizeLimits();
    void imageBudget_data();
    void imageBudget();
    void inlineImagesComeFromTheMessage();
    void decodesOutliveNeitherBodyNorStore();
    void linkHitTesting_data();
    void linkHitTesting();
    void layoutFollowsWidthAndMediaQueries();
    void hostileInputStaysBounded_data();
    void hostileInputStaysBounded();
    void oversizedBodyIsCutAndStillShown();
    void presentationalAttributes();
    void whitespaceBetweenBlocksIsDroppedButNotBetweenWords();
    void inlineBlockColumnsSitSideBySideWhenTheyFit();
    void cellPaddingAttribute();
    void lineBreaksBreakTheLine();
};

void TestHtmlDocument::corpusRendersWithoutRemoteRequests_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    const QDir dir(QStringLiteral(KESTRIM_EMAIL_CORPUS));
    const QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // A wrong or empty corpus folder would otherwise produce no rows and go unnoticed.
    QVERIFY(files.size() >= 10);
    for (const QString &file : files) {
        for (int width : {600, 900})
            QTest::addRow("%s@%d", qPrintable(file), width) << dir.filePath(file) << width;
    }
}

void TestHtmlDocument::corpusRendersWithoutRemoteRequests()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    FakeNetwork network;
    HtmlDocument doc;
    doc.images().setNetworkAccessManager(&network);
    doc.setHtml(QString::fromUtf8(f.readAll()));
    QVERIFY(!doc.isTruncated());
    const int height = doc.layout(width);
    // A whole newsletter: taller than a few lines, far shorter than a runaway layout.
    QVERIFY2(height > 300 && height < 6000, qPrintable(QString::number(height)));
    QVERIFY(doc.contentWidth() >= width);
    // Content may be wider than the view, but by half at most: 900 for a width of 600 and 1350 for
    // 900.
    QVERIFY(doc.contentWidth() <= width * 3 / 2);
    QVERIFY(doc.textRuns().size() > 20);
    QVERIFY(paintsSomething(doc, width));
    // Gives a load that was merely queued the chance to start before the counters are checked for
    // zero.
    QCoreApplication::processEvents();
    QCOMPARE(doc.images().remoteRequestCount(), 0);
    QVERIFY(network.requested.isEmpty());
}

// Lays out and paints each corpus message with and without style pruning and demands equal
// heights, equal text rectangles and equal pixels. After that, small style sheets check which
// selectors the pruning keeps.
void TestHtmlDocument::styleRulesThatCannotMatchAreDroppedWithoutVisibleChange()
{
    const QDir dir(QStringLiteral(KESTRIM_EMAIL_CORPUS));
    for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        HtmlLimits keepAll;
        keepAll.pruneStyles = false;
        QVERIFY(prepareHtml(html).html.size() <= prepareHtml(html, keepAll).html.size());
        // Both widths are needed because a rule inside a max-width query can matter at one of them
        // and not at the other.
        for (int width : {360, 700}) {
            HtmlDocument pruned;
            HtmlDocument full;
            full.setLimits(keepAll);
            pruned.setHtml(html);
            full.setHtml(html);
            QCOMPARE(pruned.layout(width), full.layout(width));
            QCOMPARE(pruned.textRuns().size(), full.textRuns().size());
            for (size_t i = 0; i < pruned.textRuns().size(); ++i)
                QCOMPARE(pruned.textRuns()[i].rect, full.textRuns()[i].rect);
            // The heights were compared above, so one size serves both images. The copy gets its
            // own pixels as soon as it is filled.
            QImage a(width, std::min(pruned.height(), 3000), QImage::Format_ARGB32_Premultiplied);
            QImage b = a;
            a.fill(Qt::white);
            b.fill(Qt::white);
            QPainter pa(&a);
            pruned.paint(&pa, a.rect());
            pa.end();
            QPainter pb(&b);
            full.paint(&pb, b.rect());
            pb.end();
            QVERIFY2(a == b, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(width)));
        }
    }
    // Unit cases: a rule survives when every compound of it can match.
    HtmlLimits limits;
    const std::string out =
        prepareHtml(
            QStringLiteral("<style>.used{color:red} .unused{color:blue} div .used, #nope{margin:0} p:not(.x){b:1}"
                           "@media (max-width:10px){.unused{a:b} .used{c:d}} table[border] td{e:f} .unused .used{g:h}"
                           " div>.used+p{i:j} #nope p, p{k:l}</style><div class=used>x</div><p>y</p>"),
            limits)
            .html;
    // Compounds are judged one at a time and the combinators between them are not evaluated. No
    // .used sits inside a div here, yet the rule stays because div, .used and p each exist.
    QVERIFY(out.find("div>.used+p{i:j}") != std::string::npos);
    QVERIFY(out.find("g:h") == std::string::npos);      // its first compound names a class nobody has
    // The newline in the search string shows that p now opens its rule, with no other selector
    // left before it.
    QVERIFY(out.find("\np{k:l}") != std::string::npos); // "#nope p" dropped from the list
    QVERIFY(out.find(".used{color:red}") != std::string::npos);
    QVERIFY(out.find("div .used{margin:0}") != std::string::npos);
    // No element has class x, but a negated class must not count as a missing one: this rule does
    // apply to the paragraph.
    QVERIFY(out.find("p:not(.x){b:1}") != std::string::npos);
    // Rules inside a media block are pruned in the same way: .used stays and its neighbour .unused
    // goes.
    QVERIFY(out.find(".used{c:d}") != std::string::npos);
    QVERIFY(out.find("unused") == std::string::npos);
    QVERIFY(out.find("#nope") == std::string::npos);
    QVERIFY(out.find("table[border] td") == std::string::npos); // no table in the document

    // A compound must fit one element: its tag, all its classes and its id together.
    const std::string one =
        prepareHtml(
            QStringLiteral(
                "<style>td.col{a:1} th.col{b:2} .col.wide{c:3} .col.first{d:4} #main.box{e:5} div#main{f:6} *.col{g:7}</style>"
                "<table><tr><th class=\"col first\">x</th><td class=wide>y</td></tr></table><div id=main>z</div>"),
            limits)
            .html;
    // The document has td cells and an element of class col, but the only col is a th, so td.col
    // fits no single element.
    QVERIFY(one.find("a:1") == std::string::npos);
    QVERIFY(one.find("th.col{b:2}") != std::string::npos);
    // Both classes exist, on different cells. Looking them up separately would wrongly keep this
    // rule.
    QVERIFY(one.find("c:3") == std::string::npos);
    QVERIFY(one.find(".col.first{d:4}") != std::string::npos);
    // The element with id main has no class at all, so #main.box cannot fit it, while div#main
    // can.
    QVERIFY(one.find("e:5") == std::string::npos);
    QVERIFY(one.find("div#main{f:6}") != std::string::npos);
    QVERIFY(one.find("*.col{g:7}") != std::string::npos);
}

// Each row gives the markup, whether remote images are allowed, and the exact URLs that must be
// requested, in order. The "never" rows allow remote images on purpose, which shows that the kind
// of URL or element rules the load out and not the switch.
void TestHtmlDocument::imagePolicy_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("expected");

    const QString img = QStringLiteral("<p>x<img src=\"%1\" width=10 height=10></p>");
    QTest::newRow("https blocked") << img.arg("https://img.example/a.png") << false << QStringList{};
    QTest::newRow("https allowed") << img.arg("https://img.example/a.png") << true
                                   << QStringList{QStringLiteral("https://img.example/a.png")};
    QTest::newRow("http allowed") << img.arg("http://img.example/a.png") << true
                                  << QStringList{QStringLiteral("http://img.example/a.png")};
    // The message has no base address to take a scheme from, so the expected request uses https.
    QTest::newRow("protocol-relative goes https")
        << img.arg("//img.example/b.png") << true << QStringList{QStringLiteral("https://img.example/b.png")};
    QTest::newRow("cid never") << img.arg("cid:part1@mail") << true << QStringList{};
    QTest::newRow("file never") << img.arg("file:///etc/passwd") << true << QStringList{};
    QTest::newRow("relative without base never") << img.arg("images/a.png") << true << QStringList{};
    // Two tags with the same address must share a single request.
    QTest::newRow("same image once") << (img.arg("https://img.example/a.png") + img.arg("https://img.example/a.png"))
                                     << true << QStringList{QStringLiteral("https://img.example/a.png")};
    QTest::newRow("table background allowed")
        << QStringLiteral("<table background=\"https://img.example/bg.png\"><tr><td>x</td></tr></table>") << true
        << QStringList{QStringLiteral("https://img.example/bg.png")};
    QTest::newRow("css background blocked")
        << QStringLiteral("<div style=\"background:url(https://img.example/bg.png)\">x</div>") << false
        << QStringList{};
    QTest::newRow("linked style sheet never")
        << QStringLiteral("<link rel=stylesheet href=\"https://css.example/a.css\"><p>x</p>") << true << QStringList{};
    QTest::newRow("imported style sheet never")
        << QStringLiteral("<style>@import url(https://css.example/b.css); p{color:red}</style><p>x</p>") << true
        << QStringList{};
    QTest::newRow("script never") << QStringLiteral("<script src=\"https://js.example/a.js\"></script><p>x</p>") << true
                                  << QStringList{};
}

void TestHtmlDocument::imagePolicy()
{
    QFETCH(QString, html);
    QFETCH(bool, allowed);
    QFETCH(QStringList, expected);
    FakeNetwork network;
    HtmlDocument doc;
    doc.images().setNetworkAccessManager(&network);
    doc.images().setRemoteAllowed(allowed);
    doc.setHtml(html);
    doc.layout(400);
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Painting is part of the test because a load could start there as well as in layout().
    doc.paint(&painter, image.rect());
    painter.end();
    // Can be compared without waiting, since the fake records a URL as soon as the request is
    // created.
    QCOMPARE(network.requested, expected);
    QCOMPARE(doc.images().remoteRequestCount(), expected.size());
}

void TestHtmlDocument::allowingRemoteLaterStartsTheBlockedLoads()
{
    FakeNetwork network;
    HtmlDocument doc;
    doc.images().setNetworkAccessManager(&network);
    doc.setHtml(QStringLiteral("<img src=\"https://img.example/a.png\"><img src=\"data:image/png;base64,%1\">")
                    .arg(QString::fromLatin1(png(3, 3).toBase64())));
    doc.layout(300);
    QVERIFY(network.requested.isEmpty());
    // Embedded data needs no permission, so this image must appear while the remote one is still
    // blocked. It is waited for because decoding does not finish within layout().
    QTRY_VERIFY(
        doc.images().image(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(3, 3).toBase64())));
    doc.images().setRemoteAllowed(true);
    // No layout() comes in between: the switch itself has to start the load that was held back.
    QCOMPARE(network.requested, QStringList{QStringLiteral("https://img.example/a.png")});
}

void TestHtmlDocument::remoteImageArrivalRelaysOut()
{
    FakeNetwork network;
    network.bodies.insert(QStringLiteral("https://img.example/tall.png"), png(40, 300));
    HtmlDocument doc;
    doc.images().setNetworkAccessManager(&network);
    doc.images().setRemoteAllowed(true);
    doc.setHtml(QStringLiteral("<p>before</p><img src=\"https://img.example/tall.png\"><p>after</p>"));
    const int before = doc.layout(500);
    QSignalSpy invalidated(&doc, &HtmlDocument::layoutInvalidated);
    // The wait runs the event loop, which lets the reply finish and the decoded image reach the
    // document. Exactly one invalidation is expected for one image.
    QVERIFY(invalidated.wait(5000));
    QCOMPARE(invalidated.size(), 1);
    const int after = doc.layout(500);
    // The image is 300 px tall. Asking for 250 more leaves 50 px for whatever space it took before
    // it loaded.
    QVERIFY2(after >= before + 250, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
}

void TestHtmlDocument::imageBudget_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<qint64>("decodedBudget"); // 0: the default
    QTest::addColumn<int>("imageLimit");       // 0: the default
    QTest::addColumn<int>("shown");
    // Each image decodes to 2000 x 2000 x 4 = 16,000,000 bytes. Four make 64,000,000 and still
    // fit, while a fifth would bring the total to 80,000,000.
    QTest::newRow("sixteen 16 MB images share 64 MB") << 16 << QSize(2000, 2000) << false << qint64(0) << 0 << 4;
    QTest::newRow("count limit") << 10 << QSize(8, 8) << false << qint64(0) << 3 << 3;
    // 9 KB of PNG that would be 72 MB once decoded.
    QTest::newRow("a one-bit image counts as decoded") << 1 << QSize(4500, 4000) << true << qint64(0) << 0 << 0;
    // 7000 x 6000 is 42 million pixels, about 168 MB decoded, far below the raised budget of 2^40
    // bytes. The refusal must therefore come from the limit on a single image.
    QTest::newRow("past the pixels of one image") << 1 << QSize(7000, 6000) << true << (qint64(1) << 40) << 0 << 0;
}

void TestHtmlDocument::imageBudget()
{
    QFETCH(int, count);
    QFETCH(QSize, size);
    QFETCH(bool, mono);
    QFETCH(qint64, decodedBudget);
    QFETCH(int, imageLimit);
    QFETCH(int, shown);
    HtmlImageStore::Limits limits;
    // A 0 in the row leaves the store's own default in place.
    if (decodedBudget > 0)
        limits.decodedBytesPerMessage = decodedBudget;
    if (imageLimit > 0)
        limits.imagesPerMessage = imageLimit;
    const QString payload = QString::fromLatin1(
        png(size.width(), size.height(), mono ? QImage::Format_Mono : QImage::Format_RGB32).toBase64());
    QStringList urls;
    QString html;
    for (int i = 0; i < count; ++i) {
        // The n parameter makes each URL different, so the same picture counts as many images and
        // is not shared as one.
        urls.append(QStringLiteral("data:image/png;n=%1;base64,%2").arg(i).arg(payload));
        html += QStringLiteral("<img width=20 height=20 src=\"%1\">").arg(urls.last());
    }
    HtmlDocument doc;
    doc.images().setLimits(limits);
    doc.setHtml(html + QStringLiteral("<p>fim</p>"));
    doc.layout(600);
    // Decoding runs in the background. Counting before nothing is pending would miss images that
    // are still on their way.
    QTRY_COMPARE(doc.images().pendingCount(), 0);
    doc.layout(600);
    int decoded = 0;
    for (const QString &url : urls)
        decoded += doc.images().image(url) ? 1 : 0;
    QCOMPARE(decoded, shown);
    QVERIFY(doc.images().decodedBytes() <= limits.decodedBytesPerMessage);
    // Whatever happens to the images, the text after them must still be there.
    QVERIFY(allText(doc).contains(QLatin1String("fim")));
}

void TestHtmlDocument::inlineImagesComeFromTheMessage()
{
    FakeNetwork network;
    FakeInlineImages parts;
    parts.parts.insert(QStringLiteral("logo@loja"), png(4, 4));
    // This part exists but is not an image: it must be fetched, fail to decode and leave no
    // picture.
    parts.parts.insert(QStringLiteral("texto@loja"), QByteArray("não é imagem"));
    HtmlDocument doc;
    doc.images().setNetworkAccessManager(&network);
    doc.images().setInlineImages(&parts);
    // The second address has its scheme in capitals and the @ escaped as %40. The part must be
    // asked for as texto@loja, while the store is queried with the address as written in the
    // message.
    doc.setHtml(QStringLiteral("<img src=\"cid:logo@loja\"><img src=\"CID:texto%40loja\"><img src=\"cid:nada\">"
                               "<img src=\"https://img.example/a.png\">"));
    doc.layout(300);
    QTRY_COMPARE(doc.images().pendingCount(), 0);
    // The message's own parts show while remote images stay blocked.
    QVERIFY(doc.images().image(QStringLiteral("cid:logo@loja")));
    QVERIFY(!doc.images().image(QStringLiteral("CID:texto%40loja")));
    QVERIFY(!doc.images().image(QStringLiteral("cid:nada")));
    // The unknown id is asked for too, because only the source can tell that it has no such part.
    // Its empty answer must still bring the pending count back to 0.
    QCOMPARE(parts.fetched,
             (QStringList{QStringLiteral("logo@loja"), QStringLiteral("texto@loja"), QStringLiteral("nada")}));
    QVERIFY(network.requested.isEmpty());

    // Without a source a `cid:` image is simply not there.
    HtmlDocument alone;
    alone.setHtml(QStringLiteral("<img src=\"cid:logo@loja\">"));
    alone.layout(300);
    QCOMPARE(alone.images().pendingCount(), 0);
    QVERIFY(!alone.images().image(QStringLiteral("cid:logo@loja")));
}

void TestHtmlDocument::decodesOutliveNeitherBodyNorStore()
{
    const QString big = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(1500, 1500).toBase64());
    {
        HtmlDocument doc;
        doc.setHtml(QStringLiteral("<img src=\"%1\">").arg(big));
        doc.layout(300);
        QCOMPARE(doc.images().pendingCount(), 1); // decoding, not done on this thread
        // A new body: the old image's decode must not land in it.
        doc.setHtml(QStringLiteral("<p>outro</p>"));
        // Replacing the body must forget the running decode at once, without waiting for its
        // thread.
        QCOMPARE(doc.images().pendingCount(), 0);
        // The order matters: first the pool finishes the old decode, then the event loop delivers
        // whatever it queued. Without both steps the checks below could pass simply because the
        // result had not arrived yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!doc.images().image(big));
        QCOMPARE(doc.images().decodedBytes(), 0);

        // A store destroyed while its decode runs (sanitizers catch a late write).
        doc.setHtml(QStringLiteral("<img src=\"%1\">").arg(big));
        doc.layout(300);
    }
    // The document went out of scope with a decode possibly still running. Waiting here makes its
    // late result turn up inside this test.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void TestHtmlDocument::imageSizeLimits_data()
{
    QTest::addColumn<QList<int>>("bodySizes");   // bytes of each image's answer (padded PNGs)
    QTest::addColumn<QList<qint64>>("declared"); // Content-Length claimed, -1 for the real size
    QTest::addColumn<QList<bool>>("loaded");

    // Limits in the test: 2000 bytes per image, 5000 per message.
    QTest::newRow("within limits") << QList<int>{1500, 1500} << QList<qint64>{-1, -1} << QList<bool>{true, true};
    // The first image passes the 2000 byte limit and is refused, but that must not stop the second
    // from loading.
    QTest::newRow("one image too big") << QList<int>{2500, 1500} << QList<qint64>{-1, -1} << QList<bool>{false, true};
    // The real body would fit. The announced length alone has to be enough to refuse it.
    QTest::newRow("declared too big") << QList<int>{1500} << QList<qint64>{50'000'000} << QList<bool>{false};
    // 1900 + 1900 = 3800 stays under 5000, and the third image would bring the total to 5700. Each
    // one is below the limit for a single image.
    QTest::newRow("message budget spent")
        << QList<int>{1900, 1900, 1900} << QList<qint64>{-1, -1, -1} << QList<bool>{true, true, false};
}

void TestHtmlDocument::imageSizeLimits()
{
    QFETCH(QList<int>, bodySizes);
    QFETCH(QList<qint64>, declared);
    QFETCH(QList<bool>, loaded);
    FakeNetwork network;
    QString html;
    QStringList urls;
    for (int i = 0; i < bodySizes.size(); ++i) {
        const QString url = QStringLiteral("https://img.example/%1.png").arg(i);
        QByteArray body = png(2, 2);
        // The padding brings the body to exactly the size in the row, so that size must be larger
        // than the small PNG itself.
        body.append(QByteArray(bodySizes[i] - body.size(), '\0')); // trailing bytes after IEND are ignored
        network.bodies.insert(url, body);
        // With -1 no entry is made, and the fake announces the real length.
        if (declared[i] >= 0)
            network.declaredLengths.insert(url, declared[i]);
        urls << url;
        html += QStringLiteral("<img src=\"%1\">").arg(url);
    }
    HtmlDocument doc;
    doc.images().setLimits({2000, 5000, 40'000'000});
    doc.images().setNetworkAccessManager(&network);
    doc.images().setRemoteAllowed(true);
    // One at a time, so the message budget is spent in a known order.
    for (const QString &url : urls) {
        doc.images().request(url);
        // The next request must not start before this one has settled, or the point at which the
        // budget runs out would depend on timing.
        QTRY_COMPARE(doc.images().pendingCount(), 0);
    }
    for (int i = 0; i < urls.size(); ++i)
        QVERIFY2((doc.images().image(urls[i]) != nullptr) == loaded[i], qPrintable(urls[i]));
}

void TestHtmlDocument::linkHitTesting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("word");  // hit the centre of this word, or
    QTest::addColumn<QPointF>("point"); // this point when no word is given
    QTest::addColumn<QString>("expected");

    // The &amp; in the attribute must come back as a plain & in the link.
    QTest::newRow("text link") << QStringLiteral(
        "<p>go to <a href=\"https://a.example/x?y=1&amp;z=2\">the shop</a> now</p>")
                               << QStringLiteral("shop") << QPointF() << QStringLiteral("https://a.example/x?y=1&z=2");
    QTest::newRow("text outside") << QStringLiteral("<p>go to <a href=\"https://a.example/\">the shop</a> now</p>")
                                  << QStringLiteral("now") << QPointF() << QString();
    QTest::newRow("nested inline") << QStringLiteral("<a href=\"mailto:x@example.com\"><b><i>write</i></b></a>")
                                   << QStringLiteral("write") << QPointF() << QStringLiteral("mailto:x@example.com");
    // The point lies in the 30 px padding before the text, so the whole box of a block link has to
    // react and not just its words.
    QTest::newRow("button padding") << QStringLiteral(
        "<a href=\"https://b.example/\" style=\"display:block;padding:30px\">Go</a>")
                                    << QString() << QPointF(12, 12) << QStringLiteral("https://b.example/");
    // The image has no source, but its width and height attributes still reserve the area that is
    // hit.
    QTest::newRow("image link") << QStringLiteral("<a href=\"https://c.example/\"><img width=100 height=50></a>")
                                << QString() << QPointF(50, 30) << QStringLiteral("https://c.example/");
    // An anchor that is merely a named target must not be reported as a link.
    QTest::newRow("anchor without href") << QStringLiteral("<a name=\"top\">top</a>") << QStringLiteral("top")
                                         << QPointF() << QString();
    QTest::newRow("relative to base") << QStringLiteral(
        "<base href=\"https://d.example/dir/\"><a href=\"p.html\">rel</a>")
                                      << QStringLiteral("rel") << QPointF()
                                      << QStringLiteral("https://d.example/dir/p.html");
}

void TestHtmlDocument::linkHitTesting()
{
    QFETCH(QString, html);
    QFETCH(QString, word);
    QFETCH(QPointF, point);
    QFETCH(QString, expected);
    HtmlDocument doc;
    doc.setHtml(html);
    doc.layout(500);
    // A word takes precedence over the point in the row. Its place is known only after layout,
    // which is why the rows cannot hold it.
    if (!word.isEmpty()) {
        const auto at = centerOf(doc, word);
        QVERIFY(at);
        point = *at;
    }
    // A place without a link is compared as an empty string, which is what such rows expect.
    QCOMPARE(doc.linkAt(point).value_or(QString()), expected);
}

void TestHtmlDocument::layoutFollowsWidthAndMediaQueries()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral(
        "<style>.wide{width:500px} @media only screen and (max-width: 400px) { .wide{width:100px} }</style>"
        "<div class=wide>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.</div>"));
    const int wide = doc.layout(800);
    const int narrow = doc.layout(300);
    // At 800 the block is 500 px wide. At 300 the media rule applies and makes it 100 px, so the
    // same text wraps into far more lines and must be over twice as tall.
    QVERIFY2(narrow > wide * 2, qPrintable(QStringLiteral("%1 vs %2").arg(wide).arg(narrow)));
    QCOMPARE(doc.contentWidth(), 300);
    // Back to a width seen before: the cached height, without laying out.
    QCOMPARE(doc.heightForWidth(800), wide);
    // Asking for the height at 800 must not disturb the current layout, which still belongs to 300
    // until layout(800) is called.
    QCOMPARE(doc.laidOutWidth(), 300);
    QCOMPARE(doc.layout(800), wide);
    QCOMPARE(doc.laidOutWidth(), 800);
}

// Each row pairs extreme or broken markup with a word that must still be shown, so dropping the
// whole body would not pass.
void TestHtmlDocument::hostileInputStaysBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("mustShow"); // text that has to survive

    // None of these 100,000 elements is closed. Code that calls itself once per level could run
    // out of stack, and the text to keep sits at the very bottom.
    QTest::newRow("deep divs") << (QStringLiteral("<div>").repeated(100000) + QStringLiteral("bottom"))
                               << QStringLiteral("bottom");
    QTest::newRow("deep misnested formatting")
        << (QStringLiteral("<div><b><i><font color=red><a href=x>").repeated(20000) + QStringLiteral("end"))
        << QStringLiteral("end");
    QTest::newRow("deep tables") << (QStringLiteral("<table><tr><td>").repeated(5000) + QStringLiteral("cell"))
                                 << QStringLiteral("cell");
    // These 120 nested boxes behave as tables without a single table tag, so a depth limit that
    // counts tags by name would not notice them.
    QTest::newRow("deep tables made by css")
        << (QStringLiteral(
                "<span style=\"display:table\"><span style=\"display:table-row\"><span style=\"display:table-cell\">")
                .repeated(40)
            + QStringLiteral("csscell"))
        << QStringLiteral("csscell");
    // The colspan is the largest 32-bit signed integer: adding one to it overflows, and reserving
    // that many columns would exhaust memory.
    QTest::newRow("huge colspan") << QStringLiteral("<table><tr><td colspan=2147483647 rowspan=99999999>a</td></tr>"
                                                    "<tr><td>b</td></tr></table>")
                                  << QStringLiteral("b");
    // One row has 5000 cells and 5000 more rows follow, so a fully filled grid would need about 25
    // million places for some 10,000 cells.
    QTest::newRow("wide grid") << (QStringLiteral("<table><tr>") + QStringLiteral("<td>c").repeated(5000)
                                   + QStringLiteral("<tr><td>r").repeated(5000) + QStringLiteral("</table>"))
                               << QStringLiteral("c");
    // The word to find is in the paragraph after the giant box, whose own font size is negative.
    // Neither size may make that text disappear.
    QTest::newRow("giant sizes") << QStringLiteral(
        "<div style=\"width:99999999px;height:99999999px;font-size:99999999px;border:99999px dashed red;"
        "padding:99999999px;border-radius:99999999px\">giant</div><p style=\"font-size:-5px\">tiny</p>")
                                 << QStringLiteral("tiny");
    // The comment is left open and takes in the rest of the input, so the word that must survive
    // stands just before it.
    QTest::newRow("broken markup") << QStringLiteral(
        "<<<p>><td></tr><table<div \"'=>x</b></i><li>item<!-- open <style>p{")
                                   << QStringLiteral("item");
    QTest::newRow("scripts and handlers")
        << QStringLiteral("<body onload=\"alert(1)\"><script>document.write('INJECTED')</script>"
                          "<img src=x onerror=\"alert(2)\"><p onclick=\"x()\">safe</p><noscript>NOSCRIPT</noscript>")
        << QStringLiteral("safe");
    // A 1 x 1 tile over 30000 x 30000 px would take 900 million draws if each tile were painted
    // separately.
    QTest::newRow("many tiny tiles")
        << QStringLiteral(
               "<div style=\"width:30000px;height:30000px;background:url(data:image/png;base64,%1)\">tiles</div>")
               .arg(QString::fromLatin1(png(1, 1).toBase64()))
        << QStringLiteral("tiles");
}

void TestHtmlDocument::hostileInputStaysBounded()
{
    QFETCH(QString, html);
    QFETCH(QString, mustShow);
    HtmlDocument doc;
    doc.setHtml(html);
    doc.layout(600);
    // Images decode on a pool thread: lay out again once they are there.
    QTRY_COMPARE(doc.images().pendingCount(), 0);
    // Sizes like those in the rows can overflow an int, and a negative height would be the visible
    // sign of it.
    const int height = doc.layout(600);
    QVERIFY(height >= 0);
    QImage image(600, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    doc.paint(&painter, image.rect());
    painter.end();
    const QString text = allText(doc);
    QVERIFY2(text.contains(mustShow), qPrintable(text.left(200)));
    // Checked for each row: neither the source of a script nor the content of a noscript element
    // may show up as text.
    QVERIFY(!text.contains(QLatin1String("INJECTED")));
    QVERIFY(!text.contains(QLatin1String("NOSCRIPT")));
}

void TestHtmlDocument::oversizedBodyIsCutAndStillShown()
{
    // 3 MB of paragraphs: the first part is shown, the rest dropped.
    QString html = QStringLiteral("<p>first paragraph</p>");
    // The size counts UTF-16 units. The filler is plain ASCII, so the same number holds for its
    // length in bytes as UTF-8.
    while (html.size() < 3 * 1024 * 1024)
        html += QStringLiteral("<p>filler text to make the body large enough to be cut off</p>");
    html += QStringLiteral("<p>LASTWORD</p>");
    const PreparedHtml prepared = prepareHtml(html);
    QVERIFY(prepared.truncated);
    // The body is cut at 2 MiB, and the extra 4096 bytes leave room for what preparation may add
    // around it.
    QVERIFY(prepared.html.size() <= 2 * 1024 * 1024 + 4096);

    HtmlDocument doc;
    doc.setHtml(html);
    QVERIFY(doc.isTruncated());
    QVERIFY(doc.layout(600) > 100);
    const QString text = allText(doc);
    QVERIFY(text.startsWith(QLatin1String("first paragraph")));
    // The cut takes the end of the message, so the opening paragraph stays and the last word goes.
    QVERIFY(!text.contains(QLatin1String("LASTWORD")));
}

void TestHtmlDocument::whitespaceBetweenBlocksIsDroppedButNotBetweenWords()
{
    // Indentation between blocks is never shown: the engine is spared the empty text.
    const std::string out = prepareHtml(QStringLiteral("<div>\n  <p>a</p>\n  <!-- x -->\n  <p>b</p>\n</div>")).html;
    // Newlines, indentation and the comment between the blocks must all be gone, leaving the tags
    // directly next to each other.
    QVERIFY2(out.find("<div><p>a</p><p>b</p></div>") != std::string::npos, out.c_str());

    // Between words, inline elements and blocks made inline the space stays.
    HtmlDocument doc;
    doc.setHtml(QStringLiteral(
        "<div><b>um</b> <i>dois</i></div>"
        "<div><div style=\"display:inline-block\">tres</div> <div style=\"display:inline-block\">quatro</div></div>"
        "<div>\n  <span>cinco</span>\n  <div>seis</div></div>"));
    doc.layout(600);
    const QString text = allText(doc);
    // Since allText() adds no separators, this passes only if the space between the two inline
    // elements is kept as text of its own.
    QVERIFY2(text.contains(QStringLiteral("um dois")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("tres quatro")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("cinco")) && text.contains(QStringLiteral("seis")), qPrintable(text));
}

void TestHtmlDocument::inlineBlockColumnsSitSideBySideWhenTheyFit()
{
    // Responsive mail: columns are inline blocks in a cell whose font-size 0 closes the gaps
    // between them, inside tables with cellpadding 0; they stack only when the width is too small.
    const QString html = QStringLiteral(
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td align=\"center\">"
        "<table style=\"width:100%; max-width:600px\" cellpadding=\"0\" cellspacing=\"0\"><tr><td style=\"font-size:0; text-align:center\">\n"
        "  <div style=\"display:inline-block; width:100%; max-width:300px; vertical-align:top\">"
        "<table width=\"100%\" cellpadding=\"0\"><tr><td style=\"font-size:14px\">Esquerda</td></tr></table></div>\n"
        "  <div style=\"display:inline-block; width:100%; max-width:300px; vertical-align:top\">"
        "<table width=\"100%\" cellpadding=\"0\"><tr><td style=\"font-size:14px\">Direita</td></tr></table></div>\n"
        "</td></tr></table></td></tr></table>"
        "<table width=\"600\" cellpadding=\"0\" cellspacing=\"0\"><tr><td style=\"font-size:0px\">\n"
        "<div style=\"display:inline-block; width:200px; font-size:14px\">Um</div>\n"
        "<div style=\"display:inline-block; width:200px; font-size:14px\">Dois</div>\n"
        "<div style=\"display:inline-block; width:200px; font-size:14px\">Tres</div>\n"
        "</td></tr></table>");
    HtmlDocument doc;
    doc.setHtml(html);
    // At 700 the inner table reaches its 600 px limit, just enough for two columns of 300. Any gap
    // left by the white space between them would push the second one down.
    doc.layout(700);
    auto left = centerOf(doc, QStringLiteral("Esquerda"));
    auto right = centerOf(doc, QStringLiteral("Direita"));
    QVERIFY(left && right);
    QCOMPARE(left->y(), right->y());
    // Side by side the columns start 300 px apart; the 50 px of slack allows for the different
    // widths of the two words.
    QVERIFY(right->x() - left->x() > 250);
    const auto one = centerOf(doc, QStringLiteral("Um"));
    const auto three = centerOf(doc, QStringLiteral("Tres"));
    QVERIFY(one && three);
    QCOMPARE(one->y(), three->y());
    // The third 200 px column starts 400 px after the first. Centres are compared, so half the
    // difference in word width is allowed for by the 4 px.
    QVERIFY2(std::abs((three->x() - one->x()) - 400) < 4, qPrintable(QString::number(three->x() - one->x())));

    // Too narrow for two columns of 300: they stack, one under the other.
    doc.layout(400);
    // The positions from the earlier layout no longer hold, so both words have to be looked up
    // again.
    left = centerOf(doc, QStringLiteral("Esquerda"));
    right = centerOf(doc, QStringLiteral("Direita"));
    QVERIFY(left && right);
    QVERIFY(right->y() > left->y());
}

void TestHtmlDocument::lineBreaksBreakTheLine()
{
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<p>Bom uso!<br>Equipe Kestrim</p><div>um<br/>\ndois</div>"));
    doc.layout(600);
    const auto first = centerOf(doc, QStringLiteral("uso!"));
    const auto second = centerOf(doc, QStringLiteral("Equipe"));
    const auto um = centerOf(doc, QStringLiteral("um"));
    const auto dois = centerOf(doc, QStringLiteral("dois"));
    QVERIFY(first && second && um && dois);
    QVERIFY(second->y() > first->y());
    // "uso!" is the last word of its line and "Equipe" the first of the next, so a real line break
    // puts it further left as well as lower.
    QVERIFY(second->x() < first->x());
    QVERIFY(dois->y() > um->y());
}

void TestHtmlDocument::cellPaddingAttribute()
{
    HtmlDocument doc;
    // Body margin and cell spacing are set to 0, so the left edge of each word equals the padding
    // of its cell.
    doc.setHtml(QStringLiteral(
        "<body style=\"margin:0\"><table cellspacing=\"0\" cellpadding=\"0\"><tr><td>zero</td></tr></table>"
        "<table cellspacing=\"0\" cellpadding=\"12\"><tr><td>doze</td></tr></table>"
        "<table cellspacing=\"0\"><tr><td>um</td></tr></table></body>"));
    doc.layout(600);
    QCOMPARE(doc.textRuns().front().rect.left(), 0.0);
    for (const HtmlTextRun &run : doc.textRuns()) {
        if (run.text == QLatin1String("doze"))
            QCOMPARE(run.rect.left(), 12.0);
        if (run.text == QLatin1String("um"))
            QCOMPARE(run.rect.left(), 1.0); // no attribute: the usual 1 px
    }
}

void TestHtmlDocument::presentationalAttributes()
{
    // Attributes mail still uses for layout: cell alignment and padding, table widths, bgcolor.
    HtmlDocument doc;
    doc.setHtml(QStringLiteral("<table width=\"400\" cellpadding=\"10\" cellspacing=\"0\" bgcolor=\"#00ff00\">"
                               "<tr><td align=\"right\" width=\"400\">right</td></tr></table>"
                               "<center><p>middle</p></center>"));
    doc.layout(600);
    const auto right = centerOf(doc, QStringLiteral("right"));
    const auto middle = centerOf(doc, QStringLiteral("middle"));
    QVERIFY(right && middle);
    // The word must sit in the right part of the 400 px table. The upper bound is the table's
    // width plus the usual 8 px body margin.
    QVERIFY2(right->x() > 300 && right->x() < 408, qPrintable(QString::number(right->x())));
    // The page is 600 px wide, so centred text has its middle near 300.
    QVERIFY2(std::abs(middle->x() - 300) < 10, qPrintable(QString::number(middle->x())));
    QImage image(600, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paint(&painter, image.rect());
    painter.end();
    // This point is inside the table but far to the left of the right-aligned word, so the
    // background colour shows there unmixed.
    QCOMPARE(image.pixel(20, 12), qRgb(0, 255, 0));
}

// Needs the main with a GUI application, because laying out and painting text uses fonts.
QTEST_MAIN(TestHtmlDocument)
#include "tst_html_document.moc"
