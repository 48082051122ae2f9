// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML body view over the mail corpus at 700 px: parse + layout + first paint (the band a view
// paints first). Per file: the first open in a fresh process, cold and after the start-up warm-up
// (each in a child process), and the warm figure, median of several runs; then the heap a view of
// the largest file holds. Times are wall clock and, in brackets, this thread's CPU time (what a busy
// machine does not inflate). Targets: warm under 10 ms, first open after the warm-up under 25 ms,
// under 20 MB for the largest file.
#include "core/html/html_document.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <malloc.h>
#include <time.h>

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
struct View {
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

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// In a child process: the first body this process shows, after the warm-up when asked.
int firstOpen(const QString &path, bool warm)
{
    if (warm)
        HtmlDocument::warmUpOnce();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString html = QString::fromUtf8(file.readAll());
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuMs();
    const View view = show(html);
    std::printf("%.2f %.2f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu);
    return 0;
}

// Median of a few child runs: "wall (cpu)".
QString firstOpenFigure(const QString &program, const QString &path, bool warm)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        QStringList args{QStringLiteral("--first"), path};
        if (warm)
            args << QStringLiteral("--warm");
        child.start(program, args);
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return QStringLiteral("failed");
        const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
        if (parts.size() != 2)
            return QStringLiteral("failed");
        wall.push_back(parts[0].toDouble());
        cpu.push_back(parts[1].toDouble());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return QStringLiteral("%1 (%2)").arg(wall[wall.size() / 2], 6, 'f', 2).arg(cpu[cpu.size() / 2], 6, 'f', 2);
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
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--first"))
        return firstOpen(args.at(2), args.size() > 3 && args.at(3) == QLatin1String("--warm"));
    const QDir dir(QStringLiteral(KESTRIM_EMAIL_CORPUS));
    bool ok = true;
    QString largest;
    qint64 largestSize = 0;
    HtmlDocument::warmUpOnce();
    std::printf("%-30s %-18s %-18s %-18s\n", "file", "first, cold", "first, warmed up", "warm (median)");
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
        std::vector<double> cpu;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            const double start = cpuMs();
            const View view = show(html);
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(cpuMs() - start);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        const double median = ms[ms.size() / 2];
        const double cpuMedian = cpu[cpu.size() / 2];
        // CPU time judges the target: wall time on a shared machine measures the neighbours too.
        ok = ok && cpuMedian < 10.0;
        const QString path = dir.filePath(name);
        std::printf("%-30s %-18s %-18s %6.2f (%6.2f)  %s\n", qPrintable(name),
                    qPrintable(firstOpenFigure(app.applicationFilePath(), path, false)),
                    qPrintable(firstOpenFigure(app.applicationFilePath(), path, true)), median, cpuMedian,
                    cpuMedian < 10.0 ? "ok" : "OVER 10 ms");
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
