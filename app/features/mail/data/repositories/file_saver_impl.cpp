// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/file_saver_impl.h"

#include "core/network/failure.h"
#include "features/mail/domain/entities/attachment_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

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

#ifdef Q_OS_WIN
// The mark of the internet zone, in the file's "Zone.Identifier" stream: the shell then asks before
// running it, and office suites open it in protected view. Best effort: a volume without streams
// (FAT, some network shares) keeps the file unmarked.
void markFromInternet(const QString &path)
{
    const std::wstring stream = QDir::toNativeSeparators(path).toStdWString() + L":Zone.Identifier";
    HANDLE handle = CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    static const char mark[] = "[ZoneTransfer]\r\nZoneId=3\r\n";
    DWORD written = 0;
    WriteFile(handle, mark, static_cast<DWORD>(sizeof(mark) - 1), &written, nullptr);
    CloseHandle(handle);
}
#endif

} // namespace

FileSaverImpl::FileSaverImpl(std::optional<QString> folder)
    : m_folder(std::move(folder))
{
}

QString FileSaverImpl::safeName(const QString &filename)
{
    return cleanAttachmentName(filename);
}

QString FileSaverImpl::candidateName(const QString &safe, int n)
{
    if (n == 0)
        return safe;
    const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
    // A leading dot is part of the name (".profile"), not an extension.
    const QString base = dot >= 1 ? safe.left(dot) : safe;
    const QString extension = dot >= 1 ? safe.mid(dot) : QString();
    // Concatenated, not chained .arg(): a "%1" in the name would be replaced by the next argument.
    return fitAttachmentName(base, QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + extension);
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
#ifdef Q_OS_WIN
        markFromInternet(path);
#endif
        co_return path;
    }
}
