// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the real window against the local service: sign in, a refused password, sign out,
// and a restart that finds the stored session.
#include "window_harness.h"

#include <QQuickItem>

class TestE2EWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signInThroughTheLoginScreen()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        // The e-mail field has the keyboard when the screen appears.
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *email = h.item(QStringLiteral("email"));
                return email && email->hasActiveFocus();
            },
            QStringLiteral("focus in the e-mail field")));

        // Spaces around the address are the state holder's to trim.
        QVERIFY(h.typeText(QStringLiteral("email"), QStringLiteral(" ") + h.demoEmail() + QStringLiteral(" ")));
        QVERIFY(h.typeText(QStringLiteral("password"), h.demoPassword()));
        QVERIFY(h.click(QStringLiteral("submit")));
        QVERIFY(h.waitSignedIn());
        QVERIFY(!h.item(QStringLiteral("loginPage")));
        if (h.item(QStringLiteral("signedInEmail")))
            QCOMPARE(h.text(QStringLiteral("signedInEmail")), h.demoEmail());
        QVERIFY(h.store().values.contains(QStringLiteral("kestrim_mail_refresh_token")));
    }

    void wrongPasswordKeepsTheLoginScreen()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QQuickItem *page = h.waitForItem(QStringLiteral("loginPage"));
        QVERIFY(page);
        QVERIFY(!h.item(QStringLiteral("message")));

        QVERIFY(h.typeText(QStringLiteral("email"), h.demoEmail()));
        QVERIFY(h.typeText(QStringLiteral("password"), QStringLiteral("senha-errada")));
        QVERIFY(h.click(QStringLiteral("submit")));
        QVERIFY(h.waitFor(
            [&] { return h.text(QStringLiteral("message")) == QStringLiteral("E-mail ou senha incorretos."); },
            QStringLiteral("the refusal under the fields")));
        // Same screen, not a new one: the typed address is still there.
        QCOMPARE(h.item(QStringLiteral("loginPage")), page);
        QCOMPARE(h.text(QStringLiteral("email")), h.demoEmail());
        QVERIFY(h.store().values.isEmpty());

        // Correcting the password and pressing Enter in its field signs in.
        QVERIFY(h.clearText(QStringLiteral("password")));
        QCOMPARE(h.text(QStringLiteral("password")), QString());
        QVERIFY(h.typeText(QStringLiteral("password"), h.demoPassword()));
        h.key(Qt::Key_Return);
        QVERIFY(h.waitSignedIn());
    }

    void signOutReturnsToAnEmptyLoginScreen()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(!h.store().values.isEmpty());

        QVERIFY(h.click(QStringLiteral("signOut")));
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QCOMPARE(h.text(QStringLiteral("email")), QString());
        // The signed-in shell is destroyed a little after the login page shows.
        QVERIFY(
            h.waitFor([&] { return !h.item(QStringLiteral("message")); }, QStringLiteral("the signed-in shell gone")));
        QVERIFY(h.waitFor([&] { return h.store().values.isEmpty(); }, QStringLiteral("the stored session forgotten")));
    }

    void restartFindsTheStoredSession()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());

        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(!h.item(QStringLiteral("loginPage")));
    }

    void devRoutesReachTheService()
    {
        WindowHarness h;
        QVERIFY(h.isReady());
        const int first = h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("Olá"),
                                        QStringLiteral("Tudo bem?"));
        QVERIFY(first > 0);
        QVERIFY(
            h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("De novo"), QString())
            > first);
        QVERIFY(h.breakPassword(QStringLiteral("anasouza.rj@gmail.com")));
        QVERIFY(!h.breakPassword(QStringLiteral("ninguem@exemplo.com.br")));
    }
};

KESTRIM_E2E_MAIN(TestE2EWindow)
#include "tst_e2e_window.moc"
