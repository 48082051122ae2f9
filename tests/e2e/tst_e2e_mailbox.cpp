// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the mailbox screen of the real window against the local service: the inbox after
// signing in, another folder from the menu, a search and its end; a mailbox whose password changed,
// before it opened and while it is open; a message page that leaves with its mailbox; and how long
// the first inbox rows take to be painted.
#include "window_harness.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <functional>

namespace {

// The one mailbox of the demo's "Trabalho" space.
const QString kCompanyMailbox = QStringLiteral("ana@souzaarquitetura.com.br");

/** @brief Shown items (inside the window) whose objectName starts with `prefix`. */
QList<QQuickItem *> shownWithPrefix(const WindowHarness &h, const QString &prefix)
{
    QList<QQuickItem *> found;
    const QRectF window(QPointF(0, 0), QSizeF(h.window()->size()));
    found = h.findItems([&](QQuickItem *item) {
        if (!item->objectName().startsWith(prefix))
            return false;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.intersects(window);
    });
    return found;
}

/** @brief The message rows on screen. */
int rowCount(const WindowHarness &h)
{
    return int(shownWithPrefix(h, QStringLiteral("msg-")).size());
}

/** @brief The objectName of the folder menu's entry with this label; empty when not shown. */
QString folderEntry(const WindowHarness &h, const QString &label)
{
    for (QQuickItem *item : shownWithPrefix(h, QStringLiteral("folder-"))) {
        if (item->property("label").toString() == label)
            return item->objectName();
    }
    return {};
}

/** @brief The open mailbox screen's holder. */
QObject *mailbox(const WindowHarness &h)
{
    return h.property(QStringLiteral("mailbox-page"), "mailbox").value<QObject *>();
}

QVariant mailboxValue(const WindowHarness &h, const char *name)
{
    QObject *holder = mailbox(h);
    return holder ? holder->property(name) : QVariant();
}

/** @brief Waits until the window has drawn another frame (so what is shown now is painted). */
bool waitForPaint(WindowHarness &h)
{
    bool painted = false;
    const QMetaObject::Connection connection = QObject::connect(h.window(), &QQuickWindow::frameSwapped, h.window(),
                                                                [&painted] { painted = true; });
    h.window()->update();
    const bool ok = h.waitFor([&] { return painted; }, QStringLiteral("a painted frame"), 5000);
    QObject::disconnect(connection);
    return ok;
}

/** @brief Waits for the inbox of the open mailbox to show rows; then for them to be painted. */
bool waitForInboxRows(WindowHarness &h)
{
    return h.waitFor(
               [&] {
                   return mailboxValue(h, "current").toMap().value(QStringLiteral("role")) == QStringLiteral("inbox")
                       && rowCount(h) > 0;
               },
               QStringLiteral("inbox rows"))
        && waitForPaint(h);
}

/** @brief Opens a space through its chip in the folder menu; the space's mailbox `address` opens. */
bool openSpace(WindowHarness &h, const QString &space, const QString &address)
{
    return h.click(QStringLiteral("space-") + space)
        && h.waitFor([&] { return h.property(QStringLiteral("mailbox-page"), "address").toString() == address; },
                     QStringLiteral("the mailbox screen of ") + address);
}

/** @brief Gives the open password dialog a password and waits for its answer. */
bool answerPasswordDialog(WindowHarness &h, const QString &password)
{
    return h.waitForItem(QStringLiteral("mailbox-password")) && h.clearText(QStringLiteral("mailbox-password"))
        && h.typeText(QStringLiteral("mailbox-password"), password) && (h.key(Qt::Key_Return), true);
}

} // namespace

