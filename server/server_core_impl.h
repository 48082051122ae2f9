// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "account_store.h"
#include "auth_store.h"
#include "contact_store.h"
#include "crypto.h"
#include "database.h"
#include "event_hub.h"
#include "json_input.h"
#include "login_throttle.h"
#include "mail_store.h"
#include "server_core.h"

#include <httplib.h>

#include <atomic>
#include <optional>
#include <regex>
#include <thread>

/** @brief Largest body of most routes; sending and delivery take the large one. */
inline constexpr std::size_t kSmallBody = 64u * 1024u;
inline constexpr std::size_t kActionsBody = 1024u * 1024u;
inline constexpr std::size_t kLargeBody = 40u * 1024u * 1024u;
inline constexpr const char *kDevTokenHeader = "X-Kestrim-Dev-Token";

/** @brief httplib's server with a listen backlog fit for bursts of connections (its own is 5). */
class WideBacklogServer : public httplib::Server
{
public:
    void widenBacklog(int backlog);
};

/** @brief One request on its way through a handler, with the changes to announce when it succeeds. */
struct Call {
    const httplib::Request &req;
    httplib::Response &res;
    FolderChanges changes;
    std::set<std::int64_t> revokedSessions;

    void reply(const Json &body, int status = 200);
    [[nodiscard]] Json body() const { return parseObjectBody(req.body); }
    [[nodiscard]] std::optional<std::string> query(const char *key) const;
    [[nodiscard]] std::string match(std::size_t index) const { return req.matches[index].str(); }
};

struct ServerCore::Impl {
    explicit Impl(ServerOptions opts);

    using Handler = std::function<void(Call &)>;
    enum class Method { Get, Post, Put, Patch, Delete };

    struct Route {
        Method method;
        std::regex pattern;
        Handler handler;
        bool devOnly;
        std::size_t maxBody;
    };

    void route(Method method, const std::string &pattern, Handler handler, bool devOnly = false,
               std::size_t maxBody = kSmallBody);
    /** @brief The route of a method and decoded path; none when nothing matches. */
    [[nodiscard]] const Route *findRoute(const std::string &method, const std::string &path,
                                         std::smatch *matches) const;
    /** @brief Checks that need only the request line and headers (so run before the body is read). */
    [[nodiscard]] bool admit(const httplib::Request &req, httplib::Response &res, const Route *route) const;
    void dispatch(httplib::Request &req, httplib::Response &res);
    [[nodiscard]] bool hostAllowed(const std::string &host) const;
    void registerAccountRoutes();
    void registerMailRoutes();
    void registerDevRoutes();
    void seed();

    /** @brief Tries a password for an account or mailbox under the backoff; 429 while it is locked. */
    [[nodiscard]] bool checkPassword(const httplib::Request &req, const std::string &account, const std::string &hash,
                                     const std::string &password);
    /** @brief The session behind the request's bearer token; 401 otherwise. */
    AuthInfo requireAuth(const httplib::Request &req);
    /** @brief The mailbox a mail request works on; 409 "mailbox_password" when its password stopped working. */
    LinkInfo usableMailbox(const AuthInfo &auth, const std::optional<std::string> &email);
    void announce(const Call &call);

    ServerOptions options;
    Database db;
    PasswordHasher hasher;
    LoginThrottle throttle;
    MailStore mail;
    AuthStore auth;
    AccountStore accounts;
    ContactStore contacts;
    EventHub events;
    std::vector<Route> routes;
    WideBacklogServer http;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> listenDone{false};
    int port = 0;
    std::vector<std::string> notes;
};

/** @brief A whole number from a path or query text; none when it is not one. */
[[nodiscard]] std::optional<std::int64_t> parseWhole(const std::string &text);
