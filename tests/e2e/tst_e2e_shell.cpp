// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the signed-in shell against the local service's demo account: the open space and
// mailbox, the mailbox and space switchers, an empty space, sign-out and a revoked session.
#include "window_harness.h"

#include <QQuickItem>

namespace {

const QString gmail = QStringLiteral("anasouza.rj@gmail.com");
const QString company = QStringLiteral("ana@souzaarquitetura.com.br");

} // namespace

class TestE2EShell : public QObject
{
    Q_OBJECT

    static bool showsMailbox(WindowHarness &h, const QString &address)
    {
        return h.waitFor([&] { return h.item(QStringLiteral("mailbox:") + address) != nullptr; },
                         QStringLiteral("the mailbox screen of ") + address);
    }

private Q_SLOTS:
    void theShellOpensTheSignedInMailboxAndSwitches()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("accounts-shell")));
        QVERIFY(showsMailbox(h, h.demoEmail()));
        QVERIFY(h.waitFor(
            [&] {
                return h.property(QStringLiteral("current-space"), "label")
                    .toString()
                    .startsWith(QStringLiteral("Pessoal"));
            },
            QStringLiteral("the open space's name in the mailbox switcher")));

        // The mailbox switcher's menu lists every mailbox; choosing one opens it.
        QVERIFY(h.click(QStringLiteral("current-space")));
        QVERIFY(h.click(QStringLiteral("switch-") + gmail));
        QVERIFY(showsMailbox(h, gmail));
        QVERIFY(!h.item(QStringLiteral("mailbox:") + h.demoEmail(), WindowHarness::Hidden::Included));

        // A space chip opens that space at its preferred mailbox, in the space's colour.
        QVERIFY(h.click(QStringLiteral("space-Trabalho")));
        QVERIFY(showsMailbox(h, company));
        QVERIFY(h.waitFor(
            [&] {
                return h.property(QStringLiteral("current-space"), "label")
                    .toString()
                    .startsWith(QStringLiteral("Trabalho"));
            },
            QStringLiteral("the switcher follows the space")));

        // An empty space shows how to add a mailbox and offers the other spaces.
        QVERIFY(h.click(QStringLiteral("space-Família")));
        QVERIFY(h.waitForItem(QStringLiteral("empty-space")));
        QCOMPARE(h.text(QStringLiteral("empty-space-title")), QStringLiteral("Nenhuma caixa em Família"));
        QVERIFY(h.click(QStringLiteral("go-space-Pessoal")));
        QVERIFY(showsMailbox(h, h.demoEmail()));
    }

    void theOpenMailboxIsRememberedAcrossRuns()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(showsMailbox(h, h.demoEmail()));
        QVERIFY(h.click(QStringLiteral("space-Trabalho")));
        QVERIFY(showsMailbox(h, company));
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(showsMailbox(h, company));
    }

    void signOutAndARevokedSessionReturnToLogin()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(showsMailbox(h, h.demoEmail()));
        QVERIFY(h.click(QStringLiteral("signOut")));
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QVERIFY(h.store().values.isEmpty());

        // Signed in again, then every session of the user is revoked on the service: the next start
        // cannot restore it and shows the login screen.
        QVERIFY(h.signIn());
        QVERIFY(showsMailbox(h, h.demoEmail()));
        QVERIFY(h.devPost(QStringLiteral("/dev/users/") + h.demoEmail() + QStringLiteral("/revoke"), QJsonObject()));
        QVERIFY(h.restart());
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QVERIFY(!h.item(QStringLiteral("accounts-shell")));
    }
};

KESTRIM_E2E_MAIN(TestE2EShell)
#include "tst_e2e_shell.moc"
