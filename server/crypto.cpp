// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

// Uses libsodium to hash passwords, make random tokens and digest them. hash and verify both pass
// through one gate and hold the pass during the slow call. The constructor must initialise
// libsodium before it hashes the dummy that verify falls back on.
PasswordHasher::PasswordHasher(bool fast)
    : m_opsLimit(fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE)
    , m_memLimit(fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
    , m_gate(std::make_unique<HashGate>(4))
{
    // A result of 1 means that the library was already initialised, so only negative values are
    // failures.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    m_dummy = hash(randomToken());
}

std::string PasswordHasher::hash(std::string_view password, const HashCaller &caller) const
{
    char out[crypto_pwhash_STRBYTES];
    int rc = 0;
    {
        // The inner block gives the pass back before the result is examined.
        const auto pass = m_gate->enter(caller);
        rc = crypto_pwhash_str(out, password.data(), password.size(), m_opsLimit, m_memLimit);
    }
    if (rc != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::verify(const std::string &hash, std::string_view password, const HashCaller &caller) const
{
    const std::string &stored = hash.empty() ? m_dummy : hash;
    const auto pass = m_gate->enter(caller);
    const bool ok = crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
    // Even a match with the dummy hash must not count as a valid password.
    return ok && !hash.empty();
}

std::string randomToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The length includes a terminating zero: 32 bytes need 43 characters plus one, and the resize
    // below cuts it off.
    std::string out(sodium_base64_encoded_len(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);
    return out;
}

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // Two digits per byte, plus room for the terminator that sodium_bin2hex writes.
    std::string out(bytes * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), raw.data(), raw.size());
    out.resize(bytes * 2);
    return out;
}

std::string tokenDigest(std::string_view token)
{
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(token.data()), token.size(),
                       nullptr, 0);
    std::string out(sizeof digest * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), digest, sizeof digest);
    out.resize(sizeof digest * 2);
    return out;
}
