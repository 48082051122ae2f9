// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_image_store.h"

#include "core/html/html_inline_images.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QUrl>

#include <mutex>

// Takes image addresses, fetches their bytes by scheme, decodes them on a thread pool and keeps
// the results by address until clear(). request() sorts an address to a direct decode, an inline
// fetch or a network load, and these paths meet in startDecode() and end in finishDecode() or
// fail(). The sets and maps keyed by address or reply record which stage each load is in and stop
// repeat work. The guard, shared with the pool tasks, tells them under its mutex whether the store
// still exists, while the generation number marks results that belong to an earlier body.
struct HtmlImageStore::Guard {
    std::mutex mutex;
    HtmlImageStore *store = nullptr;
};

namespace {

constexpr qint64 kBytesPerPixel = 4;

bool isCid(const QString &url)
{
    return url.startsWith(QLatin1String("cid:"), Qt::CaseInsensitive);
}

// The buffer must outlive the reader, which keeps a pointer to it; callers declare the buffer
// first so that it is destroyed last. The format comes from the bytes themselves, since there is
// no file name to go by.
void readerOn(QBuffer &buffer, const QByteArray &bytes, QImageReader &reader)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setDecideFormatFromContent(true);
}

/** @brief The size the image's header declares, or none when the bytes are no image Qt reads. */
std::optional<QSize> declaredSize(const QByteArray &bytes)
{
    QBuffer buffer;
    QImageReader reader;
    readerOn(buffer, bytes, reader);
    // Asks for the size without decoding pixels, so the budget can be checked before memory is
    // spent. A zero width or height counts as valid for QSize, hence the extra isEmpty() test.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

/** @brief Runs on a pool thread: decodes no bigger than the size the header declared. */
QImage decodeWithin(const QByteArray &bytes, QSize declared)
{
    QBuffer buffer;
    QImageReader reader;
    readerOn(buffer, bytes, reader);
    QImage img = reader.read();
    // The budget was charged for the declared size, so a picture that turns out larger is dropped
    // rather than kept at a cost nobody reserved.
    if (img.isNull() || img.width() > declared.width() || img.height() > declared.height())
        return {};
    // Premultiplied alpha is the form QPainter blends fastest; converting here keeps that work off
    // the GUI thread. Opaque images stay as they are.
    if (img.format() != QImage::Format_ARGB32_Premultiplied && img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}

bool isRemote(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isData(const QString &url)
{
    return url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

} // namespace

HtmlImageStore::HtmlImageStore(QObject *parent)
    : QObject(parent)
    , m_guard(std::make_shared<Guard>())
{
    m_guard->store = this;
}

HtmlImageStore::~HtmlImageStore()
{
    {
        // A pool task holds this mutex while it checks the pointer and posts its result, so it
        // either posts before this point, and the event dies with the object, or sees null and
        // posts nothing.
        std::lock_guard lock(m_guard->mutex);
        m_guard->store = nullptr;
    }
    abortAll();
}

void HtmlImageStore::setInlineImages(HtmlInlineImages *source)
{
    m_inline = source;
}

// The manager is not owned and may go away first, which nulls the pointer. Setting one starts
// nothing by itself: addresses already blocked wait for setRemoteAllowed(true), which needs the
// manager in place by then, or startRemote() marks them failed.
void HtmlImageStore::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

void HtmlImageStore::setRemoteAllowed(bool allowed)
{
    if (m_remoteAllowed == allowed)
        return;
    m_remoteAllowed = allowed;
    if (!allowed) {
        abortAll();
        return;
    }
    // Emptied before the loop, so each address leaves the blocked set exactly once, whatever
    // startRemote() does with it.
    const QSet<QString> blocked = std::exchange(m_blocked, {});
    for (const QString &url : blocked)
        startRemote(url);
}

void HtmlImageStore::clear()
{
    abortAll();
    // Answers and decodes still on their way belong to the old body.
    ++m_generation;
    m_fetching.clear();
    m_decoding.clear();
    m_images.clear();
    m_failed.clear();
    m_blocked.clear();
    m_bytesReceived = 0;
    m_remoteRequests = 0;
    m_decodedBytes = 0;
    m_decodedCount = 0;
}

QString HtmlImageStore::resolve(const QString &src, const QString &base)
{
    QString s = src.trimmed();
    if (s.isEmpty())
        return {};
    if (isData(s))
        return s;
    // Must come before the QUrl test, which would treat an address without a scheme as relative
    // and join it to the base.
    if (s.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + s;
    const QUrl url(s);
    if (!url.isRelative() || base.isEmpty())
        return s;
    const QUrl baseUrl(base.trimmed());
    if (!baseUrl.isValid() || baseUrl.isRelative())
        return s;
    // For example, `img/a.png` against a base whose path is `/m/` gets the path `/m/img/a.png`.
    return baseUrl.resolved(url).toString();
}

void HtmlImageStore::request(const QString &url)
{
    // An address that is loaded, failed or under way is ignored, so layout may ask for the same
    // image again at no cost. A failure therefore lasts until clear().
    if (url.isEmpty() || m_images.contains(url) || m_failed.contains(url) || m_decoding.contains(url)
        || m_fetching.contains(url))
        return;
    if (isData(url)) {
        // These bytes came with the body, so only the per-image limit applies and m_bytesReceived
        // is not touched.
        const std::optional<QByteArray> bytes = decodeDataUrl(url);
        if (bytes && bytes->size() <= m_limits.bytesPerImage)
            startDecode(url, *bytes);
        else
            fail(url);
        return;
    }
    if (isCid(url)) {
        fetchInline(url);
        return;
    }
    if (!isRemote(url))
        return; // file: and anything else: never loaded
    // The map is keyed by reply, so finding an address takes a scan of the loads in flight.
    for (auto it = m_replies.cbegin(); it != m_replies.cend(); ++it) {
        if (it.value() == url)
            return;
    }
    if (!m_remoteAllowed || !m_manager) {
        m_blocked.insert(url);
        return;
    }
    startRemote(url);
}

void HtmlImageStore::fetchInline(const QString &url)
{
    if (!m_inline || m_bytesReceived >= m_limits.bytesPerMessage) {
        fail(url);
        return;
    }
    const QString contentId = QUrl::fromPercentEncoding(url.mid(4).toUtf8()).trimmed();
    // Recorded before the fetch starts, because the callback accepts bytes only for an address it
    // can remove from this set.
    m_fetching.insert(url);
    const quint64 generation = m_generation;
    m_inline->fetch(contentId, this, [this, generation, url](const QByteArray &bytes) {
        if (generation != m_generation || !m_fetching.remove(url))
            return;
        m_bytesReceived += bytes.size();
        if (!bytes.isEmpty() && bytes.size() <= m_limits.bytesPerImage && m_bytesReceived <= m_limits.bytesPerMessage)
            startDecode(url, bytes);
        else
            fail(url);
        emitIdleWhenDone();
    });
}

void HtmlImageStore::startDecode(const QString &url, const QByteArray &bytes)
{
    const std::optional<QSize> size = declaredSize(bytes);
    // Widened before multiplying so that large sides cannot overflow int. A 4096 by 4096 image has
    // 16,777,216 pixels and costs 67,108,864 bytes, exactly the default budget for a body: it is
    // accepted alone, and any further image fails.
    const qint64 pixels = size ? qint64(size->width()) * size->height() : 0;
    const qint64 cost = pixels * kBytesPerPixel;
    if (!size || pixels > m_limits.pixelsPerImage || m_decodedCount >= m_limits.imagesPerMessage
        || m_decodedBytes + cost > m_limits.decodedBytesPerMessage) {
        fail(url);
        return;
    }
    // Reserved now rather than after decoding, so that several decodes running at once cannot
    // together exceed the budget.
    m_decodedBytes += cost;
    ++m_decodedCount;
    m_decoding.insert(url);
    QThreadPool::globalInstance()->start(
        [guard = m_guard, generation = m_generation, url, bytes, declared = *size, cost] {
            const QImage img = decodeWithin(bytes, declared);
            std::lock_guard lock(guard->mutex);
            // A store that is gone takes its posted events with it; one still here gets the result.
            if (HtmlImageStore *store = guard->store) {
                QMetaObject::invokeMethod(
                    store, [store, generation, url, img, cost] { store->finishDecode(generation, url, img, cost); },
                    Qt::QueuedConnection);
            }
        });
}

void HtmlImageStore::finishDecode(quint64 generation, const QString &url, const QImage &image, qint64 reserved)
{
    // After clear() the totals start again from zero, so a stale result must leave before it could
    // subtract its reservation from the new body's.
    if (generation != m_generation || !m_decoding.remove(url))
        return;
    if (image.isNull()) {
        // Only the bytes are given back; the failed decode still counts towards imagesPerMessage.
        m_decodedBytes -= reserved;
        fail(url);
    } else {
        m_images.insert(url, image);
        Q_EMIT imageArrived();
    }
    emitIdleWhenDone();
}

void HtmlImageStore::fail(const QString &url)
{
    m_failed.insert(url);
}

void HtmlImageStore::emitIdleWhenDone()
{
    if (pendingCount() == 0)
        Q_EMIT idle();
}

// The pointer leads into the hash, so use it at once: a later insert or clear() can invalidate it.
const QImage *HtmlImageStore::image(const QString &url) const
{
    const auto it = m_images.constFind(url);
    return it == m_images.constEnd() ? nullptr : &it.value();
}

std::optional<QByteArray> HtmlImageStore::decodeDataUrl(const QString &url)
{
    if (!isData(url))
        return std::nullopt;
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // In `data:text/plain;base64,SGk=` the comma is at index 22, so the header is the 17
    // characters `text/plain;base64` and the payload decodes to `Hi`.
    const QString header = url.mid(5, comma - 5);
    const bool base64 = header.split(QLatin1Char(';')).contains(QLatin1String("base64"), Qt::CaseInsensitive);
    const QByteArray payload = QStringView(url).mid(comma + 1).toLatin1();
    if (base64) {
        QByteArray compact;
        compact.reserve(payload.size());
        for (char c : payload) {
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                compact.push_back(c);
        }
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(compact));
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    return QByteArray::fromPercentEncoding(payload);
}

void HtmlImageStore::startRemote(const QString &url)
{
    if (!m_manager || m_bytesReceived >= m_limits.bytesPerMessage) {
        fail(url);
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // Redirects are checked one by one so that a remote image can only lead to another web address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // A remote host that stalls must not keep an image (and its connection) pending for ever.
    request.setTransferTimeout(30'000);
    QNetworkReply *reply = m_manager->get(request);
    ++m_remoteRequests;
    m_replies.insert(reply, url);
    // The entry doubles as a mark that the reply is still wanted: once it is removed, readyRead
    // ignores further data and finishReply() reports failure.
    m_buffers.insert(reply, {});
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        const QString scheme = to.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Stops an image that announces too large a size before its body is read. A missing length
        // passes here, and the count in readyRead then decides.
        if (length.isValid() && length.toLongLong() > m_limits.bytesPerImage)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (!m_buffers.contains(reply))
            return;
        const QByteArray chunk = reply->readAll();
        m_bytesReceived += chunk.size();
        QByteArray &buffer = m_buffers[reply];
        buffer.append(chunk);
        if (buffer.size() > m_limits.bytesPerImage || m_bytesReceived > m_limits.bytesPerMessage) {
            buffer.clear();
            // Removed before abort(), which emits finished() and so runs finishReply(); without a
            // buffer that call fails the address.
            m_buffers.remove(reply);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishReply(reply); });
}

void HtmlImageStore::finishReply(QNetworkReply *reply)
{
    const auto it = m_replies.find(reply);
    if (it == m_replies.end())
        return;
    const QString url = it.value();
    m_replies.erase(it);
    std::optional<QByteArray> bytes;
    if (m_buffers.contains(reply)) {
        QByteArray data = m_buffers.take(reply);
        if (reply->error() == QNetworkReply::NoError) {
            // Bytes may still be unread when the reply finishes, so they are added and both limits
            // checked once more.
            const QByteArray rest = reply->readAll();
            m_bytesReceived += rest.size();
            data.append(rest);
            if (data.size() <= m_limits.bytesPerImage && m_bytesReceived <= m_limits.bytesPerMessage)
                bytes = std::move(data);
        }
    }
    reply->deleteLater();
    if (bytes)
        startDecode(url, *bytes);
    else
        fail(url);
    // Comes after startDecode(), which has by then put an accepted image in m_decoding, so idle()
    // is not emitted between download and decode.
    emitIdleWhenDone();
}

void HtmlImageStore::abortAll()
{
    const auto replies = std::exchange(m_replies, {});
    m_buffers.clear();
    for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
        QNetworkReply *reply = it.key();
        // Disconnected first, since abort() emits finished() and finishReply() would otherwise run
        // for loads given up on purpose. These addresses are not marked failed and can be
        // requested again.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
