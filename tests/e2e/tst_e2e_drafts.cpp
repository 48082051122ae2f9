// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys of kept drafts against the local service: a long body written, the client ended without
// closing anything and started again gives the draft back whole, and it sends; switching space and
// back gives the open draft back; closing the window over a draft asks, and "Guardar e sair" keeps
// it for the next start while "Descartar" does not; signing out over a draft asks too. A send held
// for its undo delay can be called back into the compose window, and then goes once; closing the
// window during the delay sends it first.
#include "window_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

const QString gmail = QStringLiteral("anasouza.rj@gmail.com");
// This mailbox is the one expected on screen after the click on space-Trabalho. The other address
// serves here just as a recipient or a sender.
const QString company = QStringLiteral("ana@souzaarquitetura.com.br");

// Worked out again on every call, because Qt builds AppDataLocation from the application and
// organisation names set at that moment. The result has to be the folder the client itself writes
// to, or the counts below look at the wrong place.
QString draftsRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/drafts");
}

// Every kept draft file (not its attachments) of every account.
QStringList draftFiles()
{
    // A folder that does not exist yet gives an empty list, the same as a folder without drafts.
    // The iterator promises no order, so callers take first() when they expect a single file.
    QStringList out;
    QDirIterator it(draftsRoot(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files under a folder named aside do not count as kept drafts, so one lying there does
        // not upset the checks for exactly one file or none.
        if (!path.contains(QStringLiteral("/aside/")))
            out.append(path);
    }
    return out;
}

// A file that cannot be opened reads as empty bytes. Inside a polled condition that just means
// "not yet", and the next poll tries again.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the page first and then for at least one row, so it suits mailboxes that already hold
// a message; an empty one would run into the timeout.
bool mailboxShown(WindowHarness &h, const QString &address)
{
    return h.waitForItem(QStringLiteral("mailbox:") + address)
        && h.waitFor([&] { return !h.items(QStringLiteral("subject")).isEmpty(); }, QStringLiteral("the message list"));
}

// 400 numbered lines, so a lost or swapped paragraph changes the text. The accents, dashes and
// curly quotes take several bytes in UTF-8 and so test the encoding on the way to disk and back.
// There is no newline at the end, so what writeDraft types lands on the last paragraph.
QString longBody()
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(
            QStringLiteral("Parágrafo %1: as medidas da planta, revistas com a equipe — “sem perder nada”.").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// Opens "Escrever" and writes a recipient, a subject and `body` (set whole, then a few keys typed at its end).
bool writeDraft(WindowHarness &h, const QString &to, const QString &subject, const QString &body)
{
    // The comma after the address closes it into a chip, which composeShows counts later.
    if (!h.click(QStringLiteral("menu-compose"))
        || !h.typeText(QStringLiteral("recipient-to"), to + QStringLiteral(","))
        || !h.typeText(QStringLiteral("compose-subject"), subject))
        return false;
    QQuickItem *editor = h.waitForItem(QStringLiteral("compose-body"));
    if (!editor)
        return false;
    // Setting the property spares typing hundreds of lines key by key. The keys sent afterwards
    // still go through the editor as a user's would.
    editor->setProperty("text", body);
    editor->forceActiveFocus();
    // Typed keys go in at the cursor of the focused item, so focus and cursor are both placed
    // before typing.
    editor->setProperty("cursorPosition", editor->property("length").toInt());
    h.type(QStringLiteral(" Fim."));
    // The body ends up longer than the argument: "Quase pronto." becomes "Quase pronto. Fim.", and
    // that longer text is what callers must compare with.
    return h.waitFor([&] { return editor->property("text").toString() == body + QStringLiteral(" Fim."); },
                     QStringLiteral("the typed body"));
}

// The kept copy on disk holds `text` (the autosave ran).
bool savedOnDisk(WindowHarness &h, const QString &text)
{
    // The search runs over the raw bytes of the JSON file, so `text` has to be something JSON
    // writes unescaped. "Fim." is found; a text with line breaks would not be, since JSON stores
    // them as escapes.
    return h.waitFor(
        [&] {
            // Listed and read afresh on each poll, as the file may appear or be rewritten while
            // waiting. Two draft files fail the condition as much as none.
            const QStringList files = draftFiles();
            return files.size() == 1 && readAll(files.first()).contains(text.toUtf8());
        },
        QStringLiteral("the draft saved on disk"));
}

// All three parts must hold in the same poll, so a window still being filled in keeps the wait
// going. The recipient is checked by the number of chips, not by address.
bool composeShows(WindowHarness &h, const QString &subject, const QString &body)
{
    return h.waitFor(
        [&] {
            return h.text(QStringLiteral("compose-subject")) == subject
                && h.text(QStringLiteral("compose-body")) == body
                && h.items(QStringLiteral("recipient-chip")).size() == 1;
        },
        QStringLiteral("the compose window with the kept draft"));
}

bool recoveredOffered(WindowHarness &h)
{
    return h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == QStringLiteral("Rascunho recuperado"); },
                     QStringLiteral("the notice \"Rascunho recuperado\""));
}

