// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Shows an image decoded from `bytes`, fitted inside the item and centred, keeping its
 * aspect ratio. The bytes are decoded on a worker thread, and only when their header declares at most
 * `maxPixels`. `status` is "empty" (no bytes), "loading", "ready" or "error" (the bytes are not an
 * image, or a larger one);
 * the implicit size and `sourceSize` are the decoded image's natural size, so a zoomable view
 * can lay it out at any scale.
 */
class BytesImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY statusChanged)
    Q_PROPERTY(qint64 maxPixels READ maxPixels WRITE setMaxPixels NOTIFY maxPixelsChanged)

public:
    explicit BytesImage(QQuickItem *parent = nullptr);

    [[nodiscard]] QByteArray bytes() const { return m_bytes; }
    void setBytes(const QByteArray &bytes);
    [[nodiscard]] QString status() const;
    [[nodiscard]] QSize sourceSize() const { return m_image.size(); }
    [[nodiscard]] qint64 maxPixels() const { return m_maxPixels; }
    void setMaxPixels(qint64 maxPixels);

    /// The image in `bytes`, or a null one when they hold none or one of more than `maxPixels`.
    [[nodiscard]] static QImage decode(const QByteArray &bytes, qint64 maxPixels);

    /// Where the image lands inside an item of `itemSize`: fitted, centred, aspect kept.
    [[nodiscard]] static QRectF fittedRect(QSize imageSize, QSizeF itemSize);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void bytesChanged();
    void statusChanged();
    void maxPixelsChanged();

private:
    void decoded(quint64 generation, const QImage &image);

    QByteArray m_bytes;
    QImage m_image;
    bool m_error = false;
    bool m_loading = false;
    qint64 m_maxPixels = 40'000'000;
    // Tells a worker's late answer for bytes since replaced from the current one.
    quint64 m_generation = 0;
    // The image scaled down for the last painted size (a smooth downscale once, not per frame).
    QImage m_scaled;
};
