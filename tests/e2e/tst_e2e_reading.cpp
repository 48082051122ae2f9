// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the message view of the real window against the local service: the welcome
// message with its image held back and then shown, saving an attachment and opening it, the image
// viewer over a message's pictures, and a reply that opens with the quoted text. Also prints the
// time from a row click to the message's first painted frame.
#include "window_harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Subject of a message that must already be in the inbox at sign-in. Every test but the picture
// one opens it, and they also rely on its sender, its PDF and its greeting "Olá, Ana!".
const QString welcomeSubject = QStringLiteral("Boas-vindas ao Kestrim Mail");

/** @brief The objectName of the listed row with this subject; empty when none is shown. */
QString rowWithSubject(const WindowHarness &h, const QString &subject)
{
    // Returns a name and not a pointer, because the harness clicks by name. With two rows of the
    // same subject, the first one found wins.
    QList<QQuickItem *> found;
    found = h.findItems([&](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("msg-"))
            && item->property("subjectText").toString() == subject;
    });
    return found.isEmpty() ? QString() : found.first()->objectName();
}

/** @brief The visible item whose objectName starts with `prefix` and whose text starts with `text`. */
QString itemWithText(const WindowHarness &h, const QString &prefix, const QString &text)
{
    // Both matches are by prefix, so a caller need not know the rest of the name or what follows
    // the file name in the label. An empty `text` would match any item with the right prefix.
    QList<QQuickItem *> found;
    found = h.findItems([&](QQuickItem *item) {
        return item->objectName().startsWith(prefix) && item->property("text").toString().startsWith(text);
    });
    return found.isEmpty() ? QString() : found.first()->objectName();
}

/** @brief Signs in and opens the message with this subject from the inbox; false when it never shows. */
bool openMessage(WindowHarness &h, const QString &subject)
{
    // Signing in happens here, so callers pass a harness that is ready and not yet signed in.
    if (!h.signIn())
        return false;
    QString row;
    // The assignment inside the condition keeps the name from the pass that succeeded, and the
    // click below uses it.
    if (!h.waitFor([&] { return !(row = rowWithSubject(h, subject)).isEmpty(); }, QStringLiteral("the row ") + subject))
        return false;
    if (!h.click(row))
        return false;
    // A successful click only starts the opening; the subject on screen shows that it arrived. The
    // body may still have no height at this point, so tests that touch it wait for that
    // themselves.
    return h.waitFor([&] { return h.text(QStringLiteral("message-subject")) == subject; },
                     QStringLiteral("the message ") + subject + QStringLiteral(" on screen"));
}

/** @brief The visible item showing exactly this text (a menu entry); null when none. */
QQuickItem *itemShowing(const WindowHarness &h, const QString &text)
{
    // The button check leaves out plain text items, such as a button's own label, which can carry
    // the same text. The pointer is good only while its menu exists, so look the entry up again
    // after reopening.
    QList<QQuickItem *> found;
    found = h.findItems([&](QQuickItem *item) {
        return item->property("text").toString() == text && item->inherits("QQuickAbstractButton");
    });
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks at a point given in the item's own coordinates. The default (-1, -1) means the centre,
// and only x is tested: a 200x40 item is then clicked at (100, 20).
void clickAt(const WindowHarness &h, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, QPointF at = {-1, -1})
{
    const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
    // The test click wants window coordinates, hence the mapping from item to scene.
    QTest::mouseClick(h.window(), button, Qt::NoModifier, item->mapToScene(local).toPoint());
}

} // namespace

