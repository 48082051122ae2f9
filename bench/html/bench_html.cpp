// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML body view over the mail corpus at 700 px: parse + layout + first paint (the band a view
// paints first), median of several runs per file, and the heap a view of the largest file holds.
// Targets: under 30 ms median per file, under 20 MB for the largest file.
#include "core/html/html_document.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 700;
constexpr int kBand = 1024; // what a view paints first: the window's height rounded up to its band step
constexpr int kRuns = 15;

QFont bodyFont()
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Everything a shown view keeps: the document with its layout and the painted band.
struct View
{
    std::unique_ptr<HtmlDocument> doc = std::make_unique<HtmlDocument>();
    QImage band;
};

View show(const QString &html)
{
    View view;
    view.doc->setStyle(bodyFont(), QColor(0x1F, 0x1F, 0x1F), QColor(0x65, 0x55, 0x8F));
    view.doc->setHtml(html);
    const int height = view.doc->layout(kWidth);
    view.band = QImage(kWidth, std::clamp(height, 1, kBand), QImage::Format_ARGB32_Premultiplied);
    view.band.fill(Qt::transparent);
    QPainter painter(&view.band);
    view.doc->paint(&painter, view.band.rect());
    return view;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(QStringLiteral(KESTRIM_EMAIL_CORPUS));
    bool ok = true;
    QString largest;
    qint64 largestSize = 0;
    (void)show(QStringLiteral("<p>warm up the font database</p>"));
    for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        if (bytes.size() > largestSize) {
            largestSize = bytes.size();
            largest = dir.filePath(name);
        }
        const QString html = QString::fromUtf8(bytes);
        std::vector<double> ms;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            const View view = show(html);
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        ok = ok && median < 30.0;
        std::printf("%-32s median %6.2f ms  min %6.2f ms  %s\n", qPrintable(name), median, ms.front(),
                    median < 30.0 ? "ok" : "OVER 30 ms");
    }

    QFile file(largest);
    file.open(QIODevice::ReadOnly);
    const QString html = QString::fromUtf8(file.readAll());
    malloc_trim(0);
    const size_t before = heapInUse();
    View view = show(html);
    const size_t after = heapInUse();
    const double mb = static_cast<double>(after - before) / (1024.0 * 1024.0);
    ok = ok && mb < 20.0;
    std::printf("memory for the view of %s: %.2f MB (heap, including the %dx%d painted band) %s\n",
                qPrintable(QFileInfo(largest).fileName()), mb, kWidth, view.band.height(),
                mb < 20.0 ? "ok" : "OVER 20 MB");
    return ok ? 0 : 1;
}
