// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth_store.h"

#include "api_error.h"
#include "crypto.h"
#include "database.h"
#include "text_utils.h"

// Keeps sign-in state in the tables users, sessions and access_tokens. createSession stores a
// session with the digest of its refresh token and lets issueAccess add the first access token.
// refresh later trades the refresh token for another access token, and authenticate follows an
// access token back to its session and user. Revoking stamps the session row, which stays, and
// deletes its access tokens. Expiry and idle time are measured with the injected clock, which must
// count in the unit of the lifetimes.
AuthStore::AuthStore(Database &db, std::function<std::int64_t()> clock, Lifetimes lifetimes)
    : m_db(db)
    , m_clock(std::move(clock))
    , m_lifetimes(lifetimes)
{
}

std::optional<UserRow> AuthStore::userByEmail(std::string_view email)
{
    auto stmt = m_db.prepare("SELECT id, email, name, password_hash FROM users WHERE email = ?");
    stmt.bindAll(asciiLower(trimmed(email)));
    if (!stmt.step())
        return std::nullopt;
    return UserRow{stmt.integer(0), stmt.text(1), stmt.text(2), stmt.text(3)};
}

std::string AuthStore::issueAccess(std::int64_t sessionId)
{
    const std::int64_t now = m_clock();
    // Clears expired tokens of all sessions whenever a token is issued. The <= matches
    // authenticate, which refuses a token from the moment expires_at is reached.
    auto purge = m_db.prepare("DELETE FROM access_tokens WHERE expires_at <= ?");
    purge.bindAll(now);
    purge.run();
    std::string token = randomToken();
    auto insert = m_db.prepare("INSERT INTO access_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)");
    insert.bindAll(tokenDigest(token), sessionId, now + m_lifetimes.access);
    insert.run();
    return token;
}

SessionTokens AuthStore::createSession(std::int64_t userId)
{
    SessionTokens tokens;
    tokens.refreshToken = randomToken();
    const std::int64_t now = m_clock();
    auto insert = m_db.prepare("INSERT INTO sessions (user_id, refresh_hash, created_at, used_at) VALUES (?, ?, ?, ?)");
    insert.bindAll(userId, tokenDigest(tokens.refreshToken), now, now);
    insert.run();
    // lastInsertId is read before issueAccess runs; after its own insert the value would no longer
    // be the session's id.
    tokens.accessToken = issueAccess(m_db.lastInsertId());
    return tokens;
}

std::optional<std::int64_t> AuthStore::sessionOfRefresh(std::string_view refreshToken)
{
    auto stmt = m_db.prepare("SELECT id FROM sessions WHERE refresh_hash = ? AND revoked_at IS NULL");
    stmt.bindAll(tokenDigest(refreshToken));
    if (!stmt.step())
        return std::nullopt;
    return stmt.integer(0);
}

std::optional<Renewal> AuthStore::refresh(std::string_view refreshToken)
{
    auto stmt = m_db.prepare("SELECT s.id, u.email, s.used_at FROM sessions s JOIN users u ON u.id = s.user_id "
                             "WHERE s.refresh_hash = ? AND s.revoked_at IS NULL");
    stmt.bindAll(tokenDigest(refreshToken));
    if (!stmt.step())
        return std::nullopt;
    const std::int64_t sessionId = stmt.integer(0);
    const std::int64_t now = m_clock();
    // A gap of exactly refreshIdle still passes; anything longer ends the session, including
    // access tokens that have not expired yet.
    if (now - stmt.integer(2) > m_lifetimes.refreshIdle) {
        revokeSession(sessionId);
        return std::nullopt;
    }
    Renewal renewal{issueAccess(sessionId), stmt.text(1), std::nullopt};
    // Without rotation this writes the same digest back, so one UPDATE serves both cases. With
    // rotation the old token stops matching.
    std::string digest = tokenDigest(refreshToken);
    if (m_lifetimes.rotateRefresh) {
        renewal.refreshToken = randomToken();
        digest = tokenDigest(*renewal.refreshToken);
    }
    auto touch = m_db.prepare("UPDATE sessions SET used_at = ?, refresh_hash = ? WHERE id = ?");
    touch.bindAll(now, digest, sessionId);
    touch.run();
    return renewal;
}

AuthInfo AuthStore::authenticate(std::string_view accessToken)
{
    if (accessToken.empty())
        throw ApiError(401, "Entre na sua conta para continuar.", "unauthorized");
    auto stmt = m_db.prepare(
        "SELECT s.id, s.user_id, u.email, t.expires_at, s.revoked_at FROM access_tokens t "
        "JOIN sessions s ON s.id = t.session_id JOIN users u ON u.id = s.user_id WHERE t.token_hash = ?");
    stmt.bindAll(tokenDigest(accessToken));
    // The step comes first because column 4 can only be read when there is a row. An unknown token
    // and a revoked session give the same answer.
    if (!stmt.step() || !stmt.isNull(4))
        throw ApiError(401, "Sessão inválida. Entre de novo.", "invalid_token");
    if (stmt.integer(3) <= m_clock())
        throw ApiError(401, "Sua sessão expirou.", "token_expired");
    return AuthInfo{stmt.integer(1), stmt.integer(0), stmt.text(2)};
}

void AuthStore::revokeSession(std::int64_t sessionId)
{
    // The revoked_at test keeps the time of the first revocation when this is called again.
    auto revoke = m_db.prepare("UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL");
    revoke.bindAll(m_clock(), sessionId);
    revoke.run();
    auto tokens = m_db.prepare("DELETE FROM access_tokens WHERE session_id = ?");
    tokens.bindAll(sessionId);
    tokens.run();
}

std::set<std::int64_t> AuthStore::revokeUser(std::int64_t userId)
{
    std::set<std::int64_t> ids;
    {
        // The enclosing block finalizes this query before revokeSession starts to update the table
        // it reads.
        auto stmt = m_db.prepare("SELECT id FROM sessions WHERE user_id = ? AND revoked_at IS NULL");
        stmt.bindAll(userId);
        while (stmt.step())
            ids.insert(stmt.integer(0));
    }
    for (const auto id : ids)
        revokeSession(id);
    return ids;
}
