// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "core/network/engine_http.h"
#include "core/network/json.h"
#include "core/network/server_event.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

#include <QCoroTask>

/** @brief Which messages an action covers: the listed uids, or all of a list (a tab, a search). */
struct MailActionScope {
    bool all = false;
    std::optional<QString> category;
    std::optional<QString> query;
};

/**
 * @brief Every mail endpoint of the service, for one mailbox (or the account's default one).
 *
 * The mailbox goes into the query ("mailbox", after the other keys), except for the rule and
 * image-trust writes, which carry it in their bodies. Folder names are encoded as one path segment.
 * A copyable value: requests are built before the first suspension, so a call may outlive it.
 */
class MailRemoteDataSource
{
public:
    explicit MailRemoteDataSource(EngineHttp *http, std::optional<QString> mailbox = std::nullopt);

    [[nodiscard]] const std::optional<QString> &mailbox() const { return m_mailbox; }
    /** @brief The client, or null once it is gone. */
    [[nodiscard]] EngineHttp *client() const { return m_http; }

    /** @brief {"folders": [...]} */
    QCoro::Task<Json> folders() const;
    /** @brief A message-list object; `category` is a tab id and `query` a search text, each sent only when given. */
    QCoro::Task<Json> messages(const QString &folder, int page, int pageSize, const std::optional<QString> &category,
                               const std::optional<QString> &query) const;
    QCoro::Task<Json> message(const QString &folder, qint64 uid, bool images) const;
    QCoro::Task<QByteArray> attachment(const QString &folder, qint64 uid, int index) const;

    /**
     * @brief Body keys in order: "action", "uids" (unless all), "to" (when given), then for all:
     * "all": true, "category" and "q" when given.
     */
    QCoro::Task<Json> action(const QString &folder, const QList<qint64> &uids, const QString &actionId,
                             const std::optional<QString> &to, const MailActionScope &scope = {}) const;
    QCoro::Task<Json> tabs() const;
    /** @brief `tabs` is the array of tab objects, already written. */
    QCoro::Task<Json> saveTabs(const Json &tabs) const;
    QCoro::Task<Json> setRule(const QString &sender, const QString &category) const;
    QCoro::Task<Json> trustImages(const QString &sender) const;
    /** @brief A new connection to the event stream each time it is listened to. */
    [[nodiscard]] Stream<ServerEvent> events() const;

private:
    [[nodiscard]] EngineHttp &http() const;
    [[nodiscard]] Query withMailbox(Query query = {}) const;

    QPointer<EngineHttp> m_http;
    std::optional<QString> m_mailbox;
};
