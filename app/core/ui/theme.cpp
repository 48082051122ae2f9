// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/theme.h"

#include "core/ui/appearance.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace {

// The object whose theme an object inherits: the parent item, except that content shown in a
// popup inherits from where the popup was declared rather than from the window's overlay.
QObject *logicalParent(QObject *object)
{
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        // This leads from the popup's item to the popup itself, which the next step of a walk
        // handles below.
        if (item->inherits("QQuickPopupItem"))
            return item->parent();
        if (QQuickItem *parent = item->parentItem())
            return parent;
        // An item without a visual parent, such as the root of a window, continues through its
        // QObject parent.
        return item->parent();
    }
    if (object->inherits("QQuickPopup")) {
        if (object->parent())
            return object->parent();
        // A popup without a QObject parent falls back to its visual parent property; if that is
        // empty too, the walk ends.
        return qvariant_cast<QQuickItem *>(object->property("parent"));
    }
    return object->parent();
}

} // namespace

ThemeAttached::ThemeAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
    Appearance *appearance = Appearance::instance();
    // A scope that appears or vanishes anywhere may change which one is nearest, so each attached
    // object looks again.
    connect(appearance, &Appearance::scopesChanged, this, &ThemeAttached::resolve);
    if (auto *item = qobject_cast<QQuickItem *>(attachee)) {
        // Moving an item to another parent or window can place it under a different scope.
        connect(item, &QQuickItem::parentChanged, this, &ThemeAttached::resolve);
        connect(item, &QQuickItem::windowChanged, this, &ThemeAttached::resolve);
    } else if (attachee->metaObject()->indexOfSignal("parentChanged()") >= 0) {
        // Popups and windows: any object with a parent that can change.
        connect(attachee, SIGNAL(parentChanged()), this, SLOT(resolve()));
    }
    // The first resolve gives the object its palette before QML reads a property.
    resolve();
}

ThemeAttached::~ThemeAttached() = default;

// The weak pointer becomes null if an inherited palette is destroyed; until resolveLater() has
// run, readers get the application's palette instead.
ThemePalette *ThemeAttached::palette() const
{
    return m_palette ? m_palette.data() : Appearance::instance()->palette();
}

QColor ThemeAttached::seed() const
{
    return effectiveSeed();
}

void ThemeAttached::setSeed(const QColor &seed)
{
    // Alpha is dropped, so #80FF0000 is stored as opaque #FF0000 and counts as equal to it.
    const QColor opaque(seed.rgb());
    if (m_seed == opaque)
        return;
    // This has to be read before the assignment, which makes the object a scope in any case.
    const bool wasScope = isScope();
    m_seed = opaque;
    // The own palette is ready before others are told to look for scopes, so they find it
    // complete. If this was a scope already, the objects below are attached to it and follow
    // scopeChanged() or the palette's signals.
    scopeStateChanged();
    if (!wasScope)
        Appearance::instance()->notifyScopesChanged();
}

void ThemeAttached::resetSeed()
{
    if (!m_seed)
        return;
    m_seed.reset();
    scopeStateChanged();
    // With a brightness still set, the object stays a scope and the objects below keep it.
    // Otherwise they must find the next one further up.
    if (!isScope())
        Appearance::instance()->notifyScopesChanged();
}

int ThemeAttached::brightness() const
{
    return effectiveBrightness() == Brightness::Dark ? Theme::Dark : Theme::Light;
}

void ThemeAttached::setBrightness(int brightness)
{
    // Any number other than Theme.Dark is taken as light, so 5 also gives light.
    const Brightness value = brightness == Theme::Dark ? Brightness::Dark : Brightness::Light;
    if (m_brightness == value)
        return;
    const bool wasScope = isScope();
    m_brightness = value;
    scopeStateChanged();
    if (!wasScope)
        Appearance::instance()->notifyScopesChanged();
}

void ThemeAttached::resetBrightness()
{
    if (!m_brightness)
        return;
    m_brightness.reset();
    scopeStateChanged();
    if (!isScope())
        Appearance::instance()->notifyScopesChanged();
}

bool ThemeAttached::dark() const
{
    return effectiveBrightness() == Brightness::Dark;
}

// An explicit value wins. A scope that sets only a seed must ask the scope above, not its own
// palette, because updateOwnScheme() uses this result to fill that palette. An object that is no
// scope reads the palette it borrows.
Brightness ThemeAttached::effectiveBrightness() const
{
    if (m_brightness)
        return *m_brightness;
    if (isScope())
        return m_parentScope ? m_parentScope->effectiveBrightness() : Appearance::instance()->effectiveBrightness();
    return palette()->target().brightness;
}

