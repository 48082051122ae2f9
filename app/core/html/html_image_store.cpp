// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_image_store.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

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
{
}

HtmlImageStore::~HtmlImageStore()
{
    abortAll();
}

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
    const QSet<QString> blocked = std::exchange(m_blocked, {});
    for (const QString &url : blocked)
        startRemote(url);
}

void HtmlImageStore::clear()
{
    abortAll();
    m_images.clear();
    m_failed.clear();
    m_blocked.clear();
    m_bytesReceived = 0;
    m_remoteRequests = 0;
}

QString HtmlImageStore::resolve(const QString &src, const QString &base)
{
    const QString s = src.trimmed();
    if (s.isEmpty())
        return {};
    if (isData(s))
        return s;
    if (s.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + s;
    const QUrl url(s);
    if (!url.isRelative() || base.isEmpty())
        return s;
    const QUrl baseUrl(base.trimmed());
    if (!baseUrl.isValid() || baseUrl.isRelative())
        return s;
    return baseUrl.resolved(url).toString();
}

void HtmlImageStore::request(const QString &url)
{
    if (url.isEmpty() || m_images.contains(url) || m_failed.contains(url))
        return;
    if (isData(url)) {
        const std::optional<QByteArray> bytes = decodeDataUrl(url);
        const std::optional<QImage> img = bytes && bytes->size() <= m_limits.bytesPerImage ? decode(*bytes) : std::nullopt;
        if (img)
            m_images.insert(url, *img);
        else
            m_failed.insert(url);
        return;
    }
    if (!isRemote(url))
        return; // cid:, file:, and anything else: never loaded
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

std::optional<QImage> HtmlImageStore::decode(const QByteArray &bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > m_limits.pixelsPerImage)
        return std::nullopt;
    QImage img = reader.read();
    if (img.isNull() || qint64(img.width()) * img.height() > m_limits.pixelsPerImage)
        return std::nullopt;
    if (img.format() != QImage::Format_ARGB32_Premultiplied && img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}

void HtmlImageStore::startRemote(const QString &url)
{
    if (!m_manager || m_bytesReceived >= m_limits.bytesPerMessage) {
        m_failed.insert(url);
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
            const QByteArray rest = reply->readAll();
            m_bytesReceived += rest.size();
            data.append(rest);
            if (data.size() <= m_limits.bytesPerImage && m_bytesReceived <= m_limits.bytesPerMessage)
                bytes = std::move(data);
        }
    }
    reply->deleteLater();
    const std::optional<QImage> img = bytes ? decode(*bytes) : std::nullopt;
    if (img) {
        m_images.insert(url, *img);
        Q_EMIT imageArrived();
    } else {
        m_failed.insert(url);
    }
    if (m_replies.isEmpty())
        Q_EMIT idle();
}

void HtmlImageStore::abortAll()
{
    const auto replies = std::exchange(m_replies, {});
    m_buffers.clear();
    for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
        QNetworkReply *reply = it.key();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
