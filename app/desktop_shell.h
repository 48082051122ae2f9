// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"

#include <QCoroTask>

#include <memory>

/** @brief An action the user started from the desktop shell outside the window (none are produced yet). */
enum class ShellAction { NewMessage };

/** @brief What the desktop offers around the main window: showing it, and actions started outside it. */
class DesktopShell
{
public:
    virtual ~DesktopShell() = default;
    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<> showWindow() = 0;
    virtual Stream<ShellAction> actions() = 0;
};

/** @brief The shell of this build: does nothing and reports nothing. */
class NoDesktopShell final : public DesktopShell
{
public:
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<> showWindow() override { co_return; }
    Stream<ShellAction> actions() override { return Stream<ShellAction>::empty(); }
};

[[nodiscard]] inline std::shared_ptr<DesktopShell> createDesktopShell()
{
    return std::make_shared<NoDesktopShell>();
}
