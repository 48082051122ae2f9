// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include <QCoroTask>

/** @brief A delayed call that can be cancelled; cancelling twice or after it ran is harmless. */
class ScheduledCall
{
public:
    ScheduledCall() = default;
    explicit ScheduledCall(std::shared_ptr<bool> cancelled)
        : m_cancelled(std::move(cancelled))
    {
    }
    void cancel()
    {
        if (m_cancelled)
            *m_cancelled = true;
    }
    [[nodiscard]] bool isCancelled() const { return !m_cancelled || *m_cancelled; }

private:
    std::shared_ptr<bool> m_cancelled;
};

/**
 * @brief Time for the client: delayed calls and the current local time.
 *
 * Everything that waits (reconnection delays, search debounce, notice schedules) goes through this,
 * so tests drive time by hand with ManualScheduler.
 */
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    virtual ScheduledCall schedule(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
    [[nodiscard]] virtual QDateTime now() const = 0;

    /** @brief Awaitable delay that cannot be cancelled; use `schedule` for timers that can. */
    QCoro::Task<> delay(std::chrono::milliseconds delay);
};

/** @brief The real clock and QTimer-based calls on the current thread. */
class RealScheduler final : public Scheduler
{
public:
    ScheduledCall schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
    [[nodiscard]] QDateTime now() const override;

    /** @brief One shared instance for the run. */
    static RealScheduler &instance();
};

/** @brief A clock the test moves by hand; due calls run in time order inside `advance`. */
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(QDateTime start = QDateTime(QDate(2024, 3, 7), QTime(14, 30)));

    ScheduledCall schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
    [[nodiscard]] QDateTime now() const override { return m_now; }

    void setNow(const QDateTime &now) { m_now = now; }
    /** @brief Moves the clock forward, running every call that falls due, in order. */
    void advance(std::chrono::milliseconds by);
    /** @brief Runs every call due now (delay zero). */
    void runDue() { advance(std::chrono::milliseconds(0)); }
    /** @brief Number of calls scheduled and neither run nor cancelled. */
    [[nodiscard]] int pendingCount() const;
    /** @brief Delay from now to the next pending call, or -1 ms when none. */
    [[nodiscard]] std::chrono::milliseconds nextDelay() const;

private:
    struct Entry {
        std::function<void()> fn;
        std::shared_ptr<bool> cancelled;
    };
    QDateTime m_now;
    qint64 m_seq = 0;
    std::multimap<std::pair<qint64, qint64>, Entry> m_queue; // (due ms since epoch, seq)
};
