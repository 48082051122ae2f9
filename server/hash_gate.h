// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <string>

/** @brief Who asks for a password hash: the source address and the account or mailbox it is for. */
struct HashCaller {
    std::string source;
    std::string account;
};

/**
 * @brief The few slots in which passwords are hashed (each hash takes 64 MiB at the normal cost),
 * handed out so that a flood cannot take them all: one account holds at most one slot, and a free
 * slot goes to the waiter whose source holds the fewest, the oldest waiter first among equals.
 */
class HashGate
{
public:
    explicit HashGate(std::size_t slots);

    /** @brief Holds a slot for its lifetime. */
    class Pass
    {
    public:
        Pass(HashGate &gate, HashCaller caller);
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

    private:
        HashGate &m_gate;
        HashCaller m_caller;
    };

    /** @brief Waits for a slot. */
    [[nodiscard]] Pass enter(HashCaller caller) { return Pass(*this, std::move(caller)); }

    /** @brief How many callers are waiting; for tests. */
    [[nodiscard]] std::size_t waiting() const;
    /** @brief Waits (bounded) until `count` callers are waiting; for tests. */
    bool waitForWaiting(std::size_t count, std::chrono::milliseconds limit) const;

private:
    struct Waiter {
        const HashCaller *caller;
    };

    [[nodiscard]] bool eligible(const HashCaller &caller) const;
    [[nodiscard]] const Waiter *chosen() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::size_t m_free;
    std::list<Waiter> m_waiters;
    std::map<std::string, std::size_t> m_bySource;
    std::map<std::string, std::size_t> m_byAccount;
};
