// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/typography.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {

QString loadFonts()
{
    QString family;
    for (const char *file : {"Roboto-Regular.ttf", "Roboto-Italic.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf"}) {
        const QString path = QStringLiteral(":/kestrim/fonts/") + QLatin1String(file);
        // An uncompressed resource is read where it lies (it lives as long as the program); a file
        // added by path would be copied onto the heap, once for the database and again per face.
        const QResource resource(path);
        const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(resource.data()), static_cast<qsizetype>(resource.size())))
            : QFontDatabase::addApplicationFont(path);
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family.isEmpty() ? QStringLiteral("Roboto") : family;
}

// Sizes and tracking in logical pixels (the scale's sp), weights as the scale gives them.
QFont style(int pixelSize, int weight, double tracking)
{
    QFont font(Typography::family());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QString Typography::family()
{
    static const QString name = loadFonts();
    return name;
}

const Typography &Typography::standard()
{
    static const Typography scale{
        style(36, 400, 0.0),  // displaySmall
        style(24, 400, 0.0),  // headlineSmall
        style(22, 400, 0.0),  // titleLarge
        style(16, 500, 0.15), // titleMedium
        style(14, 500, 0.1),  // titleSmall
        style(16, 400, 0.5),  // bodyLarge
        style(14, 400, 0.25), // bodyMedium
        style(12, 400, 0.4),  // bodySmall
        style(14, 500, 0.1),  // labelLarge
        style(12, 500, 0.5),  // labelMedium
        style(11, 500, 0.5),  // labelSmall
    };
    return scale;
}
