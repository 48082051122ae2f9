// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_probe.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace startup {

namespace {

// True the first time a milestone is reported while the probe is on.
bool firstReport(const QByteArray &name)
{
    static const bool enabled = qEnvironmentVariableIsSet("KESTRIM_STARTUP_PROBE");
    static QSet<QByteArray> reported;
    if (!enabled || reported.contains(name))
        return false;
    reported.insert(name);
    return true;
}

void print(const QByteArray &name)
{
    std::printf("startup %s %lld\n", name.constData(), static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

} // namespace

void afterNextFrame(QObject *context, std::function<void()> then)
{
    // The Quick window is reached through its signal's name: this library stays free of Qt Quick.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->metaObject()->indexOfSignal("frameSwapped()") < 0)
            continue;
        auto *waiter = new QObject(context);
        QObject::connect(window, SIGNAL(frameSwapped()), waiter, SLOT(deleteLater()));
        QObject::connect(waiter, &QObject::destroyed, context, std::move(then));
        QMetaObject::invokeMethod(window, "update");
        return;
    }
    QTimer::singleShot(0, context, std::move(then));
}

void markPainted(const char *milestone)
{
    const QByteArray name(milestone);
    if (firstReport(name))
        afterNextFrame(QCoreApplication::instance(), [name] { print(name); });
}

void mark(const char *milestone)
{
    const QByteArray name(milestone);
    if (firstReport(name))
        print(name);
}

} // namespace startup
