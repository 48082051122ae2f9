// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/attachment.h"

#include <QStringList>

#include <cmath>

// Judges attachments from two sources that can disagree. The members use only the declared type,
// file name and size, so they work before any download, while imageFormatOf looks at the leading
// bytes alone. A text file named "a.png" therefore passes isImage but has no image format.
bool Attachment::isImage() const
{
    static const QStringList types{QStringLiteral("image/png"),  QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/jpg"),  QStringLiteral("image/gif"),
                                   QStringLiteral("image/webp"), QStringLiteral("image/bmp")};
    static const QStringList extensions{QStringLiteral(".png"), QStringLiteral(".jpg"),  QStringLiteral(".jpeg"),
                                        QStringLiteral(".gif"), QStringLiteral(".webp"), QStringLiteral(".bmp")};
    if (types.contains(contentType.toLower()))
        return true;
    // The name is consulted whenever the type is not listed, even for a declared non-image type:
    // "application/octet-stream" with "FOTO.JPG" still counts.
    const QString name = filename.toLower();
    for (const QString &ext : extensions) {
        if (name.endsWith(ext))
            return true;
    }
    return false;
}

QString Attachment::sizeLabel() const
{
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" B");
    // Rounded to a whole number, halves up: 1536 bytes give "2 KB", and 1048575, the last size in
    // this branch, gives "1024 KB".
    if (size < 1048576)
        return QString::number(std::llround(static_cast<double>(size) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(size) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

std::optional<QString> imageFormatOf(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return QStringLiteral("png");
    if (bytes.startsWith(QByteArrayLiteral("\xff\xd8\xff")))
        return QStringLiteral("jpeg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // "RIFF" also starts other containers such as WAV, so the tag at byte 8 decides; bytes 4 to 7
    // hold a length that varies.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // "BM" alone is too common a start; the header size that follows the file header is one of a few.
    if (bytes.size() >= 18 && bytes.startsWith("BM")) {
        // Little-endian: 28 00 00 00 (hex) reads as 40. The cast through quint8 comes first
        // because char may be signed, and a byte from 0x80 up would otherwise spread ones over the
        // higher bits.
        const auto header = static_cast<quint32>(static_cast<quint8>(bytes.at(14)))
            | static_cast<quint32>(static_cast<quint8>(bytes.at(15))) << 8
            | static_cast<quint32>(static_cast<quint8>(bytes.at(16))) << 16
            | static_cast<quint32>(static_cast<quint8>(bytes.at(17))) << 24;
        if (header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108
            || header == 124)
            return QStringLiteral("bmp");
    }
    return std::nullopt;
}
