// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

/**
 * @brief The native plug-ins, registered by name by the host in a fixed order.
 *
 * Each plug-in is a factory so that a failing one can be reported and skipped by the library
 * without taking the others down.
 */
class PlatformRegistry
{
public:
    void registerFileDialog(std::function<std::shared_ptr<FileDialogService>()> f)
    {
        add(QStringLiteral("file_dialog"));
        m_fileDialog = std::move(f);
    }
    void registerSecureStore(std::function<std::shared_ptr<SecureStore>()> f)
    {
        add(QStringLiteral("secure_store"));
        m_secureStore = std::move(f);
    }
    void registerTray(std::function<std::shared_ptr<TrayService>()> f)
    {
        add(QStringLiteral("tray_icon"));
        m_tray = std::move(f);
    }
    void registerNotices(std::function<std::shared_ptr<NoticeService>()> f)
    {
        add(QStringLiteral("desktop_notices"));
        m_notices = std::move(f);
    }
    void registerUrlLauncher(std::function<std::shared_ptr<UrlLauncher>()> f)
    {
        add(QStringLiteral("url_opener"));
        m_urlLauncher = std::move(f);
    }

    /** @brief Plug-in names in the order the host registered them. */
    [[nodiscard]] const QStringList &names() const { return m_names; }

    std::function<std::shared_ptr<FileDialogService>()> m_fileDialog;
    std::function<std::shared_ptr<SecureStore>()> m_secureStore;
    std::function<std::shared_ptr<TrayService>()> m_tray;
    std::function<std::shared_ptr<UrlLauncher>()> m_urlLauncher;
    std::function<std::shared_ptr<NoticeService>()> m_notices;

private:
    void add(const QString &name) { m_names.append(name); }
    QStringList m_names;
};
