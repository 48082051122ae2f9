// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/presentation/state/outbox_cubit.h"

#include "core/network/failure.h"
#include "features/compose/presentation/state/compose_cubit.h"

#include <QPointer>

#include <algorithm>
#include <optional>

// Holds each message for an undo delay, then sends it. `hold` saves a copy, starts a timer and
// queues the entry; the timer or `sendAllNow` leads to `dispatch`, while `undo` takes the entry
// back until sending starts. A failed send moves to a second list, from which `reopen` can return
// it. Entries are found by id, because the queue may change between calls, and `drained` is
// emitted when a removal leaves it empty.
OutboxCubit::OutboxCubit(std::shared_ptr<ComposeRepository> compose, std::shared_ptr<DraftStore> store,
                         Scheduler &scheduler, QObject *parent)
    : Cubit<OutboxState>(OutboxState{.delaySeconds = defaultDelaySeconds}, parent)
    , m_compose(std::move(compose))
    , m_store(std::move(store))
    , m_scheduler(scheduler)
{
}

void OutboxCubit::setDelaySeconds(int seconds)
{
    // Messages already held keep the timer they started with; the new delay applies to later calls
    // of `hold`.
    emitState(OutboxState{.delaySeconds = std::clamp(seconds, 0, longestDelaySeconds), .pending = state().pending});
}

void OutboxCubit::publishPending()
{
    emitState(OutboxState{.delaySeconds = state().delaySeconds, .pending = int(m_held.size())});
}

int OutboxCubit::hold(const StoredDraft &stored)
{
    const int seconds = state().delaySeconds;
    // Zero tells the caller that nothing was saved or queued.
    if (seconds <= 0 || isClosed())
        return 0;
    // The copy on disk is what survives a crash during the wait; a failed write only loses that.
    if (m_store)
        m_store->save(stored);
    const int id = m_nextId++;
    QPointer<OutboxCubit> self(this);
    const auto delay = std::chrono::seconds(seconds);
    ScheduledCall timer = m_scheduler.schedule(delay, [self, id] {
        if (self)
            self->dispatch(id);
    });
    m_held.append(Held{.id = id, .stored = stored, .timer = timer});
    // The entry is queued before any signal goes out, so a slot on `held` can already call `undo`
    // with this id.
    publishPending();
    Q_EMIT held(id, int(std::chrono::milliseconds(delay).count()));
    return id;
}

bool OutboxCubit::undo(int id)
{
    const auto it = std::find_if(m_held.begin(), m_held.end(), [id](const Held &h) { return h.id == id; });
    // Once dispatched, the message may be on its way, so it can no longer be taken back.
    if (it == m_held.end() || it->dispatched)
        return false;
    it->timer.cancel();
    // The disk copy stays: the compose session that takes the message back continues it.
    const StoredDraft stored = it->stored;
    // Erasing invalidates `it`, which is why the draft was copied first.
    m_held.erase(it);
    publishPending();
    if (m_reopen)
        m_reopen(QVariant::fromValue(stored));
    if (m_held.isEmpty())
        Q_EMIT drained();
    return true;
}

bool OutboxCubit::reopen(int id)
{
    const auto it = std::find_if(m_failed.begin(), m_failed.end(), [id](const auto &f) { return f.first == id; });
    if (it == m_failed.end())
        return false;
    const StoredDraft stored = it->second;
    // Removed before the callback, so each failure can be reopened once.
    m_failed.erase(it);
    if (m_reopen)
        m_reopen(QVariant::fromValue(stored));
    return true;
}

void OutboxCubit::sendAllNow()
{
    // Ids are collected first because `dispatch` can erase from `m_held` before it returns, which
    // would break a loop over the list.
    QList<int> waiting;
    for (const Held &h : std::as_const(m_held)) {
        if (!h.dispatched)
            waiting.append(h.id);
    }
    for (int id : waiting)
        dispatch(id);
}

QCoro::Task<> OutboxCubit::dispatch(int id)
{
    const auto it = std::find_if(m_held.begin(), m_held.end(), [id](const Held &h) { return h.id == id; });
    // The timer and `sendAllNow` can both reach the same id; the second call stops here.
    if (it == m_held.end() || it->dispatched)
        co_return;
    it->timer.cancel();
    const StoredDraft stored = it->stored;
    if (stored.account != m_account) {
        // Its account is no longer the one signed in: it waits on disk and is offered to that account.
        m_held.erase(it);
        publishPending();
        if (m_held.isEmpty())
            Q_EMIT drained();
        co_return;
    }
    // Set before the wait so `undo` and a second dispatch refuse it. The entry stays queued and
    // counted as pending until the send ends.
    it->dispatched = true;

    QPointer<OutboxCubit> self(this);
    // Local copies keep the repository and store alive if this object is destroyed during the
    // wait.
    const std::shared_ptr<ComposeRepository> compose = m_compose;
    const std::shared_ptr<DraftStore> store = m_store;
    std::optional<Failure> failure;
    try {
        co_await compose->send(stored.draft);
    } catch (const Failure &f) {
        failure = f;
    } catch (...) {
        failure = Failure(ComposeCubit::sendFailedText);
    }
    // Sent is sent, even when the window went meanwhile: its disk copy must not come back as a draft.
    if (!failure && store)
        store->remove(stored.account, stored.id);
    // Members may be used only after this check.
    if (!self)
        co_return;
    // Looked up again by id, since the list may have changed during the wait and `it` may be
    // stale.
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [id](const Held &h) { return h.id == id; }),
                 m_held.end());
    publishPending();
    if (failure) {
        // Stored before the signal so a slot on `failed` can call `reopen` directly. The disk copy
        // is left in place.
        m_failed.append({id, stored});
        Q_EMIT failed(id, failure->message.isEmpty() ? ComposeCubit::sendFailedText : failure->message,
                      failure->unauthorized);
    } else {
        Q_EMIT sent(id);
    }
    if (m_held.isEmpty())
        Q_EMIT drained();
}
