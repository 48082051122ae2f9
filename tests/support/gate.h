// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <coroutine>
#include <memory>
#include <utility>

/**
 * @brief Holds a coroutine until the test opens it; the waiter then resumes at once. Copies share
 * one state, as the coroutine machinery may await a copy.
 */
class Gate
{
public:
    [[nodiscard]] bool await_ready() const noexcept { return m_state->open; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
    void await_resume() const noexcept { }

    void open()
    {
        m_state->open = true;
        if (auto waiter = std::exchange(m_state->waiter, nullptr))
            waiter.resume();
    }

private:
    struct State {
        bool open = false;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
