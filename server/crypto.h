// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hash_gate.h"

#include <memory>
#include <string>
#include <string_view>

/** @brief argon2id password hashes; `fast` uses the library's minimum cost (tests only). */
class PasswordHasher
{
public:
    explicit PasswordHasher(bool fast);

    [[nodiscard]] std::string hash(std::string_view password, const HashCaller &caller = {}) const;
    /**
     * @brief Checks a password; an empty hash (no such account) is checked against a dummy one, so
     * an unknown address takes as long as a wrong password.
     */
    [[nodiscard]] bool verify(const std::string &hash, std::string_view password, const HashCaller &caller = {}) const;

    [[nodiscard]] HashGate &gate() const { return *m_gate; }

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
    std::unique_ptr<HashGate> m_gate;
    std::string m_dummy;
};

/** @brief 32 random bytes as URL-safe Base64 without padding. */
[[nodiscard]] std::string randomToken();

/** @brief Random bytes as lower-case hexadecimal. */
[[nodiscard]] std::string randomHex(std::size_t bytes);

/** @brief BLAKE2b-256 of a token in hexadecimal: the only form in which tokens are stored. */
[[nodiscard]] std::string tokenDigest(std::string_view token);
