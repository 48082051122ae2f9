// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class HtmlInlineImages;
class QNetworkAccessManager;
class QNetworkReply;

/**
 * @brief The images of one message body, loaded by a fixed policy: `data:` URIs always; `cid:` from
 * the message's own parts when a source is set; `http` and `https` only while remote content is
 * allowed, through the given network manager; every other scheme never. Nothing else leaves the
 * client. Every image decodes off the GUI thread, and all of one body's images share one budget of
 * decoded bytes and a count: past it an image stays a blank box and the body still shows.
 */
class HtmlImageStore : public QObject
{
    Q_OBJECT

public:
    struct Limits {
        qint64 bytesPerImage = 10 * 1024 * 1024;
        qint64 bytesPerMessage = 50 * 1024 * 1024;
        /** @brief Decoded pixels per image (width times height). */
        qint64 pixelsPerImage = 40'000'000;
        /** @brief Decoded bytes of all the images of one body (4 bytes a pixel). */
        qint64 decodedBytesPerMessage = 64 * 1024 * 1024;
        int imagesPerMessage = 256;
    };

    explicit HtmlImageStore(QObject *parent = nullptr);
    ~HtmlImageStore() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    void setInlineImages(HtmlInlineImages *source);
    /** @brief Allowing starts the remote loads asked for so far; forbidding aborts those in flight. */
    void setRemoteAllowed(bool allowed);
    [[nodiscard]] bool remoteAllowed() const { return m_remoteAllowed; }

    /** @brief Forgets every image and request (a new message). */
    void clear();

    /** @brief Resolves `src` against `base`, the way the store keys it. */
    [[nodiscard]] static QString resolve(const QString &src, const QString &base);

    /** @brief Asks for an image by its resolved address; imageArrived() tells when it is there. */
    void request(const QString &url);
    /** @brief The decoded image, when it is there. */
    [[nodiscard]] const QImage *image(const QString &url) const;

    /** @brief Remote loads started since the last clear(). */
    [[nodiscard]] int remoteRequestCount() const { return m_remoteRequests; }
    /** @brief Loads and decodes still in flight. */
    [[nodiscard]] int pendingCount() const
    {
        return static_cast<int>(m_replies.size() + m_fetching.size() + m_decoding.size());
    }
    /** @brief Images decoded and ready to draw. */
    [[nodiscard]] int imageCount() const { return static_cast<int>(m_images.size()); }
    /** @brief Decoded bytes taken from the body's budget so far. */
    [[nodiscard]] qint64 decodedBytes() const { return m_decodedBytes; }

    /** @brief Decodes the bytes of a `data:` URI, or none when it is not one or is malformed. */
    [[nodiscard]] static std::optional<QByteArray> decodeDataUrl(const QString &url);

Q_SIGNALS:
    /** @brief An image is decoded (layout needs to know its size). */
    void imageArrived();
    /** @brief The last load or decode in flight ended (arrived, failed or over a limit). */
    void idle();

private:
    void startRemote(const QString &url);
    void finishReply(QNetworkReply *reply);
    void abortAll();
    void fetchInline(const QString &url);
    /** @brief Takes the image's share of the budget and decodes it on a pool thread. */
    void startDecode(const QString &url, const QByteArray &bytes);
    void finishDecode(quint64 generation, const QString &url, const QImage &image, qint64 reserved);
    void fail(const QString &url);
    void emitIdleWhenDone();

    struct Guard;

    Limits m_limits;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<HtmlInlineImages> m_inline;
    // Lets a decode that ends after this store is gone drop its result.
    std::shared_ptr<Guard> m_guard;
    quint64 m_generation = 0;
    QSet<QString> m_fetching;
    QSet<QString> m_decoding;
    qint64 m_decodedBytes = 0;
    int m_decodedCount = 0;
    bool m_remoteAllowed = false;
    QHash<QString, QImage> m_images;
    QSet<QString> m_failed;
    QSet<QString> m_blocked; // remote addresses asked for while not allowed
    QHash<QNetworkReply *, QString> m_replies;
    QHash<QNetworkReply *, QByteArray> m_buffers;
    qint64 m_bytesReceived = 0;
    int m_remoteRequests = 0;
};
