// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the real window against the local service: spaces made and filled on the accounts
// screen and shown by the switchers in their colour, a mailbox linked after a refused password, a
// changed mailbox password given again, a notice schedule that survives a restart, and an inbox tab
// made with a sender that mail from that sender then lands in.
#include "window_harness.h"

#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace {

// Both mailboxes are used without being created here, so the demo data the service starts with
// must hold them under exactly these addresses.
const QString kCompanyMailbox = QStringLiteral("ana@souzaarquitetura.com.br");
const QString kGmailMailbox = QStringLiteral("anasouza.rj@gmail.com");

/** A QML `var` holds either a plain variant or a script value. */
QVariant plain(const QVariant &value)
{
    // `canConvert` is also true for types that merely convert to a script value, so the
    // `metaType()` test keeps the unwrapping to variants that really hold one. `toVariant()` then
    // turns script arrays and objects into lists and maps the helpers below can walk.
    return value.canConvert<QJSValue>() && value.metaType() == QMetaType::fromType<QJSValue>()
        ? value.value<QJSValue>().toVariant()
        : value;
}

/** The spaces the accounts screen shows, as the accounts holder gives them. */
QVariantList shownSpaces(const WindowHarness &h)
{
    // Read anew on every call, so a `waitFor` condition built on it sees the screen change between
    // polls.
    return plain(h.property(QStringLiteral("accountsPage"), "spaces")).toList();
}

// The first space with exactly this name, or an empty map when none has it. Callers poll with
// `isEmpty()` to tell that a space has not appeared yet.
QVariantMap spaceNamed(const WindowHarness &h, const QString &name)
{
    for (const QVariant &space : shownSpaces(h)) {
        if (space.toMap().value(QStringLiteral("name")).toString() == name)
            return space.toMap();
    }
    return {};
}

/** The name of the space that holds the mailbox on the accounts screen, or "". */
QString spaceOfMailbox(const WindowHarness &h, const QString &email)
{
    for (const QVariant &space : shownSpaces(h)) {
        // The comparison is case-sensitive. The linking test relies on that: an address typed with
        // capitals is found only if it was stored in lower case.
        for (const QVariant &mailbox : space.toMap().value(QStringLiteral("mailboxes")).toList()) {
            if (mailbox.toMap().value(QStringLiteral("email")).toString() == email)
                return space.toMap().value(QStringLiteral("name")).toString();
        }
    }
    return {};
}

/** Layouts place a freshly shown item on the next polish, which comes with the next frame. */
bool nextFrame(WindowHarness &h)
{
    bool swapped = false;
    // The window as context object makes the lambda run on the window's thread, even when the
    // signal comes from a render thread, so `swapped` is written and read on one thread.
    const QMetaObject::Connection connection = QObject::connect(h.window(), &QQuickWindow::frameSwapped, h.window(),
                                                                [&swapped] { swapped = true; });
    // An idle scene draws nothing by itself; without this request the wait could run out with no
    // frame to see.
    h.window()->update();
    const bool drawn = h.waitFor([&] { return swapped; }, QStringLiteral("a frame"));
    // The lambda refers to the local `swapped`, so the connection has to end before the function
    // returns, also when the wait failed.
    QObject::disconnect(connection);
    return drawn;
}

/** Clicks an item once it is shown and has stayed in place for a frame (menus and layouts settle late). */
bool settledClick(WindowHarness &h, const QString &name)
{
    // Kept across polls by the lambda below. It starts as a null rectangle, so an item with a size
    // cannot pass on the first poll and is measured at least twice, a frame apart.
    QRectF last;
    const bool still = h.waitFor(
        [&] {
            QQuickItem *target = h.item(name);
            if (!target || !nextFrame(h))
                return false;
            // Scene coordinates also catch a moving parent, such as a menu or page sliding in,
            // while the item's own x and y stay the same. With x at 300, 280 and 280 on three
            // polls, the third is the first to pass.
            const QRectF now = target->mapRectToScene(target->boundingRect());
            const bool same = now == last;
            last = now;
            return same;
        },
        QStringLiteral("item \"%1\" to stay in place").arg(name));
    return still && h.click(name);
}

