// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server_core.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using Json = nlohmann::ordered_json;

/** @brief One HTTP answer as the tests look at it. */
struct Reply {
    int status = 0;
    Json json;
    std::string body;
    std::string contentType;
    httplib::Headers headers;

    /** @brief The "error" text of an error body, for failure messages. */
    [[nodiscard]] QString error() const;
};

/** @brief Percent-encodes one path segment or query value the way the client does. */
[[nodiscard]] std::string encoded(const std::string &text);
[[nodiscard]] inline QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}
/** @brief JSON as compact text, so QCOMPARE can show both sides. */
[[nodiscard]] inline QString qj(const Json &value)
{
    return QString::fromStdString(value.dump());
}

/**
 * @brief An in-process kestrim-server on a free loopback port, with cheap password hashing, the
 * developer routes and a clock the test moves by hand.
 */
class Harness
{
public:
    explicit Harness(const std::function<void(ServerOptions &)> &tweak = {});
    ~Harness();

    Reply get(const std::string &path, const std::string &token = {});
    Reply post(const std::string &path, const Json &body, const std::string &token = {});
    Reply put(const std::string &path, const Json &body, const std::string &token = {});
    Reply patch(const std::string &path, const Json &body, const std::string &token = {});
    Reply del(const std::string &path, const std::string &token = {});
    Reply postRaw(const std::string &path, const std::string &body, const std::string &token = {});
    /** @brief A request with exactly these headers (no token or dev token added) and content type. */
    Reply request(const std::string &method, const std::string &path, const httplib::Headers &headers,
                  const std::string &body = {}, const std::string &contentType = "application/json");

    /** @brief Makes an account (and its primary mailbox) through the developer route. */
    void createAccount(const std::string &email, const std::string &password, const std::string &name = "Teste");
    void createMailbox(const std::string &email, const std::string &password, const std::string &provider = "");
    /** @brief Signs in and gives the access token; fails the test when refused. */
    std::string login(const std::string &email, const std::string &password);
    /** @brief Delivers a message through /dev/deliver and gives its uid. */
    std::int64_t deliver(const Json &message);

    [[nodiscard]] ServerCore &core() { return *m_core; }
    [[nodiscard]] int port() const { return m_core->port(); }
    void advanceClock(std::int64_t seconds) { m_now += seconds; }
    [[nodiscard]] std::int64_t now() const { return m_now; }

private:
    Reply send(const char *method, const std::string &path, const std::optional<std::string> &body,
               const std::string &token);

    std::atomic<std::int64_t> m_now{1'750'000'000};
    std::unique_ptr<ServerCore> m_core;
};

/** @brief One open /v1/events stream read on its own thread; tests wait on what arrives. */
class EventListener
{
public:
    EventListener(int port, const std::string &token, const std::string &mailbox = {});
    ~EventListener();

    /** @brief Waits (bounded) until the text received so far satisfies the predicate. */
    bool waitFor(const std::function<bool(const std::string &)> &predicate,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool waitForText(const std::string &needle, std::chrono::milliseconds limit = std::chrono::seconds(20));
    /** @brief Waits until the server has ended the stream. */
    bool waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(20));
    [[nodiscard]] std::string text();
    [[nodiscard]] int status();
    /** @brief Counts "event: name" lines received so far. */
    [[nodiscard]] int count(const std::string &event);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_text;
    int m_status = 0;
    bool m_ended = false;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<httplib::Client> m_client;
    std::thread m_thread;
};
