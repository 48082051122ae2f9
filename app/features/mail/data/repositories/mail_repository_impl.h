// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "features/mail/data/datasources/mail_remote_data_source.h"
#include "features/mail/data/repositories/kept_inbox.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <chrono>
#include <functional>

/**
 * @brief The mail repository over the service. Answers that cannot be read become
 * Failure("Resposta inválida do servidor."); every other Failure passes unchanged.
 */
class MailRepositoryImpl final : public MailRepository
{
public:
    static constexpr std::chrono::milliseconds firstReconnectDelay{2000};
    static constexpr std::chrono::milliseconds maxReconnectDelay{60000};
    /** A stream open this long has proved the way to the service works. */
    static constexpr std::chrono::milliseconds healthyStreamAfter{60000};

    /** @brief Draws a reconnection delay from [0, ceiling]. */
    using Jitter = std::function<std::chrono::milliseconds(std::chrono::milliseconds ceiling)>;
    /** @brief Full jitter from the process's random generator. */
    [[nodiscard]] static Jitter randomJitter();

    /**
     * @brief `scheduler` times the feed's reconnections and must outlive every feed listener;
     * `jitter` spreads them (random when not given).
     */
    explicit MailRepositoryImpl(MailRemoteDataSource source, Scheduler &scheduler = RealScheduler::instance(),
                                Jitter jitter = {});

    [[nodiscard]] const MailRemoteDataSource &source() const { return m_source; }
    /** @brief Keeps the folder list and the inbox's first pages there from now on, and reads them back. */
    void keepInbox(KeptInbox kept) { m_kept = std::move(kept); }

    QCoro::Task<QList<Folder>> folders() override;
    std::optional<KeptStart> keptStart(const std::optional<MailCategory> &category) override;
    QCoro::Task<PagedMessages> messages(QString folder, std::optional<MailCategory> category = std::nullopt,
                                        int page = 1, int pageSize = 50,
                                        std::optional<QString> query = std::nullopt) override;
    QCoro::Task<Message> message(QString folder, qint64 uid, bool images = false) override;
    QCoro::Task<QByteArray> attachment(QString folder, qint64 uid, int index) override;
    QCoro::Task<MovedMessages> apply(QString folder, QList<qint64> uids, MailAction action,
                                     std::optional<QString> to = std::nullopt) override;
    QCoro::Task<ListActionResult> applyAll(QString folder, MailAction action,
                                           std::optional<MailCategory> category = std::nullopt,
                                           std::optional<QString> query = std::nullopt,
                                           std::optional<QString> to = std::nullopt) override;
    QCoro::Task<TabsConfig> tabs() override;
    QCoro::Task<TabsConfig> saveTabs(QList<MailCategory> tabs) override;
    QCoro::Task<> moveSenderToCategory(QString sender, MailCategory category) override;
    QCoro::Task<> forgetSender(QString sender) override;
    QCoro::Task<> trustImages(QString sender) override;
    Stream<MailEvent> events() override;

private:
    MailRemoteDataSource m_source;
    std::optional<KeptInbox> m_kept;
    Scheduler *m_scheduler;
    Jitter m_jitter;
};
