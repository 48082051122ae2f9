// SPDX-License-Identifier: GPL-3.0-or-later
// Requests of any shape through the local service's router, handlers and an in-memory database.
//
// An input is an HTTP request as text: "METHOD TARGET", header lines, an empty line, the body. The
// headers a valid request needs (Host, a bearer token of the seeded account, the developer token, a
// JSON content type) are added unless the input gives its own, so most inputs reach the handlers.
// The service keeps its data from input to input and starts afresh every few thousand, with a clock
// that moves a minute per input (backoff locks come and go).
#include "server_core.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Turns the input bytes into an httplib request and hands it straight to ServerCore::handle, with
// no socket in between. service() supplies the seeded core, building it on first use and again
// after 2000 counted inputs, so an outcome can depend on the inputs before it. The request is
// parsed first and the default headers are filled in afterwards, because the bearer token exists
// only once seeding has logged in. A 500 answer, or a JSON error without its two keys, traps.
constexpr int kInputsPerService = 2000;
constexpr std::size_t kMaxTarget = 8192;
constexpr std::size_t kMaxHeaders = 64;
const std::string kDevToken = "fuzz-dev-token";

// Holds what must outlive a single input: the core, its clock value, the token of the first
// account and the input count. The clock lambda captures this, so the object must stay at one
// address while core is alive.
struct Service {
    std::int64_t now = 1'750'000'000;
    std::unique_ptr<ServerCore> core;
    std::string bearer;
    int inputs = 0;

    // Runs a hand-built request synchronously through the same handle call the inputs use. A null
    // body becomes an empty string, not the text "null", and an empty token leaves the
    // Authorization header out. The status is not checked here; callers see only what they read
    // from the response.
    httplib::Response send(const std::string &method, const std::string &path, const nlohmann::json &body,
                           const std::string &token = {})
    {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.remote_addr = "127.0.0.1";
        req.body = body.is_null() ? std::string() : body.dump();
        req.headers.emplace("Host", "127.0.0.1:0");
        req.headers.emplace("Content-Type", "application/json");
        req.headers.emplace("X-Kestrim-Dev-Token", kDevToken);
        if (!token.empty())
            req.headers.emplace("Authorization", "Bearer " + token);
        httplib::Response res;
        core->handle(req, res);
        return res;
    }

    // Replaces the core and seeds it through its own endpoints, in an order that matters: login
    // uses the first account, /v1/me needs the token from login, and linking the second mailbox
    // needs the space id from /v1/me. The clock value is not reset, so time keeps moving forward
    // across restarts.
    void start()
    {
        ServerOptions options;
        options.fastHash = true;
        options.dev = true;
        options.devToken = kDevToken;
        // Ten years is 315,360,000 seconds, while 2000 inputs at 60 seconds each move the clock by
        // only 120,000, so the bearer outlasts the service it was made for.
        options.accessTtl = 10LL * 365 * 86400;
        options.keepAlive = std::chrono::milliseconds(1);
        // Reads the member on each call, so the core sees every later change to now.
        options.clock = [this] { return now; };
        core = std::make_unique<ServerCore>(options);
        send("POST", "/dev/accounts", {{"email", "ana@kestrim.com.br"}, {"password", "a"}, {"name", "Ana"}});
        send("POST", "/dev/mailboxes", {{"email", "loja@gmail.com"}, {"password", "l"}, {"provider", "gmail"}});
        send("POST", "/dev/accounts", {{"email", "bia@kestrim.com.br"}, {"password", "b"}});
        const auto login = nlohmann::json::parse(
            send("POST", "/v1/auth/login", {{"email", "ana@kestrim.com.br"}, {"password", "a"}}).body);
        bearer = login.value("access_token", "");
        const auto me = nlohmann::json::parse(send("GET", "/v1/me", nullptr, bearer).body);
        const std::string space = me["spaces"][0]["id"].get<std::string>();
        send("POST", "/v1/me/mailboxes", {{"email", "loja@gmail.com"}, {"password", "l"}, {"space_id", space}}, bearer);
        const char *png =
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAcCBlCwAAAABJRU5ErkJggg==";
        // Each mailbox gets two messages of different shape: HTML with a remote image, a cid image
        // and an attachment, then plain text. The sender is an object in the first and a bare
        // string in the second.
        for (const char *box : {"ana@kestrim.com.br", "loja@gmail.com", "bia@kestrim.com.br"}) {
            send("POST", "/dev/deliver",
                 {{"mailbox", box},
                  {"from", {{"name", "Loja"}, {"email", "ofertas@loja.com.br"}}},
                  {"subject", "Oferta da semana"},
                  {"html", "<p>Oi <img src=\"https://img.loja.com.br/a.png\"> <img src=\"cid:logo\"></p>"},
                  {"category", "promotions"},
                  {"attachments", {{{"filename", "foto.png"}, {"content_type", "image/png"}, {"data", png}}}}});
            send(
                "POST", "/dev/deliver",
                {{"mailbox", box}, {"from", "joao@empresa.com.br"}, {"subject", "Reunião amanhã"}, {"text", "Até já"}});
        }
        inputs = 0;
    }
};

