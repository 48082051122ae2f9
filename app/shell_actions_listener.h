// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "desktop_shell.h"

#include <QObject>

#include <memory>

/**
 * @brief Reports the actions the user starts from the desktop shell outside the window, while the
 * view that placed it is shown. It listens from creation until it is destroyed.
 */
class ShellActionsListener : public QObject
{
    Q_OBJECT
public:
    explicit ShellActionsListener(const std::shared_ptr<DesktopShell> &shell, QObject *parent = nullptr);
    ~ShellActionsListener() override;

Q_SIGNALS:
    /** @brief `kind` is the ShellAction's value; every screen so far answers each one the same way. */
    void action(int kind);

private:
    Subscription m_subscription;
};
