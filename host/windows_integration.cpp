// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_integration.h"

#include <QWindow>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <cstdio>
#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>
#endif

namespace windows {

#ifdef Q_OS_WIN

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (IsDebuggerPresent() && AllocConsole()) {
        FILE *unused = nullptr;
        freopen_s(&unused, "CONOUT$", "w", stdout);
        // If stderr cannot be reopened, descriptor 2 is pointed at stdout so errors still appear.
        if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), 2);
        std::ios::sync_with_stdio();
    }
}

ComApartment::ComApartment()
{
    // Success includes S_FALSE, meaning COM was already initialised on this thread, and that too
    // must be balanced by CoUninitialize. A failed call must not be, hence the flag.
    m_initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment()
{
    if (m_initialised)
        CoUninitialize();
}

namespace {

constexpr DWORD kImmersiveDarkMode = 20;

void applyTheme(HWND hwnd)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    // If the value cannot be read, the title bar is left as it is.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(hwnd, kImmersiveDarkMode, &dark, sizeof(dark));
}

/** Re-applies the title bar theme when the system's colours or settings change. */
class ThemeFilter final : public QAbstractNativeEventFilter
{
public:
    explicit ThemeFilter(QWindow *window)
        : m_window(window)
    {
    }
    // Returning false lets the message travel on, as this filter only watches.
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (m_window && (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || msg->message == WM_SETTINGCHANGE))
            applyTheme(reinterpret_cast<HWND>(m_window->winId()));
        return false;
    }

private:
    // Becomes null when the window is destroyed, which matters because the filter is never removed
    // and outlives it.
    QPointer<QWindow> m_window;
};

} // namespace

void applyTitleBarTheme(QWindow *window)
{
    applyTheme(reinterpret_cast<HWND>(window->winId()));
    // One filter serves the whole process and follows the first window given. Later calls just
    // apply the theme once.
    static ThemeFilter *filter = nullptr;
    if (!filter) {
        filter = new ThemeFilter(window);
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
}

#else

void attachConsole() { }

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

void applyTitleBarTheme(QWindow *) { }

#endif

} // namespace windows
