// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/repositories/attachment_picker_impl.h"

#include "features/compose/data/models/content_type.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <QCoroFuture>

#include <algorithm>

AttachmentPickerImpl::AttachmentPickerImpl(FileOpenDialog &dialog)
    : m_dialog(&dialog)
{
}

QString AttachmentPickerImpl::fileNameOf(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

PickedFiles AttachmentPickerImpl::read(const QStringList &paths, qint64 budget)
{
    qint64 announced = 0;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            return {}; // one unreadable file adds none of the batch
        announced += info.size();
        if (announced > budget)
            return {{}, true};
    }
    PickedFiles picked;
    qint64 left = budget;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One byte past what is left tells a file that grew (or a device that never ends).
        QByteArray bytes = file.read(left + 1);
        if (file.error() != QFileDevice::NoError)
            return {};
        if (bytes.size() > left)
            return {{}, true};
        left -= bytes.size();
        const QString name = fileNameOf(path);
        picked.files.append(OutgoingAttachment{name, contentTypeFor(name), std::move(bytes)});
    }
    return picked;
}

QCoro::Task<PickedFiles> AttachmentPickerImpl::pick(qint64 budget)
{
    QStringList paths;
    try {
        paths = co_await m_dialog->openFiles();
    } catch (...) {
        // A dialog that fails adds nothing, like a cancelled one.
        co_return PickedFiles();
    }
    if (paths.isEmpty())
        co_return PickedFiles();
    // Files on slow or network drives must not freeze the window while they are read.
    auto promise = std::make_shared<QPromise<PickedFiles>>();
    QFuture<PickedFiles> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, paths, budget] {
        promise->addResult(read(paths, std::max<qint64>(budget, 0)));
        promise->finish();
    });
    co_return co_await future;
}
