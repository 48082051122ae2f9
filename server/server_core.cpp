// SPDX-License-Identifier: GPL-3.0-or-later
#include "server_core.h"

#include "api_error.h"
#include "demo_data.h"
#include "schema.h"
#include "server_core_impl.h"
#include "text_utils.h"

#include <sodium.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Runs the HTTP service around one Impl, which owns the database, the stores, the route table and
// the listener. A request from the socket first passes admit() on its headers alone, then has its
// body read up to the route's limit, and then enters dispatch(), which checks again, runs the
// handler, turns exceptions into JSON errors and announces changes. handle() enters at dispatch()
// directly, so both ways share the same checks. The constructor prepares storage and routes,
// start() binds and listens on a thread, and stop() ends the streams before it joins that thread.
std::int64_t systemClock()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Settles the options before any other member of Impl is built, since the database, hasher and
// throttle are constructed from them. libsodium is initialised here for the same reason: the
// random token and the hashing need it.
ServerOptions withDefaults(ServerOptions options)
{
    // sodium_init() returns 1 when it was already initialised, so a second ServerCore in the
    // process passes; only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    if (!options.clock)
        options.clock = systemClock;
    if (options.threads < 8)
        options.threads = 8;
    // Keeps at least four threads out of reach of event streams. With 10 threads and 160 streams
    // asked for, the limit becomes 6; the minimum of 8 threads above keeps the subtraction from
    // going below zero.
    if (options.maxStreams + 4 > options.threads)
        options.maxStreams = options.threads - 4;
    if (options.dev && options.devToken.empty())
        options.devToken = randomToken();
    return options;
}

void writeError(httplib::Response &res, int status, const std::string &message, const std::string &code)
{
    // The body written here also tells the error handler set in the constructor that the answer is
    // complete, so it keeps this message instead of putting a general one in its place.
    res.status = status;
    res.set_content(dumpJson(Json{{"error", message}, {"code", code}}), "application/json; charset=utf-8");
}

// A refusal before the body is read: the client must not reuse the connection, whose unread body
// would otherwise be taken for its next request.
void refuseEarly(httplib::Response &res, int status, const std::string &message, const std::string &code)
{
    writeError(res, status, message, code);
    res.set_header("Connection", "close");
}

