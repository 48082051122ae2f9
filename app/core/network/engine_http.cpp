// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/engine_http.h"

#include "core/network/endpoints.h"
#include "core/network/sse_parser.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Carries requests to the service and keeps the access token, the reachability state and the event
// stream in step. The JSON helpers go through json() to send(), which uses exchange() for one
// transfer and, after a 401, refresh() and a second exchange(). A failure to reach the service
// starts a probe that repeats until the outage ends. EventSession listens on a connection of its
// own but shares the engine's token, renewal and reachability state. Coroutines that use the
// engine after a co_await hold a QPointer to it, since it may be destroyed while they are
// suspended.
const QByteArray kJson = QByteArrayLiteral("application/json");

/** Errors below 200 are the transport's (connection, DNS, TLS, proxy); above, Qt mirrors an HTTP status. */
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString queryString(const Query &query)
{
    QString out;
    for (const auto &[key, value] : query) {
        if (!out.isEmpty())
            out.append(QLatin1Char('&'));
        // Reserved characters are encoded, so "a&b" becomes a%26b and cannot start another pair.
        // urlFor() sets the result in StrictMode, which takes this encoding as given.
        out.append(QString::fromLatin1(QUrl::toPercentEncoding(key)));
        out.append(QLatin1Char('='));
        out.append(QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return out;
}

/**
 * Drops a reply once nothing moved for its window: any progress either way starts the window
 * again, so a large transfer that keeps moving is never cut.
 */
class TransferTimeout : public std::enable_shared_from_this<TransferTimeout>
{
public:
    /** `onIdle` runs when the window passed without progress; without one, the reply is aborted. */
    TransferTimeout(Scheduler &scheduler, QNetworkReply *reply, std::chrono::milliseconds window,
                    std::function<void()> onIdle = {})
        : m_scheduler(scheduler)
        , m_reply(reply)
        , m_window(window)
        , m_lastActivity(scheduler.now())
        , m_onIdle(std::move(onIdle))
    {
    }

    // Cancels the pending check, so a finished transfer leaves no timer behind.
    ~TransferTimeout() { m_call.cancel(); }

    // Needs an object already owned by a shared_ptr: before that weak_from_this() is empty, and
    // neither the progress signals nor the check would reach it. They hold weak pointers only, so
    // the owner must keep its reference for as long as the reply is to be watched.
    void start()
    {
        const auto touch = [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->m_lastActivity = self->m_scheduler.now();
        };
        // Qt throttles the progress signals; readyRead comes with every arrival.
        QObject::connect(m_reply, &QNetworkReply::uploadProgress, m_reply, touch);
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, m_reply, touch);
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, touch);
        QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, touch);
        arm(m_window);
    }

private:
    void arm(std::chrono::milliseconds delay)
    {
        m_call = m_scheduler.schedule(delay, [weak = weak_from_this()] {
            // The locked pointer keeps this object alive while check() runs. For an event stream,
            // onIdle leads to dropReply(), which resets the session's own reference in the middle
            // of the call.
            if (auto self = weak.lock())
                self->check();
        });
    }

    // Progress only moves a timestamp; the timer is not restarted for it. With a 15 s window and
    // the last progress at 10 s, the check at 15 s finds 5 s idle and arms again for 10 s, so the
    // next one comes at 25 s, a full window after that progress.
    void check()
    {
        if (!m_reply || m_reply->isFinished())
            return;
        const std::chrono::milliseconds idle{m_lastActivity.msecsTo(m_scheduler.now())};
        if (idle < m_window) {
            arm(m_window - idle);
            return;
        }
        if (m_onIdle) {
            m_onIdle();
            return;
        }
        // Reported as a transport error (operation cancelled), which is "offline".
        m_reply->abort();
    }

    Scheduler &m_scheduler;
    // Not owned. It turns null when the reply is destroyed, and check() then stops.
    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_window;
    QDateTime m_lastActivity;
    std::function<void()> m_onIdle;
    ScheduledCall m_call;
};

} // namespace