/** The page stack takes no input while a page slides in or out. */
bool stackSettled(WindowHarness &h, const QString &pageName)
{
    return h.waitFor(
        [&] {
            // Hidden items are included so that the page is found even while it is not visible.
            // The stack is some ancestor of the page, so the loop climbs to the root; items
            // without a `busy` property read as false.
            QQuickItem *page = h.item(pageName, WindowHarness::Hidden::Included);
            for (QQuickItem *up = page; up; up = up->parentItem()) {
                if (up->property("busy").toBool())
                    return false;
            }
            // With no page the loop above never ran, which must not pass for a stack at rest: the
            // wait goes on until the page exists.
            return page != nullptr;
        },
        QStringLiteral("the page stack at rest"));
}

/** From the mailbox screen's switcher to the accounts screen. */
bool openAccounts(WindowHarness &h)
{
    // The order matters: the switcher's menu has to be open before its entry can be clicked, and
    // `&&` stops at the first step that fails. The last step keeps the caller's next click from
    // landing while the stack ignores input.
    return settledClick(h, QStringLiteral("current-space")) && settledClick(h, QStringLiteral("switch-_manage"))
        && h.waitForItem(QStringLiteral("accountsPage")) && stackSettled(h, QStringLiteral("accountsPage"));
}

bool closeAccounts(WindowHarness &h)
{
    // Once `accountsPage` is gone there is nothing left of it to climb from, so the stack is found
    // through `mailbox-page` instead.
    return settledClick(h, QStringLiteral("leadingButton")) && h.waitForGone(QStringLiteral("accountsPage"))
        && stackSettled(h, QStringLiteral("mailbox-page"));
}

/** Opens a mailbox through the title bar's switcher. */
bool openMailbox(WindowHarness &h, const QString &email)
{
    // Menu entries are named after the address they open. The click alone proves nothing, so the
    // helper returns only when the switcher itself reports the mailbox.
    return settledClick(h, QStringLiteral("current-space")) && settledClick(h, QStringLiteral("switch-") + email)
        && h.waitFor([&] { return h.property(QStringLiteral("current-space"), "mailbox").toString() == email; },
                     QStringLiteral("the switcher on ") + email);
}

/** The subjects of the message rows shown. */
QStringList shownSubjects(const WindowHarness &h)
{
    QList<QQuickItem *> rows;
    rows = h.findItems([](QQuickItem *item) { return item->objectName().startsWith(QLatin1String("msg-")); });
    QStringList subjects;
    for (QQuickItem *row : rows)
        subjects.append(row->property("subjectText").toString());
    return subjects;
}

/** The tabs the tab settings screen shows, as its holder gives them. */
QVariantMap settingsTabNamed(const WindowHarness &h, const QString &name)
{
    // An absent page or holder gives a null pointer here and an empty map below, so callers can
    // poll while the screen is still being built.
    QObject *settings = plain(h.property(QStringLiteral("tabsSettingsPage"), "settings")).value<QObject *>();
    if (!settings)
        return {};
    for (const QVariant &tab : settings->property("tabs").toList()) {
        if (tab.toMap().value(QStringLiteral("name")).toString() == name)
            return tab.toMap();
    }
    return {};
}

} // namespace

