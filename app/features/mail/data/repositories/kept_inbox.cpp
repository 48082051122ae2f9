// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/kept_inbox.h"

#include "core/network/kept_json.h"
#include "features/mail/data/models/mail_models.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <atomic>

namespace {

// A kept page larger than this is not the service's first page: it is not read.
constexpr qint64 kMaxKeptBytes = 8 * 1024 * 1024;
// Counts forgetAll calls: what was made before one never writes again (an answer may still come
// for a mailbox whose account has just signed out).
std::atomic<quint64> g_forgotten{0};

QString pageFor(const std::optional<MailCategory> &category)
{
    return category ? QStringLiteral("page\n") + category->id : QStringLiteral("page");
}

} // namespace

KeptInbox::KeptInbox(QString folder, QString owner)
    : m_folder(std::move(folder))
    , m_owner(std::move(owner))
    , m_epoch(g_forgotten.load())
{
}

QString KeptInbox::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/inbox");
}

void KeptInbox::forgetAll(const QString &folder)
{
    ++g_forgotten;
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

QString KeptInbox::pathFor(const QString &part) const
{
    const QByteArray key = (m_owner + QLatin1Char('\n') + part).toUtf8();
    return m_folder + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(40))
        + QStringLiteral(".json");
}

void KeptInbox::write(const QString &part, const Json &answer) const
{
    if (m_epoch == g_forgotten.load())
        kept_json::write(m_folder, pathFor(part), answer);
}

std::optional<Json> KeptInbox::load(const QString &part) const
{
    return m_folder.isEmpty() ? std::nullopt : kept_json::read(pathFor(part), kMaxKeptBytes);
}

void KeptInbox::keepFolders(const Json &answer) const
{
    write(QStringLiteral("folders"), answer);
}

void KeptInbox::keepFirstPage(const std::optional<MailCategory> &category, const Json &answer) const
{
    write(pageFor(category), answer);
}

std::optional<KeptStart> KeptInbox::read(const std::optional<MailCategory> &category) const
{
    const std::optional<Json> folders = load(QStringLiteral("folders"));
    const std::optional<Json> page = folders ? load(pageFor(category)) : std::nullopt;
    if (!page)
        return std::nullopt;
    try {
        return KeptStart{MailModels::folders(*folders), MailModels::page(*page)};
    } catch (const MailModels::FormatError &) {
    } catch (const Json::exception &) {
    }
    // Unreadable (an older format, a damaged disk): shown as nothing kept.
    return std::nullopt;
}