// A body of 1 MiB gives 1048576 * 1000 / 262144 = 4000 ms, so a base of 15 s becomes 19 s.
// Multiplying before dividing keeps fractions of a second, and a negative size counts as zero.
std::chrono::milliseconds EngineHttp::timeoutFor(std::chrono::milliseconds base, qint64 bodyBytes)
{
    return base + std::chrono::milliseconds(std::max<qint64>(0, bodyBytes) * 1000 / bytesPerExtraSecond);
}

Failure EngineHttp::failureFor(int status, const QByteArray &body)
{
    // The fallback text stays when the body is not a JSON object or its "error" is not a string.
    // Only a 401 sets the unauthorized flag.
    Failure failure{QStringLiteral("Erro %1").arg(status), status == 401, std::nullopt};
    if (const auto parsed = json::parse(body); parsed && parsed->is_object()) {
        if (const auto it = parsed->find("error"); it != parsed->end() && it->is_string())
            failure.message = json::qstr(it->get<std::string>());
        if (const auto it = parsed->find("code"); it != parsed->end() && it->is_string())
            failure.code = json::qstr(it->get<std::string>());
    }
    return failure;
}

// One renewal shared by its callers. It is held by shared_ptr because m_refreshing lets go of it
// before the waiters have read the result.
struct EngineHttp::Flight : QObject {
    Q_OBJECT
public:
    bool done = false;
    Renewal result = Renewal::unavailable;
    int waiters = 0;
Q_SIGNALS:
    void finished();
};

int EngineHttp::refreshWaiters() const
{
    return m_refreshing ? m_refreshing->waiters : 0;
}

// A client passed in stays the caller's: it is not reparented and is kept as a raw pointer, so it
// must outlive this object.
EngineHttp::EngineHttp(QUrl baseUri, QNetworkAccessManager *client, QObject *parent)
    : QObject(parent)
    , m_baseUri(std::move(baseUri))
    , m_client(client ? client : new QNetworkAccessManager(this))
{
}

EngineHttp::~EngineHttp() = default;

void EngineHttp::warmUp(int connections)
{
    const QString host = m_baseUri.host();
    if (host.isEmpty())
        return;
    const bool tls = m_baseUri.scheme() == QLatin1String("https");
    const auto port = quint16(m_baseUri.port(tls ? 443 : 80));
    for (int i = 0; i < connections; ++i) {
#if QT_CONFIG(ssl)
        // Without TLS support in Qt, an https address opens nothing here instead of falling back
        // to a plain connection. The connections belong to m_client, so event streams, which use
        // their own manager, do not profit from them.
        if (tls) {
            m_client->connectToHostEncrypted(host, port);
            continue;
        }
#endif
        if (!tls)
            m_client->connectToHost(host, port);
    }
}

QUrl EngineHttp::urlFor(const QString &path, const Query &query) const
{
    QUrl url = m_baseUri;
    // The path arrives already encoded. QUrl's default mode would encode the percent sign again
    // and turn %2F into %252F. Whatever path the base address has is replaced.
    url.setPath(path, QUrl::StrictMode);
    // A null string removes the query altogether, including one from the base address, and leaves
    // no trailing "?".
    if (!query.isEmpty())
        url.setQuery(queryString(query), QUrl::StrictMode);
    else
        url.setQuery(QString());
    return url;
}

QNetworkRequest EngineHttp::requestFor(const QString &path, const Query &query, const QByteArray &accept) const
{
    QNetworkRequest request(urlFor(path, query));
    request.setRawHeader("Accept", accept);
    // 3xx answers are the caller's to see, and a redirect must never carry the token elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Read at each call, so the second exchange() after a renewal carries whatever
    // setAccessToken() stored in the meantime.
    if (m_accessToken)
        request.setRawHeader("Authorization", "Bearer " + m_accessToken->toUtf8());
    return request;
}

