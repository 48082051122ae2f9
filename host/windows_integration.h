// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWindow;

/** Windows-only steps of the host; every function does nothing elsewhere. */
namespace windows {

/** @brief Attach to the parent's console, or open one under a debugger. */
void attachConsole();

/** @brief COM in a single-threaded apartment for the life of this object. */
class ComApartment
{
public:
    ComApartment();
    // Trivial only in the stub for other systems; on Windows it leaves the apartment.
    ~ComApartment(); // NOLINT(performance-trivially-destructible)
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_initialised = false;
};

/** @brief Dark or light title bar from AppsUseLightTheme, kept in step while the program runs. */
void applyTitleBarTheme(QWindow *window);

} // namespace windows
