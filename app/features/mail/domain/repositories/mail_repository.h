// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "features/mail/domain/entities/folder.h"
#include "features/mail/domain/entities/mail_action.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/mail_event.h"
#include "features/mail/domain/entities/message.h"
#include "features/mail/domain/entities/paged_messages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <QCoroTask>

/** @brief What the inbox listed when it was last opened on this computer: its folders and a first page. */
struct KeptStart {
    QList<Folder> folders;
    PagedMessages page;

    bool operator==(const KeptStart &) const = default;
};

/**
 * @brief The mail of one mailbox (or of the account's default one). Every call is a request;
 * failures are thrown as Failure.
 */
class MailRepository
{
public:
    virtual ~MailRepository() = default;

    /** @brief The folders in the service's order. */
    virtual QCoro::Task<QList<Folder>> folders() = 0;

    /**
     * @brief The folders and the inbox's first page (of `category`, the tab it opens on) as this mailbox
     * last answered them, read from this computer without a request; none when nothing is kept.
     */
    virtual std::optional<KeptStart> keptStart(const std::optional<MailCategory> &category)
    {
        Q_UNUSED(category);
        return std::nullopt;
    }

    /** @brief One page of a folder, of one of its tabs, or of a search. */
    virtual QCoro::Task<PagedMessages> messages(QString folder, std::optional<MailCategory> category = std::nullopt,
                                                int page = 1, int pageSize = 50,
                                                std::optional<QString> query = std::nullopt) = 0;

    /** @brief A full message; `images` asks the service to keep its remote images. */
    virtual QCoro::Task<Message> message(QString folder, qint64 uid, bool images = false) = 0;

    /** @brief The raw bytes of one attachment. */
    virtual QCoro::Task<QByteArray> attachment(QString folder, qint64 uid, int index) = 0;

    /**
     * @brief Applies an action to listed messages; `to` is the target of a move. Gives where the
     * messages that changed folder went, with their uids there (empty when none moved or the service
     * did not say).
     */
    virtual QCoro::Task<MovedMessages> apply(QString folder, QList<qint64> uids, MailAction action,
                                             std::optional<QString> to = std::nullopt) = 0;

    /** @brief Applies an action to every message of a list (a tab, a search): how many it matched, and what takes it back. */
    virtual QCoro::Task<ListActionResult> applyAll(QString folder, MailAction action,
                                                   std::optional<MailCategory> category = std::nullopt,
                                                   std::optional<QString> query = std::nullopt,
                                                   std::optional<QString> to = std::nullopt) = 0;

    virtual QCoro::Task<TabsConfig> tabs() = 0;
    /** @brief Saves the tabs in this order; gives them as the service stored them. */
    virtual QCoro::Task<TabsConfig> saveTabs(QList<MailCategory> tabs) = 0;

    /** @brief From now on the sender's mail goes to this tab. */
    virtual QCoro::Task<> moveSenderToCategory(QString sender, MailCategory category) = 0;
    /** @brief Removes the sender's rule. */
    virtual QCoro::Task<> forgetSender(QString sender) = 0;
    /** @brief Always show this sender's remote images. */
    virtual QCoro::Task<> trustImages(QString sender) = 0;

    /**
     * @brief The live feed: one connection per listener, reconnecting by itself. Never gives an error;
     * ends only after EventsSessionExpired or MailboxPasswordExpired, or when the listener cancels.
     */
    virtual Stream<MailEvent> events() = 0;
};