class TestE2EMailbox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inboxFoldersAndSearch()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInboxRows(h));
        // KESTRIM_E2E_SHOTS=DIR keeps a picture of the signed-in inbox, for looking at the real screen.
        if (const QString dir = qEnvironmentVariable("KESTRIM_E2E_SHOTS"); !dir.isEmpty())
            QVERIFY(h.screenshot(dir + QStringLiteral("/mailbox-inbox.png")));
        const QString inbox = QStringLiteral("folder-") + mailboxValue(h, "current").toMap().value("name").toString();
        QVERIFY(h.item(inbox));
        QVERIFY(h.item(inbox)->property("selected").toBool());

        // Another folder from the menu.
        const QString sent = folderEntry(h, QStringLiteral("Enviados"));
        QVERIFY(!sent.isEmpty());
        QVERIFY(h.click(sent));
        QVERIFY(h.waitFor(
            [&] {
                return mailboxValue(h, "current").toMap().value(QStringLiteral("label")) == QStringLiteral("Enviados")
                    && !mailboxValue(h, "loading").toBool() && rowCount(h) > 0;
            },
            QStringLiteral("the sent folder's rows")));
        QVERIFY(h.item(sent)->property("selected").toBool());
        const qint64 sentTotal = mailboxValue(h, "total").toLongLong();
        QVERIFY(sentTotal > 0);

        // A word every sent message of the demo is signed with, then one that nothing holds.
        QVERIFY(h.typeText(QStringLiteral("search"), QStringLiteral("Ana")));
        h.key(Qt::Key_Return);
        QVERIFY(h.waitFor(
            [&] {
                return mailboxValue(h, "query") == QStringLiteral("Ana") && !mailboxValue(h, "loading").toBool()
                    && mailboxValue(h, "total").toLongLong() > 0 && rowCount(h) > 0;
            },
            QStringLiteral("the search's results")));
        QVERIFY(h.clearText(QStringLiteral("search")));
        QVERIFY(h.typeText(QStringLiteral("search"), QStringLiteral("zzqx-nada-aqui")));
        h.key(Qt::Key_Return);
        QVERIFY(h.waitFor(
            [&] {
                return mailboxValue(h, "query") == QStringLiteral("zzqx-nada-aqui")
                    && !mailboxValue(h, "loading").toBool() && rowCount(h) == 0;
            },
            QStringLiteral("a search without results")));
        QCOMPARE(mailboxValue(h, "total").toLongLong(), 0);

        // Escape leaves the search: the field empties and the folder's list comes back.
        h.key(Qt::Key_Escape);
        QVERIFY(h.waitFor(
            [&] {
                return mailboxValue(h, "query").toString().isEmpty() && !mailboxValue(h, "loading").toBool()
                    && rowCount(h) > 0;
            },
            QStringLiteral("the folder after the search")));
        QCOMPARE(h.text(QStringLiteral("search")), QString());
        QCOMPARE(mailboxValue(h, "total").toLongLong(), sentTotal);
        QCOMPARE(mailboxValue(h, "current").toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Enviados"));
    }

    void changedMailboxPasswordIsAskedForAndRecovers()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInboxRows(h));

        // Broken before the mailbox opens: the screen that asks for the new password.
        QVERIFY(h.breakPassword(kCompanyMailbox, QStringLiteral("nova-senha-1")));
        QVERIFY(openSpace(h, QStringLiteral("Trabalho"), kCompanyMailbox));
        QVERIFY(h.waitForItem(QStringLiteral("password-expired")));
        QVERIFY(waitForPaint(h));
        QCOMPARE(h.text(QStringLiteral("password-expired-title")),
                 QStringLiteral("A senha de ") + kCompanyMailbox + QStringLiteral(" mudou"));
        QVERIFY(h.click(QStringLiteral("update-password")));
        QVERIFY(answerPasswordDialog(h, QStringLiteral("senha-errada")));
        QVERIFY(
            h.waitFor([&] { return !h.property(QStringLiteral("mailbox-password"), "errorText").toString().isEmpty(); },
                      QStringLiteral("the refusal in the password dialog")));
        QVERIFY(answerPasswordDialog(h, QStringLiteral("nova-senha-1")));
        QVERIFY(h.waitForGone(QStringLiteral("mailbox-password")));
        QVERIFY(waitForInboxRows(h));
        QVERIFY(!h.item(QStringLiteral("password-expired")));

        // Broken while it is open: the banner over the mailbox, and the same prompt.
        QVERIFY(h.breakPassword(kCompanyMailbox, QStringLiteral("nova-senha-2")));
        QVERIFY(h.waitForItem(QStringLiteral("password-banner")));
        QCOMPARE(h.text(QStringLiteral("password-banner")),
                 QStringLiteral("A senha de ") + kCompanyMailbox
                     + QStringLiteral(" mudou. Atualize para voltar a receber os e-mails dela."));
        QVERIFY(rowCount(h) > 0);
        // The banner pushes the list down: click once that layout is on screen.
        QVERIFY(waitForPaint(h));
        QVERIFY(h.click(QStringLiteral("password-banner-update")));
        QVERIFY(answerPasswordDialog(h, QStringLiteral("nova-senha-2")));
        QVERIFY(h.waitForGone(QStringLiteral("password-banner")));
        QVERIFY(waitForInboxRows(h));
    }

    // A message open on its own page (the narrow layout) belongs to its mailbox: opening another
    // mailbox from the command palette takes the page away with the old mailbox's screen.
    void aMessagePageLeavesWithItsMailbox()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        const QString subject = QStringLiteral("Orçamento da obra");
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("obra@exemplo.com.br"), subject, QStringLiteral("Segue."))
                > 0);
        QVERIFY(h.signIn());
        h.window()->resize(700, 720);
        QQuickItem *row = nullptr;
        QVERIFY(h.waitFor(
            [&] {
                const QList<QQuickItem *> rows = shownWithPrefix(h, QStringLiteral("msg-"));
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&](QQuickItem *r) { return r->property("subjectText") == subject; });
                row = it == rows.end() ? nullptr : *it;
                return row != nullptr;
            },
            QStringLiteral("the row")));
        QVERIFY(h.click(row->objectName()));
        QVERIFY(h.waitForItem(QStringLiteral("message-page")));
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("message-subject")) == subject; },
                          QStringLiteral("the message on its page")));

        const QString other = QStringLiteral("anasouza.rj@gmail.com");
        QVERIFY(h.runCommand(QStringLiteral("caixa anasouza"), QStringLiteral("mailbox-") + other));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("mailbox-page"), "address").toString() == other; },
                          QStringLiteral("the other mailbox's screen")));
        QVERIFY(h.waitForGone(QStringLiteral("message-page")));
        QVERIFY(h.scriptFaults().isEmpty());
    }

    // The inbox shows after "Entrar" and after every start that finds the stored session. It also prints
    // how long the first rows took to be painted, for reading by eye; nothing here depends on speed.
    void theInboxShowsAfterSignInAndEveryStoredStart()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QVERIFY(h.typeText(QStringLiteral("email"), h.demoEmail()));
        QVERIFY(h.typeText(QStringLiteral("password"), h.demoPassword()));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(h.click(QStringLiteral("submit")));
        QVERIFY(waitForInboxRows(h));
        const qint64 signIn = timer.elapsed();

        QList<qint64> restarts;
        for (int run = 0; run < 3; ++run) {
            timer.restart();
            QVERIFY(h.restart());
            QVERIFY(waitForInboxRows(h));
            restarts.append(timer.elapsed());
        }
        std::sort(restarts.begin(), restarts.end());
        qInfo(
            "first inbox rows painted: %lld ms after \"Entrar\"; %lld/%lld/%lld ms after a start with a stored session",
            signIn, restarts[0], restarts[1], restarts[2]);
    }
};

KESTRIM_E2E_MAIN(TestE2EMailbox)
#include "tst_e2e_mailbox.moc"
