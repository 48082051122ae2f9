// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/*
 * WindowHarness: drives the real main window end to end.
 *
 * One harness = one kestrim-server (demo data, /dev routes, in memory) on a free port + one run of the
 * application library exactly as the host runs it: a QQmlEngine and a QQuickWindow (1280x720,
 * offscreen), a PlatformRegistry with an in-memory protected store and inert file dialog, tray and
 * URL launcher, data/app.so loaded with QLibrary and its entry point called with `--service <url>`.
 * Preferences and the application's data (kept drafts) live in a temporary folder of the harness, so
 * each harness starts fresh and restart() finds them again.
 *
 * Items are found by objectName (the screens' identity keys), searched depth-first through the window's
 * item tree (popups and dialogs included, as they sit in the window's overlay). Only visible items count
 * unless `Hidden::Included` is passed. Every helper that can fail returns false (or null) and has already
 * printed why, so journeys read:
 *
 *     WindowHarness h;
 *     QVERIFY(h.isReady());
 *     QVERIFY(h.signIn());                                   // the demo account, through the login screen
 *     QVERIFY(h.deliverMail(h.demoEmail(), "joao@exemplo.com.br", "Olá", "Corpo") > 0);
 *     QVERIFY(h.waitFor([&] { return h.text("subject-0") == "Olá"; }, "the new message on top"));
 *     QVERIFY(h.click("archive"));
 *
 * Finding and reading
 *   item(name [, Hidden::Included])   first item with that objectName, or null
 *   items(name [, Hidden::Included])  all of them, in tree order
 *   findItems(predicate [, Hidden])   every item the predicate picks, in tree order
 *   text(name)                        its `text` property ("" when missing)
 *   property(name, prop)              any property (invalid QVariant when missing)
 *   visibleNames()                    the objectNames currently shown (what a failing wait prints)
 *
 * Waiting (bounded; events keep flowing while waiting; never a fixed sleep)
 *   waitFor(condition, what [, ms])   true once condition() holds; on time-out prints `what` and the
 *                                     visible objectNames (the window form of support/wait_until.h)
 *   waitForItem(name [, ms])          the item once it is visible
 *   waitForGone(name [, ms])          true once no visible item has that name
 *   waitSignedIn([ms])                the signed-in screen ("accounts-shell", or the placeholder's
 *                                     "signedInEmail") is shown
 *
 * Acting (through the window, like a user: QTest mouse and key events)
 *   click(name)                       waits (bounded) until the item is visible and enabled, then presses
 *                                     and releases at its centre, which must lie inside the window
 *   typeText(name, text)              waits likewise, gives the item keyboard focus (a field's inner input
 *                                     when the item is a focus scope) and types `text` at the cursor
 *   clearText(name)                   focuses it, selects everything (Ctrl+A) and deletes it
 *   type(text)                        types `text` into whatever has the keyboard focus now
 *   key(Qt::Key [, modifiers])        one key press and release to whatever has focus
 *   openPalette()                     Ctrl+K, once the keyboard is in the command palette's field
 *   runCommand(text, id)              Ctrl+K, types `text` in the command palette, waits for the command
 *                                     `id` among the results and runs it with Enter
 *   signIn([email, password])         login screen → fields → "Entrar" → waitSignedIn (demo account by
 *                                     default)
 *
 * Service side (/dev routes of kestrim-server with the token it printed at start, bounded)
 *   deliverMail(to, from, subject, text)  puts a message into `to`'s inbox; its uid, or -1
 *   deliverTogether(to, from, subjects)   several messages while the window stands still (no event is
 *                                     handled in between), so the client sees them arrive at once; false
 *                                     on failure
 *   breakPassword(mailbox [, newPassword]) every linked copy of `mailbox` needs its password again
 *   devPost(path, body)               any other /dev route; the answer object, none on failure
 *   pngAttachment(name, colour, size) an attachment for /dev/deliver: a plain PNG picture
 *   service()                         the LocalService (url(), demoEmail(), demoPassword(), devToken(), log())
 *
 * The run itself
 *   window(), engine()                the live window and engine
 *   store()                           the in-memory protected store (its `values` can be read and set)
 *   openedUrls()                      URLs the library asked the platform to open
 *   setPickedFiles(paths)             the answer of the next file dialogs (none: cancelled)
 *   handOver(arguments)               gives the library a later start's arguments, as the program does
 *                                     when a second start hands its command line over (mailto: links)
 *   restart()                         ends the run and starts the library again on the same service,
 *                                     store and preferences (like closing and reopening the program)
 *   configPath()                      the folder holding this run's preferences
 *   screenshot(path)                  saves the window as a PNG, for debugging a journey
 *   scriptWarnings()                  every warning the QML engine reported in this harness's runs
 *   scriptFaults()                    those that show a fault (script errors, null reads, destroyed
 *                                     objects): a journey that checks `scriptFaults().isEmpty()` fails
 *                                     on a screen that misbehaved without crashing
 *
 * HarnessOptions (second constructor argument) give the service extra arguments (`--db PATH`, so that
 * service().kill() and service().start() act as a crash and a restart), can point the client at
 * another address than the service's own (a proxy in front of it) and set the undo delay of "Enviar"
 * (none by default, so that a send arrives at once), and hand the run a desktop notice service.
 *
 * A test file ends with KESTRIM_E2E_MAIN(TestClass) (instead of QTEST_MAIN): it points HOME and the XDG
 * folders at a temporary folder and picks the offscreen platform before the application object exists.
 */

#include "local_service.h"

#include "platform/platform_registry.h"

#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QJsonObject>
#include <QLibrary>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
struct HarnessPlatform;

/** @brief The protected store of a harness run: a plain map, shared across restarts. */
class MemorySecureStore final : public SecureStore
{
public:
    QHash<QString, QString> values;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

/** @brief Less common set-ups: the service's extra arguments, and where the client is pointed. */
struct HarnessOptions {
    /** After the service's defaults; `--db PATH` keeps its data across LocalService::kill()/start(). */
    QStringList serviceArguments;
    /** Maps the service's address to the one the client is given (a proxy in front of it, say). */
    std::function<QUrl(const QUrl &)> clientServiceUrl;
    /** How long "Enviar" holds a message for "Desfazer"; journeys that are not about undo send at once. */
    int sendDelaySeconds = 0;
    /** The desktop's notice service the run is given; none by default (notices go nowhere). */
    std::function<std::shared_ptr<NoticeService>()> notices;
};

class WindowHarness
{
public:
    enum class Hidden { Excluded, Included };
    static constexpr int kDefaultTimeoutMs = 15000;

    /** Starts the service and the application; `appArguments` come after `--service <url>`. */
    explicit WindowHarness(const QStringList &appArguments = {}, const HarnessOptions &options = {});
    ~WindowHarness();
    WindowHarness(const WindowHarness &) = delete;
    WindowHarness &operator=(const WindowHarness &) = delete;

    /** The service answered and the library's root view exists in a shown window. */
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] LocalService &service() { return m_service; }
    [[nodiscard]] QString demoEmail() const { return m_service.demoEmail(); }
    [[nodiscard]] QString demoPassword() const { return m_service.demoPassword(); }
    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    [[nodiscard]] QQmlEngine *engine() const { return m_engine.get(); }
    [[nodiscard]] MemorySecureStore &store() const { return *m_store; }
    /** The folder that holds this run's preferences; the application's data is in its `data/`. */
    [[nodiscard]] QString configPath() const { return m_config.path(); }
    [[nodiscard]] QList<QUrl> openedUrls() const;
    void setPickedFiles(const QStringList &paths);
    bool restart();
    /** A later start's arguments, through the library's activation entry; false when it has none. */
    bool handOver(const QStringList &arguments);

    QQuickItem *item(const QString &name, Hidden hidden = Hidden::Excluded) const;
    QList<QQuickItem *> items(const QString &name, Hidden hidden = Hidden::Excluded) const;
    /** Every item for which `wanted` holds, in tree order. */
    QList<QQuickItem *> findItems(const std::function<bool(QQuickItem *)> &wanted,
                                  Hidden hidden = Hidden::Excluded) const;
    QString text(const QString &name) const;
    QVariant property(const QString &name, const char *prop) const;
    QStringList visibleNames() const;

    bool waitFor(const std::function<bool()> &condition, const QString &what, int timeoutMs = kDefaultTimeoutMs) const;
    QQuickItem *waitForItem(const QString &name, int timeoutMs = kDefaultTimeoutMs) const;
    bool waitForGone(const QString &name, int timeoutMs = kDefaultTimeoutMs) const;
    bool waitSignedIn(int timeoutMs = kDefaultTimeoutMs) const;

    bool click(const QString &name);
    bool typeText(const QString &name, const QString &text);
    bool clearText(const QString &name);
    void type(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool signIn(const QString &email = {}, const QString &password = {});
    bool openPalette();
    bool runCommand(const QString &text, const QString &id);

    bool deliverTogether(const QString &to, const QString &from, const QStringList &subjects);
    int deliverMail(const QString &to, const QString &from, const QString &subject, const QString &text);
    bool breakPassword(const QString &mailbox, const QString &newPassword = {});
    std::optional<QJsonObject> devPost(const QString &path, const QJsonObject &body = {});
    static QJsonObject pngAttachment(const QString &filename, const QColor &color, QSize size = {64, 48});

    bool screenshot(const QString &path) const;
    [[nodiscard]] QStringList scriptWarnings() const { return m_scriptWarnings; }
    [[nodiscard]] QStringList scriptFaults() const;

    /** Process-wide set-up for KESTRIM_E2E_MAIN; runs before the application object exists. */
    static void prepareProcess();

private:
    bool start();
    void stop();
    bool focus(const QString &name);
    void fail(const QString &line) const;

    LocalService m_service;
    QStringList m_appArguments;
    QUrl m_clientServiceUrl;
    QTemporaryDir m_config;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<HarnessPlatform> m_platform;
    std::function<std::shared_ptr<NoticeService>()> m_notices;
    QLibrary m_library;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    bool m_ready = false;
    QStringList m_scriptWarnings;
};

#define KESTRIM_E2E_MAIN(TestObject)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        WindowHarness::prepareProcess();                                                                               \
        QGuiApplication app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
