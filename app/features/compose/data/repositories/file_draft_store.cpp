// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/repositories/file_draft_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <optional>

// Keeps drafts on disk per account, each as a compact JSON file plus a folder of attachment bytes
// named by their SHA-256. Saving writes the attachments first and the JSON last, then deletes
// files no longer named; listing reads the JSON back, checks each attachment against its hash and
// sweeps leftovers. Both fill m_written, which lets the next save recognise bytes already on disk
// without hashing them. Parsing helpers throw Unreadable, which listing catches per file, so one
// bad draft is moved aside while the rest still load.
Q_LOGGING_CATEGORY(lcDrafts, "kestrim.drafts")

namespace {

// The owner's execute bit is what lets the folder be entered on Unix; files go without it.
constexpr auto kFolderPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kSuffix = QStringLiteral(".json");
const QString kAside = QStringLiteral("aside");

// Ids come from file names too: only a plain token may become a path.
bool validId(const QString &id)
{
    // The token admits no dot or slash, so an id can neither climb out of the account folder nor
    // collide with the suffixes added to it.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return token.match(id).hasMatch();
}

// The sweep in list() strips this six-character suffix to get the id back, so the two must change
// together.
QString filesFolderName(const QString &id)
{
    return id + QStringLiteral(".files");
}

// Inverts composeModeName by trying each mode, so the stored names are defined in one place. A
// mode added to the enum must join this list too, or drafts saved with it come back as unknown.
std::optional<ComposeMode> modeFromName(const QString &name)
{
    for (ComposeMode mode :
         {ComposeMode::newMessage, ComposeMode::reply, ComposeMode::replyAll, ComposeMode::forward}) {
        if (composeModeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

QJsonArray addressesJson(const QList<Address> &list)
{
    QJsonArray out;
    for (const Address &a : list)
        out.append(QJsonObject{{QStringLiteral("name"), a.name}, {QStringLiteral("email"), a.email}});
    return out;
}

/** A reading fault: the file is not a draft this format can give back. */
struct Unreadable {
    QString why;
};

// Checks the JSON type strictly and converts nothing: a number where a string belongs throws, as
// does an absent key, whose value has type Undefined. The result refers to the argument, often a
// temporary, so use it within the same expression.
const QJsonValue &require(const QJsonValue &value, QJsonValue::Type type, const char *key)
{
    if (value.type() != type)
        throw Unreadable{QStringLiteral("\"%1\" missing or of the wrong type").arg(QLatin1String(key))};
    return value;
}

QString stringAt(const QJsonObject &o, const char *key)
{
    return require(o.value(QLatin1String(key)), QJsonValue::String, key).toString();
}

QList<Address> addressesAt(const QJsonObject &o, const char *key)
{
    QList<Address> out;
    for (const QJsonValue v : require(o.value(QLatin1String(key)), QJsonValue::Array, key).toArray()) {
        const QJsonObject a = require(v, QJsonValue::Object, key).toObject();
        out.append(Address{stringAt(a, "name"), stringAt(a, "email")});
    }
    return out;
}

// Gives 64 lowercase hex digits. As a file name this makes equal attachments share one file and
// lets list() verify the content from the name alone.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

FileDraftStore::FileDraftStore(QString root, Writer writer)
    : m_root(std::move(root))
    , m_writer(std::move(writer))
{
    if (!m_writer) {
        // A short write counts as a failure, so a partly written file is never committed.
        m_writer = [](QIODevice &device, const QByteArray &bytes) { return device.write(bytes) == bytes.size(); };
    }
}

QString FileDraftStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/drafts");
}

QString FileDraftStore::accountFolder(const QString &account) const
{
    // A hash, not the address: any address makes a safe folder name, and the listing names no one.
    const QByteArray key = account.trimmed().toLower().toUtf8();
    // Keeps the first 32 of the 64 hex digits. Changing the normalisation or this length would
    // leave existing drafts in folders that are no longer looked up.
    return m_root + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

bool FileDraftStore::ensureFolder(const QString &path) const
{
    if (!QDir().mkpath(path))
        return false;
    // The root and the account folder are the user's alone, whatever the umask.
    for (const QString &folder : {m_root, QFileInfo(path).absolutePath(), path}) {
        if (folder.startsWith(m_root))
            QFile::setPermissions(folder, kFolderPermissions);
    }
    return true;
}

bool FileDraftStore::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!m_writer(file, bytes)) {
        // Cancelling makes the commit discard the temporary file, so whatever stood at the path
        // before stays untouched.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(path, kFilePermissions);
    return true;
}

bool FileDraftStore::save(const StoredDraft &stored)
{
    // The id becomes part of paths below, and a blank account would give every such caller the
    // same folder.
    if (!validId(stored.id) || stored.account.trimmed().isEmpty())
        return false;
    const QString folder = accountFolder(stored.account);
    const QString filesFolder = folder + QLatin1Char('/') + filesFolderName(stored.id);
    if (!ensureFolder(folder))
        return false;

    // The bytes first, the JSON file that names them last: a save cut short leaves the last good draft.
    const QList<QPair<QByteArray, QString>> previous = m_written.value(stored.id);
    QList<QPair<QByteArray, QString>> written;
    QJsonArray attachments;
    for (const OutgoingAttachment &a : stored.draft.attachments) {
        QString name;
        // Same address and size mean the same implicitly shared buffer. m_written holds its own
        // reference, so that memory cannot be reused for other bytes meanwhile, and changing the
        // caller's array detaches it to a new address. A typed edit thus costs no hashing of
        // unchanged attachments.
        for (const auto &[bytes, file] : previous) {
            if (bytes.constData() == a.bytes.constData() && bytes.size() == a.bytes.size())
                name = file;
        }
        if (name.isEmpty()) {
            name = sha256Hex(a.bytes);
            const QString path = filesFolder + QLatin1Char('/') + name;
            // The name already stands for the content, so a file of the right size is kept as it
            // is; a different size means it is damaged and gets rewritten.
            if (!QFileInfo::exists(path) || QFileInfo(path).size() != a.bytes.size()) {
                if (!ensureFolder(filesFolder) || !writeFile(path, a.bytes)) {
                    qCWarning(lcDrafts).noquote()
                        << "draft" << stored.id << "not saved: an attachment could not be written";
                    return false;
                }
            }
        }
        // Recorded for reused and new files alike, since this list decides both what the next save
        // can skip and what the cleanup below keeps.
        written.append({a.bytes, name});
        attachments.append(QJsonObject{{QStringLiteral("filename"), a.filename},
                                       {QStringLiteral("contentType"), a.contentType},
                                       {QStringLiteral("size"), double(a.bytes.size())},
                                       {QStringLiteral("file"), name}});
    }

    const Draft &d = stored.draft;
    QJsonObject json{{QStringLiteral("version"), formatVersion},
                     {QStringLiteral("id"), stored.id},
                     {QStringLiteral("account"), stored.account},
                     {QStringLiteral("mailbox"), stored.mailbox},
                     {QStringLiteral("savedAt"), stored.savedAt.toUTC().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("mode"), composeModeName(d.mode)},
                     {QStringLiteral("to"), addressesJson(d.to)},
                     {QStringLiteral("cc"), addressesJson(d.cc)},
                     {QStringLiteral("bcc"), addressesJson(d.bcc)},
                     {QStringLiteral("subject"), d.subject},
                     {QStringLiteral("text"), d.text},
                     {QStringLiteral("cursor"), stored.cursor},
                     {QStringLiteral("attachments"), attachments},
                     {QStringLiteral("forwardedAttachments"), QJsonArray::fromStringList(d.forwardedAttachments)}};
    // Optional fields are left out when unset; list() tells by the key's presence, not by an empty
    // value.
    if (d.ref)
        json.insert(
            QStringLiteral("ref"),
            QJsonObject{{QStringLiteral("folder"), d.ref->folder}, {QStringLiteral("uid"), double(d.ref->uid)}});
    if (d.from)
        json.insert(QStringLiteral("from"), *d.from);
    // This replacement is the moment the new draft takes effect. If it fails, m_written keeps its
    // old entry and the new attachment files wait for the next successful save, which reuses or
    // deletes them.
    if (!writeFile(folder + QLatin1Char('/') + stored.id + kSuffix,
                   QJsonDocument(json).toJson(QJsonDocument::Compact))) {
        qCWarning(lcDrafts).noquote() << "draft" << stored.id << "not saved: its file could not be written";
        return false;
    }
    m_written.insert(stored.id, written);

    // Files no longer attached go once the draft that named them is replaced.
    QSet<QString> kept;
    for (const auto &entry : written)
        kept.insert(entry.second);
    QDir files(filesFolder);
    for (const QString &name : files.entryList(QDir::Files | QDir::Hidden)) {
        if (!kept.contains(name))
            files.remove(name);
    }
    return true;
}

void FileDraftStore::remove(const QString &account, const QString &id)
{
    // The id names a folder deleted recursively below, so anything but a plain token is ignored.
    if (!validId(id))
        return;
    // Forgetting the entry matters if the id is saved again: a remembered buffer would be taken as
    // on disk although its file is gone.
    m_written.remove(id);
    const QString folder = accountFolder(account);
    // The JSON goes first: if the removal stops here, the orphaned files folder is swept by the
    // next list().
    QFile::remove(folder + QLatin1Char('/') + id + kSuffix);
    QDir(folder + QLatin1Char('/') + filesFolderName(id)).removeRecursively();
}

void FileDraftStore::moveAside(const QString &folder, const QString &fileName, const QString &why)
{
    qCWarning(lcDrafts).noquote() << "draft file" << fileName << "skipped and moved aside:" << why;
    const QString aside = folder + QLatin1Char('/') + kAside;
    ensureFolder(aside);
    // The random tail keeps a second bad file of the same name from clashing with the first, as
    // QFile::rename does not overwrite.
    const QString target = aside + QLatin1Char('/') + fileName + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    if (!QFile::rename(folder + QLatin1Char('/') + fileName, target))
        QFile::remove(folder + QLatin1Char('/') + fileName);
}

QList<StoredDraft> FileDraftStore::list(const QString &account)
{
    QList<StoredDraft> out;
    const QString folder = accountFolder(account);
    QDir dir(folder);
    if (!dir.exists())
        return out;
    // Ids whose files folder must survive the sweep at the end: drafts read, written by a newer
    // format, or belonging to another account. A draft moved aside is not added.
    QSet<QString> ids;
    for (const QString &fileName : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name)) {
        const QString id = fileName.chopped(kSuffix.size());
        QFile file(dir.filePath(fileName));
        if (!validId(id)) {
            moveAside(folder, fileName, QStringLiteral("not a draft's name"));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            moveAside(folder, fileName, QStringLiteral("unreadable: ") + file.errorString());
            continue;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        // Closed before any moveAside, since some platforms refuse to rename an open file.
        file.close();
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            moveAside(folder, fileName, QStringLiteral("not JSON: ") + error.errorString());
            continue;
        }
        const QJsonObject o = doc.object();
        // A missing or non-numeric version becomes 0 and is rejected below; with formatVersion 1,
        // a 2 is left in place.
        const int version = o.value(QStringLiteral("version")).toInt(0);
        if (version > formatVersion) {
            // Left in place: the newer client that wrote it can still read it.
            qCWarning(lcDrafts).noquote()
                << "draft file" << fileName << "skipped: written by a newer version" << version;
            ids.insert(id);
            continue;
        }
        try {
            if (version < 1)
                throw Unreadable{QStringLiteral("no format version")};
            StoredDraft stored;
            stored.id = stringAt(o, "id");
            if (stored.id != id)
                throw Unreadable{QStringLiteral("its id is not its name")};
            stored.account = stringAt(o, "account");
            if (stored.account.compare(account.trimmed(), Qt::CaseInsensitive) != 0) {
                // Another account's draft in this folder: never shown here, and not ours to move.
                qCWarning(lcDrafts).noquote() << "draft file" << fileName << "skipped: another account's";
                ids.insert(id);
                continue;
            }
            // Mailbox, save time and cursor are read leniently: a missing one falls back to empty,
            // invalid or -1 and does not cost the user the draft.
            stored.mailbox = o.value(QStringLiteral("mailbox")).toString();
            stored.savedAt = QDateTime::fromString(o.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
            const std::optional<ComposeMode> mode = modeFromName(stringAt(o, "mode"));
            if (!mode)
                throw Unreadable{QStringLiteral("unknown mode")};
            Draft &d = stored.draft;
            d.mode = *mode;
            d.to = addressesAt(o, "to");
            d.cc = addressesAt(o, "cc");
            d.bcc = addressesAt(o, "bcc");
            d.subject = stringAt(o, "subject");
            d.text = stringAt(o, "text");
            stored.cursor = o.value(QStringLiteral("cursor")).toInt(-1);
            for (const QJsonValue v :
                 require(o.value(QStringLiteral("forwardedAttachments")), QJsonValue::Array, "forwardedAttachments")
                     .toArray())
                d.forwardedAttachments.append(require(v, QJsonValue::String, "forwardedAttachments").toString());
            if (o.contains(QStringLiteral("ref"))) {
                const QJsonObject ref = require(o.value(QStringLiteral("ref")), QJsonValue::Object, "ref").toObject();
                d.ref = MessageRef{
                    stringAt(ref, "folder"),
                    qint64(require(ref.value(QStringLiteral("uid")), QJsonValue::Double, "uid").toDouble())};
            }
            if (o.contains(QStringLiteral("from")))
                d.from = stringAt(o, "from");
            const QString filesFolder = folder + QLatin1Char('/') + filesFolderName(id);
            QList<QPair<QByteArray, QString>> written;
            for (const QJsonValue v :
                 require(o.value(QStringLiteral("attachments")), QJsonValue::Array, "attachments").toArray()) {
                const QJsonObject a = require(v, QJsonValue::Object, "attachments").toObject();
                const QString name = stringAt(a, "file");
                QFile bytesFile(filesFolder + QLatin1Char('/') + name);
                QByteArray bytes;
                if (bytesFile.open(QIODevice::ReadOnly))
                    bytes = bytesFile.readAll();
                // The open check tells a missing file from an empty one, since both leave no
                // bytes. The hash check refuses truncated or altered content, and any name that is
                // not the hash of what it points to.
                if (!bytesFile.isOpen() || sha256Hex(bytes) != name) {
                    // The text matters most: the draft comes back without the file that was lost.
                    qCWarning(lcDrafts).noquote()
                        << "draft" << id << "lost an attachment's bytes;" << stringAt(a, "filename") << "left out";
                    continue;
                }
                d.attachments.append(OutgoingAttachment{stringAt(a, "filename"), stringAt(a, "contentType"), bytes});
                // Shares its buffer with the draft handed out, so saving that draft again matches
                // by address.
                written.append({bytes, name});
            }
            // Registered only after the last check that can throw, so a draft that fails halfway
            // leaves no trace in m_written, ids or the result.
            m_written.insert(id, written);
            ids.insert(id);
            out.append(std::move(stored));
        } catch (const Unreadable &fault) {
            moveAside(folder, fileName, fault.why);
        }
    }
    // Attachment folders and half-written files a crash left behind without a draft to name them.
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name == kAside || name.endsWith(kSuffix))
            continue;
        // For "ab1.files" the id is "ab1", kept if a draft claims it. Other names, such as a
        // temporary file left by QSaveFile, give an empty id and are deleted.
        const QString id = name.endsWith(QStringLiteral(".files")) ? name.chopped(6) : QString();
        if (!id.isEmpty() && ids.contains(id))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
    std::sort(out.begin(), out.end(), [](const StoredDraft &a, const StoredDraft &b) { return a.savedAt > b.savedAt; });
    return out;
}
