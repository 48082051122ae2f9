// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDebug>
#include <QString>
#include <QTest>

#include <chrono>
#include <functional>

/**
 * @brief Runs the event loop until `condition` holds, for at most `limit`.
 * Asserting right after waiting for something else is how a test passes on an idle machine and fails
 * on a busy one: wait for the very thing the test asserts. On time-out the log says what was still not
 * true and, when `state` is given, what it was instead.
 *
 *     QVERIFY(waitUntil([&] { return core.openStreams() == 0; }, "every stream closed",
 *                       [&] { return QString("%1 open").arg(core.openStreams()); }));
 */
inline bool waitUntil(const std::function<bool()> &condition, const QString &what,
                      const std::function<QString()> &state = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (QTest::qWaitFor(condition, int(limit.count())))
        return true;
    qWarning().noquote() << "still not true after" << limit.count() << "ms:" << what
                         << (state ? QStringLiteral("(now: %1)").arg(state()) : QString());
    return false;
}
