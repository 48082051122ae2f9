// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the message list of the real window against the local service: checking rows and
// archiving them, new mail arriving on top of the open inbox, the inbox tabs and their counts, and
// the list driven from the keyboard.
#include "window_harness.h"

#include <QColor>

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <functional>

namespace {

/**
 * @brief Whether the list shows this row now: a list that reuses its rows keeps the ones it put aside
 * for later, hidden from drawing but still visible items with their last names.
 */
bool inUse(QQuickItem *row)
{
    for (QQuickItem *up = row->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickListView"))
            continue;
        QQuickItem *shown = nullptr;
        QMetaObject::invokeMethod(up, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, shown),
                                  Q_ARG(int, row->property("index").toInt()));
        return shown == row;
    }
    return true;
}

/** @brief The message rows inside the window, top to bottom. */
QList<QQuickItem *> rows(const WindowHarness &h)
{
    QList<QQuickItem *> found;
    const QRectF window(QPointF(0, 0), QSizeF(h.window()->size()));
    found = h.findItems([&](QQuickItem *item) {
        if (!item->objectName().startsWith(QLatin1String("msg-")) || !inUse(item))
            return false;
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(window);
    });
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return found;
}

QStringList subjects(const WindowHarness &h)
{
    QStringList out;
    for (QQuickItem *row : rows(h))
        out.append(row->property("subjectText").toString());
    return out;
}

QString firstSubject(const WindowHarness &h)
{
    const QStringList all = subjects(h);
    return all.isEmpty() ? QString() : all.first();
}

QVariant holder(const WindowHarness &h, const char *name)
{
    QObject *mailbox = h.property(QStringLiteral("mailbox-page"), "mailbox").value<QObject *>();
    return mailbox ? mailbox->property(name) : QVariant();
}

// The journeys act on the first three rows; on a loaded machine they can come in over more than one frame.
bool waitForInbox(WindowHarness &h)
{
    return h.waitFor(
        [&] {
            return holder(h, "current").toMap().value(QStringLiteral("role")) == QStringLiteral("inbox")
                && rows(h).size() >= 3;
        },
        QStringLiteral("inbox rows"));
}

bool waitForSnack(const WindowHarness &h, const QString &text)
{
    return h.waitFor([&] { return h.text(QStringLiteral("snackBar")) == text; }, QStringLiteral("the snack ") + text);
}

/** @brief The folder menu's entry with this label; empty when not shown. */
QString folderEntry(const WindowHarness &h, const QString &label)
{
    QList<QQuickItem *> found;
    found = h.findItems([&](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("folder-")) && item->property("label").toString() == label;
    });
    return found.isEmpty() ? QString() : found.first()->objectName();
}

int tabCount(const WindowHarness &h, const QString &id)
{
    return h.property(QStringLiteral("tab-") + id, "count").toInt();
}

} // namespace

