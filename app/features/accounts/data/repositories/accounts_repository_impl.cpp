// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/repositories/accounts_repository_impl.h"

#include "core/network/failure.h"
#include "core/network/kept_json.h"
#include "features/accounts/data/models/account_models.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace {

// Turns each repository operation into one service request and hands its answer to readAccount,
// which parses the document, keeps a copy on disk and returns the account. What is kept is the
// service's raw JSON rather than the parsed entity, so lastKnown runs it through the same parsing
// as a fresh answer. Writing and reading agree on a file only because both build its path with
// keptPath. An empty folder turns keeping off, and then lastKnown finds nothing and forgetKnown
// does nothing.
std::optional<KestrimAccount> parsed(const Json &document)
{
    try {
        return AccountModels::account(document);
    } catch (const AccountModels::FormatError &) {
    } catch (const Json::exception &) {
    }
    return std::nullopt;
}

// The name loses its outer blanks, while colour and icon go out as given. Creating and updating
// share this body, so an update always sends all three values.
Json spaceBody(const QString &name, const QString &color, const QString &icon)
{
    Json body = Json::object();
    body["name"] = json::str(name.trimmed());
    body["color"] = json::str(color);
    body["icon"] = json::str(icon);
    return body;
}

Json only(const char *key, Json value)
{
    Json body = Json::object();
    body[key] = std::move(value);
    return body;
}

} // namespace

AccountsRepositoryImpl::AccountsRepositoryImpl(AccountsRemoteDataSource source, QString keptFolder)
    : m_source(std::move(source))
    , m_keptFolder(std::move(keptFolder))
{
}

QString AccountsRepositoryImpl::defaultKeptFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/accounts");
}

QString AccountsRepositoryImpl::keptPath(const QString &folder, const QString &email)
{
    // The file name says nothing of the address.
    const QByteArray digest = QCryptographicHash::hash(email.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256);
    return folder + QLatin1Char('/') + QString::fromLatin1(digest.toHex().left(32)) + QStringLiteral(".json");
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::readAccount(QCoro::Task<Json> request)
{
    // Copied: the answer may come after this repository has gone.
    const QString folder = m_keptFolder;
    const Json answer = co_await std::move(request);
    // Parsing comes before writing, so an unreadable answer never replaces the last good document.
    const std::optional<KestrimAccount> account = parsed(answer);
    if (!account)
        throw Failure{failure_text::badAnswer};
    // The file is named after the address inside the answer, not the mailbox that was linked,
    // moved or removed.
    if (!folder.isEmpty())
        kept_json::write(folder, keptPath(folder, account->email), answer);
    co_return *account;
}

QCoro::Task<std::optional<KestrimAccount>> AccountsRepositoryImpl::lastKnown(QString email)
{
    if (m_keptFolder.isEmpty())
        co_return std::nullopt;
    const std::optional<Json> document = kept_json::read(keptPath(m_keptFolder, email));
    std::optional<KestrimAccount> account = document ? parsed(*document) : std::nullopt;
    // The document's own address must match too; case is ignored because keptPath lower-cases.
    if (!account || account->email.compare(email.trimmed(), Qt::CaseInsensitive) != 0)
        co_return std::nullopt;
    co_return account;
}

void AccountsRepositoryImpl::forgetKnown()
{
    // QDir takes an empty path as the current directory, so without this test the removal would
    // run there.
    if (!m_keptFolder.isEmpty())
        QDir(m_keptFolder).removeRecursively();
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::me()
{
    return readAccount(m_source.me());
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::linkMailbox(QString email, QString password, QString spaceId,
                                                                QString provider)
{
    return readAccount(m_source.link(email.trimmed().toLower(), password, spaceId, provider));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::updateMailboxPassword(QString email, QString password)
{
    return readAccount(m_source.updateMailbox(email, only("password", json::str(password))));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::moveMailbox(QString email, QString spaceId)
{
    return readAccount(m_source.updateMailbox(email, only("space_id", json::str(spaceId))));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::unlinkMailbox(QString email)
{
    return readAccount(m_source.unlink(email));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::createSpace(QString name, QString color, QString icon)
{
    return readAccount(m_source.createSpace(spaceBody(name, color, icon)));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::updateSpace(QString id, QString name, QString color, QString icon)
{
    return readAccount(m_source.updateSpace(id, spaceBody(name, color, icon)));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::deleteSpace(QString id)
{
    return readAccount(m_source.deleteSpace(id));
}

QCoro::Task<KestrimAccount> AccountsRepositoryImpl::setNotify(QString spaceId, NotifySettings settings)
{
    // Uses the same service call as updateSpace, but the body holds "notify" alone, without name,
    // colour or icon.
    return readAccount(m_source.updateSpace(spaceId, only("notify", AccountModels::notifyJson(settings))));
}
