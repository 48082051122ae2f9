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
 * @brief Desktop notices through the tray icon: the sender as title, the subject as body; clicking the
 * last notice reports its payload (the mailbox address). Without a tray it shows nothing.
 */
class TrayNotifier final : public Notifier
{
public:
    explicit TrayNotifier(std::shared_ptr<TrayService> tray);
    QCoro::Task<> init() override;
    void show(const QString &title, const QString &body, const QString &payload) override;
    Stream<QString> taps() override { return m_taps.stream(); }

private:
    std::shared_ptr<TrayService> m_tray;
    QString m_lastPayload;
    Broadcast<QString> m_taps;
};

/** @brief The tray-backed shell where the desktop has a tray, else NoDesktopShell. */
[[nodiscard]] std::shared_ptr<DesktopShell> createDesktopShell(const std::shared_ptr<TrayService> &tray,
                                                               std::function<void()> raiseWindow);
/** @brief The tray-backed notifier where the desktop has a tray, else NoNotifier. */
[[nodiscard]] std::shared_ptr<Notifier> createNotifier(const std::shared_ptr<TrayService> &tray);