// Each slot builds its own harness and signs in anew, so any one of them can be run alone.
class TestE2EReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void welcomeImagesHeldBackThenShown()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(openMessage(h, welcomeSubject));
        QVERIFY(h.waitForItem(QStringLiteral("email-paper")));
        QVERIFY(h.waitForItem(QStringLiteral("images-blocked")));
        QCOMPARE(h.text(QStringLiteral("images-blocked-text")),
                 QStringLiteral("1 imagem externa bloqueada para proteger sua privacidade."));
        // Checked before the click, so that the change to true further down proves the button did
        // it.
        QCOMPARE(h.property(QStringLiteral("html-body"), "remoteContentAllowed").toBool(), false);
        QCOMPARE(h.text(QStringLiteral("trust-images")), QStringLiteral("Sempre mostrar de equipe@kestrim.com.br"));

        QVERIFY(h.click(QStringLiteral("show-images")));
        QVERIFY(h.waitForGone(QStringLiteral("images-blocked")));
        // The bar leaving and the body being allowed its images are two separate effects, so each
        // has its own wait.
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("html-body"), "remoteContentAllowed").toBool(); },
                          QStringLiteral("the body allowed its images")));
        // The message stayed on screen while it came again.
        QCOMPARE(h.text(QStringLiteral("message-subject")), welcomeSubject);
    }

    void savedAttachmentCanBeOpened()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(openMessage(h, welcomeSubject));
        QString chip;
        QVERIFY(h.waitFor(
            [&] {
                return !(chip = itemWithText(h, QStringLiteral("attachment-"), QStringLiteral("guia-rapido.pdf")))
                            .isEmpty();
            },
            QStringLiteral("the PDF chip")));
        QVERIFY(h.click(chip));
        // The test never chooses where the file goes; this notice is its only source for the path.
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("snackBar")).startsWith(QStringLiteral("Salvo em ")); },
                          QStringLiteral("the saved notice")));
        // Cuts the nine characters of "Salvo em ", so "Salvo em /tmp/guia-rapido.pdf" gives
        // "/tmp/guia-rapido.pdf".
        const QString path = h.text(QStringLiteral("snackBar")).mid(QStringLiteral("Salvo em ").size());
        QVERIFY(path.endsWith(QStringLiteral("guia-rapido.pdf")));
        QCOMPARE(h.text(QStringLiteral("snackBarAction")), QStringLiteral("Abrir"));
        // The bar's buttons are placed by its row once it is laid out; until then they overlap.
        QVERIFY(h.waitFor(
            [&] {
                // Strictly greater: while both buttons still sit at x = 0 the wait goes on, and a
                // click on one could land on the other.
                return h.property(QStringLiteral("snackBarClose"), "x").toReal()
                    > h.property(QStringLiteral("snackBarAction"), "x").toReal();
            },
            QStringLiteral("the snack bar laid out")));
        QVERIFY(h.click(QStringLiteral("snackBarAction")));
        // The path is turned into a file URL because the harness lists what was opened as URLs.
        QVERIFY(h.waitFor([&] { return h.openedUrls().contains(QUrl::fromLocalFile(path)); },
                          QStringLiteral("the saved file opened")));
    }

    void imageViewerBrowsesThePictures()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        const QString subject = QStringLiteral("Fotos da obra");
        // Delivered before sign-in, as JSON because the message carries attachments. Their order
        // matters: "sala.png" has to be picture 1 of 2 for the titles below.
        const auto delivered = h.devPost(
            QStringLiteral("/dev/deliver"),
            QJsonObject{{QStringLiteral("mailbox"), h.demoEmail()},
                        {QStringLiteral("from"),
                         QJsonObject{{QStringLiteral("name"), QStringLiteral("Caio Mendes")},
                                     {QStringLiteral("email"), QStringLiteral("caio@exemplo.com.br")}}},
                        {QStringLiteral("subject"), subject},
                        {QStringLiteral("text"), QStringLiteral("Seguem as fotos.")},
                        {QStringLiteral("attachments"),
                         QJsonArray{WindowHarness::pngAttachment(QStringLiteral("sala.png"), Qt::darkCyan),
                                    WindowHarness::pngAttachment(QStringLiteral("cozinha.png"), Qt::darkYellow)}}});
        QVERIFY(delivered);
        QVERIFY(openMessage(h, subject));
        QString chip;
        QVERIFY(h.waitFor(
            [&] {
                return !(chip = itemWithText(h, QStringLiteral("attachment-"), QStringLiteral("sala.png"))).isEmpty();
            },
            QStringLiteral("the first picture's chip")));
        QVERIFY(h.click(chip));
        QVERIFY(h.waitForItem(QStringLiteral("attachment-viewer")));
        QVERIFY(
            h.waitFor([&] { return h.text(QStringLiteral("viewer-title")) == QStringLiteral("sala.png  (1 de 2)"); },
                      QStringLiteral("the first title")));
        QVERIFY(h.waitForItem(QStringLiteral("viewer-image")));
        // Absence means something only now that the title and the image are up; before the viewer
        // opened it would hold trivially. The first picture has no way back, so browsing does not
        // wrap round.
        QVERIFY(!h.item(QStringLiteral("viewer-previous")));

        h.key(Qt::Key_Right);
        QVERIFY(
            h.waitFor([&] { return h.text(QStringLiteral("viewer-title")) == QStringLiteral("cozinha.png  (2 de 2)"); },
                      QStringLiteral("the second title")));
        QVERIFY(h.waitForItem(QStringLiteral("viewer-image")));
        // With two pictures, one step reaches the other end, where the buttons swap roles.
        QVERIFY(!h.item(QStringLiteral("viewer-next")));
        QVERIFY(h.item(QStringLiteral("viewer-previous")));

        h.key(Qt::Key_Escape);
        QVERIFY(h.waitForGone(QStringLiteral("attachment-viewer")));
        // Escape must close the viewer alone and leave the message under it open.
        QCOMPARE(h.text(QStringLiteral("message-subject")), subject);
    }

    void replyOpensWithTheQuotedText()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(openMessage(h, welcomeSubject));
        QVERIFY(h.click(QStringLiteral("reply")));
        QVERIFY(h.waitFor(
            [&] { return h.text(QStringLiteral("compose-subject")) == QStringLiteral("Re: ") + welcomeSubject; },
            QStringLiteral("the reply's subject")));
        // Read once, without a wait, so the quoted text has to be in place by the time the subject
        // is filled in.
        const QString body = h.text(QStringLiteral("compose-body"));
        QVERIFY2(body.contains(QStringLiteral("Equipe Kestrim <equipe@kestrim.com.br> escreveu:")), qPrintable(body));
        QVERIFY2(body.contains(QStringLiteral("> Olá, Ana!")), qPrintable(body));
    }

    void bodyMenuSelectsAllAndCopies()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(openMessage(h, welcomeSubject));
        QQuickItem *html = h.waitForItem(QStringLiteral("html-body"));
        QVERIFY(html);
        // The right click below lands 10 pixels down, which would miss a body that still has no
        // height.
        QVERIFY(h.waitFor([&] { return html->height() > 0; }, QStringLiteral("the body laid out")));

        clickAt(h, html, Qt::RightButton, QPointF(20, 10));
        QQuickItem *selectAll = nullptr;
        QVERIFY(h.waitFor([&] { return (selectAll = itemShowing(h, QStringLiteral("Selecionar tudo"))) != nullptr; },
                          QStringLiteral("the body's menu")));
        // Needs no wait of its own: it belongs to the same menu as the entry just found.
        QQuickItem *copy = itemShowing(h, QStringLiteral("Copiar"));
        QVERIFY(copy);
        QVERIFY(!copy->isEnabled()); // nothing selected yet
        clickAt(h, selectAll);
        QVERIFY(h.waitFor([&] { return html->property("hasSelection").toBool(); },
                          QStringLiteral("the whole body selected")));

        clickAt(h, html, Qt::RightButton, QPointF(20, 10));
        QVERIFY(h.waitFor(
            [&] {
                // Looked up on each pass, since the pointer from the first menu may not outlive
                // it.
                copy = itemShowing(h, QStringLiteral("Copiar"));
                return copy && copy->isEnabled();
            },
            QStringLiteral("\"Copiar\" enabled")));
        clickAt(h, copy);
        // Looks for the greeting rather than the full text, as the copied selection holds the
        // whole body.
        QVERIFY(h.waitFor([&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Olá, Ana!")); },
                          QStringLiteral("the body on the clipboard")));
    }

    void rowClickToFirstPaintedFrame()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QString row;
        QVERIFY(h.waitFor([&] { return !(row = rowWithSubject(h, welcomeSubject)).isEmpty(); },
                          QStringLiteral("the welcome row")));
        // Attached before the click so that no frame after it is missed.
        QSignalSpy frames(h.window(), &QQuickWindow::frameSwapped);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(h.click(row));
        // The body is laid out and a frame with it has gone to the screen.
        qint64 shownAt = -1;
        // Works in two stages. The first pass that finds the body with a height notes the time and
        // drops the frames counted so far, so that pass still fails; only a later frame ends the
        // wait. If the body is laid out at 40 ms after three frames, those three are discarded and
        // the next swap, say at 56 ms, is the one that counts.
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *html = h.item(QStringLiteral("html-body"));
                if (shownAt < 0 && html && html->height() > 0) {
                    shownAt = timer.elapsed();
                    frames.clear();
                }
                return shownAt >= 0 && !frames.isEmpty();
            },
            QStringLiteral("a frame with the message body")));
        // The total is read after the wait returns, so it includes any delay in noticing the
        // frame. It is only printed: no limit is checked, and a slow run still passes.
        std::printf("row click to the message's first painted frame: %lld ms (body laid out after %lld ms)\n",
                    static_cast<long long>(timer.elapsed()), static_cast<long long>(shownAt));
    }
};

// The moc include after this must stay, because the Q_OBJECT class is declared in a .cpp and its
// generated code comes in that way.
KESTRIM_E2E_MAIN(TestE2EReading)
#include "tst_e2e_reading.moc"
