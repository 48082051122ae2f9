// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/models/content_type.h"

#include <utility>

// Chooses a media type from the file name alone, without looking at the content. The text after
// the last dot is lower-cased and compared with a fixed table, and a name that matches nothing
// gets the generic binary type.
QString contentTypeFor(const QString &filename)
{
    // Entries must be lower case and without the dot, because only the file's extension is
    // lower-cased before the comparison. The scan stops at the first match.
    static const std::pair<QLatin1String, QLatin1String> table[] = {
        {QLatin1String("pdf"), QLatin1String("application/pdf")},
        {QLatin1String("png"), QLatin1String("image/png")},
        {QLatin1String("jpg"), QLatin1String("image/jpeg")},
        {QLatin1String("jpeg"), QLatin1String("image/jpeg")},
        {QLatin1String("gif"), QLatin1String("image/gif")},
        {QLatin1String("webp"), QLatin1String("image/webp")},
        {QLatin1String("heic"), QLatin1String("image/heic")},
        {QLatin1String("txt"), QLatin1String("text/plain")},
        {QLatin1String("csv"), QLatin1String("text/csv")},
        {QLatin1String("html"), QLatin1String("text/html")},
        {QLatin1String("htm"), QLatin1String("text/html")},
        {QLatin1String("zip"), QLatin1String("application/zip")},
        {QLatin1String("doc"), QLatin1String("application/msword")},
        {QLatin1String("docx"),
         QLatin1String("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QLatin1String("xls"), QLatin1String("application/vnd.ms-excel")},
        {QLatin1String("xlsx"), QLatin1String("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QLatin1String("ppt"), QLatin1String("application/vnd.ms-powerpoint")},
        {QLatin1String("pptx"),
         QLatin1String("application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QLatin1String("xml"), QLatin1String("application/xml")},
        {QLatin1String("json"), QLatin1String("application/json")},
        {QLatin1String("mp3"), QLatin1String("audio/mpeg")},
        {QLatin1String("mp4"), QLatin1String("video/mp4")},
    };
    // The last dot decides: "backup.tar.zip" is looked up as "zip". A name without a dot gives -1
    // and skips the table.
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        // "Photo.JPG" becomes "jpg" and gives image/jpeg. A name ending in a dot gives an empty
        // extension, which matches no entry.
        const QString extension = filename.mid(dot + 1).toLower();
        for (const auto &[ext, type] : table) {
            if (extension == ext)
                return type;
        }
    }
    return QStringLiteral("application/octet-stream");
}
