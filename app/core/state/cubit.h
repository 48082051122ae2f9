// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

/**
 * @brief Base of every state holder: one immutable state record, replaced whole on each change.
 *
 * Views read the state and call operations; they listen to `stateChanged`. After `close()` no
 * state is announced any more, so answers that arrive late are dropped.
 */
class StateHolderBase : public QObject
{
    Q_OBJECT
public:
    explicit StateHolderBase(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    [[nodiscard]] bool isClosed() const { return m_closed; }

    /** @brief Stops the holder; subclasses cancel their subscriptions in onClose(). */
    Q_INVOKABLE void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        onClose();
    }

Q_SIGNALS:
    void stateChanged();

protected:
    virtual void onClose() { }

private:
    bool m_closed = false;
};

/** @brief A state holder over the record type S; equal states are not announced twice. */
template<class S>
class Cubit : public StateHolderBase
{
public:
    explicit Cubit(S initial, QObject *parent = nullptr)
        : StateHolderBase(parent)
        , m_state(std::move(initial))
    {
    }

    [[nodiscard]] const S &state() const { return m_state; }

protected:
    void emitState(S next)
    {
        if (isClosed() || next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT stateChanged();
    }

private:
    S m_state;
};

/**
 * @brief Guard for coroutines of a state holder: after every co_await, `if (!guard) co_return;`
 * drops the answer when the holder was destroyed or closed meanwhile.
 */
class AliveGuard
{
public:
    explicit AliveGuard(StateHolderBase *holder)
        : m_holder(holder)
    {
    }
    explicit operator bool() const { return m_holder && !m_holder->isClosed(); }

private:
    QPointer<StateHolderBase> m_holder;
};
