// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Shows an image decoded from `bytes`, fitted inside the item and centred, keeping its
 * aspect ratio. `status` is "empty" (no bytes), "ready" or "error" (the bytes are not an image);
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

public:
    explicit BytesImage(QQuickItem *parent = nullptr);

    [[nodiscard]] QByteArray bytes() const { return m_bytes; }
    void setBytes(const QByteArray &bytes);
    [[nodiscard]] QString status() const;
    [[nodiscard]] QSize sourceSize() const { return m_image.size(); }

    /// Where the image lands inside an item of `itemSize`: fitted, centred, aspect kept.
    [[nodiscard]] static QRectF fittedRect(QSize imageSize, QSizeF itemSize);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void bytesChanged();
    void statusChanged();

private:
    QByteArray m_bytes;
    QImage m_image;
    bool m_error = false;
    // The image scaled down for the last painted size (a smooth downscale once, not per frame).
    QImage m_scaled;
};
