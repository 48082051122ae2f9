// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

#include <memory>

/**
 * @brief An HTTP proxy on loopback that stands between the client and kestrim-server and misbehaves on
 * request.
 *
 * Every request gets a connection of its own to the service (`Connection: close` both ways), so answers
 * are forwarded byte for byte as they come, event streams included. Its `Host` header names the service
 * (which refuses requests addressed to any other host and port), as a reverse proxy's does. Faults:
 * - a share of GET requests answered by the proxy itself with 500, or with 200 and a body that is not JSON
 *   (`Faults`, drawn from a seeded generator so a run can be repeated);
 * - the next request matching a method and path answered with a given status (`failNext`);
 * - every open event stream cut in the middle of its next event (`cutStreams`);
 * - every request matching a method and path answered with a given status and body until told
 *   otherwise (`failAll`, `clearFailures`): a service that is down behind a gateway, or a network's
 *   sign-in page in its place;
 * - every open event stream kept open with nothing forwarded any more (`silenceStreams`), as a
 *   half-open connection after a laptop sleeps.
 * While the service is down, a request's connection is closed unanswered, as the service's would be.
 *
 * It also notes every token it sees (bearer headers, and `access_token`/`refresh_token` in answers), so a
 * test can look for them where they must not be.
 */
class FaultProxy
{
public:
    struct Faults {
        double serverErrors = 0; // share of GET requests answered 500
        double malformed = 0;    // share of GET requests answered 200 with a broken body
    };

    struct Counters {
        int forwarded = 0;
        int serverErrors = 0;
        int malformed = 0;
        int streamsCut = 0;
    };

    explicit FaultProxy(quint32 seed = 1);
    ~FaultProxy();
    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    [[nodiscard]] QUrl url() const;
    void setUpstream(const QUrl &upstream) { m_upstream = upstream; }
    void setFaults(const Faults &faults) { m_faults = faults; }
    void failNext(const QByteArray &method, const QByteArray &pathPrefix, int status);
    void failAll(const QByteArray &method, const QByteArray &pathPrefix, int status,
                 const QByteArray &contentType = "application/json; charset=utf-8",
                 const QByteArray &body = R"({"error":"Serviço indisponível.","code":"unavailable"})");
    void clearFailures() { m_lasting.clear(); }
    /** Keeps every request matching the method and path unanswered (not forwarded) until releaseHeld(). */
    void holdAll(const QByteArray &method, const QByteArray &pathPrefix);
    /** Forwards the held requests and holds no more. */
    void releaseHeld();
    /** Keeps every event stream open now, forwarding nothing more of it. */
    void silenceStreams();
    /** How many requests matching the method and path came through (answered by the proxy or not). */
    [[nodiscard]] int requestsTo(const QByteArray &method, const QByteArray &pathPrefix) const;
    /** Cuts every event stream open now, mid-event (at its next event). */
    void cutStreams();

    [[nodiscard]] Counters counters() const { return m_counters; }
    [[nodiscard]] QSet<QByteArray> tokensSeen() const { return m_tokens; }
    [[nodiscard]] int openStreams() const;

private:
    class Exchange;
    friend class Exchange;

    struct OneShot {
        QByteArray method;
        QByteArray pathPrefix;
        int status;
    };
    struct Lasting {
        QByteArray method;
        QByteArray pathPrefix;
        int status;
        QByteArray contentType;
        QByteArray body;
    };

    void accept();

    QTcpServer m_server;
    QUrl m_upstream;
    Faults m_faults;
    QList<OneShot> m_oneShots;
    QList<Lasting> m_lasting;
    struct Held {
        QByteArray method;
        QByteArray pathPrefix;
    };
    QList<Held> m_holds;
    QList<QPointer<Exchange>> m_held;
    QList<std::pair<QByteArray, QByteArray>> m_seen;
    QRandomGenerator m_random;
    Counters m_counters;
    QSet<QByteArray> m_tokens;
    QList<Exchange *> m_exchanges;
};