// Takes its arguments by value because the coroutine goes on after the caller's expression has
// ended, when a reference could dangle. An answer of any status is returned, 4xx and 5xx included;
// judging it is left to send().
QCoro::Task<HttpResponse> EngineHttp::exchange(QByteArray method, QString path, Query query, std::optional<Json> body,
                                               std::chrono::milliseconds timeout)
{
    QNetworkRequest request = requestFor(path, query, kJson);
    QByteArray payload;
    if (body) {
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
        payload = json::dump(*body);
    }
    // Uses deleteLater because the coroutine may resume from inside the reply's own finished
    // signal, where deleting it directly would destroy the sender.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_client->sendCustomRequest(request, method, payload), [](QNetworkReply *r) { r->deleteLater(); });
    // This local is the only owning reference, so the watch lasts until the coroutine ends.
    const auto watchdog = std::make_shared<TransferTimeout>(*m_scheduler, reply.get(),
                                                            timeoutFor(timeout, payload.size()));
    watchdog->start();
    QPointer<EngineHttp> self = this;
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Both tests are needed: a connection that breaks in mid-body has a status and a transport
    // error, and its partial body must not pass for an answer.
    if (!status.isValid() || isTransportError(reply->error())) {
        if (self)
            self->noteUnreachable(Unreachable::transport);
        throw Failure{failure_text::offline};
    }
    if (self)
        self->noteAnswered(status.toInt());
    co_return HttpResponse{status.toInt(), reply->readAll()};
}

// Signals only a real change. In a transport outage a 500 is enough to end it; in a renewal outage
// a 401 or 500 changes nothing and a 204 ends it.
void EngineHttp::noteAnswered(int status)
{
    if (m_unreachable == Unreachable::no || (m_unreachable == Unreachable::renewal && (status < 200 || status >= 300)))
        return;
    m_probe.cancel();
    m_unreachable = Unreachable::no;
    Q_EMIT reachableChanged();
}

void EngineHttp::noteUnreachable(Unreachable cause)
{
    // The first cause stands: while an outage is recorded, another one neither replaces it nor
    // starts a second probe.
    if (cause == Unreachable::no || m_unreachable != Unreachable::no)
        return;
    m_unreachable = cause;
    scheduleProbe();
    Q_EMIT reachableChanged();
}

// Fires once; probe() schedules the next round itself when the service is still not usable. The
// QPointer covers a scheduler that outlives the engine.
void EngineHttp::scheduleProbe()
{
    m_probe = m_scheduler->schedule(probeInterval, [self = QPointer<EngineHttp>(this)] {
        if (self)
            self->probe();
    });
}

QCoro::Task<> EngineHttp::probe()
{
    QPointer<EngineHttp> self = this;
    if (m_unreachable == Unreachable::renewal) {
        // What failed is what is tried again; a refusal ends the session elsewhere, and the outage with it.
        const Renewal renewal = co_await refresh(QStringLiteral("/"));
        // runRefresh() may have ended the outage already through noteAnswered(), and then nothing
        // is left to do here.
        if (!self || self->m_unreachable != Unreachable::renewal)
            co_return;
        // noteUnreachable() in runRefresh() returned early because the outage was already
        // recorded, so the next probe has to be scheduled here.
        if (renewal == Renewal::unavailable) {
            self->scheduleProbe();
        } else {
            self->m_unreachable = Unreachable::no;
            Q_EMIT self->reachableChanged();
        }
        co_return;
    }
    // Any answer at all says the service is back; no token goes with it.
    QNetworkRequest request(urlFor(QStringLiteral("/"), {}));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(m_client->head(request),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    const auto watchdog = std::make_shared<TransferTimeout>(*m_scheduler, reply.get(), requestTimeout);
    watchdog->start();
    co_await reply.get();
    // Another request may have ended this outage during the HEAD. A newer outage of the renewal
    // has its own probe, and this one must not add a second.
    if (!self || self->m_unreachable != Unreachable::transport)
        co_return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isTransportError(reply->error()))
        self->noteAnswered(status.toInt());
    else
        self->scheduleProbe();
}

