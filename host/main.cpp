// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-mail: owns the process, the main window and the QML engine, registers the native plug-ins
// and hands everything to the application library app.so (app.dll on Windows), found beside the
// program in the build tree and in the installed layout.
#include "app_entry.h"
#include "command_line.h"
#include "platform/native/single_instance.h"
#include "platform/native/desktop_url_launcher.h"
#include "platform/native/keychain_store.h"
#include "platform/native/system_tray.h"
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
#include "platform/native/freedesktop_notices.h"
#endif
#include "platform/native/widget_file_dialog.h"
#include "platform/platform_registry.h"
#include "renderer_choice.h"
#include "windows_integration.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSettings>

#include <cstdio>
#include <memory>

namespace {

// For the start-up benchmark (bench/startup): "startup <milestone> <epoch ms>" on standard output.
void mark(const char *milestone)
{
    static const bool enabled = qEnvironmentVariableIsSet("KESTRIM_STARTUP_PROBE");
    if (enabled) {
        std::printf("startup %s %lld\n", milestone, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    }
}

int failWith(const char *line)
{
    std::fprintf(stderr, "kestrim-mail: %s\n", line);
    return 1;
}

// The build tree keeps the library in data/ beside the program; an installed copy in
// KESTRIM_INSTALLED_LIBRARY_DIR, relative to the program's folder.
QString libraryPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("app.dll");
#else
    const QString name = QStringLiteral("app.so");
#endif
    const QDir here(QCoreApplication::applicationDirPath());
    QString built = here.filePath(QStringLiteral("data/") + name);
    if (QFileInfo::exists(built))
        return built;
    return QDir::cleanPath(here.filePath(QStringLiteral(KESTRIM_INSTALLED_LIBRARY_DIR "/") + name));
}

// Where the settings of the usual profile live (XDG_CONFIG_HOME unset), for the single-copy name.
QString usualSettingsFile()
{
#ifdef Q_OS_WIN
    return QSettings().fileName();
#else
    return QDir::home().filePath(QStringLiteral(".config/%1/%2.conf")
                                     .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName()));
#endif
}

