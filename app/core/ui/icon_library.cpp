// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/icon_library.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJSEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString kRoot = QStringLiteral(":/kestrim/icons/");

// Shapes are rendered once per (icon, pixel size) as an alpha mask; each colour is a cheap fill
// through that mask. Both caches are bounded (cost in KiB).
QCache<QString, QImage> &maskCache()
{
    // The limit is in the units of costOf, so this is 4 MiB.
    static QCache<QString, QImage> cache(4 * 1024);
    return cache;
}

QCache<QString, QImage> &tintCache()
{
    static QCache<QString, QImage> cache(8 * 1024);
    return cache;
}

int g_renderCount = 0;

int costOf(const QImage &image)
{
    // A 48 x 48 image of 4 bytes per pixel costs 9. A 12 x 12 one would round down to 0 and never
    // count towards the limit, hence the minimum of 1.
    return std::max(1, static_cast<int>(image.sizeInBytes() / 1024));
}

QImage mask(const QString &path, int pixelSize)
{
    const QString key = path + u'@' + QString::number(pixelSize);
    if (const QImage *cached = maskCache().object(key))
        return *cached;
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the shape does not draw.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixelSize, pixelSize));
    painter.end();
    ++g_renderCount;
    // The cache owns the inserted copy and may delete it at once to stay within its limit, so the
    // local image is returned, not the cached one. The two share their pixels.
    maskCache().insert(key, new QImage(image), costOf(image));
    return image;
}

} // namespace

IconLibrary *IconLibrary::create(QQmlEngine *, QJSEngine *)
{
    return new IconLibrary();
}

QStringList IconLibrary::names() const
{
    QStringList out;
    for (const char *variant : {"filled", "outlined"}) {
        const QString folder = QLatin1String(variant);
        const QStringList files = QDir(kRoot + folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        // Cuts off ".svg", so home.svg in the first folder becomes "filled/home", a name
        // resourcePath accepts.
        for (const QString &file : files)
            out.append(folder + u'/' + file.chopped(4));
    }
    return out;
}

std::optional<QString> IconLibrary::resourcePath(const QString &name)
{
    // Refusing ".." keeps a name from climbing out of the icon folder.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return std::nullopt;
    // A bare name means the filled variant: "home" resolves as "filled/home".
    const QString relative = name.contains(u'/') ? name : QStringLiteral("filled/") + name;
    const QString path = kRoot + relative + QStringLiteral(".svg");
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

QImage IconLibrary::image(const QString &name, int pixelSize, const QColor &color)
{
    const std::optional<QString> path = resourcePath(name);
    if (!path || pixelSize <= 0)
        return {};
    // The colour part includes alpha, so the same colour at another opacity gets its own entry.
    const QString key = *path + u'@' + QString::number(pixelSize) + u'#' + QString::number(color.rgba(), 16);
    if (const QImage *cached = tintCache().object(key))
        return *cached;
    // This may share pixels with the cached mask; painting on it detaches it first, so the mask
    // stays unchanged.
    QImage tinted = mask(*path, pixelSize);
    QPainter painter(&tinted);
    // Keeps the fill only where the mask is opaque, scaled by the mask's alpha, so smooth edges
    // survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    tintCache().insert(key, new QImage(tinted), costOf(tinted));
    return tinted;
}

int IconLibrary::renderCount()
{
    return g_renderCount;
}