// Recognised by the label of its keep button, which lets the same helper serve both closing the
// window and signing out.
bool questionAsked(WindowHarness &h)
{
    return h.waitFor([&] { return h.text(QStringLiteral("unsent-keep")) == QStringLiteral("Guardar e sair"); },
                     QStringLiteral("the question's buttons"));
}

// List rows on screen with this subject.
int rowsWithSubject(WindowHarness &h, const QString &subject)
{
    // A count instead of a yes or no, so that a message sent twice shows up as 2.
    int n = 0;
    for (QQuickItem *i : h.items(QStringLiteral("subject")))
        n += i->property("text").toString() == subject ? 1 : 0;
    return n;
}

// A caller that must sit through a send delay passes a longer timeout than the default.
bool snackShows(WindowHarness &h, const QString &text, int timeoutMs = WindowHarness::kDefaultTimeoutMs)
{
    return h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == text; },
                     QStringLiteral("the notice \"%1\"").arg(text), timeoutMs);
}

} // namespace

// Each slot builds its own WindowHarness and signs in afresh. The checks for exactly one draft
// file need the store to hold no drafts when a slot begins, although some slots end with one still
// kept.
class TestE2EDrafts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLongBodyOutlivesTheClientAndSends()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        const QString body = longBody() + QStringLiteral(" Fim.");
        QVERIFY(writeDraft(h, gmail, QStringLiteral("Planta revisada"), longBody()));
        // "Fim." is typed last, so finding it on disk shows that the autosave caught up with the
        // end of the body. Restarting before that would test an older copy.
        QVERIFY(savedOnDisk(h, QStringLiteral("Fim.")));
        const QString file = draftFiles().first();
        const QByteArray written = readAll(file);

        // Ended with the compose window open: nothing is written on the way down, so a kill finds the same file.
        QVERIFY(h.restart());
        // Compared byte for byte before waiting for the sign-in and before the draft is reopened.
        QCOMPARE(readAll(file), written);
        QVERIFY(h.waitSignedIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(recoveredOffered(h));
        QVERIFY(h.click(QStringLiteral("snackBarAction")));
        QVERIFY(composeShows(h, QStringLiteral("Planta revisada"), body));
        // The cursor is back where it was, at the end of the body.
        QCOMPARE(h.property(QStringLiteral("compose-body"), "cursorPosition").toInt(), body.size());

        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == QStringLiteral("Mensagem enviada"); },
                          QStringLiteral("the notice \"Mensagem enviada\"")));
        QVERIFY(draftFiles().isEmpty());
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        // Passes when the wait runs out, so this step takes the full 1.5 seconds on a good run.
        QVERIFY(!h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == QStringLiteral("Rascunho recuperado"); },
                           QStringLiteral("no draft offered after it was sent (expected)"), 1500));
        QVERIFY(h.scriptFaults().isEmpty());
    }

    void switchingSpaceAndBackGivesTheDraftBack()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(
            writeDraft(h, gmail, QStringLiteral("Ida e volta"), QStringLiteral("Escrito antes de trocar de espaço.")));

        // Leaves the space without waiting for savedOnDisk, so the text has to survive a switch
        // made right after the last key.
        QVERIFY(h.click(QStringLiteral("space-Trabalho")));
        QVERIFY(mailboxShown(h, company));
        QVERIFY(!h.item(QStringLiteral("compose-window")));
        QVERIFY(h.click(QStringLiteral("space-Pessoal")));
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(
            composeShows(h, QStringLiteral("Ida e volta"), QStringLiteral("Escrito antes de trocar de espaço. Fim.")));
        // Given back, not offered as one left behind.
        QVERIFY(h.text(QStringLiteral("snackBar")) != QStringLiteral("Rascunho recuperado"));
        // Still one file: coming back must go on with the same draft and not leave a second copy
        // beside it.
        QCOMPARE(draftFiles().size(), 1);
        QVERIFY(h.scriptFaults().isEmpty());
    }

    void closingTheWindowOverADraftAsks()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(writeDraft(h, gmail, QStringLiteral("Antes de sair"), QStringLiteral("Quase pronto.")));

        h.window()->close();
        QVERIFY(questionAsked(h));
        QCOMPARE(h.text(QStringLiteral("unsent-discard")), QStringLiteral("Descartar"));
        QCOMPARE(h.text(QStringLiteral("unsent-cancel")), QStringLiteral("Cancelar"));
        QVERIFY(h.click(QStringLiteral("unsent-cancel")));
        QVERIFY(h.waitForGone(QStringLiteral("unsent-keep")));
        QVERIFY(h.window()->isVisible());
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Quase pronto. Fim."));

        // Closing a second time must ask again; the earlier "Cancelar" settles that one attempt
        // alone.
        h.window()->close();
        QVERIFY(questionAsked(h));
        QVERIFY(h.click(QStringLiteral("unsent-keep")));
        QVERIFY(h.waitFor([&] { return !h.window()->isVisible(); }, QStringLiteral("the window closed")));
        QCOMPARE(draftFiles().size(), 1);

        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(recoveredOffered(h));
        QVERIFY(h.click(QStringLiteral("snackBarAction")));
        QVERIFY(composeShows(h, QStringLiteral("Antes de sair"), QStringLiteral("Quase pronto. Fim.")));

        // "Descartar" closes without keeping it.
        h.window()->close();
        QVERIFY(questionAsked(h));
        QVERIFY(h.click(QStringLiteral("unsent-discard")));
        QVERIFY(h.waitFor([&] { return !h.window()->isVisible(); }, QStringLiteral("the window closed")));
        // The file had been kept by the earlier "Guardar e sair", so discarding has to remove a
        // copy from a previous run too.
        QVERIFY(draftFiles().isEmpty());
        QVERIFY(h.scriptFaults().isEmpty());
    }

    void signingOutOverADraftAsksAndKeepsItForTheAccount()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(writeDraft(h, gmail, QStringLiteral("Para depois"), QStringLiteral("Continua amanhã.")));

        QVERIFY(h.click(QStringLiteral("signOut")));
        QVERIFY(questionAsked(h));
        QVERIFY(h.click(QStringLiteral("unsent-keep")));
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QCOMPARE(draftFiles().size(), 1);

        // The client is not restarted here: the draft has to come back through a new sign-in to
        // the same account within one run.
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        QVERIFY(recoveredOffered(h));
        QVERIFY(h.click(QStringLiteral("snackBarAction")));
        QVERIFY(composeShows(h, QStringLiteral("Para depois"), QStringLiteral("Continua amanhã. Fim.")));
        QVERIFY(h.scriptFaults().isEmpty());
    }

    void aSendCanBeCalledBackAndThenGoesOnce()
    {
        HarnessOptions options;
        // The delay has to outlast the steps up to Ctrl+Z. If the message went before that, there
        // would be nothing left to call back.
        options.sendDelaySeconds = 10;
        WindowHarness h({}, options);
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        const QString subject = QStringLiteral("Ata da reunião");
        QVERIFY(writeDraft(h, h.demoEmail(), subject, QStringLiteral("Primeira versão.")));

        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitForGone(QStringLiteral("compose-window")));
        QVERIFY(snackShows(h, QStringLiteral("Enviando…")));
        QCOMPARE(h.text(QStringLiteral("snackBarAction")), QStringLiteral("Desfazer"));
        // Ctrl+Z from the list is "Desfazer": the window comes back as it was.
        QVERIFY(h.waitFor(
            [&] {
                // Ctrl+Z goes to whatever holds the keyboard, so it is pressed once the mailbox
                // view reports that its keys work again. A missing view counts as not ready.
                QObject *view = h.property(QStringLiteral("mailbox-page"), "view").value<QObject *>();
                return view && view->property("keysHere").toBool();
            },
            QStringLiteral("the keyboard back in the mailbox")));
        h.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(composeShows(h, subject, QStringLiteral("Primeira versão. Fim.")));

        QQuickItem *editor = h.item(QStringLiteral("compose-body"));
        editor->forceActiveFocus();
        editor->setProperty("cursorPosition", editor->property("length").toInt());
        h.type(QStringLiteral(" Revisada."));
        h.key(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(h.waitForGone(QStringLiteral("compose-window")));
        // The second send waits out its own 10 seconds before this notice can appear, hence the
        // 40-second limit.
        QVERIFY(snackShows(h, QStringLiteral("Mensagem enviada"), 40000));
        // At least one, so that a doubled message gets past this wait and fails at the exact count
        // further down.
        QVERIFY(h.waitFor([&] { return rowsWithSubject(h, subject) >= 1; },
                          QStringLiteral("the sent message in the list")));
        // Every arrival before a later one shows first: one row means the called-back copy never went.
        QVERIFY(h.deliverMail(h.demoEmail(), gmail, QStringLiteral("Depois da ata"), QStringLiteral("x")) > 0);
        QVERIFY(h.waitFor([&] { return rowsWithSubject(h, QStringLiteral("Depois da ata")) == 1; },
                          QStringLiteral("a later message")));
        QCOMPARE(rowsWithSubject(h, subject), 1);
        QVERIFY(draftFiles().isEmpty());
        QVERIFY(h.scriptFaults().isEmpty());
    }

    void closingDuringTheDelaySendsFirst()
    {
        HarnessOptions options;
        // Long enough that the message is still waiting when the window is closed; with a short
        // delay it could go by itself and the test would show nothing about closing.
        options.sendDelaySeconds = 30;
        WindowHarness h({}, options);
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        const QString subject = QStringLiteral("Antes de fechar");
        QVERIFY(writeDraft(h, h.demoEmail(), subject, QStringLiteral("Enviada mesmo assim.")));
        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(snackShows(h, QStringLiteral("Enviando…")));
        // The draft stays on disk while the send is pending, and is gone by the time the window
        // has closed.
        QCOMPARE(draftFiles().size(), 1);

        h.window()->close();
        QVERIFY(h.waitFor([&] { return !h.window()->isVisible(); },
                          QStringLiteral("the window closed once the message went")));
        QVERIFY(draftFiles().isEmpty());

        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(mailboxShown(h, h.demoEmail()));
        // The message was addressed to the open mailbox itself, so its own list shows whether it
        // went, and exactly one row shows that the restart did not send it again.
        QVERIFY(h.waitFor([&] { return rowsWithSubject(h, subject) == 1; },
                          QStringLiteral("the message sent before closing")));
        QVERIFY(h.text(QStringLiteral("snackBar")) != QStringLiteral("Rascunho recuperado"));
        QVERIFY(h.scriptFaults().isEmpty());
    }
};

KESTRIM_E2E_MAIN(TestE2EDrafts)
#include "tst_e2e_drafts.moc"
