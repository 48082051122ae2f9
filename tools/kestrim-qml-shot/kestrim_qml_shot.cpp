// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-qml-shot PAGE.qml OUT.png [options]: renders a QML page (an Item or a Window) in a real
// window and saves what the window shows once the first frames are drawn and a settling time
// has passed (enter transitions, popups). Prints the time from start to the first frame.

#include "core/ui/kestrim_ui.h"

#include <QCoroQml>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

// The feature modules come in through a generated file; the root view's module is imported here.
#include <QtQml/qqmlextensionplugin.h>
// Loads one QML page, shows it in a window and saves that window's picture from inside the event
// loop. The page is created in two phases so that --set values land before it completes; a plain
// Item then gets a window made here, while a Window is used as it is. After that, control passes
// to callbacks: the first swapped frame starts the settling timer, whose handler grabs the image
// and ends the process with 0 or 1. A 30-second timer bounds the run.
Q_IMPORT_QML_PLUGIN(Kestrim_AppPlugin)

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    // The threaded loop steps animations by one vsync per frame drawn, which under a software
    // GL renderer is slower than real time; the basic loop steps them by the clock.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kestrim-qml-shot"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a QML page to a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("QML file to load"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Window width (default: the page's)."),
                                         QStringLiteral("px"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
                                          QStringLiteral("Window height (default: the page's)."), QStringLiteral("px"));
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light, dark or system."),
                                         QStringLiteral("brightness"));
    const QCommandLineOption waitOption(QStringLiteral("wait"),
                                        QStringLiteral("Milliseconds to wait after the first frame (default 1000)."),
                                        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption propertyOption(QStringLiteral("set"),
                                            QStringLiteral("Set a root property before showing: name=value."),
                                            QStringLiteral("name=value"));
    const QCommandLineOption importOption(QStringLiteral("import"), QStringLiteral("Extra QML import path."),
                                          QStringLiteral("dir"));
    parser.addOptions({widthOption, heightOption, themeOption, waitOption, propertyOption, importOption});
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        parser.showHelp(2);

    if (parser.isSet(themeOption) && !applyThemeOption(parser.value(themeOption))) {
        std::fprintf(stderr, "kestrim-qml-shot: --theme takes light, dark or system\n");
        return 2;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    setupKestrimUi(&engine);
    QCoro::Qml::registerTypes();
    // addImportPath puts the new path at the front of the search list, so these directories are
    // searched before the built-in one, the last given first.
    for (const QString &path : parser.values(importOption))
        engine.addImportPath(path);

    QQmlComponent component(&engine, QUrl::fromLocalFile(positional.at(0)));
    // beginCreate builds the object but holds back Component.onCompleted until completeCreate,
    // which leaves a gap for setting properties that those handlers can already see. The engine is
    // declared earlier, so it outlives the page.
    std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
    if (!root) {
        std::fprintf(stderr, "kestrim-qml-shot: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    for (const QString &assignment : parser.values(propertyOption)) {
        // The first equals sign splits the pair: "title=a=b" sets title to "a=b", while "=x"
        // (index 0) and "title" (index -1) are refused. Values are passed as strings and converted
        // to the property's type, so "count=3" gives an int property the number 3. setProperty
        // also returns false for a name the root doesn't declare, so a misspelt name ends the run
        // with 2.
        const qsizetype equals = assignment.indexOf(u'=');
        if (equals <= 0
            || !root->setProperty(assignment.left(equals).toUtf8().constData(), assignment.mid(equals + 1))) {
            std::fprintf(stderr, "kestrim-qml-shot: cannot set %s\n", qPrintable(assignment));
            return 2;
        }
    }
    component.completeCreate();
    std::fprintf(stderr, "page created after %lld ms\n", static_cast<long long>(clock.elapsed()));

    QQuickWindow *window = qobject_cast<QQuickWindow *>(root.get());
    // Stays empty when the page is itself a Window, which root already owns. Declared after root,
    // it is destroyed first, and the item survives that because setParentItem sets only the visual
    // parent, not the owner.
    std::unique_ptr<QQuickWindow> ownWindow;
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            std::fprintf(stderr, "kestrim-qml-shot: the page is neither an Item nor a Window\n");
            return 1;
        }
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        item->setParentItem(window->contentItem());
        // Without the option, the implicit width wins over the explicit one, and the floor of 1
        // keeps the window from being empty: implicit 0 with width 411.6 gives 412, and 0 with 0
        // gives 1. Height follows the same rule.
        const int width = parser.isSet(widthOption)
            ? parser.value(widthOption).toInt()
            : qMax(1, qRound(item->implicitWidth() > 0 ? item->implicitWidth() : item->width()));
        const int height = parser.isSet(heightOption)
            ? parser.value(heightOption).toInt()
            : qMax(1, qRound(item->implicitHeight() > 0 ? item->implicitHeight() : item->height()));
        window->resize(width, height);
        item->setSize(QSizeF(width, height));
        // A window's content item doesn't resize its children, so the page has to follow by hand
        // if the window ends up with another size.
        QObject::connect(window, &QQuickWindow::widthChanged, item,
                         [item, window] { item->setWidth(window->width()); });
        QObject::connect(window, &QQuickWindow::heightChanged, item,
                         [item, window] { item->setHeight(window->height()); });
    } else {
        if (parser.isSet(widthOption))
            window->setWidth(parser.value(widthOption).toInt());
        if (parser.isSet(heightOption))
            window->setHeight(parser.value(heightOption).toInt());
    }

    const QString output = positional.at(1);
    const int settle = parser.value(waitOption).toInt();
    bool firstFrame = true;
    int frames = 0;
    // Using app as the context brings the signal to the GUI thread even when a threaded render
    // loop emits it, so the counters need no lock. Capturing locals by reference works because
    // main stays inside exec() while the callbacks run.
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        // Counted past the first frame too, since the closing message reports the total.
        ++frames;
        if (!firstFrame)
            return;
        firstFrame = false;
        std::fprintf(stderr, "first frame after %lld ms\n", static_cast<long long>(clock.elapsed()));
        QTimer::singleShot(settle, &app, [&] {
            // grabWindow gives a null image on failure. save gets no format here, so the suffix of
            // the output name decides it.
            const QImage image = window->grabWindow();
            if (image.isNull() || !image.save(output)) {
                std::fprintf(stderr, "kestrim-qml-shot: cannot write %s\n", qPrintable(output));
                QGuiApplication::exit(1);
                return;
            }
            std::fprintf(stderr, "wrote %s (%dx%d, %d frames drawn)\n", qPrintable(output), image.width(),
                         image.height(), frames);
            QGuiApplication::exit(0);
        });
    });
    // The limit runs from just before the window is shown and covers the settling time as well as
    // the first frame.
    QTimer::singleShot(30000, &app, [] {
        std::fprintf(stderr, "kestrim-qml-shot: no frame within 30 s\n");
        QGuiApplication::exit(1);
    });
    window->show();
    return QGuiApplication::exec();
}
