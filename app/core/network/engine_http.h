// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/network/failure.h"
#include "core/network/json.h"
#include "core/network/server_event.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

/** @brief Query parameters in the order they are sent. Empty means no query at all. */
using Query = QList<std::pair<QString, QString>>;

/**
 * @brief How a renewal of the access token ended. Only `refused` (the service turned the refresh
 * token down) ends a session; `unavailable` (no answer, a timeout, a 5xx, an unreadable answer)
 * leaves the session as it is for the next request to try again.
 */
enum class Renewal { renewed, refused, unavailable };

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

/**
 * @brief The one gateway to the service's HTTP API.
 *
 * Adds the base address, JSON headers and the bearer token, renews an expired access token once
 * (one renewal in flight, shared by every request that meets a 401) and turns every transport or
 * HTTP error into a Failure. A 401 becomes an unauthorized Failure only when the renewal was
 * refused; when it could not be done, the request fails as offline.
 *
 * Every exchange has a transfer timeout: when nothing moved for its window, the request is
 * dropped and fails as offline. Time goes through the scheduler.
 */
class EngineHttp : public QObject
{
    Q_OBJECT
    /** False from a request that found no service until anything answers again. */
    Q_PROPERTY(bool reachable READ isReachable NOTIFY reachableChanged)
public:
    using Refresher = std::function<QCoro::Task<Renewal>()>;

    /** @brief Window for ordinary requests. */
    static constexpr std::chrono::milliseconds requestTimeout{15'000};
    /** @brief Window for sending mail and fetching attachments, where the service works longer. */
    static constexpr std::chrono::milliseconds transferTimeout{60'000};
    /** @brief An event stream that brings no byte for this long is dropped (three missed keep-alives). */
    static constexpr std::chrono::milliseconds eventsIdleTimeout{45'000};
    /** @brief While the service cannot be reached, it is asked this often whether it is back. */
    static constexpr std::chrono::milliseconds probeInterval{5'000};
    /** @brief A body adds a second per this many bytes (the service handles it after the upload). */
    static constexpr qint64 bytesPerExtraSecond = 256 * 1024;

    /** @brief The window for a body of `bodyBytes` on top of `base`. */
    [[nodiscard]] static std::chrono::milliseconds timeoutFor(std::chrono::milliseconds base, qint64 bodyBytes);

    /** @brief `baseUri` must come from parseServiceAddress. Without a client, one of our own is made. */
    explicit EngineHttp(QUrl baseUri, QNetworkAccessManager *client = nullptr, QObject *parent = nullptr);
    ~EngineHttp() override;

    [[nodiscard]] QUrl baseUri() const { return m_baseUri; }
    [[nodiscard]] QNetworkAccessManager *client() const { return m_client; }
    /**
     * @brief Opens `connections` connections to the service ahead of the first requests, so that the
     * requests a start makes side by side do not each wait for a handshake first.
     */
    void warmUp(int connections);

    /** @brief Times the transfer timeouts and the event stream's watchdog; must outlive this object. */
    void setScheduler(Scheduler &scheduler) { m_scheduler = &scheduler; }
    [[nodiscard]] Scheduler &scheduler() const { return *m_scheduler; }

    void setAccessToken(std::optional<QString> token) { m_accessToken = std::move(token); }
    [[nodiscard]] const std::optional<QString> &accessToken() const { return m_accessToken; }

    void setRefresher(Refresher refresher) { m_refresher = std::move(refresher); }
    [[nodiscard]] bool hasRefresher() const { return static_cast<bool>(m_refresher); }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing != nullptr; }
    /** @brief How many requests wait for the renewal in flight (0 when none runs). */
    [[nodiscard]] int refreshWaiters() const;

    QCoro::Task<Json> getJson(QString path, Query query = {});
    QCoro::Task<Json> postJson(QString path, std::optional<Json> body = std::nullopt, Query query = {});
    QCoro::Task<Json> putJson(QString path, Json body, Query query = {});
    QCoro::Task<Json> patchJson(QString path, Json body);
    QCoro::Task<Json> deleteJson(QString path);
    /** @brief A binary download (an attachment), with the longer transfer window. */
    QCoro::Task<QByteArray> getBytes(QString path, Query query = {});

    /**
     * @brief The server-sent event stream of "/v1/events"; nothing is requested before `listen`.
     * It starts with an "open" event once a 2xx event stream answered, and ends with an error when
     * the answer is anything else, the connection breaks, a line or an event outgrows the parser's
     * limit, or no byte came for `eventsIdleTimeout`.
     */
    Stream<ServerEvent> events(Query query = {});

    /**
     * @brief Sends with the renew-and-retry rule and the status check; throws Failure for a status of
     * 400 or more. For callers that read the raw answer themselves.
     */
    QCoro::Task<HttpResponse> send(QByteArray method, QString path, Query query, std::optional<Json> body,
                                   std::chrono::milliseconds timeout = requestTimeout);

    /** @brief Sends and decodes: an empty body is an empty object, anything but an object is a Failure. */
    QCoro::Task<Json> json(QByteArray method, QString path, Query query, std::optional<Json> body);

    /**
     * @brief Sends once, without renewal or status check; throws Failure only when no answer came
     * (or nothing moved for `timeout` plus the body's share).
     */
    QCoro::Task<HttpResponse> exchange(QByteArray method, QString path, Query query, std::optional<Json> body,
                                       std::chrono::milliseconds timeout = requestTimeout);

    /**
     * @brief Runs the renewal callback, one flight at a time. Login and refresh themselves, or no
     * callback, count as refused: their 401 stands.
     */
    QCoro::Task<Renewal> refresh(QString path);

    /** @brief The Failure for an HTTP error status, with the service's message and code when given. */
    [[nodiscard]] static Failure failureFor(int status, const QByteArray &body);

    /** @brief Why the service is not usable now. */
    enum class Unreachable { no, transport, renewal };
    [[nodiscard]] bool isReachable() const { return m_unreachable == Unreachable::no; }
    /**
     * @brief The service answered with `status`. Any answer ends a transport outage; an outage of the
     * renewal ends only with a success (the session works again).
     */
    void noteAnswered(int status);
    /** @brief The service could not be used: unusable until it answers again, asked meanwhile. */
    void noteUnreachable(Unreachable cause);

    [[nodiscard]] QUrl urlFor(const QString &path, const Query &query) const;
    [[nodiscard]] QNetworkRequest requestFor(const QString &path, const Query &query, const QByteArray &accept) const;

Q_SIGNALS:
    void reachableChanged();

private:
    struct Flight;
    QCoro::Task<> runRefresh(std::shared_ptr<Flight> flight);
    void scheduleProbe();
    QCoro::Task<> probe();

    QUrl m_baseUri;
    QNetworkAccessManager *m_client = nullptr;
    Scheduler *m_scheduler = &RealScheduler::instance();
    std::optional<QString> m_accessToken;
    Refresher m_refresher;
    std::shared_ptr<Flight> m_refreshing;
    Unreachable m_unreachable = Unreachable::no;
    ScheduledCall m_probe;
};
