// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_proxy.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <utility>

namespace {

// The first matching line wins, ignoring case. A missing header gives an empty value, which the
// Content-Length caller turns into 0, so a request without one counts as having no body.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// One client connection and the single request it carries. The request ends in one of three ways:
// an injected answer, a hold until releaseHeld(), or a forward to the service. Whichever it is,
// finish() runs once, takes the exchange off the proxy's list and schedules its deletion.
class FaultProxy::Exchange : public QObject
{
public:
    Exchange(FaultProxy *proxy, QTcpSocket *client)
        : m_proxy(proxy)
        , m_client(client)
    {
        // The exchange takes the socket over from the server, so deleting the exchange deletes the
        // client socket too.
        client->setParent(this);
        QObject::connect(client, &QTcpSocket::readyRead, this, [this] { readRequest(); });
        QObject::connect(client, &QTcpSocket::disconnected, this, [this] { finish(); });
    }

    // False until the head of the service's answer has shown an event stream, so a request still
    // waiting or held is not counted.
    [[nodiscard]] bool isStream() const { return m_stream && !m_done; }
    // Only sets a flag; the connection drops in forwardAnswer() when the next event arrives, since
    // the cut has to fall inside one.
    void cut() { m_cutPending = true; }
    void silence() { m_silent = true; }

private:
    // Runs on every arrival of bytes and returns until the whole request is buffered. With the
    // blank line at offset 100 and a Content-Length of 20, it waits for 100 + 4 + 20 = 124 bytes.
    void readRequest()
    {
        if (m_handled)
            return;
        m_request += m_client->readAll();
        const qsizetype end = m_request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        QList<QByteArray> lines = m_request.left(end).split('\n');
        for (QByteArray &line : lines)
            line = line.trimmed();
        const qsizetype bodyLength = headerValue(lines, "Content-Length").toLongLong();
        if (m_request.size() < end + 4 + bodyLength)
            return;
        // From here on, further bytes from the client are ignored, so a request cannot be answered
        // or forwarded twice.
        m_handled = true;

        const QList<QByteArray> requestLine = lines.value(0).split(' ');
        const QByteArray method = requestLine.value(0);
        const QByteArray path = requestLine.value(1);
        const QByteArray authorization = headerValue(lines, "Authorization");
        if (authorization.startsWith("Bearer "))
            m_proxy->m_tokens.insert(authorization.mid(7).trimmed());
        // Recorded before any fault or hold is chosen, so requestsTo() also counts requests that
        // never reach the service.
        m_proxy->m_seen.append({method, path});

        // Lasting rules go first: while one matches, a one-shot for the same path is not used up.
        for (const Lasting &rule : std::as_const(m_proxy->m_lasting)) {
            if (rule.method == method && path.startsWith(rule.pathPrefix)) {
                ++m_proxy->m_counters.serverErrors;
                answer(rule.status, rule.body, rule.contentType);
                return;
            }
        }

        for (qsizetype i = 0; i < m_proxy->m_oneShots.size(); ++i) {
            // A copy, because removeAt() destroys the element while its status is still needed.
            const OneShot shot = m_proxy->m_oneShots.at(i);
            if (shot.method == method && path.startsWith(shot.pathPrefix)) {
                m_proxy->m_oneShots.removeAt(i);
                ++m_proxy->m_counters.serverErrors;
                answer(shot.status, R"({"error":"Falha simulada.","code":"injected"})");
                return;
            }
        }
        // Random faults hit GET requests only. One draw from [0, 1) decides both kinds: with
        // serverErrors 0.1 and malformed 0.05, a draw of 0.07 gives a 500, 0.12 gives broken JSON
        // and 0.4 goes through.
        if (method == "GET") {
            const double draw = m_proxy->m_random.generateDouble();
            if (draw < m_proxy->m_faults.serverErrors) {
                ++m_proxy->m_counters.serverErrors;
                answer(500, R"({"error":"Erro interno do servidor.","code":"internal"})");
                return;
            }
            if (draw < m_proxy->m_faults.serverErrors + m_proxy->m_faults.malformed) {
                ++m_proxy->m_counters.malformed;
                // The Content-Length matches this cut-off text, so the HTTP answer is complete and
                // only parsing its JSON fails.
                answer(200, R"({"messages": [{"uid": 1, "subj)");
                return;
            }
        }

        // Kept in members because forward() may run much later, from releaseHeld(), when these
        // locals are gone.
        m_lines = lines;
        m_end = end;
        m_bodyLength = bodyLength;
        m_path = path;
        for (const Held &rule : std::as_const(m_proxy->m_holds)) {
            if (rule.method == method && path.startsWith(rule.pathPrefix)) {
                m_proxy->m_held.append(this);
                return;
            }
        }
        forward();
    }

public:
    void forward()
    {
        const QList<QByteArray> &lines = m_lines;
        const qsizetype end = m_end;
        const qsizetype bodyLength = m_bodyLength;
        const QByteArray &path = m_path;
        // Forward with a connection of its own: one request, then both sides close.
        // The service answers only requests addressed to itself, so the Host names the service, as a
        // reverse proxy's would.
        QByteArray head = lines.value(0) + "\r\n";
        const QByteArray host = m_proxy->m_upstream.host().toLatin1();
        // An IPv6 host needs brackets to set it apart from the port: ::1 becomes [::1]:8080.
        head += "Host: " + (host.contains(':') ? '[' + host + ']' : host) + ':'
            + QByteArray::number(m_proxy->m_upstream.port()) + "\r\n";
        // Starts at 1 because the request line is already in the head. Connection headers are
        // dropped in favour of the single "Connection: close" added below.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray lower = lines.at(i).toLower();
            if (lower.startsWith("connection:") || lower.startsWith("keep-alive:") || lower.startsWith("host:")
                || lines.at(i).isEmpty())
                continue;
            head += lines.at(i) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        const QByteArray outgoing = head + m_request.mid(end + 4, bodyLength);
        // Only answers from these paths are searched for tokens.
        m_scanTokens = path.startsWith("/v1/auth/");

        m_upstream = new QTcpSocket(this);
        QObject::connect(m_upstream, &QTcpSocket::connected, this, [this, outgoing] { m_upstream->write(outgoing); });
        QObject::connect(m_upstream, &QTcpSocket::readyRead, this, [this] { forwardAnswer(); });
        QObject::connect(m_upstream, &QTcpSocket::disconnected, this, [this] { upstreamClosed(); });
        // A refused connection never emits disconnected(), so errors must end the exchange as
        // well. A close by the service is left out because disconnected() follows it.
        QObject::connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                upstreamClosed();
        });
        ++m_proxy->m_counters.forwarded;
        m_upstream->connectToHost(m_proxy->m_upstream.host(), quint16(m_proxy->m_upstream.port()));
    }

    void answer(int status, const QByteArray &body, const QByteArray &contentType = "application/json; charset=utf-8")
    {
        m_client->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status)
                        + "\r\n"
                          "Content-Type: "
                        + contentType
                        + "\r\n"
                          "Content-Length: "
                        + QByteArray::number(body.size())
                        + "\r\n"
                          "Connection: close\r\n\r\n"
                        + body);
        // Closes once the pending bytes are written; the client's disconnected() then leads to
        // finish().
        m_client->disconnectFromHost();
    }

    void forwardAnswer()
    {
        if (m_done)
            return;
        QByteArray data = m_upstream->readAll();
        // The kind of answer is settled before the first byte goes to the client.
        if (!m_sentAny && data.contains("\r\n\r\n")) {
            const QByteArray head = data.left(data.indexOf("\r\n\r\n")).toLower();
            m_stream = head.contains("content-type: text/event-stream");
        }
        // Comes before the silence check, so a silenced stream can still be cut. Chunks without an
        // event pass on and the cut stays pending.
        if (m_stream && m_cutPending) {
            const qsizetype event = data.indexOf("data:");
            if (event >= 0) {
                // Half an event, then the connection drops.
                m_client->write(data.left(event + 3));
                // abort() discards unwritten data, so the half event has to be pushed out first.
                m_client->flush();
                ++m_proxy->m_counters.streamsCut;
                m_client->abort();
                finish();
                return;
            }
        }
        // The bytes are read and dropped while both connections stay open, so openStreams() still
        // counts this stream.
        if (m_stream && m_silent)
            return; // held open, saying nothing
        // The size is checked before appending, so the copy stops growing once it has reached 1
        // MiB.
        if (m_scanTokens && m_answerCopy.size() < (1 << 20))
            m_answerCopy += data;
        m_sentAny = m_sentAny || !data.isEmpty();
        m_client->write(data);
    }

    void upstreamClosed()
    {
        if (m_done)
            return;
        if (m_upstream->bytesAvailable() > 0)
            forwardAnswer();
        // Forwarding the last bytes may have cut the stream and finished the exchange.
        if (m_done)
            return;
        static const QRegularExpression token(QStringLiteral(R"re("(?:access|refresh)_token"\s*:\s*"([^"]+)")re"));
        for (auto it = token.globalMatch(QString::fromUtf8(m_answerCopy)); it.hasNext();)
            m_proxy->m_tokens.insert(it.next().captured(1).toUtf8());
        // Service down or gone mid-answer: the client sees its connection close, as it would without us.
        if (m_sentAny)
            m_client->disconnectFromHost();
        else
            m_client->abort();
        finish();
    }

    void finish()
    {
        if (m_done)
            return;
        // Set before the abort, whose disconnected() signal re-enters upstreamClosed() and must
        // find the exchange done.
        m_done = true;
        if (m_upstream)
            m_upstream->abort();
        m_proxy->m_exchanges.removeOne(this);
        // Deletion is deferred because this usually runs inside a signal of a socket the exchange
        // owns.
        deleteLater();
    }

    FaultProxy *m_proxy;
    QTcpSocket *m_client;
    QTcpSocket *m_upstream = nullptr;
    QByteArray m_request;
    QList<QByteArray> m_lines;
    qsizetype m_end = 0;
    qsizetype m_bodyLength = 0;
    QByteArray m_path;
    QByteArray m_answerCopy;
    bool m_handled = false;
    bool m_stream = false;
    bool m_cutPending = false;
    bool m_silent = false;
    bool m_scanTokens = false;
    bool m_sentAny = false;
    bool m_done = false;
};

FaultProxy::FaultProxy(quint32 seed)
    : m_random(seed)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // Port 0 lets the system pick a free one, which url() reports.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FaultProxy::~FaultProxy()
{
    m_server.close();
    const auto exchanges = m_exchanges;
    m_exchanges.clear();
    // Exchanges have no parent object, so those still listed are deleted here; finished ones have
    // already left the list.
    qDeleteAll(exchanges);
}

QUrl FaultProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

// Each call fails one request: two calls with the same prefix fail the next two, oldest entry
// first.
void FaultProxy::failNext(const QByteArray &method, const QByteArray &pathPrefix, int status)
{
    m_oneShots.append({method, pathPrefix, status});
}

void FaultProxy::failAll(const QByteArray &method, const QByteArray &pathPrefix, int status,
                         const QByteArray &contentType, const QByteArray &body)
{
    m_lasting.append({method, pathPrefix, status, contentType, body});
}

// Holds are checked after all faults, so a request that draws a fault is answered at once.
void FaultProxy::holdAll(const QByteArray &method, const QByteArray &pathPrefix)
{
    m_holds.append({method, pathPrefix});
}

void FaultProxy::releaseHeld()
{
    m_holds.clear();
    // Weak pointers, because a client may hang up while held and its exchange be deleted; those
    // entries are null and skipped.
    const QList<QPointer<Exchange>> held = std::exchange(m_held, {});
    for (const QPointer<Exchange> &exchange : held) {
        if (exchange)
            exchange->forward();
    }
}

// Affects only streams open now; later ones speak normally.
void FaultProxy::silenceStreams()
{
    for (Exchange *exchange : std::as_const(m_exchanges)) {
        if (exchange->isStream())
            exchange->silence();
    }
}

// Matches by prefix, so "/v1/a" also counts "/v1/abc".
int FaultProxy::requestsTo(const QByteArray &method, const QByteArray &pathPrefix) const
{
    return int(std::count_if(m_seen.cbegin(), m_seen.cend(), [&](const auto &seen) {
        return seen.first == method && seen.second.startsWith(pathPrefix);
    }));
}

void FaultProxy::cutStreams()
{
    for (Exchange *exchange : std::as_const(m_exchanges)) {
        if (exchange->isStream())
            exchange->cut();
    }
}

int FaultProxy::openStreams() const
{
    return int(std::count_if(m_exchanges.cbegin(), m_exchanges.cend(), [](Exchange *e) { return e->isStream(); }));
}

void FaultProxy::accept()
{
    // Takes every waiting connection, as several may be queued by the time the signal is handled.
    while (QTcpSocket *client = m_server.nextPendingConnection())
        m_exchanges.append(new Exchange(this, client));
}
