// SPDX-License-Identifier: GPL-3.0-or-later
#include "login_throttle.h"

#include "api_error.h"

#include <algorithm>

namespace {

// Past this many keys, idle ones are dropped before a new one is added.
constexpr std::size_t kTidyAbove = 4096;

} // namespace

LoginThrottle::Attempt::Attempt(LoginThrottle &owner, std::vector<std::string> keys)
    : m_owner(owner)
    , m_keys(std::move(keys))
{
}

// An attempt left without settle(), for instance by an exception, counts as a failure and gives up
// its in-flight place.
LoginThrottle::Attempt::~Attempt()
{
    if (!m_settled)
        m_owner.finish(m_keys, false);
}

void LoginThrottle::Attempt::settle(bool success)
{
    if (m_settled)
        return;
    m_settled = true;
    m_owner.finish(m_keys, success);
}

LoginThrottle::LoginThrottle(std::function<std::int64_t()> clock, Limits limits)
    : m_clock(std::move(clock))
    , m_limits(limits)
{
}

int LoginThrottle::freeTries(const std::string &key) const
{
    return key.starts_with("source:") ? m_limits.sourceFree : m_limits.accountFree;
}

LoginThrottle::Entry &LoginThrottle::entry(const std::string &key, std::int64_t now)
{
    if (m_entries.size() > kTidyAbove && !m_entries.contains(key))
        forgetIdle(now);
    Entry &e = m_entries[key];
    // A key quiet for the longest lock after its own lock ended starts afresh.
    if (e.inFlight == 0 && e.failures > 0 && now >= std::max(e.lockedUntil, e.lastFailure) + m_limits.maxDelay)
        e = Entry{};
    return e;
}

void LoginThrottle::forgetIdle(std::int64_t now)
{
    std::erase_if(m_entries, [&](const auto &item) {
        const Entry &e = item.second;
        // Entries with an attempt in flight stay, because finish() still has to lower their count.
        return e.inFlight == 0 && now >= std::max(e.lockedUntil, e.lastFailure) + m_limits.maxDelay;
    });
}

LoginThrottle::Attempt LoginThrottle::begin(const std::string &account, const std::string &source)
{
    std::vector<std::string> keys{"account:" + account, "source:" + source};
    std::lock_guard lock(m_mutex);
    const std::int64_t now = m_clock();
    std::int64_t wait = 0;
    for (const auto &key : keys) {
        Entry &e = entry(key, now);
        // A running attempt is counted as if it had failed, so parallel guesses cannot slip past
        // the free tries: with 5 free, 3 failures and 2 in flight, the next caller is told to wait
        // 1 s. Once the lock is over and nothing is in flight, one attempt is let through.
        if (e.lockedUntil > now)
            wait = std::max(wait, e.lockedUntil - now);
        else if (e.inFlight > 0 && e.failures + e.inFlight >= freeTries(key))
            wait = std::max<std::int64_t>(wait, 1);
    }
    // Both keys are checked before either is counted, so a refusal leaves nothing to undo.
    if (wait > 0)
        tooManyAttempts(wait);
    // Looked up again, as adding the second key may have tidied away the first one's idle entry.
    for (const auto &key : keys)
        ++m_entries[key].inFlight;
    return Attempt(*this, std::move(keys));
}

void LoginThrottle::finish(const std::vector<std::string> &keys, bool success)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t now = m_clock();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Entry &e = m_entries[keys[i]];
        e.inFlight = std::max(0, e.inFlight - 1);
        // While other attempts on the account are in flight, its entry stays so that their count
        // is not lost.
        if (success) {
            // Only the account starts afresh: a source that guessed one password right keeps its record.
            if (i == 0 && e.inFlight == 0)
                m_entries.erase(keys[i]);
            continue;
        }
        ++e.failures;
        e.lastFailure = now;
        // With 5 free tries, failure 6 locks for 1 s, failure 7 for 2 s and failure 9 for 8 s, up
        // to maxDelay. Past 20 the cap is used directly, which keeps the shift in range.
        const int over = e.failures - freeTries(keys[i]);
        if (over > 0) {
            const std::int64_t delay = over > 20
                ? m_limits.maxDelay
                : std::min<std::int64_t>(m_limits.maxDelay, std::int64_t{1} << (over - 1));
            e.lockedUntil = std::max(e.lockedUntil, now + delay);
        }
    }
}
