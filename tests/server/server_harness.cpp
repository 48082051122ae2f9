// SPDX-License-Identifier: GPL-3.0-or-later
#include "server_harness.h"

#include <QTest>

#include <cctype>

// Drives a ServerCore over loopback HTTP and turns the answers into Reply values for tests. The
// verb helpers dump their JSON and meet in send(), which adds the headers and passes the result to
// toReply(); request() skips those additions. The account, mailbox, login and delivery helpers
// build on post() and record a test failure when the status is not the expected one. EventListener
// has its own client and thread: the reader stores text, status and end of stream under one mutex
// and signals the condition variable on which the wait functions sleep.
QString Reply::error() const
{
    if (json.is_object() && json.contains("error") && json["error"].is_string())
        return qs(json["error"].get<std::string>());
    // A body without an error text falls back to the status number; a request that got no answer
    // gives "0".
    return QString::number(status);
}

// Letters, digits and the listed marks pass through and other bytes become %XX, so "a b@c" gives
// "a%20b%40c". UTF-8 is encoded byte by byte: "é" gives "%C3%A9".
std::string encoded(const std::string &text)
{
    static const std::string marks = "-_.!~*'()";
    std::string out;
    // The unsigned type matters: a negative char is not a valid argument for isalnum, and would
    // print as FFFFFFC3 instead of C3.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || marks.find(static_cast<char>(c)) != std::string::npos) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

namespace {

Reply toReply(const httplib::Result &result)
{
    Reply reply;
    // A failed connection or timeout keeps status 0, which matches no HTTP status a test expects.
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.headers = result->headers;
    // With exceptions off, an empty or non-JSON body gives a discarded value instead of throwing,
    // so error() can still test is_object().
    reply.json = Json::parse(reply.body, nullptr, false);
    return reply;
}

} // namespace

Harness::Harness(const std::function<void(ServerOptions &)> &tweak)
{
    ServerOptions options;
    options.fastHash = true;
    options.dev = true;
    options.threads = 96;
    options.maxStreams = 80;
    options.keepAlive = std::chrono::milliseconds(100);
    // The server asks for the time through this callback, so advanceClock() takes effect while it
    // runs. m_now is atomic because server threads may read it during a change.
    options.clock = [this] { return m_now.load(); };
    // The tweak runs after the defaults above, so a test can override them as well as set further
    // options.
    if (tweak)
        tweak(options);
    m_core = std::make_unique<ServerCore>(options);
    std::string error;
    // Without a server no test can go on, so this ends the whole program rather than failing one
    // test.
    if (!m_core->start(&error))
        qFatal("server did not start: %s", error.c_str());
}

Harness::~Harness()
{
    m_core->stop();
}

Reply Harness::send(const char *method, const std::string &path, const std::optional<std::string> &body,
                    const std::string &token)
{
    httplib::Client client("127.0.0.1", port());
    // The path goes out as given; callers escape its variable parts with encoded().
    client.set_url_encode(false);
    client.set_read_timeout(std::chrono::seconds(10));
    httplib::Headers headers{{"Accept", "application/json"}};
    // An empty token means no Authorization header at all, which is how tests make unauthenticated
    // calls.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    if (path.starts_with("/dev/"))
        headers.emplace("X-Kestrim-Dev-Token", m_core->devToken());
    const std::string method_(method);
    // A missing body becomes an empty payload; the GET and DELETE branches do not send it.
    const std::string payload = body.value_or("");
    const char *type = "application/json; charset=utf-8";
    httplib::Result result = method_ == "GET" ? client.Get(path, headers)
        : method_ == "POST"                   ? client.Post(path, headers, payload, type)
        : method_ == "PUT"                    ? client.Put(path, headers, payload, type)
        : method_ == "PATCH"                  ? client.Patch(path, headers, payload, type)
                                              : client.Delete(path, headers);
    return toReply(result);
}

Reply Harness::request(const std::string &method, const std::string &path, const httplib::Headers &headers,
                       const std::string &body, const std::string &contentType)
{
    httplib::Client client("127.0.0.1", port());
    client.set_url_encode(false);
    client.set_read_timeout(std::chrono::seconds(10));
    httplib::Result result = method == "GET" ? client.Get(path, headers)
        : method == "POST"                   ? client.Post(path, headers, body, contentType)
        : method == "PUT"                    ? client.Put(path, headers, body, contentType)
        : method == "PATCH"                  ? client.Patch(path, headers, body, contentType)
                                             : client.Delete(path, headers);
    return toReply(result);
}

Reply Harness::get(const std::string &path, const std::string &token)
{
    return send("GET", path, std::nullopt, token);
}

Reply Harness::post(const std::string &path, const Json &body, const std::string &token)
{
    return send("POST", path, body.dump(), token);
}

Reply Harness::put(const std::string &path, const Json &body, const std::string &token)
{
    return send("PUT", path, body.dump(), token);
}

Reply Harness::patch(const std::string &path, const Json &body, const std::string &token)
{
    return send("PATCH", path, body.dump(), token);
}

Reply Harness::del(const std::string &path, const std::string &token)
{
    return send("DELETE", path, std::nullopt, token);
}

Reply Harness::postRaw(const std::string &path, const std::string &body, const std::string &token)
{
    return send("POST", path, body, token);
}

void Harness::createAccount(const std::string &email, const std::string &password, const std::string &name)
{
    const Reply reply = post("/dev/accounts", Json{{"email", email}, {"password", password}, {"name", name}});
    // qFail records the failure but does not throw, so the calling test continues after this
    // returns.
    if (reply.status != 201)
        QTest::qFail(qPrintable("createAccount: " + reply.error()), __FILE__, __LINE__);
}

void Harness::createMailbox(const std::string &email, const std::string &password, const std::string &provider)
{
    const Reply reply = post("/dev/mailboxes", Json{{"email", email}, {"password", password}, {"provider", provider}});
    if (reply.status != 201)
        QTest::qFail(qPrintable("createMailbox: " + reply.error()), __FILE__, __LINE__);
}

std::string Harness::login(const std::string &email, const std::string &password)
{
    const Reply reply = post("/v1/auth/login", Json{{"email", email}, {"password", password}});
    if (reply.status != 200 || !reply.json.contains("access_token")) {
        QTest::qFail(qPrintable("login: " + reply.error()), __FILE__, __LINE__);
        // An empty token makes later calls with it go out unauthenticated.
        return {};
    }
    return reply.json["access_token"].get<std::string>();
}

std::int64_t Harness::deliver(const Json &message)
{
    const Reply reply = post("/dev/deliver", message);
    if (reply.status != 200) {
        QTest::qFail(qPrintable("deliver: " + reply.error()), __FILE__, __LINE__);
        return -1;
    }
    return reply.json["uid"].get<std::int64_t>();
}

// The client is made before the thread starts, so the destructor can stop it. Token and mailbox
// are captured by value because the thread can outlive the caller's strings.
EventListener::EventListener(int port, const std::string &token, const std::string &mailbox)
{
    m_client = std::make_unique<httplib::Client>("127.0.0.1", port);
    m_thread = std::thread([this, token, mailbox] {
        httplib::Client &client = *m_client;
        client.set_url_encode(false);
        client.set_read_timeout(std::chrono::seconds(30));
        httplib::Headers headers{{"Accept", "text/event-stream"}, {"Authorization", "Bearer " + token}};
        const std::string path = "/v1/events" + (mailbox.empty() ? std::string() : "?mailbox=" + encoded(mailbox));
        auto result = client.Get(
            path, headers,
            [this](const httplib::Response &response) {
                std::lock_guard lock(m_mutex);
                // Stored as soon as the headers arrive, so status() can return while the stream is
                // still open.
                m_status = response.status;
                m_changed.notify_all();
                return true;
            },
            [this](const char *data, std::size_t length) {
                std::lock_guard lock(m_mutex);
                m_text.append(data, length);
                m_changed.notify_all();
                // Returning false makes the client abandon the transfer.
                return !m_stop.load();
            });
        std::lock_guard lock(m_mutex);
        if (result && m_status == 0)
            m_status = result->status;
        if (result && m_text.empty())
            m_text = result->body;
        // Set on failure too, so waitForEnd() and status() wake up when the connection was never
        // made.
        m_ended = true;
        m_changed.notify_all();
    });
}

EventListener::~EventListener()
{
    m_stop = true;
    // Closes the socket under the blocked read, so the reading thread ends without waiting for data.
    m_client->stop();
    if (m_thread.joinable())
        m_thread.join();
}

// Text that has already arrived counts, since the predicate is checked before sleeping. It runs
// with m_mutex held, so it must not call text(), count() or status(), which would lock again. On
// timeout the result is the predicate's last answer.
bool EventListener::waitFor(const std::function<bool(const std::string &)> &predicate, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return predicate(m_text); });
}

bool EventListener::waitForText(const std::string &needle, std::chrono::milliseconds limit)
{
    return waitFor([&](const std::string &text) { return text.find(needle) != std::string::npos; }, limit);
}

bool EventListener::waitForEnd(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_ended; });
}

std::string EventListener::text()
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

// Waits for the headers or the end of the request, for up to 20 seconds; 0 means that no status
// came.
int EventListener::status()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_status != 0 || m_ended; });
    return m_status;
}

int EventListener::count(const std::string &event)
{
    // The closing newline keeps a name from matching a longer one: "event: new\n" is not found in
    // "event: newer\n".
    const std::string needle = "event: " + event + "\n";
    const std::string all = text();
    int found = 0;
    for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1))
        ++found;
    return found;
}
