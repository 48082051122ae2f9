// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/accounts/domain/entities/kestrim_account.h"
#include "features/mail/domain/entities/message_summary.h"
#include "features/mail/domain/repositories/mail_repository.h"
#include "features/notifications/domain/notifier.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

/** @brief The addresses of the mailboxes whose inbox is being watched. */
struct NewMailState {
    QSet<QString> watched;

    bool operator==(const NewMailState &) const = default;
};

/**
 * @brief The new-mail watcher: one watch per mailbox of a space with notices on, each with its own
 * event feed and its own memory of the greatest inbox uid seen. It decides when a notice is due and
 * hands it to the notifier; it changes nothing else.
 */
class NewMailCubit : public Cubit<NewMailState>
{
    Q_OBJECT
    /** The watched addresses, sorted. */
    Q_PROPERTY(QStringList watched READ watched NOTIFY stateChanged)
public:
    using RepositoryFor = std::function<std::shared_ptr<MailRepository>(const QString &address)>;
    /** @brief The current local date and time. */
    using Clock = std::function<QDateTime()>;

    static inline const QString noSender = QStringLiteral("(sem remetente)");
    static inline const QString noSubject = QStringLiteral("(sem assunto)");
    static inline const QString archiveFailed = QStringLiteral("Não foi possível arquivar");
    static inline const QString markReadFailed = QStringLiteral("Não foi possível marcar como lida");
    static inline const QString notWatched = QStringLiteral("Esta caixa não está mais nesta conta.");
    /** @brief How many of the newest inbox messages one check reads. */
    static constexpr int pageSize = 20;

    /** @brief Without a clock the system's local time is used. */
    NewMailCubit(std::shared_ptr<Notifier> notifier, RepositoryFor repositoryFor, Clock clock = {},
                 QObject *parent = nullptr);
    ~NewMailCubit() override;

    /** @brief Follows the account: starts, keeps or stops watches so that they match its spaces. */
    void watch(const KestrimAccount &account);
    /** @brief The mailbox open on screen (empty for none) and whether the window is in the foreground. */
    Q_INVOKABLE void setActive(const QString &mailbox, bool active);

    [[nodiscard]] QStringList watched() const;

    /** @brief The title of one notice for `count` new messages of the space named `space`. */
    [[nodiscard]] static QString manyNewTitle(qsizetype count, const QString &space);

    /**
     * @brief Carries out a button pressed on a notice: the message is archived or marked read in
     * its inbox, through the watched mailbox's repository. A failure becomes a notice of its own.
     */
    QCoro::Task<> act(NoticeRequest request);

protected:
    void onClose() override;

private:
    class Watch;
    void found(const Watch &watch, const QList<MessageSummary> &messages);

    std::shared_ptr<Notifier> m_notifier;
    RepositoryFor m_repositoryFor;
    Clock m_clock;
    std::map<QString, std::shared_ptr<Watch>> m_watches;
    QString m_activeMailbox;
    bool m_appActive = true;
};
