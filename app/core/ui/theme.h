// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/color_scheme.h"
#include "core/ui/theme_palette.h"
#include "core/ui/typography.h"

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

/**
 * @brief What `Theme.xxx` means on an object: the colour roles and type scale of the nearest
 * theme above it. Setting `Theme.seed` or `Theme.brightness` on an object gives it and
 * everything below it (popups declared inside included) a theme of its own; whatever is not
 * set is inherited from the theme above, up to the application's (Appearance).
 */
class ThemeAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QFont displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(QFont titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(QFont titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(QFont titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)
    Q_PROPERTY(QColor seed READ seed WRITE setSeed RESET resetSeed NOTIFY schemeChanged)
    Q_PROPERTY(int brightness READ brightness WRITE setBrightness RESET resetBrightness NOTIFY schemeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(ThemePalette *palette READ palette NOTIFY paletteChanged)

public:
    // The attachee becomes the QObject parent and so deletes this object along with itself. It
    // must not be null, as the constructor asks for its meta-object when it is not an item.
    explicit ThemeAttached(QObject *attachee);
    // An own palette is a child of this object and goes with it. Objects that borrowed it notice
    // through its destroyed signal and resolve again.
    ~ThemeAttached() override;

    // The colour getters hold no state: each asks palette() at the moment of the call. Whether the
    // colours come from this object, a scope above or the application therefore makes no
    // difference here, and during a blend they return the intermediate colours.
    [[nodiscard]] QColor primary() const { return palette()->primary(); }
    [[nodiscard]] QColor onPrimary() const { return palette()->onPrimary(); }
    [[nodiscard]] QColor primaryContainer() const { return palette()->primaryContainer(); }
    [[nodiscard]] QColor onPrimaryContainer() const { return palette()->onPrimaryContainer(); }
    [[nodiscard]] QColor secondary() const { return palette()->secondary(); }
    [[nodiscard]] QColor onSecondary() const { return palette()->onSecondary(); }
    [[nodiscard]] QColor secondaryContainer() const { return palette()->secondaryContainer(); }
    [[nodiscard]] QColor onSecondaryContainer() const { return palette()->onSecondaryContainer(); }
    [[nodiscard]] QColor tertiary() const { return palette()->tertiary(); }
    [[nodiscard]] QColor onTertiary() const { return palette()->onTertiary(); }
    [[nodiscard]] QColor tertiaryContainer() const { return palette()->tertiaryContainer(); }
    [[nodiscard]] QColor onTertiaryContainer() const { return palette()->onTertiaryContainer(); }
    // The error roles follow the same path as the others, so a scope's seed and brightness decide
    // which scheme they come from.
    [[nodiscard]] QColor error() const { return palette()->error(); }
    [[nodiscard]] QColor onError() const { return palette()->onError(); }
    [[nodiscard]] QColor errorContainer() const { return palette()->errorContainer(); }
    [[nodiscard]] QColor onErrorContainer() const { return palette()->onErrorContainer(); }
    [[nodiscard]] QColor background() const { return palette()->background(); }
    [[nodiscard]] QColor onBackground() const { return palette()->onBackground(); }
    // A binding on a colour is evaluated again on every step of a blend, because colorsChanged()
    // is relayed from the palette each time.
    [[nodiscard]] QColor surface() const { return palette()->surface(); }
    [[nodiscard]] QColor onSurface() const { return palette()->onSurface(); }
    [[nodiscard]] QColor surfaceVariant() const { return palette()->surfaceVariant(); }
    [[nodiscard]] QColor onSurfaceVariant() const { return palette()->onSurfaceVariant(); }
    [[nodiscard]] QColor outline() const { return palette()->outline(); }
    [[nodiscard]] QColor outlineVariant() const { return palette()->outlineVariant(); }
    [[nodiscard]] QColor shadow() const { return palette()->shadow(); }
    [[nodiscard]] QColor scrim() const { return palette()->scrim(); }
    [[nodiscard]] QColor inverseSurface() const { return palette()->inverseSurface(); }
    [[nodiscard]] QColor inverseOnSurface() const { return palette()->inverseOnSurface(); }
    [[nodiscard]] QColor inversePrimary() const { return palette()->inversePrimary(); }
    // Each role here needs a getter of the same name in ThemePalette and a Q_PROPERTY in both
    // classes to be readable from QML in both ways.
    [[nodiscard]] QColor surfaceDim() const { return palette()->surfaceDim(); }
    [[nodiscard]] QColor surfaceBright() const { return palette()->surfaceBright(); }
    [[nodiscard]] QColor surfaceContainerLowest() const { return palette()->surfaceContainerLowest(); }
    [[nodiscard]] QColor surfaceContainerLow() const { return palette()->surfaceContainerLow(); }
    [[nodiscard]] QColor surfaceContainer() const { return palette()->surfaceContainer(); }
    [[nodiscard]] QColor surfaceContainerHigh() const { return palette()->surfaceContainerHigh(); }
    [[nodiscard]] QColor surfaceContainerHighest() const { return palette()->surfaceContainerHighest(); }

    // The fonts come from one shared set and ignore scopes. Their properties are CONSTANT, so a
    // binding does not notice if that set changes while the application runs.
    [[nodiscard]] QFont displaySmall() const { return Typography::standard().displaySmall; }
    [[nodiscard]] QFont headlineSmall() const { return Typography::standard().headlineSmall; }
    [[nodiscard]] QFont titleLarge() const { return Typography::standard().titleLarge; }
    [[nodiscard]] QFont titleMedium() const { return Typography::standard().titleMedium; }
    [[nodiscard]] QFont titleSmall() const { return Typography::standard().titleSmall; }
    [[nodiscard]] QFont bodyLarge() const { return Typography::standard().bodyLarge; }
    [[nodiscard]] QFont bodyMedium() const { return Typography::standard().bodyMedium; }
    [[nodiscard]] QFont bodySmall() const { return Typography::standard().bodySmall; }
    [[nodiscard]] QFont labelLarge() const { return Typography::standard().labelLarge; }
    [[nodiscard]] QFont labelMedium() const { return Typography::standard().labelMedium; }
    [[nodiscard]] QFont labelSmall() const { return Typography::standard().labelSmall; }

    // The seed in effect, whether set here or inherited, so a valid colour does not show that this
    // object is a scope.
    [[nodiscard]] QColor seed() const;
    // Makes this object a scope if it was none. Setting the colour it already holds does nothing,
    // but setting the inherited colour explicitly still creates a scope.
    void setSeed(const QColor &seed);
    // Runs when QML assigns undefined to Theme.seed. The object remains a scope as long as its
    // brightness is set.
    void resetSeed();
    /** @brief Theme.Light or Theme.Dark. */
    [[nodiscard]] int brightness() const;
    // Fixes the brightness for this object and those below, which then no longer follow the
    // application in this respect. The seed is still inherited unless set as well.
    void setBrightness(int brightness);
    // Goes back to the inherited brightness, and drops the own palette if no seed is set either.
    void resetBrightness();
    // Switches when a new scheme is set, not when its blend ends, so it can be true while the
    // colours are still on their way from light.
    [[nodiscard]] bool dark() const;
    // Not owned by the caller, and replaced when the object changes scope. Code that holds on to
    // it should follow paletteChanged().
    [[nodiscard]] ThemePalette *palette() const;

    /** @brief Whether this object sets a seed or a brightness of its own. */
    [[nodiscard]] bool isScope() const { return m_seed || m_brightness; }
    // Climbs from scope to scope until one sets a brightness. With a dark outer scope and an inner
    // one that sets only a seed, the inner one reports dark.
    [[nodiscard]] Brightness effectiveBrightness() const;
    // The counterpart for the seed. The two are looked up separately, so they may come from
    // different scopes.
    [[nodiscard]] QColor effectiveSeed() const;

Q_SIGNALS:
    // Sent on each step of a blend and when the palette is exchanged.
    void colorsChanged();
    // Covers seed, brightness and dark together, so a handler may run although only one of them
    // differs.
    void schemeChanged();
    // Sent only when another palette object takes over, not when the current one changes its
    // colours.
    void paletteChanged();
    /** @brief This scope's own seed or brightness (explicit or inherited) changed. */
    void scopeChanged();

private Q_SLOTS:
    // Looks for the nearest scope now and does nothing if it is the one already followed.
    void resolve();
    // Used when the palette in use is being destroyed. The search waits for the event loop,
    // because the objects around it may be in the middle of their own destruction.
    void resolveLater();

private:
    // The nearest ancestor with a seed or brightness of its own, or null if there is none.
    [[nodiscard]] ThemeAttached *findScope() const;
    // Follows the given scope, or the application for null, and always refreshes the palette.
    void setParentScope(ThemeAttached *scope);
    // The central update after a change here or above: it decides between an own and a borrowed
    // palette. Call it after the optionals or the parent scope have changed.
    void scopeStateChanged();
    // Requires m_ownPalette to exist.
    void updateOwnScheme();
    // Takes no ownership; it stores the pointer and relays that palette's signals.
    void setPalette(ThemePalette *palette);

    // Also the QObject parent, and the starting point of each search for a scope.
    QObject *m_attachee;
    // Empty means inherited. A stored colour is opaque.
    std::optional<QColor> m_seed;
    // Empty means inherited; together with m_seed it decides whether this object is a scope.
    std::optional<Brightness> m_brightness;
    // Null means that the application's theme is above this one. It also turns null by itself when
    // the scope is destroyed.
    QPointer<ThemeAttached> m_parentScope;
    // The palette being shown, either m_ownPalette or one that belongs to a scope above or to the
    // application.
    QPointer<ThemePalette> m_palette;
    // Exists only while this object is a scope, and is owned through the QObject parent.
    ThemePalette *m_ownPalette = nullptr;
    // The links to the current palette, kept so that exactly these can be cut when it is replaced.
    QList<QMetaObject::Connection> m_paletteConnections;
    // The link to the source of inherited values. It is empty until the first resolve, which
    // relies on that.
    QMetaObject::Connection m_inputsConnection;
    // True while a queued search is waiting, so that further requests add no second one.
    bool m_resolvePending = false;
};

/** @brief Holder of the `Theme` attached properties and of the brightness names. */
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme is used through its attached properties")
    QML_ATTACHED(ThemeAttached)

public:
    // These numbers are what the integer property Theme.brightness carries. They are separate from
    // the Brightness enum, and ThemeAttached translates between the two by name.
    enum Mode { Light = 0, Dark = 1 };
    Q_ENUM(Mode)

    static ThemeAttached *qmlAttachedProperties(QObject *object) { return new ThemeAttached(object); }
};
