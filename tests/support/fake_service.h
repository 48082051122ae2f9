// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

class QTcpSocket;

/** @brief One request as the fake service received it. */
struct RecordedRequest {
    QByteArray method;
    QString path;                             // decoded path
    QByteArray rawPath;                       // as sent, still percent-encoded
    QByteArray rawQuery;                      // as sent, without "?"
    QList<std::pair<QString, QString>> query; // decoded, in order
    QHash<QByteArray, QByteArray> headers;    // lower-case names
    QByteArray body;

    [[nodiscard]] QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    [[nodiscard]] std::optional<QString> queryValue(const QString &key) const;
    [[nodiscard]] nlohmann::ordered_json json() const;
};

/** @brief A scripted answer. */
struct FakeResponse {
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    /** Write the body in chunked encoding and keep the exchange open (for event streams). */
    bool stream = false;
    /** Write the headers and this many bytes of `body`, then cut the connection. */
    std::optional<qsizetype> cutAfter;
    /** Keep the request waiting until the test calls FakeExchange::release(). */
    bool hold = false;

    static FakeResponse json(int status, const QByteArray &body);
    static FakeResponse empty(int status = 204);
    static FakeResponse events(const QByteArray &firstChunk = {});
};

/** @brief A live request/response pair; the test may answer it later or stream into it. */
class FakeExchange : public QObject
{
    Q_OBJECT
public:
    FakeExchange(QTcpSocket *socket, RecordedRequest request, QObject *parent);

    [[nodiscard]] const RecordedRequest &request() const { return m_request; }
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] bool answered() const { return m_answered; }

    void respond(const FakeResponse &response);
    /** @brief Sends a held response now. */
    void release();
    /** @brief For streamed answers: one more chunk. */
    void write(const QByteArray &bytes);
    /** @brief For streamed answers: the closing chunk. */
    void end();
    /** @brief Drops the connection without finishing the answer. */
    void cut();

Q_SIGNALS:
    void closed();

private:
    friend class FakeService;
    QPointer<QTcpSocket> m_socket;
    RecordedRequest m_request;
    std::optional<FakeResponse> m_held;
    bool m_answered = false;
    bool m_streaming = false;
};

/**
 * @brief A scriptable loopback HTTP/1.1 service for data-layer tests.
 *
 * Answers come from per-route queues keyed by method and raw (still encoded) path, e.g.
 * "GET /v1/folders/A%2FB/messages"; each queued answer is used once, in order, and the last one
 * then repeats. A handler may be given instead for full control. Unknown routes answer 404.
 */
class FakeService : public QObject
{
    Q_OBJECT
public:
    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    [[nodiscard]] QUrl baseUrl() const;

    /** @brief Queues an answer for a route: used once in order; the last one repeats. */
    void on(const QByteArray &method, const QString &path, FakeResponse response);
    void on(const QByteArray &method, const QString &path, std::function<void(FakeExchange *)> handler);

    [[nodiscard]] const QList<RecordedRequest> &requests() const { return m_requests; }
    [[nodiscard]] QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    [[nodiscard]] QList<FakeExchange *> exchanges() const;
    [[nodiscard]] int openConnections() const;

    /** @brief Runs the event loop until `done` holds or 10 s passed; false on time-out. */
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000);

Q_SIGNALS:
    void requestReceived(FakeExchange *exchange);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void dispatch(FakeExchange *exchange);

    struct Route {
        std::deque<FakeResponse> responses;
        std::size_t next = 0;
        std::function<void(FakeExchange *)> handler;
    };

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QList<RecordedRequest> m_requests;
    QList<QPointer<FakeExchange>> m_exchanges;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