QCoro::Task<HttpResponse> EngineHttp::send(QByteArray method, QString path, Query query, std::optional<Json> body,
                                           std::chrono::milliseconds timeout)
{
    QPointer<EngineHttp> self = this;
    // Passed as copies, not moved, because the same request may have to be sent again below.
    HttpResponse response = co_await exchange(method, path, query, body, timeout);
    if (response.status == 401) {
        const Renewal renewal = self ? co_await refresh(path) : Renewal::unavailable;
        // The session stands until a renewal is refused: anything short of that is "no service".
        if (renewal == Renewal::unavailable || !self)
            throw Failure{failure_text::offline};
        // A refused renewal skips this block, so the first 401 reaches failureFor() and becomes an
        // unauthorized Failure. A second 401 after a renewal that worked is reported as offline
        // and leaves the session alone.
        if (renewal == Renewal::renewed) {
            response = co_await exchange(method, path, query, body, timeout);
            if (response.status == 401)
                throw Failure{failure_text::offline};
        }
    }
    // Redirects are not followed, so a 3xx passes this check and reaches the caller.
    if (response.status >= 400)
        throw failureFor(response.status, response.body);
    co_return response;
}

QCoro::Task<Json> EngineHttp::json(QByteArray method, QString path, Query query, std::optional<Json> body)
{
    const HttpResponse response = co_await send(std::move(method), std::move(path), std::move(query), std::move(body));
    if (response.body.isEmpty())
        co_return Json::object();
    auto parsed = json::parse(response.body);
    if (!parsed || !parsed->is_object())
        throw Failure{failure_text::badAnswer};
    co_return std::move(*parsed);
}

QCoro::Task<Json> EngineHttp::getJson(QString path, Query query)
{
    co_return co_await json("GET", std::move(path), std::move(query), std::nullopt);
}

QCoro::Task<Json> EngineHttp::postJson(QString path, std::optional<Json> body, Query query)
{
    co_return co_await json("POST", std::move(path), std::move(query), std::move(body));
}

QCoro::Task<Json> EngineHttp::putJson(QString path, Json body, Query query)
{
    co_return co_await json("PUT", std::move(path), std::move(query), std::move(body));
}

QCoro::Task<Json> EngineHttp::patchJson(QString path, Json body)
{
    co_return co_await json("PATCH", std::move(path), {}, std::move(body));
}

QCoro::Task<Json> EngineHttp::deleteJson(QString path)
{
    co_return co_await json("DELETE", std::move(path), {}, std::nullopt);
}

QCoro::Task<QByteArray> EngineHttp::getBytes(QString path, Query query)
{
    const HttpResponse response = co_await send("GET", std::move(path), std::move(query), std::nullopt,
                                                transferTimeout);
    co_return response.body;
}

QCoro::Task<Renewal> EngineHttp::refresh(QString path)
{
    // A refresher that sends its request through this engine would otherwise, on a 401, wait for
    // the very flight it is running in.
    if (!m_refresher || path == endpoints::login || path == endpoints::refresh)
        co_return Renewal::refused;
    std::shared_ptr<Flight> flight = m_refreshing;
    if (!flight) {
        flight = std::make_shared<Flight>();
        // Stored before the start, because a QCoro task runs at once and the refresher may finish
        // without suspending; runRefresh() must then find this flight here to clear it.
        m_refreshing = flight;
        // The returned task is dropped on purpose: the coroutine goes on by itself and holds the
        // flight through its parameter.
        runRefresh(flight);
    }
    // A flight that finished at once has already emitted its signal, and waiting for it now would
    // never end.
    if (!flight->done) {
        ++flight->waiters;
        co_await qCoro(flight.get(), &Flight::finished);
    }
    // Reads only the local flight, so this works even when the engine was destroyed during the
    // wait.
    co_return flight->result;
}

QCoro::Task<> EngineHttp::runRefresh(std::shared_ptr<Flight> flight)
{
    QPointer<EngineHttp> self = this;
    Renewal result = Renewal::unavailable;
    try {
        result = co_await m_refresher();
    } catch (...) {
        // Whatever went wrong, the service did not refuse the session.
        result = Renewal::unavailable;
    }
    // Cleared before the waiters resume, so one that meets another 401 starts a new renewal
    // instead of joining a finished one.
    if (self && m_refreshing == flight)
        m_refreshing.reset();
    // Both renewed and refused are decisions of the service, so either ends a renewal outage. The
    // 200 stands for the success that noteAnswered() asks for in that state.
    if (self && result == Renewal::unavailable)
        self->noteUnreachable(Unreachable::renewal);
    else if (self && self->m_unreachable == Unreachable::renewal)
        self->noteAnswered(200);
    // Set before the signal, since waiters resume on it and read the result straight away.
    flight->result = result;
    flight->done = true;
    Q_EMIT flight->finished();
}

