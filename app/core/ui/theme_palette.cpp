// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/theme_palette.h"

#include <QTimer>

namespace {

// Turns a brightness and a seed into colour roles and moves the visible colours there, at once or
// step by step. setScheme() stores the target and starts the animation, whose ticks call blend()
// to mix each role and announce the result.
QColor mix(const QColor &from, const QColor &to, double t)
{
    // With red at 0.2, a target of 0.6 and t at 0.25, the result is 0.2 + 0.4 * 0.25 = 0.3.
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t),
                            static_cast<float>(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

ThemePalette::ThemePalette(QObject *parent)
    : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { blend(value.toDouble()); });
    QTimer::singleShot(0, this, [this] { m_settled = true; });
}

QColor ThemePalette::role(const QString &name) const
{
    return m_current.role(name).value_or(QColor());
}

void ThemePalette::setScheme(Brightness brightness, const QColor &seed, int durationMs)
{
    // Only the seed's opaque part counts, and repeating the current target does not restart a
    // running blend.
    if (m_hasScheme && m_target.brightness == brightness && m_target.seed == QColor(seed.rgb()))
        return;
    const bool animate = m_hasScheme && m_settled && durationMs > 0;
    m_animation.stop();
    // Starting from the colours on screen, not the old target, avoids a jump when a blend is
    // interrupted.
    m_from = m_current;
    m_target = colorSchemeFromSeed(brightness, seed);
    m_hasScheme = true;
    Q_EMIT schemeChanged();
    if (!animate) {
        m_current = m_target;
        Q_EMIT colorsChanged();
        return;
    }
    m_animation.setDuration(durationMs);
    m_animation.start();
}

void ThemePalette::blend(double progress)
{
    const ColorScheme &target = m_target;
    // Starting from a copy of the target makes the last step exact.
    ColorScheme next = target;
    if (progress < 1.0) {
        for (QColor ColorScheme::*member : ColorScheme::roleMembers())
            next.*member = mix(m_from.*member, target.*member, progress);
    }
    m_current = next;
    Q_EMIT colorsChanged();
}
