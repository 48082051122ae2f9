// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-html-shot FILE WIDTH OUT.png [--allow-remote]
// Renders an HTML body the way the message view does and prints one JSON line with the figures.
#include "core/html/html_document.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

// Renders one HTML file to a PNG through HtmlDocument. The order matters: style and image rules
// are set before the text is parsed, layout at the requested width follows, remote images may
// force a second layout, and painting uses the last one. Bad arguments end with exit code 2 and
// file errors with 1; the JSON line is printed only after the PNG has been saved.
int usage()
{
    std::fprintf(stderr, "usage: kestrim-html-shot FILE WIDTH OUT.png [--allow-remote]\n");
    return 2;
}

double msSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks the platform plugin while QGuiApplication is constructed, so the default has to be
    // in place before that; a value from the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 5)
        return usage();
    const bool allowRemote = args.size() == 5 && args.at(4) == QLatin1String("--allow-remote");
    if (args.size() == 5 && !allowRemote)
        return usage();
    bool ok = false;
    const int width = args.at(2).toInt(&ok);
    if (!ok || width < 1 || width > 10000)
        return usage();
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString html = QString::fromUtf8(file.readAll());

    QNetworkAccessManager network;
    HtmlDocument doc;
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    doc.setStyle(font, QColor(0x1F, 0x1F, 0x1F), QColor(0x65, 0x55, 0x8F));
    doc.images().setNetworkAccessManager(&network);
    doc.images().setRemoteAllowed(allowRemote);

    QElapsedTimer timer;
    timer.start();
    doc.setHtml(html);
    const double parseMs = msSince(timer);

    timer.restart();
    doc.layout(width);
    const double layoutMs = msSince(timer);

    // With nothing pending, the loop could sit until the 20-second timer. The wait and the second
    // layout stay out of layout_ms, which was read above.
    if (allowRemote && doc.images().pendingCount() > 0) {
        // Wait for the images (bounded), then lay out with their sizes.
        QEventLoop loop;
        QObject::connect(&doc.images(), &HtmlImageStore::idle, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        doc.layout(width);
    }

    // An empty document still needs one row, as a zero-height QImage is null. A document 40000
    // pixels tall is cut to 32000 rows, while the JSON reports 40000.
    const int height = std::clamp(doc.height(), 1, 32000);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    timer.restart();
    {
        // The inner scope ends painting before the time is read and the image saved.
        QPainter painter(&image);
        doc.paint(&painter, QRect(0, 0, width, height));
    }
    const double paintMs = msSince(timer);
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    std::printf("{\"width\":%d,\"height\":%d,\"parse_ms\":%.2f,\"layout_ms\":%.2f,\"paint_ms\":%.2f,"
                "\"remote_requests\":%d}\n",
                width, doc.height(), parseMs, layoutMs, paintMs, doc.images().remoteRequestCount());
    return 0;
}
