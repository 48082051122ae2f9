// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-app-shot OUT.png [--width W] [--height H] [--theme light|dark] [--signed-out] [--photos]
//                         [--click NAME]... [--click-text PREFIX=TEXT]... [--wait NAME]...
// Signs in to the local service's demo account in the real window (the library, its root and Main.qml),
// resizes it, clicks the named items in order (waiting for --wait items), lets the screen settle and saves
// the window as a PNG. --signed-out shoots the login screen; --photos first delivers a message "Fotos da
// obra" with two pictures; --click-text clicks the first item whose objectName starts with PREFIX and whose
// text starts with TEXT (a list row by its subject, an attachment by its name). scripts/shot-app runs it
// under Xvfb.
#include "window_harness.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QQuickItem>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

namespace {

bool clickText(WindowHarness &h, const QString &target)
{
    const QString prefix = target.section(QLatin1Char('='), 0, 0);
    const QString text = target.section(QLatin1Char('='), 1);
    QString name;
    const bool found = h.waitFor(
        [&] {
            const QList<QQuickItem *> items = h.findItems([&](QQuickItem *item) {
                return item->objectName().startsWith(prefix) && item->property("text").toString().startsWith(text);
            });
            name = items.isEmpty() ? QString() : items.first()->objectName();
            return !name.isEmpty();
        },
        QStringLiteral("an item %1… with the text %2").arg(prefix, text));
    return found && h.click(name);
}

} // namespace

int main(int argc, char **argv)
{
    WindowHarness::prepareProcess();
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px"),
                                   QStringLiteral("1280"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"),
                                    QStringLiteral("720"));
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark."),
                                   QStringLiteral("brightness"));
    const QCommandLineOption step(QStringLiteral("click"), QStringLiteral("Click the item with this objectName."),
                                  QStringLiteral("name"));
    const QCommandLineOption wait(QStringLiteral("wait"), QStringLiteral("Wait for the item with this objectName."),
                                  QStringLiteral("name"));
    const QCommandLineOption stepText(QStringLiteral("click-text"), QStringLiteral("Click the item PREFIX…=TEXT."),
                                      QStringLiteral("prefix=text"));
    const QCommandLineOption signedOut(QStringLiteral("signed-out"), QStringLiteral("Shoot the login screen."));
    const QCommandLineOption photos(QStringLiteral("photos"),
                                    QStringLiteral("Deliver a message with two pictures first."));
    parser.addOptions({width, height, theme, step, stepText, wait, signedOut, photos});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QStringList arguments;
    if (parser.isSet(theme))
        arguments << QStringLiteral("--theme") << parser.value(theme);
    WindowHarness h(arguments);
    if (!h.isReady())
        return 1;
    if (parser.isSet(photos)) {
        const auto delivered = h.devPost(
            QStringLiteral("/dev/deliver"),
            QJsonObject{{QStringLiteral("mailbox"), h.demoEmail()},
                        {QStringLiteral("from"),
                         QJsonObject{{QStringLiteral("name"), QStringLiteral("Caio Mendes")},
                                     {QStringLiteral("email"), QStringLiteral("caio@exemplo.com.br")}}},
                        {QStringLiteral("subject"), QStringLiteral("Fotos da obra")},
                        {QStringLiteral("text"), QStringLiteral("Seguem as fotos da sala e da cozinha.")},
                        {QStringLiteral("attachments"),
                         QJsonArray{WindowHarness::pngAttachment(QStringLiteral("sala.png"), QColor(0x2E, 0x7D, 0x8C),
                                                                 {640, 420}),
                                    WindowHarness::pngAttachment(QStringLiteral("cozinha.png"),
                                                                 QColor(0xB8, 0x8A, 0x2E), {640, 420})}}});
        if (!delivered)
            return 1;
    }
    h.window()->resize(parser.value(width).toInt(), parser.value(height).toInt());
    if (parser.isSet(signedOut)) {
        if (!h.waitForItem(QStringLiteral("loginPage")))
            return 1;
    } else if (!h.signIn() || !h.waitForItem(QStringLiteral("mailbox-page"))) {
        return 1;
    }
    QTest::qWait(1500);
    // Clicks and waits run in the order given.
    const QStringList raw = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < raw.size(); ++i) {
        if (raw.at(i) == QLatin1String("--click") && !h.click(raw.at(i + 1)))
            return 1;
        if (raw.at(i) == QLatin1String("--click-text") && !clickText(h, raw.at(i + 1)))
            return 1;
        if (raw.at(i) == QLatin1String("--wait") && !h.waitForItem(raw.at(i + 1)))
            return 1;
        if (raw.at(i) == QLatin1String("--click") || raw.at(i) == QLatin1String("--click-text")
            || raw.at(i) == QLatin1String("--wait"))
            QTest::qWait(600);
    }
    QTest::qWait(800);
    if (!h.screenshot(parser.positionalArguments().at(0)))
        return 1;
    std::printf("wrote %s\n", qPrintable(parser.positionalArguments().at(0)));
    return 0;
}
