// SPDX-License-Identifier: GPL-3.0-or-later
// Every action of the message view's own toolbar, in the narrow, wide and pane layouts, by mouse and
// by keyboard: the client stays alive (the action's answer arrives after the view that asked is
// gone), the snack bar tells what was done, the list shows the change, and no screen reports a
// script fault on the way.
#include "window_harness.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

struct Layout {
    QString name;
    QSize size;
};

QQuickItem *rowWithSubject(const WindowHarness &h, const QString &subject)
{
    const QRectF window(QPointF(0, 0), QSizeF(h.window()->size()));
    const QList<QQuickItem *> found = h.findItems([&](QQuickItem *item) {
        // A row waiting in the list's pool for reuse keeps its last subject but has no index.
        return item->objectName().startsWith(QLatin1String("msg-"))
            && item->property("subjectText").toString() == subject && item->property("index").toInt() >= 0
            && item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(window);
    });
    return found.isEmpty() ? nullptr : found.first();
}

QString mailboxLayout(const WindowHarness &h)
{
    QObject *view = h.property(QStringLiteral("mailbox-view"), "item").value<QObject *>();
    return view ? view->property("layout").toString() : QString();
}

bool waitForSnack(const WindowHarness &h, const QString &text)
{
    return h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == text; },
                     QStringLiteral("the snack bar \"%1\"").arg(text));
}

// Tabs from wherever the focus is until `name` has it, as a keyboard user reaches a button.
bool tabTo(WindowHarness &h, const QString &name)
{
    for (int i = 0; i < 80; ++i) {
        QQuickItem *focused = h.window()->activeFocusItem();
        if (focused && focused->objectName() == name)
            return true;
        h.key(Qt::Key_Tab);
    }
    qWarning().noquote() << "Tab never reached" << name;
    return false;
}

// Presses the button as the user chose to: a click, or Tab to it and Space.
bool press(WindowHarness &h, const QString &name, bool keyboard)
{
    if (!keyboard)
        return h.click(name);
    if (!h.waitForItem(name) || !tabTo(h, name))
        return false;
    h.key(Qt::Key_Space);
    return true;
}

// A page stack takes no clicks while it slides a page in or out (the narrow layout pushes the message).
bool stacksAtRest(const WindowHarness &h)
{
    return h.waitFor(
        [&] {
            return h
                .findItems(
                    [](QQuickItem *it) { return it->inherits("QQuickStackView") && it->property("busy").toBool(); })
                .isEmpty();
        },
        QStringLiteral("the page stack at rest"));
}

bool openMessage(WindowHarness &h, const QString &subject)
{
    if (!stacksAtRest(h))
        return false;
    QQuickItem *row = nullptr;
    if (!h.waitFor([&] { return (row = rowWithSubject(h, subject)) != nullptr; }, QStringLiteral("the row ") + subject))
        return false;
    if (!h.click(row->objectName()))
        return false;
    if (!h.waitFor([&] { return h.text(QStringLiteral("message-subject")) == subject; },
                   QStringLiteral("the message ") + subject + QStringLiteral(" on screen")))
        return false;
    return stacksAtRest(h);
}

// Back to the list from a message that stays open after its action (the star).
bool leaveMessage(WindowHarness &h)
{
    // The narrow layout's message page has its own back button; the wide view its way back to the list.
    const QString back = h.item(QStringLiteral("message-page")) ? QStringLiteral("leadingButton")
        : h.item(QStringLiteral("back-to-list"))                ? QStringLiteral("back-to-list")
                                                                : QStringLiteral("close-message");
    if (!h.item(back))
        return true;
    return h.click(back) && h.waitForGone(QStringLiteral("message-subject")) && stacksAtRest(h);
}

} // namespace

