// SPDX-License-Identifier: GPL-3.0-or-later
// The real window from the keyboard alone: on each screen, Tab goes round every control once and comes
// back where it started, each stop has a name a screen reader can say, shows that it holds the focus
// (its surroundings look different while it does), and the stops follow the screen's layout. The
// message list is one stop, its rows driven by its own keys.
#include "window_harness.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr int kMostStops = 200;
// The focus ring is drawn up to 5 outside a control.
constexpr qreal kRingMargin = 8;

struct Stop {
    QQuickItem *item = nullptr;
    QString name;
    QRectF rect; // in the window
};

QObject *accessibleOf(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// What a screen reader says for the focused item: its accessible name, or a button's text (Qt names
// buttons by their text once assistive technology is on), or the words of a body's focused link.
QString spokenName(const QQuickItem *item)
{
    // A message body's focused link is read as that link.
    const int link = item->property("focusedLink").toInt();
    if (link >= 0 && item->property("focusedLink").isValid()) {
        QAccessibleInterface *body = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item));
        QAccessibleInterface *child = body ? body->child(link) : nullptr;
        return child ? child->text(QAccessible::Name).trimmed() : QString();
    }
    if (const QObject *accessible = accessibleOf(item)) {
        const QString name = accessible->property("name").toString().trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (item->inherits("QQuickAbstractButton"))
        return item->property("text").toString().trimmed();
    return {};
}

QString describe(const Stop &stop)
{
    return QStringLiteral("%1 '%2' (%3)")
        .arg(QString::fromLatin1(stop.item->metaObject()->className()), stop.name, stop.item->objectName());
}

bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (it == ancestor)
            return true;
    }
    return false;
}

} // namespace

class TestE2EKeyboard : public QObject
{
    Q_OBJECT

    // Tabs once round the window from the item that has the focus now (or, with `within`, until the
    // focus leaves that item). Fails when Tab stops moving, never comes back, or lands on an unnamed
    // item or one that does not show its focus.
    static bool tabRound(WindowHarness &h, QList<Stop> *stops, const QQuickItem *within = nullptr)
    {
        QQuickWindow *window = h.window();
        QQuickItem *first = window->activeFocusItem();
        if (!first || first == window->contentItem()) {
            qWarning("nothing has the focus to start from");
            return false;
        }
        QImage shown = window->grabWindow();
        for (int i = 0; i < kMostStops; ++i) {
            QQuickItem *item = window->activeFocusItem();
            const Stop stop{item, spokenName(item), item->mapRectToScene(item->boundingRect())};
            // A message body keeps the focus while Tab steps through its links.
            const QVariant link = item->property("focusedLink");
            h.key(Qt::Key_Tab);
            QQuickItem *next = window->activeFocusItem();
            const QImage after = window->grabWindow();
            if (next == item && next->property("focusedLink") == link) {
                qWarning().noquote() << "Tab does not leave" << describe(stop);
                return false;
            }
            if (stop.name.isEmpty()) {
                qWarning().noquote() << "a Tab stop without a name:" << describe(stop);
                return false;
            }
            const QRect around = stop.rect.adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin)
                                     .toAlignedRect()
                                     .intersected(shown.rect());
            if (!around.isEmpty() && shown.copy(around) == after.copy(around)) {
                qWarning().noquote() << "nothing shows the focus on" << describe(stop);
                return false;
            }
            stops->append(stop);
            shown = after;
            if (next == first || (within && !isInside(next, within)))
                return true;
        }
        qWarning("Tab did not come back to where it started after %d stops", kMostStops);
        return false;
    }

    static int indexOf(const QList<Stop> &stops, const std::function<bool(const Stop &)> &wanted)
    {
        for (int i = 0; i < stops.size(); ++i) {
            if (wanted(stops[i]))
                return i;
        }
        return -1;
    }

    static void print(const QList<Stop> &stops)
    {
        for (const Stop &stop : stops)
            qInfo().noquote() << "  " << describe(stop);
    }

    // The message list (one page of it, or the whole list) once it shows rows.
    static QQuickItem *messageList(WindowHarness &h)
    {
        QQuickItem *list = nullptr;
        h.waitFor(
            [&] {
                const auto found = h.findItems([](QQuickItem *it) {
                    const QString name = it->objectName();
                    return (name == QStringLiteral("message-list") || name.startsWith(QStringLiteral("page-")))
                        && it->property("count").toInt() > 0;
                });
                list = found.isEmpty() ? nullptr : found.first();
                return list != nullptr;
            },
            QStringLiteral("the message list with its rows"));
        return list;
    }

    static bool startAt(WindowHarness &h, const QString &name)
    {
        QQuickItem *item = h.waitForItem(name);
        if (!item)
            return false;
        item->forceActiveFocus(Qt::TabFocusReason);
        return h.waitFor([&] { return item->hasActiveFocus(); }, QStringLiteral("the focus on ") + name);
    }

    // Once the page stack is at rest (a sliding page changes every picture), Tab round the page from
    // the button named `from` inside it.
    static bool walkPage(WindowHarness &h, const QString &page, const QString &from, QList<Stop> *walked = nullptr)
    {
        QQuickItem *shown = h.waitForItem(page);
        if (!shown)
            return false;
        QQuickItem *start = nullptr;
        const bool ready = h.waitFor(
            [&] {
                for (QQuickItem *up = shown; up; up = up->parentItem()) {
                    if (up->property("busy").toBool())
                        return false;
                }
                const auto found = h.findItems(
                    [&](QQuickItem *it) { return it->objectName() == from && isInside(it, shown); });
                start = found.isEmpty() ? nullptr : found.first();
                return start != nullptr;
            },
            page + QStringLiteral(" at rest with its ") + from);
        if (!ready)
            return false;
        start->forceActiveFocus(Qt::TabFocusReason);
        QList<Stop> stops;
        const bool round = tabRound(h, &stops);
        qInfo().noquote() << page;
        print(stops);
        if (walked)
            *walked = stops;
        return round;
    }

