// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

/** @brief A refused request: the status, the Portuguese text for the user and a machine code. */
class ApiError : public std::exception
{
public:
    ApiError(int status, std::string message, std::string code)
        : m_status(status)
        , m_message(std::move(message))
        , m_code(std::move(code))
    {
    }

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const std::string &message() const { return m_message; }
    [[nodiscard]] const std::string &code() const { return m_code; }
    [[nodiscard]] const char *what() const noexcept override { return m_message.c_str(); }
    /** @brief Seconds for a Retry-After header; 0 for none. */
    [[nodiscard]] long long retryAfter() const { return m_retryAfter; }
    ApiError &withRetryAfter(long long seconds)
    {
        m_retryAfter = seconds;
        return *this;
    }

private:
    int m_status;
    std::string m_message;
    std::string m_code;
    long long m_retryAfter = 0;
};

[[noreturn]] inline void badRequest(std::string message, std::string code = "bad_request")
{
    throw ApiError(400, std::move(message), std::move(code));
}

[[noreturn]] inline void notFound(std::string message, std::string code = "not_found")
{
    throw ApiError(404, std::move(message), std::move(code));
}

[[noreturn]] inline void conflict(std::string message, std::string code)
{
    throw ApiError(409, std::move(message), std::move(code));
}

/** @brief 429 with Retry-After: a caller that failed too often waits before trying again. */
[[noreturn]] inline void tooManyAttempts(long long seconds)
{
    throw ApiError(429, "Muitas tentativas. Tente de novo em " + std::to_string(seconds) + " s.", "too_many_attempts")
        .withRetryAfter(seconds);
}
