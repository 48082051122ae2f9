// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/kestrim_account.h"

#include <QString>

#include <QCoroTask>

#include <optional>

/**
 * @brief The account, its spaces and mailboxes. Every operation answers with the whole account as
 * the service now holds it; failures are thrown as Failure.
 */
class AccountsRepository
{
public:
    virtual ~AccountsRepository() = default;

    virtual QCoro::Task<KestrimAccount> me() = 0;
    /**
     * @brief The account document this computer last received for this address, to show while the
     * service answers; none when there is none (never another address's).
     */
    virtual QCoro::Task<std::optional<KestrimAccount>> lastKnown(QString email) = 0;
    /** @brief Forgets every account document kept on this computer (the user signed out). */
    virtual void forgetKnown() = 0;
    /** @brief Links an outside mailbox; the address is trimmed and lower-cased before it is sent. */
    virtual QCoro::Task<KestrimAccount> linkMailbox(QString email, QString password, QString spaceId,
                                                    QString provider) = 0;
    virtual QCoro::Task<KestrimAccount> updateMailboxPassword(QString email, QString password) = 0;
    virtual QCoro::Task<KestrimAccount> moveMailbox(QString email, QString spaceId) = 0;
    virtual QCoro::Task<KestrimAccount> unlinkMailbox(QString email) = 0;
    virtual QCoro::Task<KestrimAccount> createSpace(QString name, QString color, QString icon) = 0;
    virtual QCoro::Task<KestrimAccount> updateSpace(QString id, QString name, QString color, QString icon) = 0;
    virtual QCoro::Task<KestrimAccount> deleteSpace(QString id) = 0;
    virtual QCoro::Task<KestrimAccount> setNotify(QString spaceId, NotifySettings settings) = 0;
};
