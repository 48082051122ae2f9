// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-app-shot OUT.png [--width W] [--height H] [--theme light|dark] [--click NAME]... [--wait NAME]...
// Signs in to the local service's demo account in the real window (the library, its root and Main.qml),
// resizes it, clicks the named items in order (waiting for --wait items), lets the screen settle and saves
// the window as a PNG. scripts/shot-app runs it under Xvfb.
#include "window_harness.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    WindowHarness::prepareProcess();
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px"), QStringLiteral("1280"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"), QStringLiteral("720"));
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("brightness"));
    const QCommandLineOption step(QStringLiteral("click"), QStringLiteral("Click the item with this objectName."), QStringLiteral("name"));
    const QCommandLineOption wait(QStringLiteral("wait"), QStringLiteral("Wait for the item with this objectName."), QStringLiteral("name"));
    parser.addOptions({width, height, theme, step, wait});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QStringList arguments;
    if (parser.isSet(theme))
        arguments << QStringLiteral("--theme") << parser.value(theme);
    WindowHarness h(arguments);
    if (!h.isReady() || !h.signIn())
        return 1;
    h.window()->resize(parser.value(width).toInt(), parser.value(height).toInt());
    if (!h.waitForItem(QStringLiteral("mailbox-page")))
        return 1;
    QTest::qWait(1500);
    // Clicks and waits run in the order given.
    const QStringList raw = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < raw.size(); ++i) {
        if (raw.at(i) == QLatin1String("--click") && !h.click(raw.at(i + 1)))
            return 1;
        if (raw.at(i) == QLatin1String("--wait") && !h.waitForItem(raw.at(i + 1)))
            return 1;
        if (raw.at(i) == QLatin1String("--click") || raw.at(i) == QLatin1String("--wait"))
            QTest::qWait(600);
    }
    QTest::qWait(800);
    if (!h.screenshot(parser.positionalArguments().at(0)))
        return 1;
    std::printf("wrote %s\n", qPrintable(parser.positionalArguments().at(0)));
    return 0;
}
