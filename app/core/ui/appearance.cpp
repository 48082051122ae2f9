// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/appearance.h"

#include "core/ui/system_brightness.h"
#include "core/ui/theme.h"
#include "core/ui/typography.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace {

// Decides which brightness and seed are in force and keeps one shared palette in step with them. A
// forced brightness wins over the system's. Changes to the system brightness, the forced value or
// the seed all end in update(), which hands the palette its new inputs and then signals. A
// brightness forced before the shared instance exists waits here for the constructor.
std::optional<Brightness> g_initialForced;
// Becomes null by itself when the instance is destroyed.
QPointer<Appearance> g_instance;

int toMode(Brightness brightness)
{
    return brightness == Brightness::Dark ? Theme::Dark : Theme::Light;
}

} // namespace

Appearance::Appearance(QObject *parent)
    : QObject(parent)
    , m_palette(new ThemePalette(this))
    , m_system(new SystemBrightness(this))
    , m_forced(g_initialForced)
{
    (void)Typography::standard();
    connect(m_system, &SystemBrightness::changed, this, &Appearance::update);
    m_palette->setScheme(effectiveBrightness(), m_seed, 0);
}

Appearance *Appearance::instance()
{
    // The application object becomes the parent and deletes the instance at its own end.
    if (!g_instance)
        g_instance = new Appearance(QCoreApplication::instance());
    return g_instance;
}

Appearance *Appearance::create(QQmlEngine *, QJSEngine *)
{
    Appearance *appearance = instance();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ still uses it.
    QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

void Appearance::setInitialForcedBrightness(std::optional<Brightness> brightness)
{
    g_initialForced = brightness;
    // The setter takes Theme values, with -1 for no forced brightness.
    if (g_instance)
        g_instance->setForcedBrightness(brightness ? toMode(*brightness) : -1);
}

int Appearance::brightness() const
{
    return toMode(effectiveBrightness());
}

int Appearance::systemBrightness() const
{
    return toMode(m_system->brightness());
}

int Appearance::forcedBrightness() const
{
    return m_forced ? toMode(*m_forced) : -1;
}

void Appearance::setForcedBrightness(int brightness)
{
    // Stays empty for anything but Light and Dark, which means following the system.
    std::optional<Brightness> value;
    if (brightness == Theme::Light)
        value = Brightness::Light;
    else if (brightness == Theme::Dark)
        value = Brightness::Dark;
    if (value == m_forced)
        return;
    m_forced = value;
    update();
}

Brightness Appearance::effectiveBrightness() const
{
    return m_forced.value_or(m_system->brightness());
}

void Appearance::setSeed(const QColor &seed)
{
    // Alpha is dropped before the comparison, so a seed differing only in alpha changes nothing.
    // An invalid colour brings back the brand seed.
    const QColor opaque = seed.isValid() ? QColor(seed.rgb()) : kBrandSeed;
    if (opaque == m_seed)
        return;
    m_seed = opaque;
    Q_EMIT seedChanged();
    update();
}

void Appearance::setAnimationDuration(int milliseconds)
{
    if (milliseconds == m_animationDuration)
        return;
    m_animationDuration = std::max(0, milliseconds);
    Q_EMIT animationDurationChanged();
}

ThemePalette *Appearance::kestrimTheme(int brightness, const QColor &seed) const
{
    // Created without a parent, so the JavaScript garbage collector can free it once unreferenced.
    auto *palette = new ThemePalette();
    palette->setScheme(brightness == Theme::Dark ? Brightness::Dark : Brightness::Light,
                       seed.isValid() ? seed : kBrandSeed, 0);
    QJSEngine::setObjectOwnership(palette, QJSEngine::JavaScriptOwnership);
    return palette;
}

void Appearance::notifyScopesChanged()
{
    Q_EMIT scopesChanged();
}

void Appearance::update()
{
    // The palette comes first, so that handlers of the signals find it already given the new
    // inputs.
    m_palette->setScheme(effectiveBrightness(), m_seed, m_animationDuration);
    // Sent after a seed change as well, so it does not prove that the brightness differs.
    Q_EMIT brightnessChanged();
    Q_EMIT schemeInputsChanged();
}
