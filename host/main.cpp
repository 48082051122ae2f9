// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim_mail: owns the process, the main window and the QML engine, registers the native plug-ins
// and hands everything to the application library data/app.so (data/app.dll on Windows).
#include "app_entry.h"
#include "platform/native/desktop_url_launcher.h"
#include "platform/native/keychain_store.h"
#include "platform/native/system_tray.h"
#include "platform/native/widget_file_dialog.h"
#include "platform/platform_registry.h"
#include "renderer_choice.h"
#include "windows_integration.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QLibrary>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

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
    std::fprintf(stderr, "kestrim_mail: %s\n", line);
    return 1;
}

QString libraryPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("app.dll");
#else
    const QString name = QStringLiteral("app.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/") + name);
}

} // namespace

int main(int argc, char **argv)
{
    mark("process_main");
    windows::attachConsole();
    windows::ComApartment com;

    QApplication app(argc, argv);
    mark("application_object");
    QApplication::setApplicationName(QStringLiteral("Kestrim Mail"));
    QApplication::setOrganizationName(QStringLiteral("Kestrim"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0+3"));
    QApplication::setQuitOnLastWindowClosed(true);
    const QIcon icon(QStringLiteral(":/host/kestrim_symbol.png"));
    QApplication::setWindowIcon(icon);

    // Arguments after the program's name, as UTF-8, in order; the host reads none of them.
    std::vector<QByteArray> utf8;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        utf8.push_back(arguments[i].toUtf8());
    std::vector<const char *> argvUtf8;
    for (const auto &a : utf8)
        argvUtf8.push_back(a.constData());

    QString rendererError;
    const auto renderer = rendererOption(arguments, &rendererError);
    if (!renderer)
        return failWith(rendererError.toUtf8().constData());
    if (const auto choice = chooseRenderer(*renderer, readRendererFacts())) {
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
    const int started = entry(&engine, window.get(), &registry, static_cast<int>(argvUtf8.size()), argvUtf8.data());
    if (started == 2)
        return 1; // a refused setting, already explained by the library
    if (started != 0)
        return failWith("the application view could not be created");

    QObject::connect(window.get(), &QQuickWindow::frameSwapped, &app, [] { mark("first_frame"); }, Qt::SingleShotConnection);

    // The window is mapped fully transparent and made opaque once its first frame is on screen, so
    // neither a blank window nor a half-built one flashes (where the platform has no window opacity,
    // the first frame follows the mapping at once).
    window->setOpacity(0.0);
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [w = window.get()] {
        w->setOpacity(1.0);
        w->requestActivate();
    }, Qt::SingleShotConnection);
    window->show();
    mark("shown");
    const int code = app.exec();
    window.reset();
    return code == 0 ? 0 : code;
}
