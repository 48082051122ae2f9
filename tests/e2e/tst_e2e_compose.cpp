// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the compose window against the local service's demo account: a new message with
// a file sent to another mailbox and seen arriving, a reply to a received message, a send the service
// refuses (the draft stays), the keyboard kept inside the compose window, the compose page of a
// narrow window, and the contacts search. Also prints how fast the window opens and how typing in a
// long body keeps up.
#include "window_harness.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString gmail = QStringLiteral("anasouza.rj@gmail.com");

bool showsSubject(WindowHarness &h, const QString &subject)
{
    return h.waitFor(
        [&] {
            const QList<QQuickItem *> found = h.items(QStringLiteral("subject"));
            return std::any_of(found.cbegin(), found.cend(),
                               [&](QQuickItem *i) { return i->property("text").toString() == subject; });
        },
        QStringLiteral("a list row with the subject \"%1\"").arg(subject));
}

QQuickItem *rowWithSubject(WindowHarness &h, const QString &subject)
{
    for (QQuickItem *i : h.items(QStringLiteral("subject"))) {
        if (i->property("text").toString() == subject)
            return i;
    }
    return nullptr;
}

void clickItem(WindowHarness &h, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool hasFocus(WindowHarness &h, const QString &name)
{
    QQuickItem *focused = h.window()->activeFocusItem();
    return focused && focused->objectName() == name;
}

// Waits for the next frame the window puts on screen; its time since `clock` started, or -1.
qint64 nextFrame(WindowHarness &h, const QElapsedTimer &clock)
{
    qint64 at = -1;
    const QMetaObject::Connection c = QObject::connect(h.window(), &QQuickWindow::frameSwapped, h.window(), [&] {
        if (at < 0)
            at = clock.elapsed();
    });
    h.window()->update();
    h.waitFor([&] { return at >= 0; }, QStringLiteral("a frame"));
    QObject::disconnect(c);
    return at;
}

// The mailbox screen is up with its list drawn, so that nothing moves under a click.
bool mailboxShown(WindowHarness &h, const QString &address)
{
    if (!h.waitForItem(QStringLiteral("mailbox:") + address)
        || !h.waitFor([&] { return !h.items(QStringLiteral("subject")).isEmpty(); },
                      QStringLiteral("the message list")))
        return false;
    QElapsedTimer clock;
    clock.start();
    return nextFrame(h, clock) >= 0;
}

// Clicks an item once it has stopped moving and fading in (a menu that is still opening takes no click).
bool clickSteady(WindowHarness &h, const QString &name)
{
    QRectF last;
    const bool steady = h.waitFor(
        [&] {
            QQuickItem *item = h.item(name);
            if (!item)
                return false;
            const QRectF now = item->mapRectToScene(item->boundingRect());
            qreal opacity = 1;
            for (QQuickItem *i = item; i; i = i->parentItem())
                opacity *= i->opacity();
            const bool still = now == last && opacity == 1.0;
            last = now;
            if (!still) {
                QElapsedTimer clock;
                clock.start();
                nextFrame(h, clock);
            }
            return still;
        },
        QStringLiteral("item \"%1\" to stand still").arg(name));
    return steady && h.click(name);
}

bool switchMailbox(WindowHarness &h, const QString &address)
{
    return h.click(QStringLiteral("current-space")) && clickSteady(h, QStringLiteral("switch-") + address)
        && mailboxShown(h, address);
}

// Presses the item's centre, moves by `by` in a few steps and releases, as a drag of the mouse.
bool dragBy(WindowHarness &h, const QString &name, QPoint by)
{
    QQuickItem *item = h.waitForItem(name);
    if (!item)
        return false;
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(h.window(), from + by * step / 4);
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, from + by);
    return true;
}

// A pushed page once its page stack has finished moving it in (the stack takes no clicks meanwhile).
bool pageInPlace(WindowHarness &h, const QString &name)
{
    return h.waitFor(
        [&] {
            QQuickItem *page = h.item(name);
            QQuickItem *stack = page ? page->parentItem() : nullptr;
            while (stack && !stack->inherits("QQuickStackView"))
                stack = stack->parentItem();
            return stack && !stack->property("busy").toBool();
        },
        QStringLiteral("the page \"%1\" in place").arg(name));
}

bool sentAndClosed(WindowHarness &h)
{
    return h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == QStringLiteral("Mensagem enviada"); },
                     QStringLiteral("the notice \"Mensagem enviada\""))
        && h.waitForGone(QStringLiteral("compose-window"));
}

} // namespace

