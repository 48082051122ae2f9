// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/preferences/data/repositories/preferences_repository_impl.h"
#include "features/preferences/presentation/state/view_preferences.h"

#include "support/await.h"

#include <QTemporaryDir>
#include <QTest>

// Runs the preferences repository against a real INI file, then the cubits that sit on top of it.
// The repository takes a function that opens the settings, so a test can point it at a temporary
// file or make the opening fail. The tests share one path, so those that count on an empty store
// remove the file first.
class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("prefs.ini")); }
    std::shared_ptr<PreferencesRepositoryImpl> store()
    {
        // Captured by value, so the function kept by the repository does not depend on this
        // object.
        const QString file = path();
        return std::make_shared<PreferencesRepositoryImpl>(
            [file] { return std::make_unique<QSettings>(file, QSettings::IniFormat); });
    }

private Q_SLOTS:
    void firstRunGivesDefaults()
    {
        QFile::remove(path());
        auto prefs = store();
        // A mailbox that was never stored is an absent value, not an empty string.
        QCOMPARE(awaitTask(prefs->lastMailbox()), std::optional<QString>());
        QCOMPARE(awaitTask(prefs->menuPinned()), true);
        QCOMPARE(awaitTask(prefs->inboxTabs()), true);
        QCOMPARE(awaitTask(prefs->readingPane()), false);
    }

    void valuesSurviveARestartAndKeysAreStable()
    {
        QFile::remove(path());
        {
            // The inner block destroys this repository, and the one below has to read from the
            // file. Each boolean saved is the opposite of its default, so a lost write shows.
            auto prefs = store();
            awaitTask(prefs->setLastMailbox(QStringLiteral("loja@kestrim.com.br")));
            awaitTask(prefs->setMenuPinned(false));
            awaitTask(prefs->setInboxTabs(false));
            awaitTask(prefs->setReadingPane(true));
        }
        auto prefs = store();
        QCOMPARE(awaitTask(prefs->lastMailbox()), std::optional<QString>(QStringLiteral("loja@kestrim.com.br")));
        QCOMPARE(awaitTask(prefs->menuPinned()), false);
        QCOMPARE(awaitTask(prefs->inboxTabs()), false);
        QCOMPARE(awaitTask(prefs->readingPane()), true);
        // Read past the repository to pin the spelling of the keys: exactly four, and each of the
        // names below. A renamed key would lose the values users have already stored.
        QSettings raw(path(), QSettings::IniFormat);
        QCOMPARE(raw.allKeys().size(), 4);
        for (const char *key : {"last_mailbox", "menu_pinned", "inbox_tabs", "reading_pane"})
            QVERIFY2(raw.contains(QLatin1String(key)), key);
    }

    void brokenStoreGivesDefaults()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An unclosed section header, an unfinished @Invalid( value and bytes that are not UTF-8;
        // reading must still end in the defaults.
        file.write("[General\nmenu_pinned=12\nreading_pane=@Invalid(\n\xff\xfe");
        file.close();
        auto prefs = store();
        QCOMPARE(awaitTask(prefs->menuPinned()), true);
        QCOMPARE(awaitTask(prefs->readingPane()), false);

        // Here the opening itself throws. Reads must turn that into defaults, and the save below
        // must finish without letting the exception out.
        auto failing = std::make_shared<PreferencesRepositoryImpl>(
            []() -> std::unique_ptr<QSettings> { throw std::runtime_error("no store"); });
        QCOMPARE(awaitTask(failing->menuPinned()), true);
        QCOMPARE(awaitTask(failing->lastMailbox()), std::optional<QString>());
        awaitTask(failing->setReadingPane(true)); // dropped silently
    }

    void holdersLoadAndSaveEveryChange()
    {
        QFile::remove(path());
        auto prefs = store();
        ReadingPaneCubit pane(prefs);
        MenuCubit menu(prefs);
        InboxTabsCubit tabs(prefs);
        // Before load() the holders already show the defaults.
        QCOMPARE(pane.value(), false);
        QCOMPARE(menu.value(), true);
        awaitTask(pane.load());
        // Two toggles go false, true, false, so the store must end on the second save, not the
        // first.
        pane.toggle();
        pane.toggle();
        QCOMPARE(pane.value(), false);
        QCOMPARE(awaitTask(prefs->readingPane()), false);
        menu.toggle();
        tabs.set(false);
        // Fresh holders, so the values can only come from the store.
        MenuCubit menuNext(prefs);
        InboxTabsCubit tabsNext(prefs);
        awaitTask(menuNext.load());
        awaitTask(tabsNext.load());
        QCOMPARE(menuNext.value(), false);
        QCOMPARE(tabsNext.value(), false);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
