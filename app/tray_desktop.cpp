// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray_desktop.h"

TrayDesktopShell::TrayDesktopShell(std::shared_ptr<TrayService> tray, std::function<void()> raiseWindow)
    : m_tray(std::move(tray))
    , m_raiseWindow(std::move(raiseWindow))
{
}

QCoro::Task<> TrayDesktopShell::init()
{
    auto raise = m_raiseWindow;
    m_tray->setMenu({
        {QStringLiteral("Abrir Kestrim Mail"), raise},
        {QStringLiteral("Escrever"),
         [this, raise] {
             if (raise)
                 raise();
             m_actions.add(ShellAction::NewMessage);
         }},
    });
    m_tray->setOnActivated(raise);
    m_tray->show(QStringLiteral("Kestrim Mail"));
    co_return;
}

QCoro::Task<> TrayDesktopShell::showWindow()
{
    if (m_raiseWindow)
        m_raiseWindow();
    co_return;
}

TrayNotifier::TrayNotifier(std::shared_ptr<TrayService> tray)
    : m_tray(std::move(tray))
{
}

QCoro::Task<> TrayNotifier::init()
{
    m_tray->setOnMessageClicked([this] {
        if (!m_lastPayload.isEmpty())
            m_taps.add(m_lastPayload);
    });
    co_return;
}

void TrayNotifier::show(const QString &title, const QString &body, const QString &payload)
{
    m_lastPayload = payload;
    m_tray->showMessage(title, body);
}

std::shared_ptr<DesktopShell> createDesktopShell(const std::shared_ptr<TrayService> &tray,
                                                 std::function<void()> raiseWindow)
{
    if (tray && tray->isAvailable())
        return std::make_shared<TrayDesktopShell>(tray, std::move(raiseWindow));
    return createDesktopShell();
}

std::shared_ptr<Notifier> createNotifier(const std::shared_ptr<TrayService> &tray)
{
    if (tray && tray->isAvailable())
        return std::make_shared<TrayNotifier>(tray);
    return createNotifier();
}
