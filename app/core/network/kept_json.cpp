// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/kept_json.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kept_json {

void write(const QString &folder, const QString &path, const Json &document)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Repeated on every call, because mkpath also succeeds for a folder that already exists,
    // perhaps with a wider mode.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray bytes = QByteArray::fromStdString(document.dump());
    // Resynchronisations bring the same answer again and again: an unchanged one is not written anew.
    if (QFile kept(path); kept.open(QIODevice::ReadOnly) && kept.size() == bytes.size() && kept.readAll() == bytes)
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Comes before the write, so the content does not first sit under a wider mode.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    // An error in the write above makes the commit fail too, and the earlier file at `path` then
    // stays whole.
    file.commit();
}

std::optional<Json> read(const QString &path, std::optional<qint64> maxBytes)
{
    QFile file(path);
    // The size is checked before anything is loaded; a file of exactly `maxBytes` still passes.
    if (!file.open(QIODevice::ReadOnly) || (maxBytes && file.size() > *maxBytes))
        return std::nullopt;
    return json::parse(file.readAll());
}

} // namespace kept_json
