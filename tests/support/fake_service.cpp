// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Runs a small scripted HTTP server on loopback for tests. Bytes from each socket are buffered
// until a request and its body are complete; the request is then parsed, recorded, wrapped in an
// exchange and matched to a route by method and path. A route answers through its handler or its
// queued responses, and the exchange writes the reply whole, in chunks, later on release, or cut
// short. Routes must be set before their request arrives, since an unknown one gets a 404 at once.
// Everything moves through Qt events, so the test has to keep the event loop running.
QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

// Dispatch builds this key from the raw path, so a route must be registered still percent-encoded
// and without its query: "GET /a%20b", not "GET /a b".
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

} // namespace

// Gives the first match when a key is repeated. A key sent without a value yields an empty string,
// while a missing key yields nullopt.
std::optional<QString> RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

nlohmann::ordered_json RecordedRequest::json() const
{
    // The last argument turns exceptions off: a body that is not valid JSON gives a discarded
    // value, which the caller can test with is_discarded().
    return nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

FakeResponse FakeResponse::json(int status, const QByteArray &body)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

FakeResponse FakeResponse::empty(int status)
{
    FakeResponse r;
    r.status = status;
    return r;
}

FakeResponse FakeResponse::events(const QByteArray &firstChunk)
{
    FakeResponse r;
    r.status = 200;
    r.body = firstChunk;
    r.stream = true;
    r.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    return r;
}

FakeExchange::FakeExchange(QTcpSocket *socket, RecordedRequest request, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_request(std::move(request))
{
    connect(socket, &QTcpSocket::disconnected, this, &FakeExchange::closed);
}

bool FakeExchange::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void FakeExchange::respond(const FakeResponse &response)
{
    // An exchange answers once; later calls do nothing. A held response does not count as an
    // answer yet, so another response may still overtake it, and release() then has no effect.
    if (!m_socket || m_answered)
        return;
    if (response.hold) {
        m_held = response;
        // Cleared in the stored copy, or release() would pass it back to respond() only to be held
        // again.
        m_held->hold = false;
        return;
    }
    m_answered = true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonFor(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.stream) {
        // Must be set before the first chunk, because write() drops everything while the exchange
        // is not streaming.
        m_streaming = true;
        head += "Transfer-Encoding: chunked\r\n\r\n";
        m_socket->write(head);
        if (!response.body.isEmpty())
            write(response.body);
        m_socket->flush();
        return;
    }
    // The length is that of the full body even when the reply is cut. With 10 bytes and a cut
    // after 4, the client is promised 10, receives 4 and then loses the connection.
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    if (response.cutAfter) {
        m_socket->write(head + response.body.left(*response.cutAfter));
        m_socket->flush();
        cut();
        return;
    }
    m_socket->write(head + response.body);
    m_socket->flush();
}

void FakeExchange::release()
{
    if (m_held) {
        // Copied out first, since the reset destroys the stored response that respond() is about
        // to read.
        const FakeResponse response = *m_held;
        m_held.reset();
        respond(response);
    }
}

void FakeExchange::write(const QByteArray &bytes)
{
    // An empty chunk would be written as size 0, which in chunked encoding ends the body, so empty
    // input is skipped.
    if (!m_socket || !m_streaming || bytes.isEmpty())
        return;
    // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
    m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    m_socket->flush();
}

void FakeExchange::end()
{
    if (!m_socket || !m_streaming)
        return;
    // The zero chunk ends the body but leaves the connection open for another request.
    m_socket->write("0\r\n\r\n");
    m_socket->flush();
    m_streaming = false;
}

void FakeExchange::cut()
{
    if (m_socket) {
        // abort() discards whatever is still waiting to be sent, so the bytes written so far are
        // pushed out first.
        m_socket->flush();
        m_socket->abort();
    }
}

FakeService::FakeService(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::onNewConnection);
    // Port 0 lets the system pick a free port, so services can run side by side; baseUrl() reports
    // the one chosen.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("FakeService: cannot listen on loopback");
}

FakeService::~FakeService()
{
    m_server.close();
}

QUrl FakeService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FakeService::on(const QByteArray &method, const QString &path, FakeResponse response)
{
    m_routes[routeKey(method, path)].responses.push_back(std::move(response));
}

void FakeService::on(const QByteArray &method, const QString &path, std::function<void(FakeExchange *)> handler)
{
    // A handler replaces the one set before it and takes precedence over responses queued for the
    // same route.
    m_routes[routeKey(method, path)].handler = std::move(handler);
}

QList<RecordedRequest> FakeService::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &r : m_requests) {
        if (r.method == method && QString::fromLatin1(r.rawPath) == path)
            out.append(r);
    }
    return out;
}

