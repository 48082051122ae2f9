// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/bytes_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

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
    if (!bytes.isEmpty()) {
        QBuffer buffer(&m_bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true); // photos carry their orientation in EXIF
        m_image = reader.read();
    }
    m_error = !bytes.isEmpty() && m_image.isNull();
    m_scaled = QImage();
    setImplicitSize(m_image.width(), m_image.height());
    Q_EMIT bytesChanged();
    if (status() != statusBefore || m_image.size() != sizeBefore)
        Q_EMIT statusChanged();
    update();
}

QString BytesImage::status() const
{
    if (m_error)
        return QStringLiteral("error");
    return m_image.isNull() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QRectF BytesImage::fittedRect(QSize imageSize, QSizeF itemSize)
{
    if (imageSize.isEmpty() || itemSize.isEmpty())
        return {};
    const QSizeF fitted = QSizeF(imageSize).scaled(itemSize, Qt::KeepAspectRatio);
    return {(itemSize.width() - fitted.width()) / 2, (itemSize.height() - fitted.height()) / 2,
            fitted.width(), fitted.height()};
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