class TestE2EActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyToolbarActionInEveryLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QStringLiteral("narrow") << QSize(700, 720);
        QTest::newRow("wide") << QStringLiteral("wide") << QSize(1000, 720);
        QTest::newRow("pane") << QStringLiteral("pane") << QSize(1280, 720);
    }

    void everyToolbarActionInEveryLayout()
    {
        QFETCH(QString, layout);
        QFETCH(QSize, size);
        WindowHarness h;
        QVERIFY(h.isReady());
        // One message per action and way in, each from its own sender; the first to be acted on arrives
        // last, so it is on top and the rows acted on are always in view.
        const QStringList actions = {QStringLiteral("archive"), QStringLiteral("trash"), QStringLiteral("spam"),
                                     QStringLiteral("unread"),  QStringLiteral("flag"),  QStringLiteral("move")};
        for (int i = int(actions.size()) * 2 - 1; i >= 0; --i) {
            QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("remetente%1@exemplo.com.br").arg(i),
                                  QStringLiteral("Ação %1").arg(i), QStringLiteral("Corpo %1").arg(i))
                    > 0);
        }
        QVERIFY(h.signIn());
        h.window()->resize(size);
        QVERIFY(h.waitFor([&] { return !mailboxLayout(h).isEmpty(); }, QStringLiteral("the mailbox screen")));
        if (layout == QStringLiteral("pane") && mailboxLayout(h) != layout)
            QVERIFY(h.click(QStringLiteral("reading-pane")));
        QVERIFY(h.waitFor([&] { return mailboxLayout(h) == layout; }, QStringLiteral("the layout ") + layout));

        for (int i = 0; i < actions.size() * 2; ++i) {
            const QString action = actions.at(i / 2);
            const bool keyboard = i % 2 == 1;
            const QString subject = QStringLiteral("Ação %1").arg(i);
            const QString sender = QStringLiteral("remetente%1@exemplo.com.br").arg(i);
            qInfo().noquote() << layout << action << (keyboard ? "keyboard" : "mouse");
            QVERIFY(openMessage(h, subject));

            if (action == QStringLiteral("move")) {
                QVERIFY(press(h, QStringLiteral("move-to-tab"), keyboard));
                QQuickItem *target = nullptr;
                QVERIFY(h.waitFor(
                    [&] {
                        const auto entries = h.findItems([](QQuickItem *it) {
                            return it->objectName().startsWith(QLatin1String("move-to-tab-"))
                                && it->objectName() != QLatin1String("move-to-tab-menu");
                        });
                        target = entries.isEmpty() ? nullptr : entries.first();
                        return target != nullptr;
                    },
                    QStringLiteral("the tabs menu")));
                const QString tabName = target->property("text").toString();
                if (keyboard) {
                    // Once the menu has the keyboard: down to the first tab, then Enter. On a busy
                    // machine the menu takes the keyboard a moment after it shows, and a key pressed
                    // before its entries are ready moves nothing: press again, as a person would.
                    QQuickItem *menu = target;
                    while (menu && !menu->inherits("QQuickPopupItem"))
                        menu = menu->parentItem();
                    QVERIFY(menu);
                    QVERIFY(h.waitFor(
                        [&] {
                            QQuickItem *focused = h.window()->activeFocusItem();
                            return focused && (focused == menu || menu->isAncestorOf(focused));
                        },
                        QStringLiteral("the tabs menu holding the keyboard")));
                    QVERIFY(h.waitFor(
                        [&] {
                            QQuickItem *focused = h.window()->activeFocusItem();
                            if (focused == target)
                                return true;
                            // Past the first tab (a key that landed late): back up.
                            const bool past = focused
                                && focused->objectName().startsWith(QLatin1String("move-to-tab-"));
                            h.key(past ? Qt::Key_Up : Qt::Key_Down);
                            return h.window()->activeFocusItem() == target;
                        },
                        QStringLiteral("the first tab under the keyboard")));
                    QCOMPARE(h.window()->activeFocusItem(), target);
                    h.key(Qt::Key_Return);
                } else {
                    QVERIFY(h.click(target->objectName()));
                }
                // The rule is for the sender's mail from now on; the list stays as it is.
                QVERIFY(waitForSnack(h, QStringLiteral("Mensagens de %1 agora vão para %2.").arg(sender, tabName)));
                QVERIFY(leaveMessage(h));
            } else {
                QVERIFY(press(h, QStringLiteral("view-") + action, keyboard));
                const QHash<QString, QString> done = {
                    {QStringLiteral("archive"), QStringLiteral("Mensagem arquivada")},
                    {QStringLiteral("trash"), QStringLiteral("Mensagem excluída")},
                    {QStringLiteral("spam"), QStringLiteral("Mensagem movida para o Spam")},
                    {QStringLiteral("unread"), QStringLiteral("Mensagem marcada como não lida")},
                    {QStringLiteral("flag"), QStringLiteral("Mensagem com estrela")},
                };
                QVERIFY(waitForSnack(h, done.value(action)));
                if (action == QStringLiteral("flag")) {
                    // The star stays on the open message and its button turns into "unstar".
                    QVERIFY(h.waitForItem(QStringLiteral("view-unflag")));
                    QVERIFY(leaveMessage(h));
                    QVERIFY(h.waitFor(
                        [&] {
                            QQuickItem *row = rowWithSubject(h, subject);
                            return row && row->property("flagged").toBool();
                        },
                        QStringLiteral("the row starred")));
                } else if (action == QStringLiteral("unread")) {
                    QVERIFY(h.waitFor(
                        [&] {
                            QQuickItem *row = rowWithSubject(h, subject);
                            return row && !row->property("seen").toBool();
                        },
                        QStringLiteral("the row unread")));
                } else {
                    QVERIFY(h.waitFor([&] { return rowWithSubject(h, subject) == nullptr; },
                                      QStringLiteral("the row gone")));
                }
            }
            // Answers that arrived after their view was gone found nothing dead to call.
            QCoreApplication::processEvents();
            QVERIFY2(h.scriptFaults().isEmpty(), qPrintable(h.scriptFaults().join(QLatin1Char('\n'))));
        }
    }
};

KESTRIM_E2E_MAIN(TestE2EActions)
#include "tst_e2e_actions.moc"
