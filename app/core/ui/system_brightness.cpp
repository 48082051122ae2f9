// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/system_brightness.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include "core/ui/portal_appearance.h"
#endif

// Keeps one light or dark value in step with the operating system. The portal's signal and the
// application's event filter both lead to read(), which works out the value afresh and emits
// changed() only if it differs. The constructor ends with a read, so the value is usable as soon
// as the object exists.
SystemBrightness::SystemBrightness(QObject *parent)
    : QObject(parent)
{
#ifndef Q_OS_WIN
    m_portal = new PortalAppearance(this);
    connect(m_portal, &PortalAppearance::changed, this, &SystemBrightness::read);
#endif
    if (qApp)
        qApp->installEventFilter(this);
    read();
}

void SystemBrightness::read()
{
    Brightness next = Brightness::Light;
#ifdef Q_OS_WIN
    // A missing registry value defaults to 1, which means light.
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    if (personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0)
        next = Brightness::Dark;
#else
    // An empty answer differs from false here: false means light, while empty falls through to the
    // window colour. A window colour of #202020 has lightness 32, below 128, and so counts as
    // dark.
    if (const auto dark = m_portal->prefersDark()) {
        next = *dark ? Brightness::Dark : Brightness::Light;
    } else if (qApp) {
        // Desktops without the portal still hand their colours to Qt's palette.
        if (QGuiApplication::palette().color(QPalette::Window).lightness() < 128)
            next = Brightness::Dark;
    }
#endif
    // Several events may each queue a read for one change; this check lets only the first of them
    // emit.
    if (next == m_brightness)
        return;
    m_brightness = next;
    Q_EMIT changed();
}

bool SystemBrightness::eventFilter(QObject *watched, QEvent *event)
{
    // Windows announces a changed personalisation as a theme change; other desktops change the palette.
    const bool paletteChanged = watched == qApp && event->type() == QEvent::ApplicationPaletteChange;
    // The read waits for the event loop, so it runs after this event has been handled. ThemeChange
    // is accepted from whichever object receives it, since a filter on the application sees the
    // events of other objects too.
    if (paletteChanged || event->type() == QEvent::ThemeChange)
        QTimer::singleShot(0, this, &SystemBrightness::read);
    return QObject::eventFilter(watched, event);
}