QColor ThemeAttached::effectiveSeed() const
{
    if (m_seed)
        return *m_seed;
    // Same order as for the brightness: a scope that sets only a brightness takes its seed from
    // above.
    if (isScope())
        return m_parentScope ? m_parentScope->effectiveSeed() : Appearance::instance()->seed();
    return palette()->target().seed;
}

// Walks up from the logical parent, so an object is never found as its own parent scope. Null
// means that the application's theme applies.
ThemeAttached *ThemeAttached::findScope() const
{
    // The limit ends the walk even if the parent links form a loop.
    int depth = 0;
    for (QObject *object = logicalParent(m_attachee); object && depth < 10000;
         object = logicalParent(object), ++depth) {
        // Passing false looks up an existing attached object without creating one for each
        // ancestor.
        auto *attached = qobject_cast<ThemeAttached *>(qmlAttachedPropertiesObject<Theme>(object, false));
        if (attached && attached->isScope())
            return attached;
    }
    return nullptr;
}

void ThemeAttached::resolve()
{
    ThemeAttached *scope = findScope();
    // On the first call both pointers are null and would look unchanged; the missing connection
    // lets that call through.
    if (scope == m_parentScope && m_inputsConnection)
        return;
    setParentScope(scope);
}

void ThemeAttached::resolveLater()
{
    if (m_resolvePending)
        return;
    // The flag folds several requests into one queued call. Unlike resolve(), that call sets the
    // parent again even if it is the same, because the palette has to be fetched anew.
    m_resolvePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resolvePending = false;
            setParentScope(findScope());
        },
        Qt::QueuedConnection);
}

void ThemeAttached::setParentScope(ThemeAttached *scope)
{
    // Only one source is followed at a time, either the parent scope or the application. Without
    // this, the old source would go on triggering updates.
    disconnect(m_inputsConnection);
    m_parentScope = scope;
    if (scope)
        m_inputsConnection = connect(scope, &ThemeAttached::scopeChanged, this, &ThemeAttached::scopeStateChanged);
    else
        m_inputsConnection = connect(Appearance::instance(), &Appearance::schemeInputsChanged, this,
                                     &ThemeAttached::scopeStateChanged);
    // The parent has to be stored first, as the inherited values and palette are read through it.
    scopeStateChanged();
}

void ThemeAttached::scopeStateChanged()
{
    if (isScope()) {
        if (!m_ownPalette)
            m_ownPalette = new ThemePalette(this);
        // The scheme is filled in before the palette is published, so the signals from
        // setPalette() never expose an empty one.
        updateOwnScheme();
        setPalette(m_ownPalette);
        return;
    }
    ThemePalette *inherited = m_parentScope ? m_parentScope->palette() : Appearance::instance()->palette();
    // Switching first removes the connection to the own palette's destroyed signal, so deleting it
    // below does not trigger another resolve. The delayed deletion keeps it alive while the
    // objects below move to another palette.
    setPalette(inherited);
    if (m_ownPalette) {
        m_ownPalette->deleteLater();
        m_ownPalette = nullptr;
    }
}

void ThemeAttached::updateOwnScheme()
{
    const Brightness brightness = effectiveBrightness();
    const QColor seed = effectiveSeed();
    const ColorScheme &before = m_ownPalette->target();
    // The comparison must come before setScheme(), since the reference shows the new target
    // afterwards. An invalid seed marks a palette that has had no scheme yet.
    const bool changed = before.brightness != brightness || before.seed != seed || !before.seed.isValid();
    m_ownPalette->setScheme(brightness, seed, Appearance::instance()->animationDuration());
    // This passes the change on to nested scopes that inherit one of the two values. Objects that
    // merely borrow the palette end in setPalette() with the same pointer and do nothing.
    if (changed)
        Q_EMIT scopeChanged();
}

void ThemeAttached::setPalette(ThemePalette *palette)
{
    if (m_palette == palette)
        return;
    // The old palette may live on and serve other objects, so its connections must be cut one by
    // one.
    for (const QMetaObject::Connection &connection : std::as_const(m_paletteConnections))
        disconnect(connection);
    m_paletteConnections.clear();
    m_palette = palette;
    if (palette) {
        m_paletteConnections = {
            connect(palette, &ThemePalette::colorsChanged, this, &ThemeAttached::colorsChanged),
            connect(palette, &ThemePalette::schemeChanged, this, &ThemeAttached::schemeChanged),
            connect(palette, &QObject::destroyed, this, &ThemeAttached::resolveLater),
        };
    }
    // A different palette may change each value read through it, so all three signals are sent,
    // after the pointer has been replaced.
    Q_EMIT paletteChanged();
    Q_EMIT schemeChanged();
    Q_EMIT colorsChanged();
}
