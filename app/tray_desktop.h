// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop_shell.h"
#include "features/notifications/domain/notifier.h"
#include "platform/platform_services.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

/**
 * @brief Fans one value out to every live listener: each call of stream() is a new single-listener
 * stream, and a listener that cancelled or whose stream is gone is dropped.
 */
template<class T>
class Broadcast
{
public:
    Stream<T> stream()
    {
        StreamController<T> controller;
        m_listeners.append(controller.weak());
        return controller.stream();
    }
    void add(const T &value)
    {
        QList<WeakStreamController<T>> alive;
        for (const auto &weak : m_listeners) {
            if (auto controller = weak.lock()) {
                if (controller->isCancelled() || controller->isClosed())
                    continue;
                controller->add(value);
                alive.append(weak);
            }
        }
        m_listeners = alive;
    }

private:
    QList<WeakStreamController<T>> m_listeners;
};

/**
 * @brief The desktop shell over the tray icon: its menu offers "Abrir Kestrim Mail" and "Escrever",
 * a click on the icon brings the window up. Without a tray it does nothing, like NoDesktopShell.
 */
class TrayDesktopShell final : public DesktopShell
{
public:
    TrayDesktopShell(std::shared_ptr<TrayService> tray, std::function<void()> raiseWindow);
    QCoro::Task<> init() override;
    QCoro::Task<> showWindow() override;
    Stream<ShellAction> actions() override { return m_actions.stream(); }

private:
    std::shared_ptr<TrayService> m_tray;
    std::function<void()> m_raiseWindow;
    Broadcast<ShellAction> m_actions;
};

/**
 * @brief New-mail notices: through the desktop's notice service where there is one (a single
 * message's notice then offers "Arquivar" and "Marcar como lida"), else through the tray icon,
 * whose last notice reports its payload when clicked.
 */
class DesktopNotifier final : public Notifier
{
public:
    DesktopNotifier(std::shared_ptr<NoticeService> notices, std::shared_ptr<TrayService> tray);
    QCoro::Task<> init() override;
    void show(const QString &title, const QString &body, const QString &payload) override;
    void showMail(const MailNotice &notice) override;
    Stream<QString> taps() override { return m_channels->taps.stream(); }
    Stream<NoticeRequest> requests() override { return m_channels->requests.stream(); }

    static inline const QString openText = QStringLiteral("Abrir");
    static inline const QString archiveText = QStringLiteral("Arquivar");
    static inline const QString markReadText = QStringLiteral("Marcar como lida");

private:
    /** Outlives the notifier for notices still on screen. */
    struct Channels {
        Broadcast<QString> taps;
        Broadcast<NoticeRequest> requests;
        QString lastTrayPayload;
    };
    static QCoro::Task<> post(std::shared_ptr<NoticeService> notices, std::shared_ptr<TrayService> tray,
                              std::shared_ptr<Channels> channels, MailNotice notice);

    std::shared_ptr<NoticeService> m_notices;
    std::shared_ptr<TrayService> m_tray;
    std::shared_ptr<Channels> m_channels = std::make_shared<Channels>();
};

/** @brief The tray-backed shell where the desktop has a tray, else NoDesktopShell. */
[[nodiscard]] std::shared_ptr<DesktopShell> createDesktopShell(const std::shared_ptr<TrayService> &tray,
                                                               std::function<void()> raiseWindow);
/** @brief The notifier over the desktop's notice service or its tray, else NoNotifier. */
[[nodiscard]] std::shared_ptr<Notifier> createNotifier(const std::shared_ptr<NoticeService> &notices,
                                                       const std::shared_ptr<TrayService> &tray);
