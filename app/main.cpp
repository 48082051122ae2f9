// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_entry.h"
#include "app_options.h"
#include "command_line.h"
#include "desktop_shell.h"
#include "kestrim_mail_app.h"

#include "core/diagnostics/startup_probe.h"
#include "core/network/engine_http.h"
#include "features/mail/presentation/state/message_links.h"
#include "features/notifications/domain/notifier.h"
#include "platform/platform_setup.h"
#include "tray_desktop.h"

#include <QCoroTask>
#include <QLocale>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

#include <cstdio>

// Starts the mail client inside an engine and window supplied by the caller, and takes the
// hand-overs of later starts. The entry point parses options, sets up platform services, shell and
// notifier, then builds the application root and loads the main view into the window. Root and
// window are published in globals only once that has succeeded, so an earlier activation does
// nothing. New-message requests from both entry points go through the root's queue.
void kestrimRegisterQmlModules(QQmlEngine *engine);
void kestrimApplyThemeOption(QQmlEngine *engine, const std::optional<QString> &theme);

namespace {

void fail(const QString &line)
{
    std::fprintf(stderr, "kestrim-mail: %s\n", qPrintable(line));
}

// The run's root and window, for the hand-overs of later starts.
QPointer<KestrimMailApp> g_root;
// Both are guarded pointers: they turn null when the engine or window is destroyed, which the
// activation code checks.
QPointer<QQuickWindow> g_window;

void bringUp(QQuickWindow *window)
{
    if (!window)
        return;
    // A window already showing skips `showNormal`, which would take it out of the maximized or
    // full-screen state.
    if (window->visibility() == QWindow::Minimized || !window->isVisible())
        window->showNormal();
    window->raise();
    window->requestActivate();
}

void askCompose(KestrimMailApp *root, bool compose, const QStringList &mailto)
{
    // An invalid variant stands for an empty message. It is queued ahead of the links, so
    // `compose` with two links makes three requests.
    if (compose)
        root->askCompose(QVariant());
    for (const QString &link : mailto)
        root->askCompose(QVariant::fromValue(mailtoDraft(link)));
}

QStringList fromUtf8(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return arguments;
}

} // namespace

extern "C" Q_DECL_EXPORT int kestrim_app_main(QQmlEngine *engine, QQuickWindow *window,
                                              const PlatformRegistry *registry, int argc, const char *const *argv)
{
    startup::mark("library_entry");
    const QStringList arguments = fromUtf8(argc, argv);

    QString error;
    const QString stored = QSettings().value(kServiceSettingKey).toString();
    const auto options = parseAppOptions(arguments, qEnvironmentVariable("KESTRIM_SERVICE_URL"), &error, stored);
    // Bad options end the start with 2, before any service is set up; a main view that fails to
    // load returns 1.
    if (!options) {
        fail(error);
        return 2;
    }

    const PlatformRegistry empty;
    PlatformServices platform = setupPlatformServices(registry ? *registry : empty);

    // The shell keeps this lambda, so it holds a guarded pointer; `bringUp` ignores a null window.
    QPointer<QQuickWindow> mainWindow(window);
    auto raiseWindow = [mainWindow] { bringUp(mainWindow); };
    auto shell = createDesktopShell(platform.tray, raiseWindow);
    // `waitFor` blocks the start until the task is done, so the root receives a shell and notifier
    // that have finished `init`.
    QCoro::waitFor(shell->init());
    auto notifier = createNotifier(platform.notices, platform.tray);
    QCoro::waitFor(notifier->init());

    // One HTTP client for the run, with a network manager of its own.
    auto *http = new EngineHttp(options->serviceUrl, nullptr, engine);
    // The renewal, the account and the first page go out side by side: their connections open now.
    http->warmUp(3);
    // `platform` is moved from here, so its tray and notices had to be handed out above. The
    // engine is the parent of both the root and the HTTP client.
    auto *root = new KestrimMailApp(http, shell, notifier, std::move(platform), engine);

    // The toolkit's own built-in labels use one locale; every text of ours is Portuguese already.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    kestrimRegisterQmlModules(engine);
    const QString storedTheme = QSettings().value(kThemeSettingKey).toString();
    // The command line wins over the stored theme; with neither, no theme is passed. A theme given
    // as an option is not stored here.
    kestrimApplyThemeOption(engine,
                            options->theme              ? options->theme
                                : storedTheme.isEmpty() ? std::nullopt
                                                        : std::optional<QString>(storedTheme));
    // This must come before the component is created, or QML that imports `Kestrim.Root` could not
    // resolve `App`.
    qmlRegisterSingletonInstance("Kestrim.Root", 1, 0, "App", root);

    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kestrim/App/Main.qml")));
    QObject *object = component.create();
    startup::mark("root_created");
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        fail(QStringLiteral("the root view could not be created: %1").arg(component.errorString()));
        delete object;
        return 1;
    }
    // The visual parent makes the item draw in the window; the QObject parent below makes the
    // window delete it.
    item->setParentItem(window->contentItem());
    item->setParent(window);
    QObject::connect(window, &QQuickWindow::widthChanged, item, [item, window] { item->setWidth(window->width()); });
    QObject::connect(window, &QQuickWindow::heightChanged, item, [item, window] { item->setHeight(window->height()); });
    // The connections above report later changes only, so the size at start is set by hand.
    item->setSize(window->size());
    window->setTitle(QStringLiteral("Kestrim Mail"));
    root->watchWindow(window);
    g_root = root;
    g_window = window;
    askCompose(root, options->compose, options->mailto);
    return 0;
}

extern "C" Q_DECL_EXPORT void kestrim_app_activate(int argc, const char *const *argv)
{
    const CommandLine line = parseCommandLine(fromUtf8(argc, argv));
    // The window comes forward whatever the later command line asks for; only a `Run` action
    // queues messages.
    bringUp(g_window);
    // A later start's other options (another service, a theme) cannot change this run.
    if (g_root && line.action == CommandLine::Action::Run)
        askCompose(g_root, line.compose, line.mailto);
}
