// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile mail in the real window: a message whose subject, sender name, attachment name, link title
// and body all point at a loopback listener. Nothing may reach it while the message's remote images
// are blocked (list, message, tooltips); once the user allows them, the body's own images do, so the
// count can fail. The message's inline logo shows all along: it is part of the message.
#include "window_harness.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

/** @brief Counts the requests it gets (the path of each) and answers every one with nothing. */
class Listener : public QObject
{
public:
    QTcpServer server;
    // One entry per connection, in order of arrival. It starts as "(connected)" and becomes the
    // requested path once the request line is read, so a bare connection already makes the list
    // non-empty.
    QStringList paths;

    Listener()
    {
        // No port is given, so the system picks a free one and url() reads it back. A failure to
        // listen is not reported here; the test checks isListening() first.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // An index, because a later append may move the strings. Entries are never
                // removed, so it stays right.
                const qsizetype slot = paths.size();
                paths.append(QStringLiteral("(connected)"));
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, slot] {
                    // A request line may arrive in pieces; what came so far stays buffered until a
                    // later readyRead completes it.
                    if (!socket->canReadLine())
                        return;
                    // "GET /body.png HTTP/1.1" splits into three parts, and the middle one,
                    // "/body.png", is recorded.
                    const QList<QByteArray> line = socket->readLine().split(' ');
                    if (line.size() >= 2)
                        paths[slot] = QString::fromLatin1(line.at(1));
                    // A complete reply with no body, so the client is not left waiting for one.
                    // disconnectFromHost() sends what is still buffered before it closes, and the
                    // disconnected signal then deletes the socket.
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString url(const QString &path) const
    {
        // The path is given without its leading slash but recorded with it: url("body.png") shows
        // up in paths as "/body.png".
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(QString::number(server.serverPort()), path);
    }
};

// Gives the row's object name, which is what click() takes. Empty means no such row yet, so a
// caller can poll on it.
QString rowWithSubject(const WindowHarness &h, const QString &subject)
{
    const QList<QQuickItem *> found = h.findItems([&](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("msg-"))
            && item->property("subjectText").toString() == subject;
    });
    return found.isEmpty() ? QString() : found.first()->objectName();
}

// `at` is in the item's own coordinates. The pointer only moves; nothing is pressed.
void hover(const WindowHarness &h, QQuickItem *item, QPointF at)
{
    QTest::mouseMove(h.window(), item->mapToScene(at).toPoint());
}

} // namespace