// ---------------------------------------------------------------------------------------------
// Server-sent events

namespace {

// Looks only at the part before the first ";", so "Text/Event-Stream; charset=utf-8" matches and a
// missing header does not.
bool isEventStream(const QString &contentType)
{
    return contentType.section(QLatin1Char(';'), 0, 0)
               .trimmed()
               .compare(QLatin1String("text/event-stream"), Qt::CaseInsensitive)
        == 0;
}

/**
 * One listened event stream: its connection, its framing, its idle watchdog and at most one
 * renewal on 401. Only a 2xx that is an event stream opens it; anything else is a failure.
 */
class EventSession : public QObject
{
    Q_OBJECT
public:
    // Created without a parent and owned by nobody: cancel() and finish() end its life through
    // deleteLater().
    EventSession(EngineHttp *http, Query query, StreamController<ServerEvent> out)
        : m_http(http)
        , m_query(std::move(query))
        , m_out(std::move(out))
        , m_parser([this](ServerEvent event) { m_out.add(event); })
    {
        // A stream holds its connection for as long as it lives; its own manager keeps it from
        // taking one of the few per-host connections that ordinary requests share.
        m_nam = new QNetworkAccessManager(this);
    }

    // Runs a second time, with `retried` set, after a renewal. The parser needs no reset, because
    // the body of the 401 answer was not fed to it.
    void open(bool retried)
    {
        m_retried = retried;
        m_headersHandled = false;
        if (!m_http) {
            fail(failure_text::offline);
            return;
        }
        QNetworkRequest request = m_http->requestFor(endpoints::events, m_query,
                                                     QByteArrayLiteral("text/event-stream"));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        m_reply = m_nam->get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &EventSession::onHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &EventSession::onReadyRead);
        connect(m_reply, &QNetworkReply::finished, this, &EventSession::onFinished);
        // A half-open connection (after sleep, a network change) says nothing: the service's
        // keep-alives stop, and the watchdog ends the stream so the listener reconnects.
        m_watchdog = std::make_shared<TransferTimeout>(
            m_http->scheduler(), m_reply, EngineHttp::eventsIdleTimeout,
            [this] { fail(m_headersHandled ? failure_text::eventsDropped : failure_text::offline); });
        m_watchdog->start();
    }

    void cancel()
    {
        // A renewal may be under way with no reply to drop; renewAndReopen() reads this flag and
        // then opens nothing.
        m_cancelled = true;
        dropReply();
        // Deferred, because a listener may cancel from inside an event that the parser is still
        // delivering, with this object's methods on the stack.
        deleteLater();
    }

private:
    // Leaves m_reply null, which the slots take as "nothing more to read". fail() reaches it
    // twice, directly and through finish(); the second call finds nothing to drop.
    void dropReply()
    {
        m_watchdog.reset();
        if (m_reply) {
            // Keeps the finished signal that abort() emits from reaching onFinished().
            m_reply->disconnect(this);
            // Aborting from inside the reply's own signal makes Qt report the error twice; the next
            // turn of the event loop is soon enough to close the connection.
            QNetworkReply *reply = m_reply;
            m_reply = nullptr;
            // The reply is also the context object, so the queued call is discarded if the reply
            // is destroyed first, for instance along with m_nam.
            QMetaObject::invokeMethod(
                reply,
                [reply] {
                    reply->abort();
                    reply->deleteLater();
                },
                Qt::QueuedConnection);
        }
    }

    void fail(const QString &message, bool unauthorized = false)
    {
        // The connection is let go before the listener hears of the error, so a handler that
        // cancels at once finds no reply left.
        dropReply();
        m_out.addError(Failure{message, unauthorized, std::nullopt});
        finish();
    }

    void finish()
    {
        dropReply();
        m_out.close();
        deleteLater();
    }