QList<FakeExchange *> FakeService::exchanges() const
{
    QList<FakeExchange *> out;
    for (const auto &e : m_exchanges) {
        if (e)
            out.append(e);
    }
    return out;
}

int FakeService::openConnections() const
{
    int n = 0;
    // Each accepted socket has a buffer entry until it disconnects, so the keys double as the list
    // of connections.
    for (auto *socket : m_buffers.keys()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

bool FakeService::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void FakeService::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeService::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        // The headers are still incomplete; the bytes stay buffered until the next readyRead.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype q = target.indexOf('?');
        request.rawPath = q < 0 ? target : target.left(q);
        request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
        request.path = QUrl::fromPercentEncoding(request.rawPath);
        if (!request.rawQuery.isEmpty()) {
            for (const QByteArray &pair : request.rawQuery.split('&')) {
                const qsizetype eq = pair.indexOf('=');
                const QByteArray k = eq < 0 ? pair : pair.left(eq);
                const QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
                // Plus signs become spaces before percent-decoding, so an encoded plus survives:
                // "a+b%2Bc" gives "a b+c".
                request.query.append({QUrl::fromPercentEncoding(QByteArray(k).replace('+', ' ')),
                                      QUrl::fromPercentEncoding(QByteArray(v).replace('+', ' '))});
            }
        }
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            // Names are stored in lower case, so tests must look headers up that way.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.insert(name, value);
            if (name == "content-length")
                contentLength = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". If it starts at byte 80 and the body has 5 bytes,
        // 89 are needed, and with fewer the request waits.
        const qsizetype total = headerEnd + 4 + contentLength;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, total);
        // Recorded before dispatch, so a handler already finds its own request in the list.
        m_requests.append(request);
        auto *exchange = new FakeExchange(socket, request, this);
        m_exchanges.append(exchange);
        dispatch(exchange);
    }
}

void FakeService::dispatch(FakeExchange *exchange)
{
    // A directly connected slot runs before the route and may answer first; the route's response
    // is then ignored, though it still uses up its turn.
    Q_EMIT requestReceived(exchange);
    auto it = m_routes.find(routeKey(exchange->request().method, QString::fromLatin1(exchange->request().rawPath)));
    if (it == m_routes.end()) {
        exchange->respond(FakeResponse::json(404, R"({"error":"Não encontrado."})"));
        return;
    }
    Route &route = it.value();
    // The handler has to answer, now or later, as nothing is sent on its behalf.
    if (route.handler) {
        route.handler(exchange);
        return;
    }
    // Has to come before the index is worked out: with no responses, size minus 1 would wrap
    // around to a huge number.
    if (route.responses.empty()) {
        exchange->respond(FakeResponse::json(404, R"({"error":"Não encontrado."})"));
        return;
    }
    // Each queued answer is used once, in order; the last one then repeats.
    const std::size_t index = std::min(route.next, route.responses.size() - 1);
    // The counter may run past the end, as the minimum above limits it: two responses are used as
    // 0, 1, 1 and so on.
    ++route.next;
    exchange->respond(route.responses[index]);
}
