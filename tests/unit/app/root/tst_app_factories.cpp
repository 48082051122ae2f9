// SPDX-License-Identifier: GPL-3.0-or-later
// The root's factories for views: every holder belongs to the view that asked and goes with it.
#include "kestrim_mail_app.h"

#include "core/network/engine_http.h"
#include "features/notifications/domain/notifier.h"
#include "features/preferences/data/repositories/preferences_repository_impl.h"
#include "features/mail/presentation/models/message_list_model.h"
#include "features/mail/presentation/state/mailbox_cubit.h"
#include "mail_scope.h"
#include "unit/state/mailbox/fake_mail_repository.h"

#include <QPointer>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

// Builds the application root anew for each test and checks what its factories hand out: who owns
// each holder, which mailbox a scope stands for and when it reports its first rows. init() and
// cleanup() run around every test. Where answers from the service matter, a MailScope is built
// directly on a FakeMailRepository, and the test answers the pending calls by hand.
class TestAppFactories : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<EngineHttp> http;
    std::unique_ptr<KestrimMailApp> app;

private Q_SLOTS:
    void init()
    {
        // Nothing here reaches the service: holders are made, not started.
        http = std::make_unique<EngineHttp>(QUrl(QStringLiteral("http://127.0.0.1:9")));
        // The root gets a plain pointer to the HTTP engine and does not own it, so http has to be
        // created first and destroyed last.
        app = std::make_unique<KestrimMailApp>(http.get(), createDesktopShell(), createNotifier(), PlatformServices());
        const QString file = dir.filePath(QStringLiteral("prefs.ini"));
        app->setPreferencesRepository(std::make_shared<PreferencesRepositoryImpl>(
            [file] { return std::make_unique<QSettings>(file, QSettings::IniFormat); }));
    }
    void cleanup()
    {
        // The order matters: the root still points at the engine while it is being destroyed.
        app.reset();
        http.reset();
    }

    void holdersGoWithTheirView()
    {
        // On the heap because the test deletes it halfway through.
        auto *view = new QObject;
        // A QPointer turns null when its object is destroyed, so the checks after the delete never
        // touch freed memory.
        QList<QPointer<QObject>> made;
        QObject *accounts = app->createAccounts(view, QStringLiteral("ana@kestrim.com.br"));
        made << accounts;
        auto *scope = qobject_cast<MailScope *>(app->createMailScope(view, QStringLiteral("ana@kestrim.com.br")));
        QVERIFY(scope);
        QCOMPARE(scope->address(), QStringLiteral("ana@kestrim.com.br"));
        QObject *mailbox = scope->createMailbox(view);
        // Some holders take another one as an argument, as the message list takes the mailbox and
        // compose takes the accounts, yet the parent of each must be the view itself.
        made << scope << mailbox << scope->createMessageList(view, mailbox)
             << scope->createMessage(view, QStringLiteral("INBOX"), 7) << scope->createTabsSettings(view)
             << app->createComposeHost(view) << app->createCompose(view, QVariant(), accounts)
             << app->createContacts(view) << app->createNewMailListener(view, accounts)
             << app->createShellActions(view);
        for (const QPointer<QObject> &object : made) {
            QVERIFY(object);
            // Parentage is what makes the delete below work: a QObject deletes its children.
            QCOMPARE(object->parent(), view);
            // QML's collector must never take what the view owns.
            QCOMPARE(QQmlEngine::objectOwnership(object), QQmlEngine::CppOwnership);
        }
        delete view;
        for (const QPointer<QObject> &object : made)
            QVERIFY(!object);
    }

    void aScopeWithoutAnAddressServesTheSignedInMailbox()
    {
        QObject view;
        auto *scope = qobject_cast<MailScope *>(app->createMailScope(&view, QString()));
        QVERIFY(scope);
        QVERIFY(scope->address().isEmpty());
        // An empty address does not mean an empty scope; there must still be a repository to ask.
        QVERIFY(scope->repository());
    }

    void answersLeaveOutTheSignedInAddressWhenTheScopeHasNone()
    {
        auto repo = std::make_shared<FakeMailRepository>();
        const QString signedIn = QStringLiteral("ana@kestrim.com.br");
        // With no address of its own the scope falls back to its last argument, the signed-in
        // address.
        QCOMPARE(MailScope(
                     QString(), repo, nullptr, [] { return false; }, signedIn)
                     .ownAddress(),
                 signedIn);
        // A scope with an address answers with that one, even though another address is signed in.
        QCOMPARE(MailScope(
                     QStringLiteral("vendas@kestrim.com.br"), repo, nullptr, [] { return false; }, signedIn)
                     .ownAddress(),
                 QStringLiteral("vendas@kestrim.com.br"));
    }

    void aScopeTellsOnceWhenItsFirstListHoldsRows()
    {
        auto repo = std::make_shared<FakeMailRepository>();
        MailScope scope(QStringLiteral("ana@kestrim.com.br"), repo, nullptr, [] { return false; });
        int told = 0;
        // Set before the list exists, so the first rows cannot arrive unnoticed.
        scope.setOnFirstRows([&told] { ++told; });
        QObject view;
        auto *mailbox = qobject_cast<MailboxCubit *>(scope.createMailbox(&view));
        auto *list = qobject_cast<MessageListModel *>(scope.createMessageList(&view, mailbox));
        QVERIFY(mailbox && list);
        mailbox->start();
        // The folders are answered first and the messages after them; between the two answers the
        // list exists but is empty.
        repo->next(QStringLiteral("folders"))
            ->answer(QList<Folder>{Folder{QStringLiteral("INBOX"), FolderRole::inbox}});
        QCOMPARE(told, 0); // an empty list is not yet "rows on screen"
        repo->next(QStringLiteral("messages"))->answer(pageOf(mails(100, 20), 1));
        QCOMPARE(list->count(), 20);
        QCOMPARE(told, 1);
        // The refresh brings a new page of messages, yet the count stays at 1: the report is made
        // once for the scope, not once for each page.
        mailbox->refresh();
        repo->next(QStringLiteral("folders"))
            ->answer(QList<Folder>{Folder{QStringLiteral("INBOX"), FolderRole::inbox}});
        repo->next(QStringLiteral("messages"))->answer(pageOf(mails(110, 30), 1));
        QCOMPARE(told, 1);
    }

    void onlyFilesThisRunSavedOpen()
    {
        // The file exists and could be opened, so the refusal can only come from the application
        // not having saved it.
        QFile other(dir.filePath(QStringLiteral("outro.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(!app->openSavedFile(other.fileName()));
        QVERIFY(!app->openSavedFile(QString()));
    }
};

// Unlike the tests with a guiless main, this one may create a GUI application object, since the
// root also builds a desktop shell.
QTEST_MAIN(TestAppFactories)
#include "tst_app_factories.moc"