private Q_SLOTS:
    void theMailboxScreenInLayoutOrder()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QQuickItem *list = messageList(h);
        QVERIFY(list);
        QVERIFY(startAt(h, QStringLiteral("menu-button")));

        QList<Stop> stops;
        const bool round = tabRound(h, &stops);
        print(stops);
        QVERIFY(round);

        // The list is one stop: its rows' check boxes and buttons are reached through its keys.
        const auto inList = [&](const Stop &s) { return isInside(s.item, list); };
        QCOMPARE(std::count_if(stops.cbegin(), stops.cend(), inList), 1);
        // Top to bottom, left to right: the app bar, the folders, the list's toolbar, the tabs, the list.
        const int search = indexOf(stops, [](const Stop &s) { return s.name == QStringLiteral("Pesquisar e-mail"); });
        const int compose = indexOf(
            stops, [](const Stop &s) { return s.item->objectName() == QStringLiteral("menu-compose"); });
        const int checkAll = indexOf(stops,
                                     [](const Stop &s) { return s.item->objectName() == QStringLiteral("check-all"); });
        const int firstTab = indexOf(
            stops, [](const Stop &s) { return s.item->objectName() == QStringLiteral("tab-primary"); });
        const int rows = indexOf(stops, inList);
        QVERIFY2(search >= 0 && compose >= 0 && checkAll >= 0 && firstTab >= 0 && rows >= 0,
                 "the search, compose, select-all, first tab and the list are all Tab stops");
        QVERIFY(search < compose);
        QVERIFY(compose < checkAll);
        QVERIFY(checkAll < firstTab);
        QVERIFY(firstTab < rows);
    }

    void theComposeWindowThePushedScreensAMessageAndTheViewer()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(messageList(h));

        // The compose window: its title bar, fields and buttons, then its resize grip, then round to its
        // title bar again: Tab never leaves it.
        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QVERIFY(startAt(h, QStringLiteral("compose-minimize")));
        QList<Stop> stops;
        const bool round = tabRound(h, &stops, h.item(QStringLiteral("compose-window")));
        print(stops);
        QVERIFY(round);
        const int send = indexOf(stops,
                                 [](const Stop &s) { return s.item->objectName() == QStringLiteral("compose-send"); });
        const int grip = indexOf(
            stops, [](const Stop &s) { return s.item->objectName() == QStringLiteral("compose-resize-corner"); });
        QVERIFY(send > 0);
        QCOMPARE(grip, stops.size() - 1);
        QCOMPARE(h.window()->activeFocusItem()->objectName(), QStringLiteral("compose-minimize"));
        QVERIFY(h.click(QStringLiteral("compose-close")));
        QVERIFY(h.waitForGone(QStringLiteral("compose-window")));

        // Each pushed screen, from its back button round to it again (the tab settings also with a
        // card open: its senders' chips and field).
        struct Screen {
            QStringList clicks;
            QString page;
            QStringList opened;
        };
        const QString back = QStringLiteral("leadingButton");
        const QList<Screen> screens = {
            {{QStringLiteral("tabs-menu"), QStringLiteral("tabs-customize")},
             QStringLiteral("tabsSettingsPage"),
             {QStringLiteral("tab-row-faturas")}},
            {{QStringLiteral("menu-contacts")}, QStringLiteral("contacts-page"), {}},
            {{QStringLiteral("menu-accounts")}, QStringLiteral("accountsPage"), {}},
        };
        for (const Screen &screen : screens) {
            for (const QString &name : screen.clicks)
                QVERIFY(h.click(name));
            QVERIFY(walkPage(h, screen.page, back));
            if (!screen.opened.isEmpty()) {
                for (const QString &name : screen.opened)
                    QVERIFY(h.click(name));
                QVERIFY(walkPage(h, screen.page, back));
            }
            QVERIFY(h.click(back));
            QVERIFY(h.waitForGone(screen.page));
        }

        // A message with a photo, from its way back to the list round to it again; then the image
        // viewer over it, which keeps the focus inside until Escape closes it.
        const QString subject = QStringLiteral("Foto do Thor no parque");
        const qreal bottom = h.window()->height();
        const auto rows = h.findItems([&](QQuickItem *it) {
            const qreal centre = it->mapToScene(QPointF(0, it->height() / 2)).y();
            return it->objectName().startsWith(QStringLiteral("msg-"))
                && it->property("subjectText").toString() == subject && centre > 0 && centre < bottom;
        });
        QVERIFY(!rows.isEmpty());
        QVERIFY(h.click(rows.first()->objectName()));
        QVERIFY(walkPage(h, QStringLiteral("message-view"), QStringLiteral("back-to-list")));
        QVERIFY(h.click(QStringLiteral("attachment-0")));
        QVERIFY(h.waitForItem(QStringLiteral("viewer-image")));
        QVERIFY(startAt(h, QStringLiteral("viewer-close")));
        QList<Stop> inViewer;
        const bool viewerRound = tabRound(h, &inViewer);
        print(inViewer);
        QVERIFY(viewerRound);
        QQuickItem *viewer = h.item(QStringLiteral("attachment-viewer"));
        QVERIFY(
            std::all_of(inViewer.cbegin(), inViewer.cend(), [&](const Stop &s) { return isInside(s.item, viewer); }));
        h.key(Qt::Key_Escape);
        QVERIFY(h.waitForGone(QStringLiteral("attachment-viewer")));

        // A newsletter: Tab steps through its body's links, each ringed, then on to the buttons.
        QVERIFY(h.click(QStringLiteral("back-to-list")));
        const auto shownRows = [&] {
            QStringList names;
            for (QQuickItem *it : h.findItems([&](QQuickItem *it) {
                     const qreal centre = it->mapToScene(QPointF(0, it->height() / 2)).y();
                     return it->objectName().startsWith(QStringLiteral("msg-")) && centre > 0 && centre < bottom;
                 }))
                names.append(it->objectName());
            return names;
        };
        QVERIFY(h.waitFor([&] { return !shownRows().isEmpty(); }, QStringLiteral("the list again")));
        const QStringList primary = shownRows();
        QVERIFY(h.click(QStringLiteral("tab-promotions")));
        QString newsletter;
        QVERIFY(h.waitFor(
            [&] {
                const QStringList now = shownRows();
                newsletter = now.isEmpty() || primary.contains(now.first()) ? QString() : now.first();
                return !newsletter.isEmpty();
            },
            QStringLiteral("the promotions in the list")));
        QVERIFY(h.click(newsletter));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("html-body"), "linkCount").toInt() > 1; },
                          QStringLiteral("the newsletter's body with its links")));
        QList<Stop> inMessage;
        QVERIFY(walkPage(h, QStringLiteral("message-view"), QStringLiteral("back-to-list"), &inMessage));
        const int links = h.property(QStringLiteral("html-body"), "linkCount").toInt();
        QCOMPARE(std::count_if(inMessage.cbegin(), inMessage.cend(),
                               [](const Stop &s) { return s.item->objectName() == QStringLiteral("html-body"); }),
                 links);
    }
};

KESTRIM_E2E_MAIN(TestE2EKeyboard)

#include "tst_e2e_keyboard.moc"
