// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fakes of repositories whose answers the test releases by hand, in any order.

#include "core/network/failure.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <any>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

/** @brief Shut until the test opens it; opening resumes every waiter at once. */
class Gate
{
public:
    /** @brief What a coroutine awaits. It refers to the gate, so copies made on the way are harmless. */
    struct Awaiter {
        Gate *gate;
        [[nodiscard]] bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> waiter) const { gate->m_waiting.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    Gate() = default;
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;

    [[nodiscard]] Awaiter wait() { return Awaiter{this}; }
    void open()
    {
        m_open = true;
        const std::vector<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        for (std::coroutine_handle<> waiter : waiting)
            waiter.resume();
    }
    [[nodiscard]] bool isOpen() const { return m_open; }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

/**
 * @brief One call made to a fake repository. The call's task waits until the test gives it an answer
 * (`answer(value)`) or a failure (`fail(failure)`).
 */
class PendingCall
{
public:
    virtual ~PendingCall() = default;

    [[nodiscard]] bool answered() const { return m_gate.isOpen(); }

    template<class T>
    void answer(T value)
    {
        m_value = std::move(value);
        m_gate.open();
    }
    void answer() { m_gate.open(); }
    void fail(Failure failure)
    {
        m_failure = std::move(failure);
        m_gate.open();
    }

    /** @brief The task a fake hands back for this call. */
    template<class T>
    static QCoro::Task<T> wait(std::shared_ptr<PendingCall> call)
    {
        co_await call->m_gate.wait();
        if (call->m_failure)
            throw Failure(*call->m_failure);
        if constexpr (!std::is_void_v<T>) {
            T copy = std::any_cast<T>(call->m_value);
            co_return copy;
        }
    }

    /** @brief As wait(), giving a default value to a plain answer(). */
    template<class T>
    static QCoro::Task<T> waitOrDefault(std::shared_ptr<PendingCall> call)
    {
        co_await call->m_gate.wait();
        if (call->m_failure)
            throw Failure(*call->m_failure);
        if (!call->m_value.has_value())
            co_return T{};
        T copy = std::any_cast<T>(call->m_value);
        co_return copy;
    }

private:
    Gate m_gate;
    std::any m_value;
    std::optional<Failure> m_failure;
};

/** @brief The calls a fake received, in order, with lookups by operation. */
template<class Call>
class CallLog
{
public:
    std::shared_ptr<Call> add(std::shared_ptr<Call> call)
    {
        m_calls.append(call);
        return call;
    }

    [[nodiscard]] const QList<std::shared_ptr<Call>> &all() const { return m_calls; }

    /** @brief Every call of this operation, answered or not. */
    [[nodiscard]] QList<std::shared_ptr<Call>> of(const QString &op) const
    {
        QList<std::shared_ptr<Call>> out;
        for (const auto &call : m_calls) {
            if (call->op == op)
                out.append(call);
        }
        return out;
    }

    /** @brief The n-th call of this operation still waiting for its answer, or null. */
    [[nodiscard]] std::shared_ptr<Call> waiting(const QString &op, int n = 0) const
    {
        for (const auto &call : m_calls) {
            if (call->op == op && !call->answered() && n-- == 0)
                return call;
        }
        return nullptr;
    }

    [[nodiscard]] int waitingCount() const
    {
        int count = 0;
        for (const auto &call : m_calls)
            count += call->answered() ? 0 : 1;
        return count;
    }

    /** @brief Fails every waiting call, also those made meanwhile, so no coroutine stays suspended. */
    void drain()
    {
        for (bool again = true; again;) {
            again = false;
            for (const auto &call : QList<std::shared_ptr<Call>>(m_calls)) {
                if (!call->answered()) {
                    call->fail(Failure(QStringLiteral("test ended")));
                    again = true;
                }
            }
        }
    }

    void clear() { m_calls.clear(); }

private:
    QList<std::shared_ptr<Call>> m_calls;
};
