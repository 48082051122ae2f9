// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

/**
 * @brief The images of one message body, loaded by a fixed policy: `data:` URIs always; `http` and
 * `https` only while remote content is allowed, through the given network manager and within the
 * size limits; `cid:` and every other scheme never. Nothing else leaves the client.
 */
class HtmlImageStore : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        qint64 bytesPerImage = 10 * 1024 * 1024;
        qint64 bytesPerMessage = 50 * 1024 * 1024;
        /** @brief Decoded pixels per image (width times height). */
        qint64 pixelsPerImage = 40'000'000;
    };

    explicit HtmlImageStore(QObject *parent = nullptr);
    ~HtmlImageStore() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    /** @brief Allowing starts the remote loads asked for so far; forbidding aborts those in flight. */
    void setRemoteAllowed(bool allowed);
    [[nodiscard]] bool remoteAllowed() const { return m_remoteAllowed; }

    /** @brief Forgets every image and request (a new message). */
    void clear();

    /** @brief Resolves `src` against `base`, the way the store keys it. */
    [[nodiscard]] static QString resolve(const QString &src, const QString &base);

    /** @brief Asks for an image by its resolved address; decodes `data:` at once. */
    void request(const QString &url);
    /** @brief The decoded image, when it is there. */
    [[nodiscard]] const QImage *image(const QString &url) const;

    /** @brief Remote loads started since the last clear(). */
    [[nodiscard]] int remoteRequestCount() const { return m_remoteRequests; }
    /** @brief Remote loads still in flight. */
    [[nodiscard]] int pendingCount() const { return static_cast<int>(m_replies.size()); }

    /** @brief Decodes the bytes of a `data:` URI, or none when it is not one or is malformed. */
    [[nodiscard]] static std::optional<QByteArray> decodeDataUrl(const QString &url);

Q_SIGNALS:
    /** @brief A remote image arrived (layout needs to know its size). */
    void imageArrived();
    /** @brief The last remote load in flight ended (arrived, failed or over a limit). */
    void idle();

private:
    void startRemote(const QString &url);
    void finishReply(QNetworkReply *reply);
    void abortAll();
    [[nodiscard]] std::optional<QImage> decode(const QByteArray &bytes) const;

    Limits m_limits;
    QPointer<QNetworkAccessManager> m_manager;
    bool m_remoteAllowed = false;
    QHash<QString, QImage> m_images;
    QSet<QString> m_failed;
    QSet<QString> m_blocked;  // remote addresses asked for while not allowed
    QHash<QNetworkReply *, QString> m_replies;
    QHash<QNetworkReply *, QByteArray> m_buffers;
    qint64 m_bytesReceived = 0;
    int m_remoteRequests = 0;
};
