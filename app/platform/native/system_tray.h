// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

#include <QIcon>

#include <memory>

// Puts the tray service on a QSystemTrayIcon that is created on first use through icon(), so
// handlers may be set before or after it exists.
class QMenu;
class QSystemTrayIcon;

class SystemTray final : public TrayService
{
public:
    explicit SystemTray(QIcon icon);
    // Defined in the source file, where the forward-declared Qt types are complete, as unique_ptr
    // needs.
    ~SystemTray() override;

    bool isAvailable() const override;
    void show(const QString &tooltip) override;
    void hide() override;
    void showMessage(const QString &title, const QString &body, bool silent) override;
    /** @brief The body as the desktop's notice service must get it: where it reads markup, escaped. */
    static QString noticeBody(const QString &body);
    void setOnActivated(std::function<void()> handler) override;
    void setOnMessageClicked(std::function<void()> handler) override;
    void setMenu(QList<TrayMenuEntry> entries) override;

private:
    QSystemTrayIcon *icon();
    QIcon m_iconImage;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    // Kept here because the tray icon does not take ownership of its context menu.
    std::unique_ptr<QMenu> m_menu;
    std::function<void()> m_onActivated;
    std::function<void()> m_onMessageClicked;
};
