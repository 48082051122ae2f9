// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/color_scheme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The colour roles of one theme as QML reads them. A change of scheme blends every role
 * from the old colours to the new ones over the animation duration.
 */
class ThemePalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ThemePalette objects come from Theme and Appearance")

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
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(QColor seed READ seed NOTIFY schemeChanged)

public:
    // The palette has no scheme yet; its owner must call setScheme() before the colours mean
    // anything.
    explicit ThemePalette(QObject *parent = nullptr);

    // The role getters read m_current, the colours on screen at this moment. During a blend they
    // lie between two schemes, so code that needs the final colour should use target() instead.
    [[nodiscard]] QColor primary() const { return m_current.primary; }
    [[nodiscard]] QColor onPrimary() const { return m_current.onPrimary; }
    [[nodiscard]] QColor primaryContainer() const { return m_current.primaryContainer; }
    [[nodiscard]] QColor onPrimaryContainer() const { return m_current.onPrimaryContainer; }
    [[nodiscard]] QColor secondary() const { return m_current.secondary; }
    [[nodiscard]] QColor onSecondary() const { return m_current.onSecondary; }
    [[nodiscard]] QColor secondaryContainer() const { return m_current.secondaryContainer; }
    [[nodiscard]] QColor onSecondaryContainer() const { return m_current.onSecondaryContainer; }
    // All roles are replaced together before colorsChanged() is sent, so a handler that reads
    // several of them gets colours from the same step.
    [[nodiscard]] QColor tertiary() const { return m_current.tertiary; }
    [[nodiscard]] QColor onTertiary() const { return m_current.onTertiary; }
    [[nodiscard]] QColor tertiaryContainer() const { return m_current.tertiaryContainer; }
    [[nodiscard]] QColor onTertiaryContainer() const { return m_current.onTertiaryContainer; }
    [[nodiscard]] QColor error() const { return m_current.error; }
    [[nodiscard]] QColor onError() const { return m_current.onError; }
    [[nodiscard]] QColor errorContainer() const { return m_current.errorContainer; }
    [[nodiscard]] QColor onErrorContainer() const { return m_current.onErrorContainer; }
    [[nodiscard]] QColor background() const { return m_current.background; }
    [[nodiscard]] QColor onBackground() const { return m_current.onBackground; }
    // One signal serves all roles, so a binding on a single colour is evaluated again even if just
    // another role has changed.
    [[nodiscard]] QColor surface() const { return m_current.surface; }
    [[nodiscard]] QColor onSurface() const { return m_current.onSurface; }
    [[nodiscard]] QColor surfaceVariant() const { return m_current.surfaceVariant; }
    [[nodiscard]] QColor onSurfaceVariant() const { return m_current.onSurfaceVariant; }
    [[nodiscard]] QColor outline() const { return m_current.outline; }
    [[nodiscard]] QColor outlineVariant() const { return m_current.outlineVariant; }
    [[nodiscard]] QColor shadow() const { return m_current.shadow; }
    [[nodiscard]] QColor scrim() const { return m_current.scrim; }
    // The inverse roles are blended like the rest and are not computed from their counterparts
    // here.
    [[nodiscard]] QColor inverseSurface() const { return m_current.inverseSurface; }
    [[nodiscard]] QColor inverseOnSurface() const { return m_current.inverseOnSurface; }
    [[nodiscard]] QColor inversePrimary() const { return m_current.inversePrimary; }
    [[nodiscard]] QColor surfaceDim() const { return m_current.surfaceDim; }
    [[nodiscard]] QColor surfaceBright() const { return m_current.surfaceBright; }
    [[nodiscard]] QColor surfaceContainerLowest() const { return m_current.surfaceContainerLowest; }
    [[nodiscard]] QColor surfaceContainerLow() const { return m_current.surfaceContainerLow; }
    [[nodiscard]] QColor surfaceContainer() const { return m_current.surfaceContainer; }
    [[nodiscard]] QColor surfaceContainerHigh() const { return m_current.surfaceContainerHigh; }
    // A further role also has to be listed in ColorScheme::roleMembers(). Without that it would
    // jump to its target on the first step while the others blend.
    [[nodiscard]] QColor surfaceContainerHighest() const { return m_current.surfaceContainerHighest; }

    // Taken from the target, so it changes at the start of a blend, while the background may still
    // have the old colour.
    [[nodiscard]] bool dark() const { return m_target.brightness == Brightness::Dark; }
    // The seed of the target scheme. It is not blended, since it is an input of the scheme and not
    // one of its colours.
    [[nodiscard]] QColor seed() const { return m_target.seed; }
    // The scheme being moved to, or the one shown if no blend is running. The reference shows new
    // contents after the next setScheme(), so compare against it before that call or take a copy.
    [[nodiscard]] const ColorScheme &target() const { return m_target; }
    // The colours as shown now. The same object is overwritten on each step of a blend, so a
    // caller that wants to keep them needs a copy.
    [[nodiscard]] const ColorScheme &current() const { return m_current; }

    /** @brief The colour of a role by its name, or an invalid colour for an unknown name. */
    Q_INVOKABLE QColor role(const QString &name) const;

    /** @brief Shows the scheme of (brightness, seed); blends over `durationMs` when above 0. */
    void setScheme(Brightness brightness, const QColor &seed, int durationMs);

Q_SIGNALS:
    // Sent once for an immediate change and on each step of a blend.
    void colorsChanged();
    // Sent once per new scheme, before colorsChanged(). A handler already sees the new brightness
    // and seed, but still the old colours.
    void schemeChanged();

private:
    // Sets the colours for a progress from 0 to 1. From 1 on the target is taken as it is, without
    // rounding from the mix.
    void blend(double progress);

    // The colours at the moment a blend began. They stay fixed while it runs, so each step is
    // computed from the same start and errors do not add up.
    ColorScheme m_from;
    // Where the colours are heading. It is set at once by setScheme() and holds the brightness and
    // seed that dark() and seed() report.
    ColorScheme m_target;
    // What the getters return. After a blend or an immediate change it equals m_target.
    ColorScheme m_current;
    // False until the first setScheme(). That call must not be skipped as a repetition of the
    // default values, nor blended from colours that were never shown.
    bool m_hasScheme = false;
    bool m_settled = false; // false until the event loop has run once: no blending while being built
    // Declared last and therefore destroyed first, before the schemes that its ticks read and
    // write. Stopping it in setScheme() keeps an old blend from running on towards a new target.
    QVariantAnimation m_animation;
};
