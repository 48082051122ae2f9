// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/system_tray.h"

#include <QMenu>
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
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            // The context menu has its own entries; any other click brings the window up.
            if (reason != QSystemTrayIcon::Context && m_onActivated)
                m_onActivated();
        });
        QObject::connect(m_icon.get(), &QSystemTrayIcon::messageClicked, [this]() {
            if (m_onMessageClicked)
                m_onMessageClicked();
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

void SystemTray::showMessage(const QString &title, const QString &body, bool silent)
{
    // Qt's tray notices offer no choice of sound: the desktop's notice settings decide.
    Q_UNUSED(silent)
    icon()->showMessage(title, noticeBody(body), QSystemTrayIcon::Information);
}

QString SystemTray::noticeBody(const QString &body)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The freedesktop notice service reads the body as markup (links, even images): a subject
    // from a stranger must arrive as the words it is.
    return body.toHtmlEscaped();
#else
    return body;
#endif
}

void SystemTray::setOnMessageClicked(std::function<void()> handler)
{
    m_onMessageClicked = std::move(handler);
}

void SystemTray::setMenu(QList<TrayMenuEntry> entries)
{
    auto menu = std::make_unique<QMenu>();
    for (TrayMenuEntry &entry : entries)
        QObject::connect(menu->addAction(entry.text), &QAction::triggered, [run = std::move(entry.run)] {
            if (run)
                run();
        });
    icon()->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

void SystemTray::setOnActivated(std::function<void()> handler)
{
    m_onActivated = std::move(handler);
}
