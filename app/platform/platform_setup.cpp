// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_setup.h"

#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <exception>

namespace {

// Builds the set of platform services from the registry's factories, so that one failing step does
// not stop the rest. Each step runs inside guarded(), which turns an exception into one reported
// line through errorText() and returns normally. The result is filled in field by field, and a
// failed step leaves its field at the default.
QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The catch covers make() alone: an exception from the report callback itself still reaches the
// caller.
template<class F>
void guarded(const QString &name, F &&make, const std::function<void(const QString &)> &report)
{
    try {
        make();
    } catch (...) {
        report(
            QStringLiteral(
                "`%1` threw an error: %2. The app may not function as expected until the plugin is removed from the project's package list.")
                .arg(name, errorText(std::current_exception())));
    }
}

} // namespace

PlatformServices setupPlatformServices(const PlatformRegistry &registry,
                                       const std::function<void(const QString &)> &diagnostics)
{
    // An empty std::function would throw when called, so the fallback is chosen before the first
    // step.
    const auto report = diagnostics ? diagnostics
                                    : [](const QString &line) { std::fprintf(stderr, "%s\n", qPrintable(line)); };
    PlatformServices services;
    guarded(
        QStringLiteral("file_dialog"),
        [&] {
            // A factory that was not registered is no error: the pointer stays null and nothing is
            // reported.
            if (registry.m_fileDialog)
                services.fileDialog = registry.m_fileDialog();
        },
        report);
    guarded(
        QStringLiteral("notifications"),
        [&] {
            if (registry.m_tray)
                services.tray = registry.m_tray();
        },
        report);
    // The notice service stands on its own: a broken tray must not take it down, nor the reverse.
    guarded(
        QStringLiteral("notifications"),
        [&] {
            if (registry.m_notices)
                services.notices = registry.m_notices();
        },
        report);
    guarded(
        QStringLiteral("secure_store"),
        [&] {
            if (registry.m_secureStore)
                services.secureStore = registry.m_secureStore();
        },
        report);
    guarded(
        QStringLiteral("standard_folders"),
        [&] { services.downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }, report);
    guarded(
        QStringLiteral("settings_store"),
        [&] {
            // An access or format error shows up in status() instead of as an exception, so it
            // leaves the flag false without a diagnostic line.
            QSettings probe;
            services.settingsStoreReady = probe.status() == QSettings::NoError;
        },
        report);
    guarded(
        QStringLiteral("url_opener"),
        [&] {
            if (registry.m_urlLauncher)
                services.urlOpener = registry.m_urlLauncher();
        },
        report);
    return services;
}