QStringList printable(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char **argv)
{
    mark("process_main");
    windows::attachConsole();
    {
        // Help and version answer before the window system is reached, so they work without a display.
        QStringList raw;
        for (int i = 1; i < argc; ++i)
            raw.append(QString::fromLocal8Bit(argv[i]));
        const CommandLine early = parseCommandLine(raw);
        if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
            std::fputs(early.text.toUtf8().constData(), stdout);
            return 0;
        }
    }
    windows::ComApartment com;

    QApplication app(argc, argv);
    mark("application_object");
    QApplication::setApplicationName(QStringLiteral("Kestrim Mail"));
    QApplication::setOrganizationName(QStringLiteral("Kestrim"));
    QApplication::setApplicationVersion(QStringLiteral(KESTRIM_VERSION));
    QGuiApplication::setDesktopFileName(kAppId);
    QApplication::setQuitOnLastWindowClosed(true);

    // Arguments after the program's name, Qt's own options taken out by the application object.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const CommandLine line = parseCommandLine(arguments);
    if (line.action == CommandLine::Action::Refused) {
        for (const QString &text : printable(line.text))
            std::fprintf(stderr, "kestrim-mail: %s\n", qPrintable(text));
        return line.exitCode();
    }

    // A second start hands its line to the running copy of this profile and leaves.
    SingleInstance instance(SingleInstance::nameFor(kAppId, QSettings().fileName(), usualSettingsFile()));
    if (instance.start(arguments) == SingleInstance::Role::Secondary)
        return 0;
    mark("instance_checked");

    const QIcon icon(QStringLiteral(":/host/kestrim_symbol.png"));
    QApplication::setWindowIcon(icon);

    std::vector<QByteArray> utf8;
    utf8.reserve(arguments.size());
    for (const QString &a : arguments)
        utf8.push_back(a.toUtf8());
    std::vector<const char *> argvUtf8;
    argvUtf8.reserve(utf8.size());
    for (const auto &a : utf8)
        argvUtf8.push_back(a.constData());

    if (const auto choice = chooseRenderer(line.renderer, readRendererFacts())) {
#ifdef Q_OS_WIN
        const auto gpu = QSGRendererInterface::Direct3D11Rhi;
#else
        const auto gpu = QSGRendererInterface::OpenGLRhi;
#endif
        QQuickWindow::setGraphicsApi(*choice == Renderer::Software ? QSGRendererInterface::Software : gpu);
    }

    QQmlEngine engine;
    auto window = std::make_unique<QQuickWindow>();
    window->setTitle(QStringLiteral("Kestrim Mail"));
    // Logical pixels: Qt scales them by the screen's DPI.
    window->setGeometry(10, 10, 1280, 720);
    window->setColor(Qt::white);
    if (!window->isSceneGraphInitialized() && !window->winId())
        return failWith("the main window could not be created");
    windows::applyTitleBarTheme(window.get());

    PlatformRegistry registry;
    registry.registerFileDialog([] { return std::make_shared<WidgetFileDialog>(); });
    registry.registerSecureStore([] { return std::make_shared<KeychainStore>(QStringLiteral("Kestrim Mail")); });
    registry.registerTray([icon] { return std::make_shared<SystemTray>(icon); });
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    registry.registerNotices([] { return std::make_shared<FreedesktopNotices>(); });
#endif
    registry.registerUrlLauncher([] { return std::make_shared<DesktopUrlLauncher>(); });

    mark("window_created");
    QLibrary library(libraryPath());
    if (!library.load()) {
        const QByteArray why = ("the application library could not be loaded: " + library.errorString()).toUtf8();
        return failWith(why.constData());
    }
    mark("library_loaded");
    auto entry = reinterpret_cast<KestrimAppMain>(library.resolve(KESTRIM_APP_MAIN_SYMBOL));
    if (!entry)
        return failWith("the application library has no entry point");
    // Later starts' lines. The entry point may spin the event loop while it starts, so what arrives
    // before it returns is kept and handed over once the root exists.
    const auto activate = reinterpret_cast<KestrimAppActivate>(library.resolve(KESTRIM_APP_ACTIVATE_SYMBOL));
    auto handOver = [activate](const QStringList &later) {
        if (!activate)
            return;
        std::vector<QByteArray> bytes;
        bytes.reserve(later.size());
        for (const QString &a : later)
            bytes.push_back(a.toUtf8());
        std::vector<const char *> pointers;
        pointers.reserve(bytes.size());
        for (const auto &b : bytes)
            pointers.push_back(b.constData());
        activate(static_cast<int>(pointers.size()), pointers.data());
    };
    bool entered = false;
    QList<QStringList> early;
    QObject::connect(&instance, &SingleInstance::activated, &app,
                     [&entered, &early, handOver](const QStringList &later) {
                         if (entered)
                             handOver(later);
                         else
                             early.append(later);
                     });
    const int started = entry(&engine, window.get(), &registry, static_cast<int>(argvUtf8.size()), argvUtf8.data());
    if (started == 2)
        return 2; // a refused setting, already explained by the library
    if (started != 0)
        return failWith("the application view could not be created");
    entered = true;
    for (const QStringList &later : std::as_const(early))
        handOver(later);

    QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, &app, [] { mark("first_frame"); }, Qt::SingleShotConnection);

    // The window is mapped fully transparent and made opaque once its first frame is on screen, so
    // neither a blank window nor a half-built one flashes (where the platform has no window opacity,
    // the first frame follows the mapping at once).
    window->setOpacity(0.0);
    QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, window.get(),
        [w = window.get()] {
            w->setOpacity(1.0);
            w->requestActivate();
        },
        Qt::SingleShotConnection);
    window->show();
    mark("shown");
    const int code = app.exec();
    window.reset();
    return code == 0 ? 0 : code;
}
