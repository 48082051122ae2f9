// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/icon_item.h"

#include "core/ui/icon_library.h"
#include "core/ui/theme.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <cmath>

// Paints a named icon as a centred square, in its own colour or the theme's. Setting the name
// checks once whether the icon exists, and painting does nothing if it does not. The theme is
// looked up late, on completion or at paint time, and only while no colour is set; its changes
// then trigger a repaint.
IconItem::IconItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(m_size, m_size);
    setAntialiasing(true);
}

void IconItem::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_valid = IconLibrary::resourcePath(name).has_value();
    if (!m_valid && !name.isEmpty())
        qWarning("Icon: unknown icon name \"%s\"", qPrintable(name));
    Q_EMIT nameChanged();
    update();
}

// Caches the attached theme and connects to it once per theme object. The handler ignores theme
// changes while the item has a colour of its own.
ThemeAttached *IconItem::theme()
{
    if (!m_theme) {
        m_theme = qobject_cast<ThemeAttached *>(qmlAttachedPropertiesObject<Theme>(this, true));
        if (m_theme) {
            connect(m_theme, &ThemeAttached::colorsChanged, this, [this] {
                if (!m_color.isValid()) {
                    Q_EMIT colorChanged();
                    update();
                }
            });
        }
    }
    return m_theme;
}

QColor IconItem::color() const
{
    if (m_color.isValid())
        return m_color;
    if (m_theme)
        return m_theme->onSurfaceVariant();
    // Used until the theme has been looked up.
    return QColor(Qt::black);
}

void IconItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void IconItem::resetColor()
{
    // An invalid colour marks "not set", which sends color() back to the theme.
    setColor(QColor());
}

void IconItem::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    Q_EMIT sizeChanged();
    update();
}

void IconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_color.isValid())
        theme();
}

void IconItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The image is rendered for one pixel ratio, so a change of ratio needs a new one.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickPaintedItem::itemChange(change, value);
}

void IconItem::paint(QPainter *painter)
{
    if (!m_valid)
        return;
    const qreal side = std::min(width(), height());
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A side of 24 at a ratio of 1.25 asks for a 30 pixel image, which then maps onto device
    // pixels without being stretched.
    const int pixels = static_cast<int>(std::lround(side * dpr));
    if (pixels <= 0)
        return;
    if (!m_color.isValid())
        theme();
    const QImage image = IconLibrary::image(m_name, pixels, color());
    const QRectF target((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}
