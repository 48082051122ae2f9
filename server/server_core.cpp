// SPDX-License-Identifier: GPL-3.0-or-later
#include "server_core.h"

#include "api_error.h"
#include "demo_data.h"
#include "schema.h"
#include "server_core_impl.h"
#include "text_utils.h"

#include <sys/socket.h>

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::size_t kMaxBody = 40u * 1024u * 1024u;

std::int64_t systemClock()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

ServerOptions withDefaults(ServerOptions options)
{
    if (!options.clock)
        options.clock = systemClock;
    if (options.threads < 8)
        options.threads = 8;
    if (options.maxStreams + 4 > options.threads)
        options.maxStreams = options.threads - 4;
    return options;
}

void writeError(httplib::Response &res, int status, const std::string &message, const std::string &code)
{
    res.status = status;
    res.set_content(dumpJson(Json {{"error", message}, {"code", code}}), "application/json; charset=utf-8");
}

bool isLoopback(const std::string &address)
{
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
        return {"A requisição passa do limite de 40 MB.", "too_large"};
    case 414:
        return {"O endereço da requisição é longo demais.", "uri_too_long"};
    case 408:
        return {"A requisição demorou demais.", "timeout"};
    default:
        return {"Requisição inválida.", "bad_request"};
    }
}

} // namespace

std::optional<std::int64_t> parseWhole(const std::string &text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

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
    if (!req.has_param(key))
        return std::nullopt;
    return req.get_param_value(key);
}

ServerCore::Impl::Impl(ServerOptions opts)
    : options(withDefaults(std::move(opts)))
    , db(options.dbPath)
    , hasher(options.fastHash)
    , mail(db)
    , auth(db, options.clock, options.accessTtl)
    , accounts(db, mail)
    , contacts(db)
{
    if (options.dbPath != ":memory:") {
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
    }
    db.exec("PRAGMA cache_size = -65536");
    migrateSchema(db);
    seed();

    const std::size_t threads = options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(kMaxBody);
    http.set_keep_alive_timeout(3);
    // Headers and body go out in separate writes; without this, Nagle and delayed ACKs add ~40 ms.
    http.set_tcp_nodelay(true);
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        const auto [message, code] = statusText(res.status);
        writeError(res, res.status, message, code);
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        writeError(res, 500, "Erro interno do servidor.", "internal");
    });
    if (options.log) {
        // Method, path and status only: queries, headers and bodies may carry secrets.
        http.set_logger([](const httplib::Request &req, const httplib::Response &res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }
    registerAccountRoutes();
    registerMailRoutes();
    if (options.dev)
        registerDevRoutes();
}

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

void ServerCore::Impl::route(Method method, const std::string &pattern, Handler handler, bool devOnly)
{
    auto wrapped = [this, handler = std::move(handler), devOnly](const httplib::Request &req, httplib::Response &res) {
        res.set_header("Cache-Control", "no-store");
        if (devOnly && !isLoopback(req.remote_addr)) {
            writeError(res, 403, "Rota disponível só no próprio computador.", "forbidden");
            return;
        }
        Call call {req, res, {}, {}};
        try {
            handler(call);
            announce(call);
        } catch (const ApiError &error) {
            writeError(res, error.status(), error.message(), error.code());
        } catch (const Json::exception &) {
            writeError(res, 400, "Requisição inválida.", "bad_request");
        } catch (const std::bad_alloc &) {
            writeError(res, 413, "A requisição é grande demais para ser atendida.", "too_large");
        } catch (const std::exception &) {
            writeError(res, 500, "Erro interno do servidor.", "internal");
        }
    };
    switch (method) {
    case Method::Get:
        http.Get(pattern, wrapped);
        break;
    case Method::Post:
        http.Post(pattern, wrapped);
        break;
    case Method::Put:
        http.Put(pattern, wrapped);
        break;
    case Method::Patch:
        http.Patch(pattern, wrapped);
        break;
    case Method::Delete:
        http.Delete(pattern, wrapped);
        break;
    }
}

AuthInfo ServerCore::Impl::requireAuth(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    std::string token;
    if (header.size() > 7 && asciiLower(header.substr(0, 7)) == "bearer ")
        token = trimmed(header.substr(7));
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
    stop();
}

bool ServerCore::start(std::string *error)
{
    Impl &d = *m_impl;
    if (d.running)
        return true;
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
    d.listenDone = false;
    d.thread = std::thread([&d] {
        d.http.listen_after_bind();
        d.listenDone = true;
    });
    return true;
}

void ServerCore::stop()
{
    Impl &d = *m_impl;
    if (!d.running.exchange(false))
        return;
    d.events.shutdown();
    // stop() does nothing until the listener runs, so wait for it to be up (or to have given up).
    while (!d.http.is_running() && !d.listenDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d.http.stop();
    if (d.thread.joinable())
        d.thread.join();
}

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

const std::vector<std::string> &ServerCore::notes() const
{
    return m_impl->notes;
}
