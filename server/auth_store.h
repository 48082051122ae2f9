// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class Database;

struct UserRow {
    std::int64_t id = 0;
    std::string email;
    std::string name;
    std::string passwordHash;
};

/** @brief Who made a request: the user and the session behind its access token. */
struct AuthInfo {
    std::int64_t userId = 0;
    std::int64_t sessionId = 0;
    std::string email;
};

struct SessionTokens {
    std::string accessToken;
    std::string refreshToken;
};

/** @brief What a renewal gives: a new access token, the user's address and, when rotated, a new refresh token. */
struct Renewal {
    std::string accessToken;
    std::string email;
    std::optional<std::string> refreshToken;
};

/**
 * @brief Users, sessions and tokens. Tokens are random and only their BLAKE2b digests are stored.
 *
 * A session is made at sign-in and carries a refresh token; access tokens are issued for a session
 * and expire after the configured time. A refresh token left unused for the idle time is refused,
 * and each use may replace it with a new one (rotation). Revoking a session invalidates both at once.
 * The caller holds the database lock.
 */
class AuthStore
{
public:
    struct Lifetimes {
        std::int64_t access = 900;
        std::int64_t refreshIdle = 30 * 86400;
        bool rotateRefresh = false;
    };

    AuthStore(Database &db, std::function<std::int64_t()> clock, Lifetimes lifetimes);

    [[nodiscard]] std::optional<UserRow> userByEmail(std::string_view email);
    [[nodiscard]] SessionTokens createSession(std::int64_t userId);
    /** @brief A new access token and the user's address, or none for an unknown, revoked or idle token. */
    [[nodiscard]] std::optional<Renewal> refresh(std::string_view refreshToken);
    /** @brief The session behind an access token; throws ApiError 401 when it is missing, expired or revoked. */
    [[nodiscard]] AuthInfo authenticate(std::string_view accessToken);
    /** @brief The session of a refresh token, if it is still live. */
    [[nodiscard]] std::optional<std::int64_t> sessionOfRefresh(std::string_view refreshToken);
    void revokeSession(std::int64_t sessionId);
    /** @brief Revokes every live session of the user; gives their ids. */
    std::set<std::int64_t> revokeUser(std::int64_t userId);

    [[nodiscard]] std::int64_t accessTtl() const { return m_lifetimes.access; }

private:
    std::string issueAccess(std::int64_t sessionId);

    Database &m_db;
    std::function<std::int64_t()> m_clock;
    Lifetimes m_lifetimes;
};