// Compares in a time that does not depend on where the bytes differ. The sizes must match first,
// because sodium_memcmp reads the same number of bytes from both. Two empty strings count as
// equal, so the expected secret must not be empty; withDefaults() sees to that in dev mode.
bool sameSecret(const std::string &given, const std::string &expected)
{
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Has to work both before and after the body is read: the headers announce it in the first case,
// and req.body holds it in the second. A Content-Length made of zeros only, such as "0" or "00",
// means no body.
bool carriesBody(const httplib::Request &req)
{
    if (req.method != "POST" && req.method != "PUT" && req.method != "PATCH")
        return false;
    if (!req.body.empty() || req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos)
        return true;
    const std::string length = trimmed(req.get_header_value("Content-Length"));
    return !length.empty() && length.find_first_not_of('0') != std::string::npos;
}

bool isJsonType(const std::string &contentType)
{
    // Parameters after the semicolon are cut off, so "Application/JSON; charset=utf-8" passes. A
    // missing header gives an empty type and fails.
    const std::string type = asciiLower(trimmed(contentType.substr(0, contentType.find(';'))));
    return type == "application/json";
}

bool isLoopback(const std::string &address)
{
    // The last form is an IPv4 loopback address as an IPv6 socket reports it.
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

// Texts for the answers that the HTTP layer makes itself, before any handler runs.
std::pair<std::string, std::string> statusText(int status)
{
    switch (status) {
    case 404:
        return {"Endereço não encontrado.", "not_found"};
    case 405:
        return {"Método não permitido neste endereço.", "method_not_allowed"};
    case 413:
        return {"A requisição passa do limite de tamanho deste endereço.", "too_large"};
    case 414:
        return {"O endereço da requisição é longo demais.", "uri_too_long"};
    case 408:
        return {"A requisição demorou demais.", "timeout"};
    default:
        return {"Requisição inválida.", "bad_request"};
    }
}

} // namespace

// The whole text must be the number: "12a" stops early and is refused, as are a leading space, a
// plus sign and a value beyond 64 bits. "-5" is accepted, so callers that need a positive number
// must check for it.
std::optional<std::int64_t> parseWhole(const std::string &text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Needs a socket that is already bound, so start() calls it between binding and
// listen_after_bind(). The socket is a protected member of httplib's server, hence the subclass.
void WideBacklogServer::widenBacklog(int backlog)
{
    // Calling listen() again on a listening socket only changes its backlog.
    ::listen(svr_sock_, backlog);
}

void Call::reply(const Json &body, int status)
{
    res.status = status;
    res.set_content(dumpJson(body), "application/json; charset=utf-8");
}

std::optional<std::string> Call::query(const char *key) const
{
    // Tells a missing parameter from an empty one: "?q=" gives an empty string, while no "q" gives
    // none. get_param_value() alone returns an empty string for both.
    if (!req.has_param(key))
        return std::nullopt;
    return req.get_param_value(key);
}

ServerCore::Impl::Impl(ServerOptions opts)
    : options(withDefaults(std::move(opts)))
    , db(options.dbPath)
    , hasher(options.fastHash)
    , throttle(options.clock, LoginThrottle::Limits{})
    , mail(db)
    , auth(db, options.clock, AuthStore::Lifetimes{options.accessTtl, options.refreshTtl, options.rotateRefresh})
    , accounts(db, mail)
    , contacts(db)
{
    // An in-memory database cannot use a write-ahead log. With WAL, synchronous NORMAL may lose
    // the latest commits in a power cut but does not corrupt the file.
    if (options.dbPath != ":memory:") {
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
    }
    // A negative cache_size counts KiB, so this allows 64 MiB.
    db.exec("PRAGMA cache_size = -65536");
    // Must come before seed(), which fills the tables.
    migrateSchema(db);
    seed();

    const std::size_t threads = options.threads;
    // httplib calls this when it starts listening and deletes the pool itself. The count is copied
    // into the lambda so that it depends on nothing else.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without SO_REUSEPORT: a second service on a port in use must fail to bind, not share it.
    http.set_socket_options([](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The ceiling for the whole service, 40 MiB. The tighter limit of each route is applied while
    // the body is read, further down.
    http.set_payload_max_length(kLargeBody);
    // Seconds. An idle connection occupies a pool thread, so it is let go quickly.
    http.set_keep_alive_timeout(3);
    // Headers and body go out in separate writes; without this, Nagle and delayed ACKs add ~40 ms.
    http.set_tcp_nodelay(true);
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        // Answers that already have a body come from writeError() and carry a precise message;
        // only the bare ones made by httplib get a text here.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        const auto [message, code] = statusText(res.status);
        writeError(res, res.status, message, code);
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Takes what gets past dispatch(), such as an exception thrown during the header checks. The
    // client learns nothing of the exception itself.
    http.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        writeError(res, 500, "Erro interno do servidor.", "internal");
    });
    if (options.log) {
        // Method, path and status only: queries, headers and bodies may carry secrets.
        http.set_logger([](const httplib::Request &req, const httplib::Response &res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }
    // findRoute() takes the first match, so the order of registration decides between overlapping
    // patterns.
    registerAccountRoutes();
    registerMailRoutes();
    // Without dev these routes do not exist at all, and their paths answer 404 like any unknown
    // one.
    if (options.dev)
        registerDevRoutes();
    if (options.dev)
        notes.push_back("dev: " + options.devToken);

    // Headers are checked before the body is read; then every method goes to one dispatcher, the
    // same one that handle() runs without a socket.
    http.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        // The matches are thrown away here; dispatch() looks the route up again and keeps its own.
        std::smatch matches;
        const Route *found = findRoute(req.method, req.path, &matches);
        // Handled ends the request with the refusal that admit() wrote, before the body is read.
        return admit(req, res, found) ? httplib::Server::HandlerResponse::Unhandled
                                      : httplib::Server::HandlerResponse::Handled;
    });
    // The request is httplib's own non-const object; the router fills in its matches (and body) as
    // httplib's routing would.
    const auto all = [this](const httplib::Request &req, httplib::Response &res) {
        dispatch(const_cast<httplib::Request &>(req), res);
    };
    // Bodies are read as they come: kept up to the route's limit, the rest read and dropped, so the
    // client still gets its 413 and nothing larger than the limit is ever held.
    const auto withBody = [this](const httplib::Request &req, httplib::Response &res,
                                 const httplib::ContentReader &reader) {
        auto &request = const_cast<httplib::Request &>(req);
        std::smatch matches;
        const Route *found = findRoute(req.method, req.path, &matches);
        // admit() has already turned unknown routes away, so the small limit is only a fallback
        // for a null pointer.
        const std::size_t limit = found ? found->maxBody : kSmallBody;
        bool over = false;
        const bool complete = reader([&](const char *data, std::size_t length) {
            // With a limit of 65536 and 60000 bytes held, a piece of 4096 is kept (64096), but the
            // next one would make 68192 and sets over.
            if (!over && request.body.size() + length <= limit) {
                request.body.append(data, length);
            } else if (!over) {
                over = true;
                // Swapping with an empty string gives the memory back; clear() would keep the
                // capacity until the request ends.
                std::string().swap(request.body);
            }
            // Returning false would stop the reading and leave the rest of the body on the
            // connection.
            return true;
        });
        if (over || !complete) {
            // Over the route's limit, over the service's, or cut short.
            const int status = over || res.status == 413 ? 413 : 400;
            const auto [message, code] = statusText(status);
            writeError(res, status, message, code);
            return;
        }
        dispatch(request, res);
    };
    // GET and DELETE need no reader, since admit() refuses them when their headers announce a
    // body.
    http.Get(".*", all);
    http.Post(".*", withBody);
    http.Put(".*", withBody);
    http.Patch(".*", withBody);
    http.Delete(".*", all);
}

// Runs inside the constructor, after the schema and before any route exists or any thread listens,
// so the seeding functions have the database to themselves but must not rely on routes.
void ServerCore::Impl::seed()
{
    if (options.demo) {
        for (auto &line : seedDemoData(*this))
            notes.push_back(std::move(line));
    }
    if (options.bulk > 0) {
        for (auto &line : seedBulkData(*this, options.bulk))
            notes.push_back(std::move(line));
    }
}

void ServerCore::Impl::route(Method method, const std::string &pattern, Handler handler, bool devOnly,
                             std::size_t maxBody)
{
    // The pattern is compiled once, here, so a malformed one throws at startup. findRoute() hands
    // out pointers into this vector, so no route may be added once requests are being served.
    routes.push_back(Route{method, std::regex(pattern), std::move(handler), devOnly, maxBody});
}

const ServerCore::Impl::Route *ServerCore::Impl::findRoute(const std::string &method, const std::string &path,
                                                           std::smatch *matches) const
{
    // Method names are compared exactly. HEAD and OPTIONS are not in the map, so they find no
    // route and admit() answers 404.
    static const std::map<std::string, Method> kMethods{{"GET", Method::Get},
                                                        {"POST", Method::Post},
                                                        {"PUT", Method::Put},
                                                        {"PATCH", Method::Patch},
                                                        {"DELETE", Method::Delete}};
    const auto known = kMethods.find(method);
    if (known == kMethods.end())
        return nullptr;
    for (const Route &candidate : routes) {
        // regex_match() needs the whole path to fit, not a part of it. The matches point into
        // path, so the string must outlive them; they mean something only when a route is
        // returned.
        if (candidate.method == known->second && std::regex_match(path, *matches, candidate.pattern))
            return &candidate;
    }
    return nullptr;
}

// The Host header must end in the port in use and name a loopback host or the listen address. On
// port 8080, "LOCALHOST:8080" is reduced to "localhost" and passes. The port is 0 until start()
// has bound one, so a request given to handle() before that must send a host such as
// "localhost:0".
bool ServerCore::Impl::hostAllowed(const std::string &host) const
{
    const std::string name = asciiLower(trimmed(host));
    const std::string suffix = ":" + std::to_string(port);
    if (!name.ends_with(suffix))
        return false;
    const std::string bare = name.substr(0, name.size() - suffix.size());
    const std::string &listen = options.listenAddress;
    // An IPv6 address stands in brackets in a Host header, so "fe80::1" is compared as
    // "[fe80::1]".
    const std::string own = listen.find(':') != std::string::npos ? "[" + asciiLower(listen) + "]" : asciiLower(listen);
    return bare == "127.0.0.1" || bare == "localhost" || bare == "[::1]" || bare == own;
}

// Returns true to go on; otherwise the refusal is already in res. A request from the socket comes
// through twice, first with an empty body and again from dispatch() with the body read, so the
// checks must give the same verdict on headers both times.
bool ServerCore::Impl::admit(const httplib::Request &req, httplib::Response &res, const Route *found) const
{
    // set_header() adds rather than replaces, so without this test the second pass would send the
    // header twice.
    if (!res.has_header("Cache-Control"))
        res.set_header("Cache-Control", "no-store");
    // A page that renamed its own host to this address (DNS rebinding) still sends its own name.
    if (!hostAllowed(req.get_header_value("Host"))) {
        refuseEarly(res, 403, "Endereço de acesso não permitido.", "invalid_host");
        return false;
    }
    if (!found) {
        refuseEarly(res, 404, "Endereço não encontrado.", "not_found");
        return false;
    }
    // Both conditions are needed: the right token from another machine is refused, and so is a
    // local caller without it.
    if (found->devOnly
        && (!isLoopback(req.remote_addr) || !sameSecret(req.get_header_value(kDevTokenHeader), options.devToken))) {
        refuseEarly(res, 403, "Rota de desenvolvimento: só no próprio computador e com o token mostrado ao iniciar.",
                    "forbidden");
        return false;
    }
    // Pages may send text/plain without asking first; JSON needs the browser's permission.
    if (carriesBody(req) && !isJsonType(req.get_header_value("Content-Type"))) {
        refuseEarly(res, 415, "O corpo da requisição deve ser JSON (Content-Type: application/json).",
                    "unsupported_media_type");
        return false;
    }
    // Has no effect before the body is read. It holds callers of handle() to the limit that the
    // socket path enforces while reading.
    if (req.body.size() > found->maxBody) {
        refuseEarly(res, 413, "A requisição passa do limite de tamanho deste endereço.", "too_large");
        return false;
    }
    // No client sends a body with these; refuse one before it is read rather than read it for nothing.
    if ((req.method == "GET" || req.method == "DELETE") && req.body.empty()) {
        const std::string length = trimmed(req.get_header_value("Content-Length"));
        if ((!length.empty() && length.find_first_not_of('0') != std::string::npos)
            || req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) {
            refuseEarly(res, 413, "A requisição passa do limite de tamanho deste endereço.", "too_large");
            return false;
        }
    }
    return true;
}

void ServerCore::Impl::dispatch(httplib::Request &req, httplib::Response &res)
{
    std::smatch matches;
    const Route *found = findRoute(req.method, req.path, &matches);
    if (!admit(req, res, found))
        return;
    // Handlers read their path parts through Call::match(), which looks in req.matches. The copies
    // still point into req.path, so the path must not change from here on.
    req.matches = matches;
    Call call{req, res, {}, {}};
    try {
        found->handler(call);
        // Reached only when the handler returned normally, so a request that failed announces
        // nothing.
        announce(call);
    } catch (const ApiError &error) {
        writeError(res, error.status(), error.message(), error.code());
        if (error.retryAfter() > 0)
            res.set_header("Retry-After", std::to_string(error.retryAfter()));
    } catch (const Json::exception &) {
        // JSON errors raised in a handler are put down to the request. This clause and the one for
        // bad_alloc must stand before std::exception, which would otherwise catch them and answer
        // 500.
        writeError(res, 400, "Requisição inválida.", "bad_request");
    } catch (const std::bad_alloc &) {
        writeError(res, 413, "A requisição é grande demais para ser atendida.", "too_large");
    } catch (const std::exception &) {
        writeError(res, 500, "Erro interno do servidor.", "internal");
    }
}

bool ServerCore::Impl::checkPassword(const httplib::Request &req, const std::string &account, const std::string &hash,
                                     const std::string &password)
{
    auto attempt = throttle.begin(asciiLower(trimmed(account)), req.remote_addr);
    const bool ok = hasher.verify(hash, password, HashCaller{req.remote_addr, asciiLower(trimmed(account))});
    // Reports the outcome to the throttle; without it the attempt would count neither as a success
    // nor as a failure.
    attempt.settle(ok);
    return ok;
}

AuthInfo ServerCore::Impl::requireAuth(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    std::string token;
    // "Bearer " is seven characters and its case does not matter. Any other header leaves the
    // token empty, and authenticate() is left to refuse it.
    if (header.size() > 7 && asciiLower(header.substr(0, 7)) == "bearer ")
        token = trimmed(header.substr(7));
    // Held until the function returns, so it covers the whole lookup in the store.
    auto lock = db.lock();
    return auth.authenticate(token);
}

LinkInfo ServerCore::Impl::usableMailbox(const AuthInfo &who, const std::optional<std::string> &email)
{
    LinkInfo link = accounts.resolve(who.userId, email);
    if (link.broken)
        conflict("A senha da caixa " + link.email + " mudou. Informe a nova senha.", "mailbox_password");
    return link;
}

void ServerCore::Impl::announce(const Call &call)
{
    for (const auto &[mailboxId, folder] : call.changes)
        events.folderChanged(mailboxId, folder);
    if (!call.revokedSessions.empty())
        events.sessionsRevoked(call.revokedSessions);
}

ServerCore::ServerCore(ServerOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{
}

ServerCore::~ServerCore()
{
    // The listener thread uses Impl and must be joined before Impl goes; destroying a std::thread
    // that is still joinable ends the process.
    stop();
}

bool ServerCore::start(std::string *error)
{
    Impl &d = *m_impl;
    if (d.running)
        return true;
    // With port 0 the system chooses one and returns it; either way a failed bind leaves -1, which
    // the check below turns into the error text.
    if (d.options.port == 0) {
        d.port = d.http.bind_to_any_port(d.options.listenAddress);
    } else {
        d.port = d.http.bind_to_port(d.options.listenAddress, d.options.port) ? d.options.port : -1;
    }
    if (d.port <= 0) {
        if (error)
            *error = "cannot listen on " + d.options.listenAddress + " port " + std::to_string(d.options.port);
        return false;
    }
    d.http.widenBacklog(256);
    d.running = true;
    // Reset before the thread starts, since stop() reads it to learn whether the listener has
    // ended.
    d.listenDone = false;
    d.thread = std::thread([&d] {
        d.http.listen_after_bind();
        // Set when listening ends for whatever reason, so that stop() does not wait forever for a
        // listener that failed to come up.
        d.listenDone = true;
    });
    return true;
}

void ServerCore::stop()
{
    Impl &d = *m_impl;
    // The exchange lets just one caller do the shutdown; calling stop() before start() or a second
    // time does nothing.
    if (!d.running.exchange(false))
        return;
    // An open stream occupies a request thread, and the join below waits for those threads, so the
    // streams must be ended first.
    d.events.shutdown();
    // stop() does nothing until the listener runs, so wait for it to be up (or to have given up).
    while (!d.http.is_running() && !d.listenDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d.http.stop();
    if (d.thread.joinable())
        d.thread.join();
}

// 0 before start() and -1 after a failed bind.
int ServerCore::port() const
{
    return m_impl->port;
}

std::string ServerCore::baseUrl() const
{
    const std::string &host = m_impl->options.listenAddress;
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(m_impl->port);
}

std::size_t ServerCore::openStreams() const
{
    return m_impl->events.openCount();
}

const std::string &ServerCore::devToken() const
{
    return m_impl->options.devToken;
}

void ServerCore::handle(httplib::Request &req, httplib::Response &res)
{
    m_impl->dispatch(req, res);
}

const std::vector<std::string> &ServerCore::notes() const
{
    return m_impl->notes;
}