// The count is tested before the request runs, so the start after a full round happens on the
// 2001st counted input. Inputs dropped before this call is reached do not count.
Service &service()
{
    static Service s;
    if (!s.core || s.inputs >= kInputsPerService)
        s.start();
    return s;
}

// httplib compares header names without regard to case, so "host" counts as "Host". A header with
// an empty value counts as present too.
bool hasHeader(const httplib::Request &req, const char *name)
{
    return req.headers.find(name) != req.headers.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    // Without an empty line, headEnd is npos: the head is then the whole input and the body is
    // empty.
    const std::size_t headEnd = input.find("\n\n");
    const std::string_view head = input.substr(0, headEnd);
    const std::string_view body = headEnd == std::string_view::npos ? std::string_view() : input.substr(headEnd + 2);

    httplib::Request req;
    req.remote_addr = "127.0.0.1";
    // For "GET /v1/me\nHost: x" lineEnd is 10; the loop below then reads "Host: x" from offset 11
    // and stops, as no further newline is found. With a request line alone it is npos and the loop
    // never runs.
    std::size_t lineEnd = head.find('\n');
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t space = requestLine.find(' ');
    if (space == std::string_view::npos)
        return 0;
    req.method = std::string(requestLine.substr(0, space));
    // Everything after the first space is the target, so an HTTP version at the end of the line
    // would become part of it.
    const std::string target(requestLine.substr(space + 1));
    if (target.size() > kMaxTarget)
        return 0;
    // Split and decoded as the listener does before routing.
    const std::size_t question = target.find('?');
    // The split comes before decoding, so an encoded %3F stays in the path instead of starting a
    // query. The false keeps a plus sign as it is.
    req.path = httplib::detail::decode_url(target.substr(0, question), false);
    if (question != std::string::npos)
        httplib::detail::parse_query_text(target.substr(question + 1), req.params);
    // The limit counts stored headers, so lines skipped for lack of a colon do not use it up.
    while (lineEnd != std::string_view::npos && req.headers.size() < kMaxHeaders) {
        const std::size_t next = head.find('\n', lineEnd + 1);
        const std::string_view line = head.substr(
            lineEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - lineEnd - 1);
        lineEnd = next;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        req.headers.emplace(std::string(line.substr(0, colon)), std::string(value));
    }
    req.body = std::string(body);

    Service &s = service();
    if (!hasHeader(req, "Host"))
        req.headers.emplace("Host", "127.0.0.1:0");
    // An input that brings its own Authorization, even an empty one, keeps it, which leaves
    // requests with a wrong or missing token within reach.
    if (!hasHeader(req, "Authorization"))
        req.headers.emplace("Authorization", "Bearer " + s.bearer);
    if (!hasHeader(req, "X-Kestrim-Dev-Token"))
        req.headers.emplace("X-Kestrim-Dev-Token", kDevToken);
    if (!hasHeader(req, "Content-Type"))
        req.headers.emplace("Content-Type", "application/json");

    httplib::Response res;
    s.core->handle(req, res);
    // Every answer the router makes itself is JSON with a Portuguese text and a code.
    if (res.status >= 400 && res.get_header_value("Content-Type").starts_with("application/json")) {
        // With exceptions off, a body that does not parse gives a discarded value; that is not an
        // object, so it traps as well.
        const auto answer = nlohmann::json::parse(res.body, nullptr, false);
        if (!answer.is_object() || !answer.contains("error") || !answer.contains("code"))
            __builtin_trap();
    }
    if (res.status == 500)
        __builtin_trap();
    // Inputs dropped earlier, for a request line without a space or a target over the limit, move
    // neither the clock nor the count.
    s.now += 60;
    ++s.inputs;
    return 0;
}
