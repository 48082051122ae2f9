// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/system_tray.h"

#include <QSystemTrayIcon>

SystemTray::SystemTray(QIcon icon)
    : m_iconImage(std::move(icon))
{
}

SystemTray::~SystemTray() = default;

QSystemTrayIcon *SystemTray::icon()
{
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(m_iconImage);
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason) {
            if (m_onActivated)
                m_onActivated();
        });
        QObject::connect(m_icon.get(), &QSystemTrayIcon::messageClicked, [this]() {
            if (m_onActivated)
                m_onActivated();
        });
    }
    return m_icon.get();
}

bool SystemTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::show(const QString &tooltip)
{
    icon()->setToolTip(tooltip);
    icon()->show();
}

void SystemTray::hide()
{
    if (m_icon)
        m_icon->hide();
}

void SystemTray::showMessage(const QString &title, const QString &body)
{
    icon()->showMessage(title, body, QSystemTrayIcon::Information);
}

void SystemTray::setOnActivated(std::function<void()> handler)
{
    m_onActivated = std::move(handler);
}
