// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/data/datasources/accounts_remote_data_source.h"
#include "features/accounts/domain/repositories/accounts_repository.h"

/**
 * @brief The accounts repository over the service. An account document that cannot be read becomes
 * Failure("Resposta inválida do servidor."); every other Failure passes unchanged.
 */
class AccountsRepositoryImpl final : public AccountsRepository
{
public:
    explicit AccountsRepositoryImpl(AccountsRemoteDataSource source);

    QCoro::Task<KestrimAccount> me() override;
    QCoro::Task<KestrimAccount> linkMailbox(QString email, QString password, QString spaceId, QString provider) override;
    QCoro::Task<KestrimAccount> updateMailboxPassword(QString email, QString password) override;
    QCoro::Task<KestrimAccount> moveMailbox(QString email, QString spaceId) override;
    QCoro::Task<KestrimAccount> unlinkMailbox(QString email) override;
    QCoro::Task<KestrimAccount> createSpace(QString name, QString color, QString icon) override;
    QCoro::Task<KestrimAccount> updateSpace(QString id, QString name, QString color, QString icon) override;
    QCoro::Task<KestrimAccount> deleteSpace(QString id) override;
    QCoro::Task<KestrimAccount> setNotify(QString spaceId, NotifySettings settings) override;

private:
    AccountsRemoteDataSource m_source;
};
