// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_view.h"
#include "fake_network.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The view as the message column uses it: in a Column inside a Flickable, in a real window.
constexpr const char *kScene =
    "import QtQuick\n"
    "import Kestrim.Html\n"
    "\n"
    "Flickable {\n"
    "    width: 640; height: 480\n"
    "    contentHeight: column.height\n"
    "    property alias view: body\n"
    "    Column {\n"
    "        id: column\n"
    "        width: parent.width\n"
    "        Rectangle { objectName: \"before\"; width: parent.width; height: 40; color: \"white\"; activeFocusOnTab: true }\n"
    "        HtmlView {\n"
    "            id: body\n"
    "            width: parent.width\n"
    "            html: \"<p>Intro <a href=\\\"https://shop.example/x\\\">the link</a> end</p><p>second paragraph</p>\"\n"
    "        }\n"
    "        Item { objectName: \"after\"; width: 10; height: 10; activeFocusOnTab: true }\n"
    "    }\n"
    "}\n";

// Gives the centre of the first run that equals the word, in the document's coordinates, which the
// tests use as the view's local ones. With no match it returns (0, 0), the view's top left corner.
QPointF centerOfWord(HtmlView *view, const QString &word)
{
    for (const HtmlTextRun &run : view->document().textRuns()) {
        if (run.text == word)
            return run.rect.center();
    }
    return {};
}

} // namespace

// Drives a live HtmlView in a shown window with synthetic mouse and keyboard input. For each test
// init() builds a new scene and window and cleanup() destroys them, while one QML engine serves
// the whole run. Tests usually look up a word among the laid-out runs, turn its place into a
// window point with scenePoint(), send the event to the window and then read the view's state or
// its signals.
class TestHtmlView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first init(), which needs the engine to create its component.
    void initTestCase() { m_engine = std::make_unique<QQmlEngine>(); }
    // Runs after the last cleanup(), so the items created through the engine are already gone.
    void cleanupTestCase() { m_engine.reset(); }
    void init();
    void cleanup();
    void laysOutInTheColumn();
    void clickOnLinkReportsItAndNeverNavigates();
    void dragSelectsAndCopyPutsPlainText();
    void doubleClickSelectsAWord();
    void hoverShowsHandAndAddress();
    void remoteContentSwitch();
    void readsAsOneTextWithItsLinks();
    void keyboardStepsThroughTheLinks();

private:
    // Reads the scene's "view" alias, so it is valid only between init() and cleanup(). The result
    // is null if the property does not hold an HtmlView.
    HtmlView *view() const { return m_root->property("view").value<HtmlView *>(); }
    // Mouse events are sent to the window, so a local point must first be mapped to the scene.
    // This includes the 40 pixel rectangle above the view; toPoint() then rounds to whole pixels.
    QPoint scenePoint(const QPointF &local) const { return view()->mapToScene(local).toPoint(); }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by this class: setParentItem() in init() sets only the visual parent, so the window
    // does not delete it and cleanup() has to.
    QQuickItem *m_root = nullptr;
};

void TestHtmlView::init()
{
    QQmlComponent component(m_engine.get());
    // Static, so it keeps counting across tests: the first scene is Scene1.qml, the next
    // Scene2.qml, and no two share a URL in the common engine. The source comes from kScene, not
    // from disk.
    static int scenes = 0;
    component.setData(kScene, QUrl::fromLocalFile(QStringLiteral("/kestrim-test/Scene%1.qml").arg(++scenes)));
    m_root = qobject_cast<QQuickItem *>(component.create());
    // Stops here with the QML error text when the scene could not be created; the test function is
    // then not run.
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(640, 480);
    // Without a parent item in the window the scene would neither be drawn nor receive events.
    m_root->setParentItem(m_window->contentItem());
    m_window->show();
    // The tests send input and wait for painting, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestHtmlView::cleanup()
{
    // The root is deleted while its window still exists. Deleting null does nothing, so this also
    // holds when init() failed to create the scene.
    delete m_root;
    m_root = nullptr;
    m_window.reset();
}

void TestHtmlView::laysOutInTheColumn()
{
    HtmlView *v = view();
    QVERIFY(v);
    QVERIFY(v->implicitHeight() > 30);
    // The scene sets no height for the view, so its height must follow the implicit height
    // computed by layout.
    QCOMPARE(v->height(), v->implicitHeight());
    const qreal narrow = [&] {
        // implicitHeight() is read straight after the width changes, so the new layout must be in
        // place without waiting for an event.
        v->setWidth(120);
        return v->implicitHeight();
    }();
    // 640 is the width the scene gave the view. The text fits in fewer lines there than at 120.
    QVERIFY2(narrow > v->document().heightForWidth(640), "a narrower view is taller");
    // Only the visible band is painted, however tall the body gets.
    v->setHtml(QStringLiteral("<p>line</p>").repeated(400));
    QVERIFY(v->implicitHeight() > 5000);
    // Polls, because the viewport is not expected to be known at once. The limit of 2000 below is
    // far under the 5000 pixel body and leaves room around the 480 pixel window.
    QTRY_VERIFY(v->viewportRect().height() > 0);
    QVERIFY(v->viewportRect().height() < 2000);
}

void TestHtmlView::clickOnLinkReportsItAndNeverNavigates()
{
    HtmlView *v = view();
    QSignalSpy activated(v, &HtmlView::linkActivated);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, scenePoint(centerOfWord(v, QStringLiteral("link"))));
    QCOMPARE(activated.size(), 1);
    // The first argument of the first emission is the link's address.
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("https://shop.example/x"));
    // A click on plain text must not add a signal, so the count stays at 1.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, scenePoint(centerOfWord(v, QStringLiteral("Intro"))));
    QCOMPARE(activated.size(), 1);
    // The original body is still shown, so following a link did not replace it.
    QCOMPARE(v->html().contains(QLatin1String("Intro")), true);
}

