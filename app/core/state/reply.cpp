// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/reply.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <utility>

// Carries one asynchronous answer from a coroutine to QML callbacks. Constructing a Reply from a
// task starts `await`, which calls `settle` when the task finishes; that stores the value and runs
// the callbacks `then` has queued. A `then` made after the answer posts its callback through the
// event loop instead. Copies of a Reply share one state, and the coroutine holds it too, so queued
// callbacks are served even when no Reply is left.
Q_LOGGING_CATEGORY(lcReply, "kestrim.reply")

struct Reply::State {
    struct Waiter {
        // Becomes null when the owner is destroyed, which is how `settle` knows to skip the
        // callback.
        QPointer<QObject> owner;
        QJSValue callback;
    };

    bool done = false;
    QVariant value;
    QList<Waiter> waiting;
};

namespace {

void deliver(QObject *owner, QJSValue callback, const QVariant &value)
{
    // Null for an object that belongs to no QML engine; the answer is then dropped without a
    // warning.
    QJSEngine *engine = qjsEngine(owner);
    if (!engine || !callback.isCallable())
        return;
    // An invalid QVariant becomes `undefined`, so a callback can tell success from an error text.
    const QJSValue argument = value.isValid() ? engine->toScriptValue(value) : QJSValue();
    // A script exception comes back as an error value instead of unwinding, so the remaining
    // waiters still run.
    const QJSValue result = callback.call({argument});
    if (result.isError())
        qCWarning(lcReply).noquote() << "reply callback failed:" << result.toString();
}

void settle(const std::shared_ptr<Reply::State> &state, QVariant value)
{
    // Set before any callback runs, so a `then` made inside one sees the answer as present and is
    // posted by timer.
    state->done = true;
    state->value = std::move(value);
    // Taken first: a callback may add to the list, which then runs on its own.
    const QList<Reply::State::Waiter> waiting = std::exchange(state->waiting, {});
    for (const Reply::State::Waiter &w : waiting) {
        if (w.owner)
            deliver(w.owner, w.callback, state->value);
    }
}

// Both parameters are taken by value so that they live in the coroutine frame; a reference would
// dangle once the constructor returned.
QCoro::Task<> await(std::shared_ptr<Reply::State> state, QCoro::Task<QVariant> task)
{
    QVariant value = co_await task;
    settle(state, std::move(value));
}

QCoro::Task<QVariant> messageVariant(QCoro::Task<std::optional<QString>> task)
{
    const std::optional<QString> message = co_await task;
    co_return message ? QVariant(*message) : QVariant();
}

} // namespace

Reply::Reply()
    : d(std::make_shared<State>())
{
    // Done with no value, so `then` delivers `undefined` on a later pass of the event loop.
    d->done = true;
}

Reply::Reply(QCoro::Task<QVariant> &&task)
    : d(std::make_shared<State>())
{
    // The awaiting coroutine keeps the state; dropping its task detaches it until it finishes.
    (void)await(d, std::move(task));
}

Reply Reply::fromMessage(QCoro::Task<std::optional<QString>> &&task)
{
    return Reply(messageVariant(std::move(task)));
}

void Reply::then(QObject *owner, const QJSValue &callback) const
{
    if (!owner) {
        qCWarning(lcReply) << "reply.then() needs the item that waits for the answer";
        return;
    }
    if (!d->done) {
        d->waiting.append({QPointer<QObject>(owner), callback});
        return;
    }
    // Already answered: still asynchronous, as the caller expects, and still bound to the owner.
    QTimer::singleShot(0, owner, [owner, callback, state = d] { deliver(owner, callback, state->value); });
}

bool Reply::isDone() const
{
    return d->done;
}

QVariant Reply::value() const
{
    return d->value;
}
