// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

#include <QIcon>

#include <memory>

class QSystemTrayIcon;

class SystemTray final : public TrayService
{
public:
    explicit SystemTray(QIcon icon);
    ~SystemTray() override;

    bool isAvailable() const override;
    void show(const QString &tooltip) override;
    void hide() override;
    void showMessage(const QString &title, const QString &body) override;
    void setOnActivated(std::function<void()> handler) override;

private:
    QSystemTrayIcon *icon();
    QIcon m_iconImage;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::function<void()> m_onActivated;
};
