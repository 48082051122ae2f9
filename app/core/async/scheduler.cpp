// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/scheduler.h"

#include <QCoroSignal>
#include <QObject>
#include <QTimer>

namespace {

// Implements delayed calls twice, on Qt timers and on a clock moved by hand, plus an awaitable
// delay built on either. Each scheduled call shares a boolean with its ScheduledCall handle: it is
// set by cancelling or just before the call runs, and a call whose flag is already set is skipped.
class Waker : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done(bool ran);
};

} // namespace

QCoro::Task<> Scheduler::delay(std::chrono::milliseconds delay)
{
    auto waker = std::make_unique<Waker>();
    auto ran = std::make_shared<bool>(false);
    QPointer<Waker> w = waker.get();
    // The callback can outlive this coroutine, so it holds the flag by shared ownership and the
    // waker by a guarded pointer.
    schedule(delay, [ran, w]() {
        *ran = true;
        if (w)
            Q_EMIT w->done(true);
    });
    // If schedule() ran the callback at once, the signal has already gone by and awaiting it would
    // never finish.
    if (!*ran)
        co_await qCoro(waker.get(), &Waker::done);
}

ScheduledCall RealScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> fn)
{
    auto cancelled = std::make_shared<bool>(false);
    // Cancelling does not stop the timer: `fn` and its captures live until it fires. The calling
    // thread needs an event loop.
    QTimer::singleShot(delay, [cancelled, fn = std::move(fn)]() {
        if (!*cancelled) {
            *cancelled = true;
            fn();
        }
    });
    return ScheduledCall(cancelled);
}

QDateTime RealScheduler::now() const
{
    return QDateTime::currentDateTime();
}

RealScheduler &RealScheduler::instance()
{
    static RealScheduler scheduler;
    return scheduler;
}

ManualScheduler::ManualScheduler(QDateTime start)
    : m_now(std::move(start))
{
}

ScheduledCall ManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> fn)
{
    auto cancelled = std::make_shared<bool>(false);
    // A negative delay counts as zero. The sequence number in the key keeps calls due at the same
    // millisecond in the order they were scheduled.
    const qint64 due = m_now.toMSecsSinceEpoch() + std::max<qint64>(0, delay.count());
    m_queue.emplace(std::make_pair(due, m_seq++), Entry{std::move(fn), cancelled});
    return ScheduledCall(cancelled);
}

void ManualScheduler::advance(std::chrono::milliseconds by)
{
    const qint64 target = m_now.toMSecsSinceEpoch() + by.count();
    while (!m_queue.empty()) {
        auto it = m_queue.begin();
        if (it->first.first > target)
            break;
        // Taken out of the queue before it runs, since the call may schedule others. Those run in
        // this same advance if due by `target`: a call at 100 ms that adds another 100 ms later
        // has both run in advance(200).
        Entry entry = std::move(it->second);
        const qint64 due = it->first.first;
        m_queue.erase(it);
        if (*entry.cancelled)
            continue;
        // The call sees its own due time in now(). The clock never steps back for a call that
        // setNow() has already passed.
        if (due > m_now.toMSecsSinceEpoch())
            m_now = m_now.addMSecs(due - m_now.toMSecsSinceEpoch());
        *entry.cancelled = true;
        entry.fn();
    }
    if (target > m_now.toMSecsSinceEpoch())
        m_now = m_now.addMSecs(target - m_now.toMSecsSinceEpoch());
}

int ManualScheduler::pendingCount() const
{
    int n = 0;
    // Cancelled entries stay queued until advance() reaches them, so the queue's size would count
    // too many.
    for (const auto &[key, entry] : m_queue)
        n += *entry.cancelled ? 0 : 1;
    return n;
}

std::chrono::milliseconds ManualScheduler::nextDelay() const
{
    for (const auto &[key, entry] : m_queue) {
        if (!*entry.cancelled)
            return std::chrono::milliseconds(key.first - m_now.toMSecsSinceEpoch());
    }
    return std::chrono::milliseconds(-1);
}

#include "scheduler.moc"