    /** True when the body may be read. */
    bool onHeaders()
    {
        // metaDataChanged, readyRead and finished all lead here, and the first call that sees a
        // status decides. Later calls only repeat the verdict, so "open" is sent once per answer.
        if (m_headersHandled)
            return m_status < 400;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return false;
        m_headersHandled = true;
        m_status = status.toInt();
        const bool success = m_status >= 200 && m_status < 300;
        if (success && isEventStream(m_reply->header(QNetworkRequest::ContentTypeHeader).toString())) {
            if (m_http)
                m_http->noteAnswered(m_status);
            // The listener may cancel while handling this event, which clears m_reply although
            // true is returned. That is why the callers test m_reply again afterwards.
            m_out.add(ServerEvent{QStringLiteral("open"), QString()});
            return true;
        }
        // The status and content type have been read by now, and the body of an answer that is not
        // a stream is of no use. The branches below work from m_status alone.
        dropReply();
        if (success) {
            // Something else answered in the service's place (a network's sign-in page): no service.
            fail(failure_text::offline);
        } else if (m_status == 401 && !m_retried) {
            renewAndReopen();
        } else {
            // A 401 right after a renewal that worked is not a refusal: reconnecting tries again.
            fail(QStringLiteral("Erro %1").arg(m_status));
        }
        return false;
    }

    QCoro::Task<> renewAndReopen()
    {
        QPointer<EventSession> self = this;
        const Renewal renewal = m_http ? co_await m_http->refresh(endpoints::events) : Renewal::unavailable;
        // The listener may have left during the renewal. `self` covers a destroyed session, the
        // flag one that still waits for its deferred deletion.
        if (!self || m_cancelled)
            co_return;
        // Opening with `retried` set limits this to one renewal: another 401 ends in fail(). Only
        // a refusal carries the unauthorized flag.
        if (renewal == Renewal::renewed)
            open(true);
        else if (renewal == Renewal::refused)
            fail(QStringLiteral("Erro 401"), true);
        else
            fail(failure_text::offline);
    }

    void onReadyRead()
    {
        if (!m_reply || !onHeaders() || !m_reply)
            return;
        if (!m_parser.feed(m_reply->readAll()))
            fail(failure_text::eventsDropped);
    }

    void onFinished()
    {
        // Null when an earlier signal of the same reply already ended the session.
        if (!m_reply)
            return;
        // No headers were handled, so either no answer came, which counts as a transport outage
        // and starts the probe, or the status is judged only now.
        if (!m_headersHandled) {
            if (isTransportError(m_reply->error())
                || !m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                if (m_http)
                    m_http->noteUnreachable(EngineHttp::Unreachable::transport);
                fail(failure_text::offline);
                return;
            }
            if (!onHeaders())
                return;
        }
        if (!m_reply)
            return;
        const bool broken = isTransportError(m_reply->error());
        // Bytes may still be buffered when the reply finishes, so they are fed before the parser
        // is told that the input has ended. After a broken connection they are not parsed at all.
        const QByteArray rest = m_reply->readAll();
        if (broken || !m_parser.feed(rest) || !m_parser.finish()) {
            fail(failure_text::eventsDropped);
            return;
        }
        finish();
    }

    // The session is not the engine's child and may outlive it; open() then fails as offline.
    QPointer<EngineHttp> m_http;
    Query m_query;
    StreamController<ServerEvent> m_out;
    SseParser m_parser;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<TransferTimeout> m_watchdog;
    bool m_retried = false;
    bool m_cancelled = false;
    bool m_headersHandled = false;
    int m_status = 0;
};

} // namespace

Stream<ServerEvent> EngineHttp::events(Query query)
{
    StreamController<ServerEvent> out;
    // Shared by both callbacks, so that cancelling finds the session which listening created. The
    // inner QPointer turns null once the session has deleted itself.
    auto session = std::make_shared<QPointer<EventSession>>();
    QPointer<EngineHttp> self = this;
    // The controller is captured weakly because it stores this callback; a strong reference would
    // make it keep itself alive.
    out.setOnListen([self, query, weak = out.weak(), session]() {
        auto controller = weak.lock();
        if (!controller)
            return;
        auto *s = new EventSession(self, query, *controller);
        *session = s;
        // Opened only after the session is stored, so that a cancel coming out of open() itself
        // can find it.
        s->open(false);
    });
    out.setOnCancel([session]() {
        if (*session)
            (*session)->cancel();
    });
    return out.stream();
}

#include "engine_http.moc"
