// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

/**
 * @brief The bundled Material icons. A name is "filled/NAME", "outlined/NAME" or just "NAME" (the
 * filled variant). Images are rendered once per name, pixel size and colour, then cached.
 */
class IconLibrary : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON

public:
    static IconLibrary *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE bool exists(const QString &name) const { return resourcePath(name).has_value(); }
    /** @brief Every bundled icon name, as "variant/name". */
    Q_INVOKABLE QStringList names() const;

    [[nodiscard]] static std::optional<QString> resourcePath(const QString &name);
    /** @brief The icon tinted in `color`, `pixelSize` device pixels square; a null image for an unknown name. */
    [[nodiscard]] static QImage image(const QString &name, int pixelSize, const QColor &color);
    /** @brief How many times an SVG has been rasterised (the cache's misses). */
    [[nodiscard]] static int renderCount();

private:
    using QObject::QObject;
};
