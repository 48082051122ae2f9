// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/**
 * @brief Backoff for password guesses, kept per key (an account's address, a source address).
 *
 * A key gets `free` failed tries; each failure after them locks it for twice as long as the one
 * before (1 s, 2 s, 4 s… up to the cap). Tries still being checked count against the free ones, so a
 * burst of parallel tries cannot slip past the limit before the first of them fails. A success
 * clears the key; a key left alone for the cap after its lock ends starts afresh.
 */
class LoginThrottle
{
public:
    struct Limits {
        int accountFree = 5;
        int sourceFree = 20;
        std::int64_t maxDelay = 900;
    };

    /** @brief One try under way; settle it with its outcome (an unsettled try counts as failed). */
    class Attempt
    {
    public:
        Attempt(LoginThrottle &owner, std::vector<std::string> keys);
        ~Attempt();
        Attempt(const Attempt &) = delete;
        Attempt &operator=(const Attempt &) = delete;

        /** @brief A success clears the account key (the first one); a failure counts on every key. */
        void settle(bool success);

    private:
        LoginThrottle &m_owner;
        std::vector<std::string> m_keys;
        bool m_settled = false;
    };

    LoginThrottle(std::function<std::int64_t()> clock, Limits limits);

    /**
     * @brief Starts a try for an account key and a source key; throws ApiError 429 (with the
     * seconds to wait) while either is locked or has its free tries all under way.
     */
    [[nodiscard]] Attempt begin(const std::string &account, const std::string &source);

private:
    struct Entry {
        int failures = 0;
        int inFlight = 0;
        std::int64_t lockedUntil = 0;
        std::int64_t lastFailure = 0;
    };

    void finish(const std::vector<std::string> &keys, bool success);
    Entry &entry(const std::string &key, std::int64_t now);
    void forgetIdle(std::int64_t now);
    [[nodiscard]] int freeTries(const std::string &key) const;

    std::mutex m_mutex;
    std::function<std::int64_t()> m_clock;
    Limits m_limits;
    std::map<std::string, Entry> m_entries;
};
