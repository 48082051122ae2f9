// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_probe.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <cstdio>

namespace startup {

void markPainted(const char *milestone)
{
    static const bool enabled = qEnvironmentVariableIsSet("KESTRIM_STARTUP_PROBE");
    if (!enabled)
        return;
    static QSet<QByteArray> reported;
    const QByteArray name(milestone);
    if (reported.contains(name))
        return;
    reported.insert(name);
    // The Quick window is reached through its signal's name: this library stays free of Qt Quick.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->metaObject()->indexOfSignal("frameSwapped()") < 0)
            continue;
        auto *printer = new QObject(window);
        QObject::connect(window, SIGNAL(frameSwapped()), printer, SLOT(deleteLater()));
        QObject::connect(printer, &QObject::destroyed, [name] {
            std::printf("startup %s %lld\n", name.constData(), static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
        });
        QMetaObject::invokeMethod(window, "update");
        return;
    }
}

void mark(const char *milestone)
{
    static const bool enabled = qEnvironmentVariableIsSet("KESTRIM_STARTUP_PROBE");
    if (!enabled)
        return;
    static QSet<QByteArray> reported;
    const QByteArray name(milestone);
    if (reported.contains(name))
        return;
    reported.insert(name);
    std::printf("startup %s %lld\n", name.constData(), static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

} // namespace startup
