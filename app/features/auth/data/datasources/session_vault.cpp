// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/auth/data/datasources/session_vault.h"

// Keeps a single token in the SecureStore under tokenKey and turns exceptions from the store into
// quiet results. A null store is accepted: reading then gives nothing, and writing or clearing has
// no effect. Callers cannot tell a failed write from a successful one.
SecureSessionVault::SecureSessionVault(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store))
{
}

QCoro::Task<std::optional<QString>> SecureSessionVault::read()
{
    if (!m_store)
        co_return std::nullopt;
    try {
        auto token = co_await m_store->read(tokenKey);
        // An empty stored text counts as no token.
        if (token && token->isEmpty())
            token.reset();
        co_return token;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> SecureSessionVault::write(QString token)
{
    if (!m_store)
        co_return;
    try {
        co_await m_store->write(tokenKey, token);
    } catch (...) {
        // A token that could not be stored is simply not restored next time.
    }
}

QCoro::Task<> SecureSessionVault::clear()
{
    if (!m_store)
        co_return;
    try {
        co_await m_store->remove(tokenKey);
    } catch (...) {
    }
}
