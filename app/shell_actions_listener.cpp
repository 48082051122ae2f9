// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell_actions_listener.h"

#include <QPointer>

// Turns the shell's action stream into a Qt signal; with a null shell nothing is subscribed, and
// the guarded pointer drops deliveries after the listener is gone.
ShellActionsListener::ShellActionsListener(const std::shared_ptr<DesktopShell> &shell, QObject *parent)
    : QObject(parent)
{
    if (!shell)
        return;
    QPointer<ShellActionsListener> self(this);
    m_subscription = shell->actions().listen([self](const ShellAction &action) {
        if (self)
            Q_EMIT self->action(int(action));
    });
}

ShellActionsListener::~ShellActionsListener()
{
    m_subscription.cancel();
}