// Every test builds its own WindowHarness and signs in itself, so none depends on what another did
// or on their order. A failed QVERIFY returns from the test at once, and the harness is then
// destroyed with the scope.
class TestE2EAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newSpaceTakesAMailboxAndTheSwitchersShowItsColour()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(openAccounts(h));

        QVERIFY(settledClick(h, QStringLiteral("add-space")));
        QVERIFY(h.typeText(QStringLiteral("space-name"), QStringLiteral("Escola")));
        QVERIFY(settledClick(h, QStringLiteral("space-color-#9333EA")));
        QVERIFY(settledClick(h, QStringLiteral("space-icon-school")));
        QVERIFY(settledClick(h, QStringLiteral("space-submit")));
        QVERIFY(h.waitForGone(QStringLiteral("space-name")));
        // The closed form does not yet mean that the list has the new space, so its arrival is
        // waited for separately.
        QVERIFY(h.waitFor([&] { return !spaceNamed(h, QStringLiteral("Escola")).isEmpty(); },
                          QStringLiteral("the new space")));
        const QVariantMap space = spaceNamed(h, QStringLiteral("Escola"));
        QCOMPARE(space.value(QStringLiteral("color")).toString(), QStringLiteral("#9333EA"));
        QCOMPARE(space.value(QStringLiteral("icon")).toString(), QStringLiteral("school"));
        // Cards and "move:" entries are named by this id, while the chip on the mailbox screen is
        // named by the space's name.
        const QString id = space.value(QStringLiteral("id")).toString();
        QVERIFY(h.waitForItem(QStringLiteral("space-card-") + id));

        QVERIFY(settledClick(h, QStringLiteral("mailbox-menu-") + kCompanyMailbox));
        QVERIFY(settledClick(h, QStringLiteral("move:") + id));
        QVERIFY(h.waitFor([&] { return spaceOfMailbox(h, kCompanyMailbox) == QStringLiteral("Escola"); },
                          QStringLiteral("the mailbox in its new space")));
        QVERIFY(closeAccounts(h));

        QVERIFY(openMailbox(h, kCompanyMailbox));
        // Compared as a colour, not as text: #9333EA is red 147, green 51, blue 234, whatever way
        // the property spells it.
        const QColor purple(QStringLiteral("#9333EA"));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("current-space"), "tint").value<QColor>() == purple; },
                          QStringLiteral("the title bar switcher in the space's colour")));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("space-Escola"), "selected").toBool(); },
                          QStringLiteral("the space chip selected")));
        // Read without a wait, so it has to follow the check that the chip is selected.
        QCOMPARE(h.property(QStringLiteral("space-Escola"), "selectedOutline").value<QColor>(), purple);
    }

    void linkAMailboxAfterAWrongPassword()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        const QString email = QStringLiteral("loja@vendasdaana.com.br");
        // Creates the mailbox on the service with a known password but links it to no space; the
        // form below has to do that.
        QVERIFY(h.devPost(QStringLiteral("/dev/mailboxes"),
                          QJsonObject{{QStringLiteral("email"), email},
                                      {QStringLiteral("password"), QStringLiteral("loja-demo")},
                                      {QStringLiteral("name"), QStringLiteral("Loja da Ana")}}));
        QVERIFY(h.signIn());
        QVERIFY(openAccounts(h));

        QVERIFY(settledClick(h, QStringLiteral("add-mailbox")));
        // Nothing has clicked the field yet, so this shows that the form takes the focus by itself
        // when it opens.
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *field = h.item(QStringLiteral("link-email"));
                return field && field->hasActiveFocus();
            },
            QStringLiteral("focus in the address field")));
        // Typed with capitals: the link goes in lower case. A company domain proposes the second space.
        QVERIFY(h.typeText(QStringLiteral("link-email"), QStringLiteral("Loja@VendasDaAna.com.br")));
        QCOMPARE(h.property(QStringLiteral("link-space"), "currentText").toString(), QStringLiteral("Trabalho"));
        QVERIFY(h.typeText(QStringLiteral("link-password"), QStringLiteral("senha-errada")));
        QVERIFY(settledClick(h, QStringLiteral("link-submit")));
        QVERIFY(
            h.waitFor([&] { return !h.text(QStringLiteral("link-error")).isEmpty(); }, QStringLiteral("the refusal")));
        // A refusal must leave the form usable and link nothing: the button works again and no
        // space holds the address.
        QVERIFY(h.property(QStringLiteral("link-submit"), "enabled").toBool());
        QVERIFY(spaceOfMailbox(h, email).isEmpty());

        QVERIFY(h.clearText(QStringLiteral("link-password")));
        QVERIFY(h.typeText(QStringLiteral("link-password"), QStringLiteral("loja-demo")));
        // The first attempt used the button and this one uses Return, so both ways of submitting
        // are covered.
        h.key(Qt::Key_Return);
        QVERIFY(h.waitForGone(QStringLiteral("link-email")));
        // Looked up by the lower-case address, which also proves that the capitals typed above
        // were not kept.
        QVERIFY(h.waitFor([&] { return spaceOfMailbox(h, email) == QStringLiteral("Trabalho"); },
                          QStringLiteral("the linked mailbox on its card")));

        // The new mailbox is the open one.
        QVERIFY(closeAccounts(h));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("current-space"), "mailbox").toString() == email; },
                          QStringLiteral("the new mailbox open")));
    }

    void gmailHelpOpensGooglesPageInTheBrowser()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(openAccounts(h));
        QVERIFY(settledClick(h, QStringLiteral("add-mailbox")));
        QVERIFY(h.typeText(QStringLiteral("link-email"), QStringLiteral("ana.souza.rj@gmail.com")));
        QVERIFY(settledClick(h, QStringLiteral("gmail-help-link")));
        // The harness keeps the addresses the client asked to open; the test looks for Google's
        // page among them and needs no real browser window.
        QVERIFY(h.waitFor(
            [&] { return h.openedUrls().contains(QUrl(QStringLiteral("https://myaccount.google.com/apppasswords"))); },
            QStringLiteral("Google's app-password page opened")));
        QVERIFY(settledClick(h, QStringLiteral("link-cancel")));
        QVERIFY(h.waitForGone(QStringLiteral("link-email")));
    }

    void changedMailboxPasswordGivenOnTheAccountsScreen()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        // From here the service expects "gmail-nova", so "gmail-demo" is the outdated password
        // that has to be refused first.
        QVERIFY(h.breakPassword(kGmailMailbox, QStringLiteral("gmail-nova")));
        QVERIFY(openAccounts(h));

        QVERIFY(settledClick(h, QStringLiteral("mailbox-menu-") + kGmailMailbox));
        QVERIFY(settledClick(h, QStringLiteral("password")));
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *field = h.item(QStringLiteral("mailbox-password"));
                return field && field->hasActiveFocus();
            },
            QStringLiteral("focus in the password field")));
        QVERIFY(h.typeText(QStringLiteral("mailbox-password"), QStringLiteral("gmail-demo")));
        h.key(Qt::Key_Return);
        // Only the presence of an error is checked, not its wording. Here the message is a
        // property of the field, while the link form shows it in an item of its own.
        QVERIFY(
            h.waitFor([&] { return !h.property(QStringLiteral("mailbox-password"), "errorText").toString().isEmpty(); },
                      QStringLiteral("the old password refused")));

        QVERIFY(h.clearText(QStringLiteral("mailbox-password")));
        QVERIFY(h.typeText(QStringLiteral("mailbox-password"), QStringLiteral("gmail-nova")));
        QVERIFY(settledClick(h, QStringLiteral("password-submit")));
        QVERIFY(h.waitForGone(QStringLiteral("mailbox-password")));

        // The mailbox opens without asking again.
        QVERIFY(closeAccounts(h));
        QVERIFY(openMailbox(h, kGmailMailbox));
        QVERIFY(h.waitForItem(QStringLiteral("mailbox-page")));
        // These two checks do not wait, so they count only after `mailbox-page` is on screen.
        QVERIFY(!h.item(QStringLiteral("password-expired")));
        QVERIFY(!h.item(QStringLiteral("password-banner")));
    }

    void noticeScheduleShowsOnTheCardAndSurvivesARestart()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(openAccounts(h));
        const QString id = spaceNamed(h, QStringLiteral("Pessoal")).value(QStringLiteral("id")).toString();
        // Without this check a missing space would give the row name "notify-" and a misleading
        // failure further down.
        QVERIFY(!id.isEmpty());
        const QString row = QStringLiteral("notify-") + id;

        QVERIFY(settledClick(h, row));
        QVERIFY(settledClick(h, QStringLiteral("segment-schedule")));
        // The day buttons toggle. The expected summary runs from Tuesday to Saturday, so from a
        // Monday-to-Friday start, day 6 adds Saturday and day 1 takes Monday out.
        QVERIFY(settledClick(h, QStringLiteral("notify-day-6")));
        QVERIFY(settledClick(h, QStringLiteral("notify-day-1")));
        QVERIFY(settledClick(h, QStringLiteral("notify-silent")));
        QVERIFY(settledClick(h, QStringLiteral("notify-save")));
        QVERIFY(h.waitForGone(QStringLiteral("notify-save")));
        // Must match the card character for character, including the long dash and the middle
        // dots. The test sets only the days and the silence; the hours and "só Principal" are the
        // form's starting values.
        const QString summary = QStringLiteral("ter, qua, qui, sex, sáb, 08:00–18:00 · só Principal · sem som");
        QVERIFY(h.waitFor([&] { return h.property(row, "subtitle").toString() == summary; },
                          QStringLiteral("the schedule on the card")));

        // No credentials are typed after this: the session has to survive along with the schedule.
        // `row` is a plain name, not an item pointer, so it can be used again afterwards.
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(openAccounts(h));
        QVERIFY(h.waitFor([&] { return h.property(row, "subtitle").toString() == summary; },
                          QStringLiteral("the schedule after a restart")));
    }

    void newTabWithASenderCatchesTheirMail()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("category-tabs")));
        QVERIFY(settledClick(h, QStringLiteral("tabs-menu")));
        QVERIFY(settledClick(h, QStringLiteral("tabs-customize")));
        QVERIFY(h.waitForItem(QStringLiteral("tabsSettingsPage")));
        QVERIFY(stackSettled(h, QStringLiteral("tabsSettingsPage")));
        // The tabs being edited must belong to the demo mailbox, since that is where the mail at
        // the end is delivered.
        QCOMPARE(h.text(QStringLiteral("subtitle")), h.demoEmail());

        QVERIFY(settledClick(h, QStringLiteral("new-tab")));
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *field = h.item(QStringLiteral("tab-name"));
                return field && field->hasActiveFocus();
            },
            QStringLiteral("focus in the tab name")));
        QVERIFY(h.typeText(QStringLiteral("tab-name"), QStringLiteral("Obras")));
        QVERIFY(settledClick(h, QStringLiteral("tab-color-#EA580C")));
        QVERIFY(settledClick(h, QStringLiteral("tab-icon-work")));
        QVERIFY(settledClick(h, QStringLiteral("tab-save")));
        QVERIFY(h.waitForGone(QStringLiteral("tab-save")));
        // The service names the tab; the temporary id goes with its answer.
        QVERIFY(h.waitFor(
            [&] {
                // A tab not listed yet gives an empty id, so the wait covers both the missing tab
                // and the temporary one.
                const QString id = settingsTabNamed(h, QStringLiteral("Obras")).value(QStringLiteral("id")).toString();
                return !id.isEmpty() && !id.startsWith(QLatin1String("new:"));
            },
            QStringLiteral("the new tab saved")));
        const QVariantMap tab = settingsTabNamed(h, QStringLiteral("Obras"));
        // Read again after the wait because the names of the row, the sender field and the inbox
        // tab are all built from the final id.
        const QString id = tab.value(QStringLiteral("id")).toString();
        QCOMPARE(tab.value(QStringLiteral("color")).toString(), QStringLiteral("#EA580C"));
        QCOMPARE(tab.value(QStringLiteral("icon")).toString(), QStringLiteral("work"));

        QVERIFY(settledClick(h, QStringLiteral("tab-row-") + id));
        QVERIFY(h.typeText(QStringLiteral("add-sender-") + id, QStringLiteral(" Mestre@ObrasBoas.com.br ")));
        h.key(Qt::Key_Return);
        const QString sender = QStringLiteral("mestre@obrasboas.com.br");
        QVERIFY(h.waitForItem(QStringLiteral("rule-") + sender));

        QVERIFY(settledClick(h, QStringLiteral("leadingButton")));
        QVERIFY(h.waitForGone(QStringLiteral("tabsSettingsPage")));
        QVERIFY(h.waitForItem(QStringLiteral("tab-") + id));

        const QString subject = QStringLiteral("Orçamento da reforma");
        // Delivered only after the rule is on screen, because a rule applies to mail that arrives
        // from then on.
        QVERIFY(h.deliverMail(h.demoEmail(), sender, subject, QStringLiteral("Segue o orçamento.")) > 0);
        QVERIFY(settledClick(h, QStringLiteral("tab-") + id));
        // Other messages may share the tab, so the subject only has to be among those shown.
        QVERIFY(h.waitFor([&] { return shownSubjects(h).contains(subject); },
                          QStringLiteral("the message in the new tab")));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included
// below; without it the Q_OBJECT class does not link.
KESTRIM_E2E_MAIN(TestE2EAccounts)
#include "tst_e2e_accounts.moc"
