// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/data/datasources/accounts_remote_data_source.h"
#include "features/accounts/domain/repositories/accounts_repository.h"

/**
 * @brief The accounts repository over the service. An account document that cannot be read becomes
 * Failure("Resposta inválida do servidor."); every other Failure passes unchanged.
 *
 * With a folder, every account document received is also kept there (one private file per address)
 * for `lastKnown` at the next start.
 */
class AccountsRepositoryImpl final : public AccountsRepository
{
public:
    explicit AccountsRepositoryImpl(AccountsRemoteDataSource source, QString keptFolder = {});

    /** @brief Where the application keeps account documents. */
    [[nodiscard]] static QString defaultKeptFolder();

    QCoro::Task<KestrimAccount> me() override;
    QCoro::Task<std::optional<KestrimAccount>> lastKnown(QString email) override;
    void forgetKnown() override;
    QCoro::Task<KestrimAccount> linkMailbox(QString email, QString password, QString spaceId,
                                            QString provider) override;
    QCoro::Task<KestrimAccount> updateMailboxPassword(QString email, QString password) override;
    QCoro::Task<KestrimAccount> moveMailbox(QString email, QString spaceId) override;
    QCoro::Task<KestrimAccount> unlinkMailbox(QString email) override;
    QCoro::Task<KestrimAccount> createSpace(QString name, QString color, QString icon) override;
    QCoro::Task<KestrimAccount> updateSpace(QString id, QString name, QString color, QString icon) override;
    QCoro::Task<KestrimAccount> deleteSpace(QString id) override;
    QCoro::Task<KestrimAccount> setNotify(QString spaceId, NotifySettings settings) override;

private:
    /** Waits for an answer, reads it and keeps it; an unreadable document becomes the user-facing Failure. */
    QCoro::Task<KestrimAccount> readAccount(QCoro::Task<Json> request);
    [[nodiscard]] static QString keptPath(const QString &folder, const QString &email);

    AccountsRemoteDataSource m_source;
    QString m_keptFolder;
};