void TestHtmlView::dragSelectsAndCopyPutsPlainText()
{
    HtmlView *v = view();
    QSignalSpy activated(v, &HtmlView::linkActivated);
    const HtmlTextRun *intro = nullptr;
    const HtmlTextRun *second = nullptr;
    for (const HtmlTextRun &run : v->document().textRuns()) {
        if (run.text == QLatin1String("Intro"))
            intro = &run;
        if (run.text == QLatin1String("second"))
            second = &run;
    }
    QVERIFY(intro && second);
    // Both points sit half a pixel inside the outer edges of their words, before the "I" of
    // "Intro" and after the "d" of "second", so the drag takes in both words whole.
    const QPoint from = scenePoint(intro->rect.topLeft() + QPointF(0.5, intro->rect.height() / 2));
    const QPoint to = scenePoint(second->rect.topRight() + QPointF(-0.5, second->rect.height() / 2));
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, from);
    // The moves between press and release make this a drag; without them it would be a click.
    QTest::mouseMove(m_window.get(), from + QPoint(20, 0));
    QTest::mouseMove(m_window.get(), to);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, to);
    QVERIFY(v->hasSelection());
    // The paragraph break is copied as a newline, and "paragraph" is left out because the drag
    // ends before it.
    QCOMPARE(v->selectedText(), QStringLiteral("Intro the link end\nsecond"));
    // The selection runs over the link, yet a drag must not activate it.
    QCOMPARE(activated.size(), 0);
    // The key sequences below reach the view only if it has focus, which the mouse press has to
    // give it.
    QVERIFY(v->hasActiveFocus());
    // Cleared first, so the text compared below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(m_window.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Intro the link end\nsecond"));
    QTest::keySequence(m_window.get(), QKeySequence::SelectAll);
    QCOMPARE(v->selectedText(), QStringLiteral("Intro the link end\nsecond paragraph"));
}

void TestHtmlView::doubleClickSelectsAWord()
{
    HtmlView *v = view();
    QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, scenePoint(centerOfWord(v, QStringLiteral("paragraph"))));
    QCOMPARE(v->selectedText(), QStringLiteral("paragraph"));
    v->clearSelection();
    QVERIFY(!v->hasSelection());
}

void TestHtmlView::hoverShowsHandAndAddress()
{
    HtmlView *v = view();
    // "the" is the first word of the link text. The checks poll because hover changes may arrive
    // with later events.
    QTest::mouseMove(m_window.get(), scenePoint(centerOfWord(v, QStringLiteral("the"))));
    QTRY_COMPARE(v->hoveredLink(), QStringLiteral("https://shop.example/x"));
    QCOMPARE(v->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(m_window.get(), scenePoint(centerOfWord(v, QStringLiteral("second"))));
    QTRY_COMPARE(v->hoveredLink(), QString());
    QVERIFY(v->cursor().shape() != Qt::PointingHandCursor);
}

void TestHtmlView::remoteContentSwitch()
{
    HtmlView *v = view();
    FakeNetwork network;
    // The fake is installed before the HTML is set, so any request for the image would be recorded
    // in it.
    v->setNetworkAccessManager(&network);
    v->setHtml(QStringLiteral("<img src=\"https://img.example/a.png\" width=20 height=20><p>x</p>"));
    // Nothing has switched remote content on yet, so this also pins the default: blocked.
    QCOMPARE(v->remoteRequestCount(), 0);
    QVERIFY(network.requested.isEmpty());
    QVERIFY(v->implicitHeight() >= 20); // the blocked image keeps its box
    // Allowing remote content must fetch the images of the body already shown, without a second
    // setHtml().
    v->setRemoteContentAllowed(true);
    QCOMPARE(network.requested, QStringList{QStringLiteral("https://img.example/a.png")});
    QCOMPARE(v->remoteRequestCount(), 1);
    v->setRemoteContentAllowed(false);
    v->setHtml(QStringLiteral("<img src=\"https://img.example/b.png\">"));
    // Still only the request for a.png: once switched off, b.png in the new body is not fetched.
    QCOMPARE(network.requested.size(), 1);
}

void TestHtmlView::readsAsOneTextWithItsLinks()
{
    HtmlView *v = view();
    QAccessibleInterface *body = QAccessible::queryAccessibleInterface(v);
    QVERIFY2(body, "the body is on the accessibility tree");
    QCOMPARE(body->role(), QAccessible::StaticText);
    // The accessible name is the same plain text that select all gives, newline included.
    QCOMPARE(body->text(QAccessible::Name), QStringLiteral("Intro the link end\nsecond paragraph"));
    QVERIFY(body->textInterface());
    // The end offset is exclusive, so 0 to 5 gives the five letters of "Intro".
    QCOMPARE(body->textInterface()->text(0, 5), QStringLiteral("Intro"));

    // The link spans the words "the" and "link" but must appear as one child, not one per run.
    QCOMPARE(body->childCount(), 1);
    QAccessibleInterface *link = body->child(0);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("the link"));
    QCOMPARE(link->text(QAccessible::Description), QStringLiteral("https://shop.example/x"));
    // Parent and index must lead back to the same objects, since assistive tools walk the tree in
    // both directions.
    QCOMPARE(link->parent(), body);
    QCOMPARE(body->indexOfChild(link), 0);
    QVERIFY(link->rect().intersects(body->rect()));
    QSignalSpy activated(v, &HtmlView::linkActivated);
    // Pressing the link through accessibility must end in the same signal as a mouse click.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("https://shop.example/x"));

    // A new body is read anew, links and all.
    v->setHtml(QStringLiteral("<p><a href=\"mailto:a@b.c\">write</a> or <a href=\"https://x.example\">visit</a></p>"));
    // The interface fetched before setHtml() is used again here, so it has to read the current
    // body and not a stored copy.
    QCOMPARE(body->text(QAccessible::Name), QStringLiteral("write or visit"));
    QCOMPARE(body->childCount(), 2);
    QCOMPARE(body->child(1)->text(QAccessible::Name), QStringLiteral("visit"));
}

