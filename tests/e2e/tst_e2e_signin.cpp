// SPDX-License-Identifier: GPL-3.0-or-later
// Against the real local service: sign in through the root, start again and be signed in without typing.
#include "local_service.h"

#include "core/network/engine_http.h"
#include "features/notifications/domain/notifier.h"
#include "features/preferences/data/repositories/preferences_repository_impl.h"
#include "kestrim_mail_app.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Secure store kept in a hash. Its coroutines finish without suspending. The test shares one
// instance between two runs, so the second start finds what the first one wrote, as it would after
// a real restart.
class MemoryStore final : public SecureStore
{
public:
    QHash<QString, QString> values;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // A missing key answers nullopt, which stays distinct from a key stored with an empty
        // string.
        std::optional<QString> value;
        if (values.contains(key))
            value = values.value(key);
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }
};

// One start of the program without a window. Building a second Run on the same store and settings
// file stands for starting again.
struct Run {
    std::unique_ptr<EngineHttp> http;
    std::unique_ptr<KestrimMailApp> app;

    Run(const QUrl &url, std::shared_ptr<SecureStore> store, const QString &settingsFile)
    {
        // Built before the app, which takes it as a raw pointer and does not own it.
        http = std::make_unique<EngineHttp>(url);
        PlatformServices platform;
        platform.secureStore = std::move(store);
        app = std::make_unique<KestrimMailApp>(http.get(), createDesktopShell(), createNotifier(), platform);
        // The path is captured by value because the repository keeps this factory after the
        // constructor's argument is gone.
        app->setPreferencesRepository(std::make_shared<PreferencesRepositoryImpl>(
            [settingsFile] { return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat); }));
    }
    ~Run()
    {
        // The app goes first: it still holds the raw pointer to the HTTP engine while it is being
        // destroyed.
        app.reset();
        http.reset();
    }
    // True once no restore or login is in progress. Both outcomes count, so callers check the
    // status afterwards.
    bool settled() const
    {
        return app->auth()->state().status != AuthStatus::Restoring
            && app->auth()->state().status != AuthStatus::Submitting;
    }
};

} // namespace

class TestE2ESignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signInThenRestartSignedIn()
    {
        LocalService service;
        QVERIFY2(service.isReady(), qPrintable(service.log()));
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("prefs.ini"));
        auto store = std::make_shared<MemoryStore>();

        {
            // The inner scope destroys the first run before the second begins; only the store, the
            // settings file and the service carry over.
            Run first(service.url(), store, settings);
            QCOMPARE(first.app->screen(), QStringLiteral("restoring"));
            first.app->auth();
            QVERIFY(FakeService::waitUntil([&] { return first.settled(); }));
            QCOMPARE(first.app->screen(), QStringLiteral("login"));
            // Kept to tell the same login screen from a new one: a refused password must leave the
            // number equal, a successful login must raise it.
            const int loginGeneration = first.app->screenGeneration();

            // A wrong password keeps the login screen (same generation) and shows the service's message.
            awaitTask(first.app->auth()->login(service.demoEmail(), QStringLiteral("senha-errada")));
            QCOMPARE(first.app->auth()->state().status, AuthStatus::SignedOut);
            QVERIFY(!first.app->auth()->message().isEmpty());
            QCOMPARE(first.app->screenGeneration(), loginGeneration);

            // The address is padded on purpose; the e-mail compared below must come out trimmed.
            awaitTask(first.app->auth()->login(QStringLiteral("  ") + service.demoEmail() + QStringLiteral(" "),
                                               service.demoPassword()));
            QCOMPARE(first.app->auth()->state().status, AuthStatus::SignedIn);
            QCOMPARE(first.app->auth()->email(), service.demoEmail());
            QCOMPARE(first.app->screen(), QStringLiteral("mailbox"));
            QVERIFY(first.app->screenGeneration() > loginGeneration);
            // The signed-in session reaches the account.
            const Json me = awaitTask(first.http->getJson(QStringLiteral("/v1/me")));
            QVERIFY(me.is_object());
        }
        // Checked after the first run is destroyed, so closing the program must not clear the
        // session.
        QVERIFY(!store->values.isEmpty());

        Run second(service.url(), store, settings);
        second.app->auth();
        QVERIFY(FakeService::waitUntil([&] { return second.settled(); }));
        QCOMPARE(second.app->auth()->state().status, AuthStatus::SignedIn);
        QCOMPARE(second.app->auth()->email(), service.demoEmail());
        // The password was never given to this run, so the token can only come from restoring the
        // session.
        QVERIFY(second.http->accessToken().has_value());

        // Signing out revokes the stored session: a third start lands on the login screen.
        awaitTask(second.app->auth()->logout());
        QVERIFY(store->values.isEmpty());
        QCOMPARE(second.app->screen(), QStringLiteral("login"));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestE2ESignIn)
#include "tst_e2e_signin.moc"
