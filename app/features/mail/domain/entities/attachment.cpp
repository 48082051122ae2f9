// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/attachment.h"

#include <QStringList>

#include <cmath>

bool Attachment::isImage() const
{
    static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/jpg"),
                                   QStringLiteral("image/gif"), QStringLiteral("image/webp"), QStringLiteral("image/bmp")};
    static const QStringList extensions{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                        QStringLiteral(".gif"), QStringLiteral(".webp"), QStringLiteral(".bmp")};
    if (types.contains(contentType.toLower()))
        return true;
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
    if (size < 1048576)
        return QString::number(std::llround(static_cast<double>(size) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(size) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}
