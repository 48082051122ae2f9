// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/color_scheme.h"
#include "core/ui/theme_palette.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class SystemBrightness;

/**
 * @brief The application's theme: the default seed and the brightness, which follows the
 * operating system unless forced (the --theme option). Every `Theme` without a scope of its
 * own above it uses this theme's palette.
 */
class Appearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int brightness READ brightness NOTIFY brightnessChanged)
    Q_PROPERTY(int systemBrightness READ systemBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(int forcedBrightness READ forcedBrightness WRITE setForcedBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(QColor seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY animationDurationChanged)
    Q_PROPERTY(ThemePalette *palette READ palette CONSTANT)

public:
    static inline const QColor kBrandSeed = QColor(0xE0, 0xA5, 0x26);

    /** @brief The one instance (made on first use, owned by the application object). */
    [[nodiscard]] static Appearance *instance();
    static Appearance *create(QQmlEngine *, QJSEngine *);

    /** @brief Theme.Light or Theme.Dark, as in effect. */
    [[nodiscard]] int brightness() const;
    [[nodiscard]] int systemBrightness() const;
    /** @brief Theme.Light, Theme.Dark, or -1 to follow the operating system. */
    [[nodiscard]] int forcedBrightness() const;
    void setForcedBrightness(int brightness);
    [[nodiscard]] Brightness effectiveBrightness() const;

    [[nodiscard]] QColor seed() const { return m_seed; }
    void setSeed(const QColor &seed);
    [[nodiscard]] int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int milliseconds);
    [[nodiscard]] ThemePalette *palette() const { return m_palette; }

    /**
     * @brief A theme of its own for (brightness, seed), outside the item tree; the seed defaults
     * to the brand colour. The caller (or QML's garbage collector) owns it.
     */
    Q_INVOKABLE ThemePalette *kestrimTheme(int brightness, const QColor &seed = QColor()) const;

    /** @brief The value forced before the instance exists (the command line is read early). */
    static void setInitialForcedBrightness(std::optional<Brightness> brightness);

    /** @brief Tells every Theme to look for its nearest scope again (a scope came or went). */
    void notifyScopesChanged();

Q_SIGNALS:
    void brightnessChanged();
    void seedChanged();
    void animationDurationChanged();
    void schemeInputsChanged();
    void scopesChanged();

private:
    explicit Appearance(QObject *parent);
    void update();

    ThemePalette *m_palette;
    SystemBrightness *m_system;
    std::optional<Brightness> m_forced;
    QColor m_seed = kBrandSeed;
    int m_animationDuration = 200;
};
