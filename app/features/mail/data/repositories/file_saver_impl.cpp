// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/file_saver_impl.h"

#include "core/network/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kFailurePrefix = QStringLiteral("Não foi possível salvar o anexo: ");

[[noreturn]] void fail(const QString &why)
{
    throw Failure{kFailurePrefix + why};
}

QString targetFolder(const std::optional<QString> &configured)
{
    if (configured)
        return *configured;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

} // namespace

FileSaverImpl::FileSaverImpl(std::optional<QString> folder)
    : m_folder(std::move(folder))
{
}

QString FileSaverImpl::safeName(const QString &filename)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:]"));
    QString safe = filename;
    safe.replace(unsafe, QStringLiteral("_"));
    return safe;
}

QString FileSaverImpl::candidateName(const QString &safe, int n)
{
    if (n == 0)
        return safe;
    const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
    // A leading dot is part of the name (".profile"), not an extension.
    const QString base = dot >= 1 ? safe.left(dot) : safe;
    const QString extension = dot >= 1 ? safe.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
}

QCoro::Task<QString> FileSaverImpl::save(QString filename, QByteArray bytes)
{
    const QString folder = targetFolder(m_folder);
    if (folder.isEmpty())
        fail(QStringLiteral("pasta de downloads não encontrada"));
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("não foi possível criar a pasta %1").arg(folder));

    const QString safe = safeName(filename);
    for (int n = 0;; ++n) {
        const QString path = folder + QLatin1Char('/') + candidateName(safe, n);
        if (QFileInfo::exists(path))
            continue;
        QFile file(path);
        // NewOnly fails if the file appeared since the check: then the next name is tried.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            fail(file.errorString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            file.remove();
            fail(why);
        }
        file.close();
        co_return path;
    }
}
