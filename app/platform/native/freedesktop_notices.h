// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <map>
#include <optional>

/**
 * @brief Notices through the freedesktop notification service on the session bus, with buttons
 * where the service offers them.
 */
class FreedesktopNotices final : public QObject, public NoticeService
{
    Q_OBJECT
public:
    /** @brief `desktopEntry` names the installed .desktop file, so the desktop shows our icon and settings. */
    explicit FreedesktopNotices(QDBusConnection bus = QDBusConnection::sessionBus(),
                                QString desktopEntry = QStringLiteral("br.com.kestrimmail.KestrimMail"));
    ~FreedesktopNotices() override;

    QCoro::Task<bool> offersButtons() override;
    QCoro::Task<bool> show(DesktopNotice notice, std::function<void(const QString &key)> chosen) override;

    /** @brief How many shown notices still wait for a choice (bounded, oldest dropped). */
    [[nodiscard]] int waiting() const { return static_cast<int>(m_waiting.size()); }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    /** @brief The service's capabilities; none while no service answers (asked again next time). */
    QCoro::Task<std::optional<QStringList>> capabilities();

    QDBusConnection m_bus;
    QString m_desktopEntry;
    std::optional<QStringList> m_capabilities;
    std::map<uint, std::function<void(const QString &)>> m_waiting;
    bool m_listening = false;
};