class TestE2ECompose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newMessageWithAFileArrivesInTheOtherMailbox()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));

        // "Escrever" to the first frame with the cursor in "Para".
        QElapsedTimer clock;
        clock.start();
        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("recipient-to")); },
                          QStringLiteral("the cursor in \"Para\"")));
        const qint64 opened = nextFrame(h, clock);
        QVERIFY(opened >= 0);
        qInfo("compose: \"Escrever\" to the first frame with the cursor in \"Para\": %lld ms", opened);
        QVERIFY(h.item(QStringLiteral("compose-window")));

        // One recipient in another mailbox of the account, one in the open mailbox (seen live).
        QVERIFY(h.typeText(QStringLiteral("recipient-to"), gmail + QStringLiteral(",") + h.demoEmail()));
        QVERIFY(h.typeText(QStringLiteral("compose-subject"), QStringLiteral("Planta revisada")));
        QVERIFY(h.waitFor([&] { return h.items(QStringLiteral("recipient-chip")).size() == 2; },
                          QStringLiteral("two recipient chips")));
        QVERIFY(h.typeText(QStringLiteral("compose-body"), QStringLiteral("Segue a planta com as medidas novas.")));

        // Minimised, enlarged and resized, it stays the same session: text, cursor and focus.
        QVERIFY(h.click(QStringLiteral("compose-minimize")));
        QVERIFY(h.waitForGone(QStringLiteral("compose-body")));
        QVERIFY(h.click(QStringLiteral("compose-minimize")));
        QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("compose-body")); },
                          QStringLiteral("the focus back in the body")));
        QVERIFY(h.click(QStringLiteral("compose-maximize")));
        QVERIFY(h.waitForItem(QStringLiteral("compose-backdrop")));
        QVERIFY(hasFocus(h, QStringLiteral("compose-body")));
        h.key(Qt::Key_Escape);
        QVERIFY(h.waitForGone(QStringLiteral("compose-backdrop")));
        QQuickItem *window = h.item(QStringLiteral("compose-window"));
        const qreal docked = window->height();
        QVERIFY(dragBy(h, QStringLiteral("compose-resize-top"), QPoint(0, -40)));
        QVERIFY(h.waitFor([&] { return window->height() == docked + 40; }, QStringLiteral("the window 40 taller")));
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Segue a planta com as medidas novas."));
        QCOMPARE(h.items(QStringLiteral("recipient-chip")).size(), 2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("medidas.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1536, 'x'));
        }
        h.setPickedFiles({path});
        QVERIFY(h.click(QStringLiteral("compose-attach")));
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("attachment")) == QStringLiteral("medidas.txt (2 KB)"); },
                          QStringLiteral("the file's chip")));

        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(sentAndClosed(h));
        // The open mailbox was among the recipients: its list shows the message without a reload.
        QVERIFY(showsSubject(h, QStringLiteral("Planta revisada")));

        QVERIFY(switchMailbox(h, gmail));
        QVERIFY(showsSubject(h, QStringLiteral("Planta revisada")));
    }

    void replyOpensOnTheQuotedDraftAndSends()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(
            h.deliverMail(h.demoEmail(), gmail, QStringLiteral("Reunião de sexta"), QStringLiteral("Podemos às dez?"))
            > 0);
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(showsSubject(h, QStringLiteral("Reunião de sexta")));
        clickItem(h, rowWithSubject(h, QStringLiteral("Reunião de sexta")));
        QVERIFY(h.click(QStringLiteral("reply")));

        QVERIFY(h.waitForItem(QStringLiteral("compose-window")));
        // The cursor waits above the quotation, in the body.
        QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("compose-body")); },
                          QStringLiteral("the focus in the body")));
        QQuickItem *body = h.item(QStringLiteral("compose-body"));
        QCOMPARE(body->property("cursorPosition").toInt(), 0);
        QVERIFY(body->property("text").toString().contains(QStringLiteral("> Podemos às dez?")));
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Re: Reunião de sexta"));
        QCOMPARE(h.items(QStringLiteral("recipient-chip")).size(), 1);

        QVERIFY(h.typeText(QStringLiteral("compose-body"), QStringLiteral("Pode ser.")));
        QVERIFY(body->property("text").toString().startsWith(QStringLiteral("Pode ser.\n\n")));
        // Ctrl+Enter sends from the body.
        h.key(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(sentAndClosed(h));

        QVERIFY(switchMailbox(h, gmail));
        QVERIFY(showsSubject(h, QStringLiteral("Re: Reunião de sexta")));
    }

    void aRefusedSendKeepsTheDraftAndShowsWhy()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));

        QVERIFY(h.click(QStringLiteral("menu-compose")));
        // An address the client accepts and the service does not (its domain starts with a dot).
        const QString odd = QStringLiteral("joao@.exemplo.com.br");
        QVERIFY(h.typeText(QStringLiteral("recipient-to"), odd + QStringLiteral(",")));
        QVERIFY(h.typeText(QStringLiteral("compose-subject"), QStringLiteral("Orçamento")));
        QVERIFY(h.typeText(QStringLiteral("compose-body"), QStringLiteral("Valores em anexo.")));
        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitFor(
            [&] { return h.text(QStringLiteral("compose-error-text")) == QStringLiteral("Endereço inválido: ") + odd; },
            QStringLiteral("the service's refusal above the buttons")));
        // Nothing typed is gone, and the message can be sent again.
        QVERIFY(h.item(QStringLiteral("compose-window")));
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Orçamento"));
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Valores em anexo."));
        QCOMPARE(h.items(QStringLiteral("recipient-chip")).size(), 1);
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("compose-send"), "enabled").toBool(); },
                          QStringLiteral("\"Enviar\" enabled again")));

        // Closing now asks before anything is lost.
        QVERIFY(h.click(QStringLiteral("compose-close")));
        QVERIFY(clickSteady(h, QStringLiteral("discard-keep")));
        QVERIFY(h.waitForGone(QStringLiteral("discard-keep")));
        QVERIFY(h.item(QStringLiteral("compose-window")));
    }

    // A whole message written from the keyboard, Tab between the fields: the keyboard never leaves
    // the compose window, and no letter typed there acts on the mailbox behind it.
    void typingWithTabNeverReachesTheMailbox()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QObject *mailbox = h.property(QStringLiteral("mailbox-page"), "mailbox").value<QObject *>();
        QVERIFY(mailbox);
        const QString firstRow = h.items(QStringLiteral("subject")).first()->property("text").toString();
        const bool menuWasShown = h.item(QStringLiteral("menu-compose")) != nullptr;

        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("recipient-to")); },
                          QStringLiteral("the cursor in \"Para\"")));
        QQuickItem *compose = h.item(QStringLiteral("compose-window"));
        const auto focusInCompose = [&] {
            for (QQuickItem *it = h.window()->activeFocusItem(); it; it = it->parentItem()) {
                if (it == compose)
                    return true;
            }
            return false;
        };
        // Tab until `name` has the focus, checking on every step that the focus stayed inside.
        const auto tabTo = [&](const QString &name) {
            for (int i = 0; i < 40; ++i) {
                if (hasFocus(h, name))
                    return true;
                h.key(Qt::Key_Tab);
                if (!focusInCompose()) {
                    qWarning() << "Tab left the compose window for" << h.window()->activeFocusItem();
                    return false;
                }
            }
            qWarning().noquote() << "Tab never reached" << name;
            return false;
        };

        h.type(QStringLiteral("joao@exemplo.com.br,"));
        QVERIFY(h.waitFor([&] { return h.items(QStringLiteral("recipient-chip")).size() == 1; },
                          QStringLiteral("the recipient's chip")));
        QVERIFY(tabTo(QStringLiteral("compose-subject")));
        h.type(QStringLiteral("Rascunho importante"));
        QVERIFY(tabTo(QStringLiteral("compose-body")));
        const QString text = QStringLiteral("Um texto que eu não quero perder");
        h.type(text);

        // Round the whole window twice, forwards and back, with the mailbox's keys typed on every stop.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 30; ++i) {
                h.key(key);
                QVERIFY2(focusInCompose(), "the focus left the compose window");
                QQuickItem *focused = h.window()->activeFocusItem();
                if (focused->property("cursorPosition").isValid())
                    continue; // a field takes the letters as text
                for (const Qt::Key letter :
                     {Qt::Key_J, Qt::Key_K, Qt::Key_X, Qt::Key_E, Qt::Key_S, Qt::Key_C, Qt::Key_Slash})
                    h.key(letter);
                QVERIFY2(focusInCompose(), "a letter moved the focus out of the compose window");
            }
        }

        // The mailbox behind saw nothing: no check, the same first row, the menu as it was, no search.
        QCOMPARE(mailbox->property("checkedCount").toInt(), 0);
        QCOMPARE(h.items(QStringLiteral("subject")).first()->property("text").toString(), firstRow);
        QCOMPARE(h.item(QStringLiteral("menu-compose")) != nullptr, menuWasShown);
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Rascunho importante"));
        QCOMPARE(h.text(QStringLiteral("compose-body")), text);
        QCOMPARE(h.items(QStringLiteral("recipient-chip")).size(), 1);
        QVERIFY2(h.scriptFaults().isEmpty(), qPrintable(h.scriptFaults().join(QLatin1Char('\n'))));

        // A click on the list takes the keyboard out of compose; there the letters are the list's again.
        // (The sender's name: the row's middle lies under the docked compose window.)
        clickItem(h, h.items(QStringLiteral("sender")).first());
        QVERIFY(h.waitFor([&] { return !focusInCompose(); }, QStringLiteral("the focus in the list")));
    }

    void aNarrowWindowComposesOnAPage()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        h.window()->resize(700, 720);
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(h.click(QStringLiteral("compose-fab")));
        QVERIFY(pageInPlace(h, QStringLiteral("compose-page")));
        QVERIFY(!h.item(QStringLiteral("compose-window")));
        QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("recipient-to")); },
                          QStringLiteral("the cursor in \"Para\"")));
        QVERIFY(h.typeText(QStringLiteral("recipient-to"), h.demoEmail() + QStringLiteral(",")));
        QVERIFY(h.typeText(QStringLiteral("compose-subject"), QStringLiteral("Lembrete do dentista")));

        // Going back with something typed asks first; keeping on writing stays on the page.
        QVERIFY(h.click(QStringLiteral("leadingButton")));
        QVERIFY(clickSteady(h, QStringLiteral("discard-keep")));
        QVERIFY(h.waitForGone(QStringLiteral("discard-keep")));
        QVERIFY(h.item(QStringLiteral("compose-page")));

        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitForGone(QStringLiteral("compose-page")));
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == QStringLiteral("Mensagem enviada"); },
                          QStringLiteral("the notice \"Mensagem enviada\" on the mailbox screen")));
        QVERIFY(showsSubject(h, QStringLiteral("Lembrete do dentista")));
    }

    void theContactsPageSearches()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(h.click(QStringLiteral("menu-contacts")));
        QVERIFY(pageInPlace(h, QStringLiteral("contacts-page")));
        QVERIFY(h.waitFor([&] { return h.items(QStringLiteral("contact-row")).size() > 1; },
                          QStringLiteral("the first contacts")));
        QVERIFY(h.typeText(QStringLiteral("contacts-search"), QStringLiteral("mariana")));
        QVERIFY(h.waitFor(
            [&] {
                const QList<QQuickItem *> rows = h.items(QStringLiteral("contact-row"));
                return rows.size() == 1 && rows.first()->property("title").toString() == QStringLiteral("Mariana Costa")
                    && rows.first()->property("subtitle").toString() == QStringLiteral("mariana.costa@gmail.com");
            },
            QStringLiteral("only Mariana Costa's row")));
        QVERIFY(h.click(QStringLiteral("leadingButton")));
        QVERIFY(h.waitForGone(QStringLiteral("contacts-page")));
    }

    void typingInALongBodyKeepsUp()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        // Opening again, once the window's parts are loaded.
        QList<qint64> opens;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            QVERIFY(h.click(QStringLiteral("menu-compose")));
            QVERIFY(h.waitFor([&] { return hasFocus(h, QStringLiteral("recipient-to")); },
                              QStringLiteral("the cursor in \"Para\"")));
            opens.append(nextFrame(h, clock));
            QVERIFY(h.click(QStringLiteral("compose-close")));
            QVERIFY(h.waitForGone(QStringLiteral("compose-window")));
        }
        qInfo(
            "compose: \"Escrever\" to the first frame with the cursor in \"Para\", opened again: %lld %lld %lld %lld %lld ms",
            opens[0], opens[1], opens[2], opens[3], opens[4]);

        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QQuickItem *body = h.waitForItem(QStringLiteral("compose-body"));
        QVERIFY(body);
        QStringList lines;
        for (int i = 0; i < 5000; ++i)
            lines.append(
                QStringLiteral("Linha %1 do corpo, com texto bastante para ocupar a largura da janela.").arg(i));
        body->setProperty("text", lines.join(QLatin1Char('\n')));
        body->forceActiveFocus();
        body->setProperty("cursorPosition", body->property("length").toInt() / 2);
        const int before = body->property("length").toInt();
        QElapsedTimer clock;
        clock.start();
        nextFrame(h, clock);

        QList<qint64> times;
        for (int i = 0; i < 40; ++i) {
            clock.restart();
            QTest::sendKeyEvent(QTest::Click, h.window(), Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
            times.append(nextFrame(h, clock));
        }
        QCOMPARE(body->property("length").toInt(), before + 40);
        std::sort(times.begin(), times.end());
        qInfo(
            "compose: keystroke to frame in a 5,000-line body: median %lld ms, 90th percentile %lld ms, worst %lld ms",
            times.at(times.size() / 2), times.at(times.size() * 9 / 10), times.last());
    }
};

KESTRIM_E2E_MAIN(TestE2ECompose)
#include "tst_e2e_compose.moc"