class TestE2EHostile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostileMailStaysInertUntilImagesAreAllowed()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        Listener listener;
        QVERIFY(listener.server.isListening());
        // Each field gets its own file name, so a request that should not have come tells which
        // field caused it.
        const auto img = [&](const QString &path) {
            return QStringLiteral("<img src=\"%1\">").arg(listener.url(path));
        };

        const QString subject = QStringLiteral("Fatura ") + img(QStringLiteral("subject.png"));
        // The seven addresses are filled in by a single arg() call. The link's title is escaped
        // because the quotes inside its img tag would otherwise end the attribute early.
        const QString html =
            QStringLiteral(
                "<style>@import url(%1); p { background: url(%2) }</style><link rel=\"stylesheet\" href=\"%3\">"
                "<p>Olá</p>%4<div style=\"background-image:url(%5)\">fundo</div>"
                "<a href=\"%6\" title=\"%7\">ver fatura</a><img src=\"cid:logo@loja\" width=\"32\" height=\"32\">")
                .arg(listener.url(QStringLiteral("import.css")), listener.url(QStringLiteral("style.png")),
                     listener.url(QStringLiteral("link.css")), img(QStringLiteral("body.png")),
                     listener.url(QStringLiteral("div.png")), listener.url(QStringLiteral("click")),
                     img(QStringLiteral("title.png")).toHtmlEscaped());
        QJsonObject file{{QStringLiteral("filename"), img(QStringLiteral("file.png")) + QStringLiteral(".pdf")},
                         {QStringLiteral("content_type"), QStringLiteral("application/pdf")},
                         {QStringLiteral("data"), QString::fromLatin1(QByteArray("%PDF-1.4\n%%EOF\n").toBase64())}};
        // Named to look like a document, to a reader of right-to-left text.
        const QJsonObject program{{QStringLiteral("filename"), QStringLiteral("fatura\u202Efdp.exe")},
                                  {QStringLiteral("content_type"), QStringLiteral("application/pdf")},
                                  {QStringLiteral("data"), QString::fromLatin1(QByteArray("MZ\x90\x00").toBase64())}};
        // The content id matches the body's "cid:logo@loja", so this picture comes from the
        // message itself and needs no request to the listener.
        QJsonObject logo = WindowHarness::pngAttachment(QStringLiteral("logo.png"), Qt::darkGreen, {32, 32});
        logo.insert(QStringLiteral("inline"), true);
        logo.insert(QStringLiteral("content_id"), QStringLiteral("logo@loja"));
        // Delivered before signing in, with the listener already up, so requests count from the
        // first time the list is drawn. The program is third in the attachments and is reached
        // below as attachment-2.
        QVERIFY(h.devPost(QStringLiteral("/dev/deliver"),
                          QJsonObject{{QStringLiteral("mailbox"), h.demoEmail()},
                                      {QStringLiteral("from"),
                                       QJsonObject{{QStringLiteral("name"),
                                                    img(QStringLiteral("name.png")) + QStringLiteral(" Loja")},
                                                   {QStringLiteral("email"), QStringLiteral("loja@exemplo.com.br")}}},
                                      {QStringLiteral("subject"), subject},
                                      {QStringLiteral("text"), QStringLiteral("Olá")},
                                      {QStringLiteral("html"), html},
                                      {QStringLiteral("attachments"), QJsonArray{file, logo, program}}}));

        QVERIFY(h.signIn());
        QString row;
        // The condition also stores the row's name, which the click below needs.
        QVERIFY(h.waitFor([&] { return !(row = rowWithSubject(h, subject)).isEmpty(); },
                          QStringLiteral("the hostile row")));
        QVERIFY(h.click(row));
        // Markup in a plain field is shown as the characters it is.
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("message-subject")) == subject; },
                          QStringLiteral("the subject as text")));
        QQuickItem *body = h.waitForItem(QStringLiteral("html-body"));
        QVERIFY(body);
        // The message's own logo shows while remote images are blocked.
        QVERIFY(h.waitFor([&] { return body->property("imageCount").toInt() == 1; },
                          QStringLiteral("the inline logo drawn")));
        QVERIFY(h.item(QStringLiteral("images-blocked")));

        // Tooltips: the attachment chip's and the link's.
        QQuickItem *chip = h.waitForItem(QStringLiteral("attachment-0"));
        QVERIFY(chip);
        hover(h, chip, {chip->width() / 2, chip->height() / 2});
        // Looks for a visible item whose text begins with the given words, so a tooltip may say
        // more after them.
        const auto tooltipShowing = [&](const QString &text) {
            return !h.findItems([&](QQuickItem *item) {
                         return item->property("text").toString().startsWith(text) && item->isVisible();
                     }).isEmpty();
        };
        QVERIFY(
            h.waitFor([&] { return tooltipShowing(QStringLiteral("Baixar")); }, QStringLiteral("the chip's tooltip")));
        bool hoveredLink = false;
        // Where the link lands depends on the text layout, so the pointer sweeps a grid, 10 apart
        // across (x from 2 to 192) and 6 apart down. It stops at the first hit and stays on the
        // link, which the tooltip wait below relies on.
        for (int y = 2; y < body->height() && !hoveredLink; y += 6) {
            for (int x = 2; x < 200 && !hoveredLink; x += 10) {
                hover(h, body, QPointF(x, y));
                hoveredLink = !body->property("hoveredLink").toString().isEmpty();
            }
        }
        QVERIFY2(hoveredLink, "no link found under the pointer");
        // The tooltip has to begin with the address the link leads to, not with the title the
        // message gave it.
        QVERIFY(h.waitFor([&] { return tooltipShowing(listener.url(QStringLiteral("click"))); },
                          QStringLiteral("the link's tooltip")));
        // Has to come before the images are allowed. By now the row, the message and both tooltips
        // have been shown, and even a connection without a request would fail this.
        QVERIFY2(listener.paths.isEmpty(), qPrintable(listener.paths.join(QLatin1Char(' '))));

        QVERIFY(h.click(QStringLiteral("show-images")));
        QVERIFY(h.waitFor([&] { return listener.paths.contains(QStringLiteral("/body.png")); },
                          QStringLiteral("the allowed body image requested")));
        // Only what the body itself shows is ever asked for.
        const QSet<QString> allowed{QStringLiteral("/body.png"), QStringLiteral("/div.png"),
                                    QStringLiteral("/style.png"), QStringLiteral("(connected)")};
        // The wait above is for body.png alone, so the other allowed paths may be absent. A
        // request for subject.png, name.png, file.png, title.png, import.css, link.css or click
        // fails here.
        for (const QString &path : std::as_const(listener.paths))
            QVERIFY2(allowed.contains(path), qPrintable(path));

        // A file that can run programs is opened only after the question, and never on "Cancelar".
        QQuickItem *exe = h.waitForItem(QStringLiteral("attachment-2"));
        QVERIFY(exe);
        // With U+202E in the name, "fdp.exe" would be displayed reversed and the whole would read
        // "faturaexe.pdf". The chip must show the name without that character, its real ending in
        // view.
        QVERIFY2(exe->property("text").toString().startsWith(QStringLiteral("faturafdp.exe")),
                 qPrintable(exe->property("text").toString()));
        // Saves it (each time under a new name) and answers the question on "Abrir"; the saved path.
        const auto saveAndOpen = [&](const QString &answer) -> QString {
            // The second save finds the first one's notice possibly still up, so only a text that
            // differs from this one counts as new.
            const QString before = h.text(QStringLiteral("snackBar"));
            if (!h.click(QStringLiteral("attachment-2"))
                || !h.waitFor(
                    [&] {
                        const QString t = h.text(QStringLiteral("snackBar"));
                        return t != before && t.startsWith(QStringLiteral("Salvo em "));
                    },
                    QStringLiteral("the saved notice"))
                || !h.waitFor(
                    [&] {
                        // Until the bar is laid out its buttons' positions cannot be relied on for
                        // a click; the close button standing to the right of the action shows that
                        // it is.
                        return h.property(QStringLiteral("snackBarClose"), "x").toReal()
                            > h.property(QStringLiteral("snackBarAction"), "x").toReal();
                    },
                    QStringLiteral("the snack bar laid out")))
                return {};
            const QString path = h.text(QStringLiteral("snackBar")).mid(QStringLiteral("Salvo em ").size());
            // Either answer must make the question go away. A step that fails gives an empty path,
            // which the callers' checks reject.
            if (!h.click(QStringLiteral("snackBarAction")) || !h.waitForItem(QStringLiteral("cancel-open"))
                || h.text(QStringLiteral("cancel-open")) != QStringLiteral("Cancelar") || !h.click(answer)
                || !h.waitForGone(QStringLiteral("cancel-open")))
                return {};
            return path;
        };
        const QString refused = saveAndOpen(QStringLiteral("cancel-open"));
        // Only the start and the ending are compared, since a repeated save may change what stands
        // between them.
        QVERIFY2(refused.contains(QStringLiteral("faturafdp")) && refused.endsWith(QStringLiteral(".exe")),
                 qPrintable(refused));
        QVERIFY(!h.openedUrls().contains(QUrl::fromLocalFile(refused)));
        const QString confirmed = saveAndOpen(QStringLiteral("confirm-open"));
        QVERIFY(!confirmed.isEmpty());
        QVERIFY(h.waitFor([&] { return h.openedUrls().contains(QUrl::fromLocalFile(confirmed)); },
                          QStringLiteral("the file opened once confirmed")));
        // Asked again once the confirmed file has been opened, so a late opening of the refused
        // one would be noticed too.
        QVERIFY(!h.openedUrls().contains(QUrl::fromLocalFile(refused)));
        QVERIFY(h.scriptFaults().isEmpty());
    }
};

KESTRIM_E2E_MAIN(TestE2EHostile)
#include "tst_e2e_hostile.moc"