// Tab enters at the first link and steps through them, Enter follows one, Tab past the last leaves;
// Shift+Tab the other way round. A body without links is no Tab stop.
void TestHtmlView::keyboardStepsThroughTheLinks()
{
    HtmlView *v = view();
    v->setHtml(QStringLiteral(
        "<p><a href=\"https://a.example/\">first</a> and <a href=\"https://b.example/\">second</a></p>"));
    QCOMPARE(v->linkCount(), 2);
    // Both neighbours accept Tab focus, which gives the view a stop on either side to enter from
    // and leave to.
    auto *before = m_root->findChild<QQuickItem *>(QStringLiteral("before"));
    auto *after = m_root->findChild<QQuickItem *>(QStringLiteral("after"));
    QSignalSpy activated(v, &HtmlView::linkActivated);

    before->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(v->hasActiveFocus());
    // Links are numbered from 0 in document order; -1, checked further down, means that none has
    // focus.
    QCOMPARE(v->focusedLink(), 0);
    const QVariantList rects = v->focusedLinkRects();
    QCOMPARE(rects.size(), 1);
    // Ties the focus rectangle to the right word, in the same coordinates that centerOfWord()
    // uses.
    QVERIFY(rects.first().toRectF().contains(centerOfWord(v, QStringLiteral("first"))));
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QCOMPARE(v->focusedLink(), 1);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("https://b.example/"));
    // The last link was focused, so Tab now leaves the view, which must also drop its link focus
    // and the rectangles.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(after->hasActiveFocus());
    QCOMPARE(v->focusedLink(), -1);
    QVERIFY(v->focusedLinkRects().isEmpty());

    QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(v->hasActiveFocus());
    // Coming back from below, focus enters at the last link, 1, and not at the first.
    QCOMPARE(v->focusedLink(), 1);
    QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(v->focusedLink(), 0);
    QTest::keyClick(m_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(before->hasActiveFocus());

    // A link over several lines is ringed line by line, not word by word.
    v->setWidth(160);
    v->setHtml(
        QStringLiteral("<p><a href=\"https://c.example/\">one two three four five six seven eight nine ten</a></p>"));
    before->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    const QVariantList lines = v->focusedLinkRects();
    // The ten words cannot fit in 160 pixels, so at least two rectangles are needed. Ten or more
    // would mean one per word.
    QVERIFY2(lines.size() >= 2 && lines.size() < 10, qPrintable(QString::number(lines.size())));
    // The rectangles come from top to bottom; the extra pixel allows for a slight overlap between
    // lines.
    QVERIFY(lines.at(0).toRectF().bottom() <= lines.at(1).toRectF().top() + 1);

    v->setHtml(QStringLiteral("<p>no links here</p>"));
    QCOMPARE(v->linkCount(), 0);
    before->forceActiveFocus(Qt::TabFocusReason);
    // With no links the view is skipped: one Tab goes from the item before it straight to the one
    // after.
    QTest::keyClick(m_window.get(), Qt::Key_Tab);
    QVERIFY(after->hasActiveFocus());
}

// Creates the application that the windows, clipboard and input events depend on, then runs the
// slots in the order they are declared.
QTEST_MAIN(TestHtmlView)
#include "tst_html_view.moc"