class TestE2EList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkThreeAndArchive()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));

        const QList<QQuickItem *> shown = rows(h);
        QVERIFY(shown.size() >= 3);
        QStringList archived;
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            archived.append(shown.at(i)->property("subjectText").toString());
            keys.append(shown.at(i)->objectName());
            QVERIFY(h.click(QStringLiteral("check-") + shown.at(i)->property("uid").toString()));
        }
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("checked-count")) == QStringLiteral("3"); },
                          QStringLiteral("three checked")));
        QVERIFY(h.click(QStringLiteral("action-archive")));
        QVERIFY(h.waitFor(
            [&] {
                return std::none_of(keys.cbegin(), keys.cend(),
                                    [&](const QString &key) { return h.item(key) != nullptr; });
            },
            QStringLiteral("the archived rows gone")));
        QVERIFY(waitForSnack(h, QStringLiteral("3 mensagens arquivadas")));
        QVERIFY(!h.item(QStringLiteral("checked-count")));

        const QString archive = folderEntry(h, QStringLiteral("Arquivo"));
        QVERIFY(!archive.isEmpty());
        QVERIFY(h.click(archive));
        QVERIFY(h.waitFor(
            [&] {
                const QStringList listed = subjects(h);
                return holder(h, "current").toMap().value(QStringLiteral("role")) == QStringLiteral("archive")
                    && std::all_of(archived.cbegin(), archived.cend(),
                                   [&](const QString &s) { return listed.contains(s); });
            },
            QStringLiteral("the archive holding ") + archived.join(QStringLiteral(", "))));
    }

    void newMailAppearsOnTop()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));
        const int before = int(holder(h, "total").toLongLong());

        const QString subject = QStringLiteral("Chegou agora, sem atualizar");
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), subject, QStringLiteral("Olá"))
                > 0);
        QVERIFY(h.waitFor([&] { return firstSubject(h) == subject; }, QStringLiteral("the delivered message on top")));
        QCOMPARE(int(holder(h, "total").toLongLong()), before + 1);
        // Unread: its row is bold.
        QQuickItem *top = rows(h).first();
        QVERIFY(!top->property("seen").toBool());
    }

    void tabsSwitchAndCount()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));
        QVERIFY(h.waitForItem(QStringLiteral("category-tabs")));
        QVERIFY(h.property(QStringLiteral("tab-primary"), "selected").toBool());

        // The badges show the holder's unread counts per tab.
        const QVariantMap counts = holder(h, "categoryCounts").toMap();
        const int promotions =
            counts.value(QStringLiteral("promotions")).toMap().value(QStringLiteral("unseen")).toInt();
        QCOMPARE(tabCount(h, QStringLiteral("promotions")), promotions);

        // Mail for another tab raises that tab's count while the first tab stays open.
        const QString subject = QStringLiteral("Oferta da semana");
        QVERIFY(h.devPost(QStringLiteral("/dev/deliver"),
                          {{QStringLiteral("mailbox"), h.demoEmail()},
                           {QStringLiteral("from"), QStringLiteral("ofertas@loja.com.br")},
                           {QStringLiteral("subject"), subject},
                           {QStringLiteral("text"), QStringLiteral("Descontos")},
                           {QStringLiteral("category"), QStringLiteral("promotions")}}));
        QVERIFY(h.waitFor([&] { return tabCount(h, QStringLiteral("promotions")) == promotions + 1; },
                          QStringLiteral("the promotions count raised")));
        QVERIFY(!subjects(h).contains(subject));

        QVERIFY(h.click(QStringLiteral("tab-promotions")));
        QVERIFY(h.waitFor(
            [&] {
                return holder(h, "category").toMap().value(QStringLiteral("id")) == QStringLiteral("promotions")
                    && firstSubject(h) == subject;
            },
            QStringLiteral("the promotions tab open with the new offer on top")));
        QVERIFY(h.property(QStringLiteral("tab-promotions"), "selected").toBool());
        QVERIFY(!h.property(QStringLiteral("tab-primary"), "selected").toBool());
    }

    void keyboardChecksArchivesAndStars()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));

        // Right after sign-in the list has the keyboard: j makes a row current without a click.
        QVERIFY(h.waitFor(
            [&] {
                for (QQuickItem *it = h.window()->activeFocusItem(); it; it = it->parentItem()) {
                    if (it->objectName() == QLatin1String("list-pane"))
                        return true;
                }
                return false;
            },
            QStringLiteral("the keyboard in the list after sign-in")));
        h.key(Qt::Key_J);
        QVERIFY(h.waitFor(
            [&] {
                const QList<QQuickItem *> shownRows = rows(h);
                return std::any_of(shownRows.cbegin(), shownRows.cend(),
                                   [](QQuickItem *r) { return r->property("current").toBool(); });
            },
            QStringLiteral("a current row after j")));

        // Checking a row with the mouse gives the list the keyboard; Escape unchecks.
        const QList<QQuickItem *> shown = rows(h);
        QVERIFY(shown.size() >= 3);
        const QString first = shown.at(0)->objectName();
        QVERIFY(h.click(QStringLiteral("check-") + shown.at(0)->property("uid").toString()));
        QVERIFY(h.waitForItem(QStringLiteral("checked-count")));
        h.key(Qt::Key_Escape);
        QVERIFY(h.waitForGone(QStringLiteral("checked-count")));

        // x checks the current row and e archives the checked rows.
        h.key(Qt::Key_X);
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("checked-count")) == QStringLiteral("1"); },
                          QStringLiteral("one checked")));
        h.key(Qt::Key_E);
        QVERIFY(h.waitForGone(first));
        QVERIFY(waitForSnack(h, QStringLiteral("Mensagem arquivada")));

        // j moves to the next row and s stars or unstars it.
        h.key(Qt::Key_J);
        QQuickItem *current = nullptr;
        QVERIFY(h.waitFor(
            [&] {
                for (QQuickItem *row : rows(h)) {
                    if (row->property("current").toBool())
                        current = row;
                }
                return current != nullptr;
            },
            QStringLiteral("a current row")));
        const QString name = current->objectName();
        const bool starred = current->property("flagged").toBool();
        h.key(Qt::Key_S);
        QVERIFY(
            waitForSnack(h, starred ? QStringLiteral("Mensagem sem estrela") : QStringLiteral("Mensagem com estrela")));
        QVERIFY(h.waitFor([&] { return h.property(name, "flagged").toBool() == !starred; },
                          QStringLiteral("the star changed")));
    }

    void undoPutsArchivedRowsBack()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));
        const QStringList top = subjects(h).mid(0, 3);
        // Back in the inbox on the service, a message has a new uid: the list read again shows it.
        const auto readAgain = [&](const QString &uidBefore) {
            return h.waitFor(
                [&] { return !rows(h).isEmpty() && rows(h).at(0)->property("uid").toString() != uidBefore; },
                QStringLiteral("the list read again after the undo"));
        };
        const QString archivedUid = rows(h).at(0)->property("uid").toString();
        for (QQuickItem *row : rows(h).mid(0, 3))
            QVERIFY(h.click(QStringLiteral("check-") + row->property("uid").toString()));
        QVERIFY(h.waitFor([&] { return h.text(QStringLiteral("checked-count")) == QStringLiteral("3"); },
                          QStringLiteral("three checked")));
        h.key(Qt::Key_E);
        QVERIFY(waitForSnack(h, QStringLiteral("3 mensagens arquivadas")));
        QCOMPARE(h.text(QStringLiteral("snackBarAction")), QStringLiteral("Desfazer"));
        QVERIFY(
            h.waitFor([&] { return !subjects(h).contains(top.first()); }, QStringLiteral("the archived rows gone")));

        QVERIFY(h.waitFor(
            [&] {
                return h.property(QStringLiteral("snackBarClose"), "x").toReal()
                    > h.property(QStringLiteral("snackBarAction"), "x").toReal()
                    || !h.property(QStringLiteral("snackBarClose"), "visible").toBool();
            },
            QStringLiteral("the snack bar laid out")));
        QVERIFY(h.click(QStringLiteral("snackBarAction")));
        QVERIFY(h.waitFor([&] { return subjects(h).mid(0, 3) == top; },
                          QStringLiteral("the three rows back in their places")));
        QVERIFY(readAgain(archivedUid));
        QVERIFY(h.waitFor([&] { return subjects(h).mid(0, 3) == top; },
                          QStringLiteral("the three rows, under their new uids")));

        // Ctrl+Z does the same while the snack bar shows.
        const QString firstUid = rows(h).at(0)->property("uid").toString();
        QVERIFY(h.click(QStringLiteral("check-") + firstUid));
        h.key(Qt::Key_E);
        QVERIFY(waitForSnack(h, QStringLiteral("Mensagem arquivada")));
        QVERIFY(h.waitFor([&] { return !subjects(h).contains(top.first()); }, QStringLiteral("the archived row gone")));
        h.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(h.waitFor([&] { return subjects(h).mid(0, 3) == top; }, QStringLiteral("the row back after Ctrl+Z")));
        QVERIFY(readAgain(firstUid));

        // The service has them back: a fresh start of the client lists them in the inbox.
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(waitForInbox(h));
        QVERIFY(h.waitFor([&] { return subjects(h).mid(0, 3) == top; },
                          QStringLiteral("the three rows in the inbox after a restart")));
        QVERIFY(h.scriptFaults().isEmpty());
    }

    // Ctrl+K reaches what the menus and keys do: a folder by a part of its name, an action on the
    // checked row; "?" lists the keys.
    void theCommandPaletteGoesAndActs()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(waitForInbox(h));
        const auto typeInPalette = [&](const QString &text) {
            if (!h.openPalette())
                return false;
            h.type(text);
            return true;
        };

        QVERIFY(typeInPalette(QStringLiteral("lixe")));
        QVERIFY(h.waitFor([&] { return h.item(QStringLiteral("command-folder-Lixeira")) != nullptr; },
                          QStringLiteral("the trash among the results")));
        h.key(Qt::Key_Return);
        QVERIFY(h.waitFor(
            [&] { return holder(h, "current").toMap().value(QStringLiteral("role")) == QStringLiteral("trash"); },
            QStringLiteral("the trash open")));
        QVERIFY(h.waitForGone(QStringLiteral("command-palette-field")));

        // Nothing found says so; Escape closes and the keyboard is back in the mailbox.
        QVERIFY(typeInPalette(QStringLiteral("zzzz")));
        QVERIFY(h.waitForItem(QStringLiteral("command-palette-empty")));
        QCOMPARE(h.text(QStringLiteral("command-palette-empty")), QStringLiteral("Nenhum comando"));
        h.key(Qt::Key_Escape);
        QVERIFY(h.waitForGone(QStringLiteral("command-palette-field")));

        QVERIFY(typeInPalette(QStringLiteral("ir entrada")));
        h.key(Qt::Key_Return);
        QVERIFY(waitForInbox(h));
        // The inbox may still be filling in after the folder change: the row is checked once it holds.
        QString top;
        QVERIFY(h.waitFor(
            [&] {
                if (holder(h, "checkedCount").toInt() == 1)
                    return true;
                const QList<QQuickItem *> shown = rows(h);
                if (shown.isEmpty() || holder(h, "checkedCount").toInt() != 0)
                    return false;
                top = firstSubject(h);
                h.click(QStringLiteral("check-") + shown.at(0)->property("uid").toString());
                return holder(h, "checkedCount").toInt() == 1;
            },
            QStringLiteral("one checked row")));
        QVERIFY(typeInPalette(QStringLiteral("arquivar")));
        QVERIFY(h.waitFor([&] { return h.item(QStringLiteral("command-archive")) != nullptr; },
                          QStringLiteral("\"Arquivar\" among the results")));
        h.key(Qt::Key_Return);
        QVERIFY(waitForSnack(h, QStringLiteral("Mensagem arquivada")));
        QVERIFY(h.waitFor([&] { return !subjects(h).contains(top); }, QStringLiteral("the checked row archived")));

        // The keys of the screen, grouped (once the palette has gone: a closing pop-up still holds the keys).
        QVERIFY(h.waitForGone(QStringLiteral("command-palette-field")));
        h.key(Qt::Key_F1);
        QVERIFY(h.waitForItem(QStringLiteral("shortcuts-close")));
        QVERIFY(!h.findItems([](QQuickItem *i) {
                      return i->property("text").toString() == QStringLiteral("Arquivar");
                  }).isEmpty());
        QVERIFY(h.click(QStringLiteral("shortcuts-close")));
        QVERIFY(h.waitForGone(QStringLiteral("shortcuts-close")));

        // A page over the mailbox: the palette offers that page's commands, not the hidden mailbox's.
        QVERIFY(h.runCommand(QStringLiteral("contatos"), QStringLiteral("contacts")));
        QVERIFY(h.waitForItem(QStringLiteral("contacts-search")));
        QVERIFY(h.waitForGone(QStringLiteral("mailbox-page")));
        QVERIFY(typeInPalette(QStringLiteral("arquivar")));
        QVERIFY(h.waitForItem(QStringLiteral("command-palette-empty")));
        h.key(Qt::Key_Escape);
        QVERIFY(h.runCommand(QStringLiteral("voltar"), QStringLiteral("contacts-back")));
        QVERIFY(h.waitForGone(QStringLiteral("contacts-search")));
        QVERIFY(waitForInbox(h));

        // The theme changes at once and stays for the next start.
        const auto dark = [&] {
            return h.property(QStringLiteral("mailbox-page"), "color").value<QColor>().lightness() < 100;
        };
        QVERIFY(!dark());
        QVERIFY(typeInPalette(QStringLiteral("tema escuro")));
        QVERIFY(h.waitFor([&] { return h.item(QStringLiteral("command-theme-dark")) != nullptr; },
                          QStringLiteral("\"Tema escuro\" among the results")));
        h.key(Qt::Key_Return);
        QVERIFY(h.waitFor(dark, QStringLiteral("the window dark")));
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(waitForInbox(h));
        QVERIFY(dark());
        QVERIFY(h.scriptFaults().isEmpty());
    }
};

KESTRIM_E2E_MAIN(TestE2EList)
#include "tst_e2e_list.moc"
