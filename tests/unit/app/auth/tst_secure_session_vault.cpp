// SPDX-License-Identifier: GPL-3.0-or-later
// Runs against the real Secret Service of a private D-Bus session (scripts/with-session starts one).
#include "features/auth/data/datasources/session_vault.h"
#include "platform/native/keychain_store.h"

#include "support/await.h"

#include <QTest>

// Checks that the session vault stores, replaces and deletes its token through the keychain store,
// and that it copes with having no store. The round trip needs a session bus; the other test does
// not.
class TestSecureSessionVault : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a D-Bus session with a Secret Service (run through scripts/with-session)");
        SecureSessionVault vault(std::make_shared<KeychainStore>(SecureSessionVault::serviceName));
        // The secret lives outside this process, so one left by an earlier run would break the
        // first check.
        awaitTask(vault.clear());
        QCOMPARE(awaitTask(vault.read()), std::optional<QString>());
        // The accented letters show that text beyond ASCII comes back unchanged.
        awaitTask(vault.write(QStringLiteral("ref-ção-1")));
        QCOMPARE(awaitTask(vault.read()), std::optional<QString>(QStringLiteral("ref-ção-1")));
        awaitTask(vault.write(QStringLiteral("ref-2")));
        // A second vault (a new run) sees the replaced token.
        SecureSessionVault again(std::make_shared<KeychainStore>(SecureSessionVault::serviceName));
        QCOMPARE(awaitTask(again.read()), std::optional<QString>(QStringLiteral("ref-2")));
        awaitTask(again.clear());
        // Deleted through the other vault, so this one must ask the store again and not remember
        // ref-2.
        QCOMPARE(awaitTask(vault.read()), std::optional<QString>());
    }

    void missingStoreKeepsNothing()
    {
        // Without a store, write() finishes quietly and read() finds nothing.
        SecureSessionVault vault(nullptr);
        awaitTask(vault.write(QStringLiteral("x")));
        QCOMPARE(awaitTask(vault.read()), std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(TestSecureSessionVault)
#include "tst_secure_session_vault.moc"
