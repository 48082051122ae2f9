// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <semaphore>
#include <string>
#include <string_view>

/** @brief argon2id password hashes; `fast` uses the library's minimum cost (tests only). */
class PasswordHasher {
public:
    explicit PasswordHasher(bool fast);

    [[nodiscard]] std::string hash(std::string_view password) const;
    [[nodiscard]] bool verify(const std::string &hash, std::string_view password) const;

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
    // Each hash takes 64 MiB at the normal cost; a burst of sign-ins must not take it all at once.
    std::unique_ptr<std::counting_semaphore<4>> m_slots;
};

/** @brief 32 random bytes as URL-safe Base64 without padding. */
[[nodiscard]] std::string randomToken();

/** @brief Random bytes as lower-case hexadecimal. */
[[nodiscard]] std::string randomHex(std::size_t bytes);

/** @brief BLAKE2b-256 of a token in hexadecimal: the only form in which tokens are stored. */
[[nodiscard]] std::string tokenDigest(std::string_view token);
