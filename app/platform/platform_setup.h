// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_registry.h"

#include <QString>

#include <functional>
#include <memory>

/** @brief The platform services the library runs with; any of them may be missing. */
struct PlatformServices {
    std::shared_ptr<FileDialogService> fileDialog;
    std::shared_ptr<TrayService> tray;
    std::shared_ptr<NoticeService> notices;
    std::shared_ptr<SecureStore> secureStore;
    QString downloadsFolder;
    bool settingsStoreReady = false;
    std::shared_ptr<UrlLauncher> urlOpener;
};

/**
 * @brief Makes each platform service in a fixed order, each in its own guard: one that throws is
 * reported with one line on `diagnostics` (standard error by default) and start-up goes on.
 */
PlatformServices setupPlatformServices(const PlatformRegistry &registry,
                                       const std::function<void(const QString &)> &diagnostics = {});
