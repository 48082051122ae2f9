// SPDX-License-Identifier: GPL-3.0-or-later
#include "hash_gate.h"

// Rations a fixed number of hashing slots among waiting threads. A Pass joins the waiter list when
// built, sleeps until a slot is free and chosen() picks it, and gives the slot back when
// destroyed. Counts of held slots by source and by account steer that choice; they change under
// the one mutex, and waiters are then woken to check again.
HashGate::HashGate(std::size_t slots)
    : m_free(slots)
{
}

bool HashGate::eligible(const HashCaller &caller) const
{
    return caller.account.empty() || !m_byAccount.contains(caller.account);
}

const HashGate::Waiter *HashGate::chosen() const
{
    const Waiter *best = nullptr;
    std::size_t bestHeld = 0;
    for (const Waiter &waiter : m_waiters) {
        if (!eligible(*waiter.caller))
            continue;
        const auto it = m_bySource.find(waiter.caller->source);
        const std::size_t held = it == m_bySource.end() ? 0 : it->second;
        // Strictly fewer, so the earlier waiter wins a tie; a source holding 0 goes ahead of an
        // older waiter whose source holds 2.
        if (!best || held < bestHeld) {
            best = &waiter;
            bestHeld = held;
        }
    }
    return best;
}

HashGate::Pass::Pass(HashGate &gate, HashCaller caller)
    : m_gate(gate)
    , m_caller(std::move(caller))
{
    std::unique_lock lock(gate.m_mutex);
    const auto me = gate.m_waiters.insert(gate.m_waiters.end(), Waiter{&m_caller});
    gate.m_changed.notify_all();
    gate.m_changed.wait(lock, [&] { return gate.m_free > 0 && gate.chosen() == &*me; });
    gate.m_waiters.erase(me);
    --gate.m_free;
    ++gate.m_bySource[m_caller.source];
    if (!m_caller.account.empty())
        ++gate.m_byAccount[m_caller.account];
    // Another slot may still be free, and the waiter now first in turn has to look again.
    gate.m_changed.notify_all();
}

HashGate::Pass::~Pass()
{
    std::lock_guard lock(m_gate.m_mutex);
    ++m_gate.m_free;
    if (--m_gate.m_bySource[m_caller.source] == 0)
        m_gate.m_bySource.erase(m_caller.source);
    // The entry must go at zero: eligible() looks only for its presence and would otherwise keep
    // the account out.
    if (!m_caller.account.empty() && --m_gate.m_byAccount[m_caller.account] == 0)
        m_gate.m_byAccount.erase(m_caller.account);
    m_gate.m_changed.notify_all();
}

std::size_t HashGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiters.size();
}

bool HashGate::waitForWaiting(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_waiters.size() >= count; });
}
