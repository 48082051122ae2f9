// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/repositories/attachment_picker_impl.h"

#include "features/compose/data/models/content_type.h"

#include <QFile>

AttachmentPickerImpl::AttachmentPickerImpl(FileOpenDialog &dialog)
    : m_dialog(&dialog)
{
}

QString AttachmentPickerImpl::fileNameOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QCoro::Task<QList<OutgoingAttachment>> AttachmentPickerImpl::pick()
{
    QStringList paths;
    try {
        paths = co_await m_dialog->openFiles();
    } catch (...) {
        // A dialog that fails adds nothing, like a cancelled one.
        co_return QList<OutgoingAttachment>();
    }
    QList<OutgoingAttachment> picked;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            co_return QList<OutgoingAttachment>(); // one unreadable file adds none of the batch
        const QString name = fileNameOf(path);
        picked.append(OutgoingAttachment{name, contentTypeFor(name), file.readAll()});
        if (file.error() != QFileDevice::NoError)
            co_return QList<OutgoingAttachment>();
    }
    co_return picked;
}
