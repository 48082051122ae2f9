// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

/** @brief How the service runs; main() fills it from the command line, tests set it directly. */
struct ServerOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 0; ///< 0 picks a free port
    std::string dbPath = ":memory:";
    bool demo = false;
    bool dev = false;
    std::int64_t accessTtl = 900;
    /** @brief A refresh token unused for this long is refused. */
    std::int64_t refreshTtl = 30 * 86400;
    /** @brief Each renewal replaces the refresh token (the answer carries the new one). */
    bool rotateRefresh = false;
    /** @brief The token /dev routes need in X-Kestrim-Dev-Token; empty picks a random one. */
    std::string devToken;
    std::int64_t bulk = 0;
    /** @brief Cheapest argon2id cost; for tests only, never the default. */
    bool fastHash = false;
    std::chrono::milliseconds keepAlive{15000};
    std::size_t threads = 192;
    /** @brief Event streams beyond this are refused with 503, so requests always find a free thread. */
    std::size_t maxStreams = 160;
    /** @brief Event streams one account may hold open at once. */
    std::size_t maxStreamsPerUser = 20;
    bool log = false;
    /** @brief Unix seconds; tests inject their own to expire tokens without waiting. */
    std::function<std::int64_t()> clock;
};

/** @brief The whole service in-process: storage, routes and the HTTP listener. */
class ServerCore
{
public:
    /** @brief Opens (and seeds) the database; throws on a database that cannot be opened. */
    explicit ServerCore(ServerOptions options);
    ~ServerCore();
    ServerCore(const ServerCore &) = delete;
    ServerCore &operator=(const ServerCore &) = delete;

    /** @brief Binds and starts answering on a thread of its own; false (with a reason) when it cannot bind. */
    [[nodiscard]] bool start(std::string *error = nullptr);
    /** @brief Ends every event stream and stops listening; returns when all request threads are done. */
    void stop();

    [[nodiscard]] int port() const;
    [[nodiscard]] std::string baseUrl() const;
    [[nodiscard]] std::size_t openStreams() const;
    /** @brief What /dev routes need in X-Kestrim-Dev-Token (with `dev`). */
    [[nodiscard]] const std::string &devToken() const;
    /**
     * @brief Answers one request as the listener would (checks, routing, handler), without a socket;
     * the request's path is already decoded and its query split into params.
     */
    void handle(httplib::Request &req, httplib::Response &res);
    /** @brief Lines for the operator: "demo: <e-mail> <password>" and the like. */
    [[nodiscard]] const std::vector<std::string> &notes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
