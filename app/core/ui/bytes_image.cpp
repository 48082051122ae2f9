// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/bytes_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

// Decodes image bytes off the calling thread and paints the result fitted into the item. Setting
// new bytes drops the old image, raises a generation number and queues a decode on the global
// thread pool. The result returns through the application object's event loop and is accepted only
// if its generation is still current. Painting uses the full image, or a smoothly scaled copy kept
// between paints when the target is smaller.
BytesImage::BytesImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BytesImage::setBytes(const QByteArray &bytes)
{
    if (bytes == m_bytes)
        return;
    const QString statusBefore = status();
    const QSize sizeBefore = m_image.size();
    m_bytes = bytes;
    m_image = QImage();
    m_error = false;
    m_loading = !bytes.isEmpty();
    m_scaled = QImage();
    // Raised for empty bytes too, so clearing the item also discards a running decode: if bytes
    // started at generation 1 and were then cleared at 2, the answer carrying 1 is dropped.
    const quint64 generation = ++m_generation;
    if (m_loading) {
        // A large photo takes long to decode: the window must not freeze meanwhile.
        QPointer<BytesImage> self(this);
        // Copied here so the worker never reads the item, which may change or be destroyed
        // meanwhile.
        const qint64 maxPixels = m_maxPixels;
        QThreadPool::globalInstance()->start([self, bytes, maxPixels, generation] {
            const QImage image = decode(bytes, maxPixels);
            // Posted to the application object because the item may already be gone; the weak
            // pointer is tested only once the call runs on that object's thread.
            QMetaObject::invokeMethod(
                qApp,
                [self, image, generation] {
                    if (self)
                        self->decoded(generation, image);
                },
                Qt::QueuedConnection);
        });
    }
    setImplicitSize(0, 0);
    Q_EMIT bytesChanged();
    if (status() != statusBefore || m_image.size() != sizeBefore)
        Q_EMIT statusChanged();
    update();
}

void BytesImage::decoded(quint64 generation, const QImage &image)
{
    if (generation != m_generation)
        return;
    m_loading = false;
    m_image = image;
    m_error = image.isNull();
    setImplicitSize(m_image.width(), m_image.height());
    Q_EMIT statusChanged();
    update();
}

// A new limit does not decode the current bytes again; it counts from the next change of bytes.
void BytesImage::setMaxPixels(qint64 maxPixels)
{
    if (maxPixels == m_maxPixels)
        return;
    m_maxPixels = maxPixels;
    Q_EMIT maxPixelsChanged();
}

QImage BytesImage::decode(const QByteArray &bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // photos carry their orientation in EXIF
    // The header's size decides, before a single pixel is allocated.
    const QSize size = reader.size();
    // Widened before multiplying, since 50000 x 50000 overflows an int. With a limit of
    // 40,000,000, 8000 x 5000 still passes and 8000 x 5001 is refused, as is an image whose header
    // gives no size.
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
        return {};
    QImage image = reader.read();
    if (qint64(image.width()) * image.height() > maxPixels)
        return {};
    return image;
}

QString BytesImage::status() const
{
    if (m_error)
        return QStringLiteral("error");
    if (m_loading)
        return QStringLiteral("loading");
    return m_image.isNull() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QRectF BytesImage::fittedRect(QSize imageSize, QSizeF itemSize)
{
    if (imageSize.isEmpty() || itemSize.isEmpty())
        return {};
    const QSizeF fitted = QSizeF(imageSize).scaled(itemSize, Qt::KeepAspectRatio);
    // A 400 x 200 image in a 100 x 100 item is fitted to 100 x 50 and placed at (0, 25).
    return {(itemSize.width() - fitted.width()) / 2, (itemSize.height() - fitted.height()) / 2, fitted.width(),
            fitted.height()};
}

void BytesImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF target = fittedRect(m_image.size(), size());
    if (target.isEmpty())
        return;
    const bool smoothOn = smooth();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smoothOn);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (target.size() * dpr).toSize();
    if (smoothOn && pixels.width() < m_image.width() && pixels.height() < m_image.height()) {
        // A large image shrunk in one bilinear step aliases; scale it down properly once.
        if (m_scaled.size() != pixels)
            m_scaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(target, m_scaled);
        return;
    }
    painter->drawImage(target, m_image);
}
