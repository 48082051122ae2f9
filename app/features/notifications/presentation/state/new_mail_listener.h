// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "features/accounts/domain/entities/kestrim_account.h"
#include "features/notifications/presentation/state/new_mail_cubit.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AccountsCubit;

/**
 * @brief Keeps the new-mail watcher in step with the signed-in account: watches again when the
 * account or the open mailbox changes by value, tells it whether the window is in the foreground,
 * opens the mailbox of a notice the user clicked, and acts on a notice's buttons without the window.
 */
class NewMailListener : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *watcher READ watcher CONSTANT)
public:
    using ShowWindow = std::function<QCoro::Task<>()>;

    NewMailListener(AccountsCubit *accounts, std::shared_ptr<Notifier> notifier,
                    NewMailCubit::RepositoryFor repositoryFor, ShowWindow showWindow, NewMailCubit::Clock clock = {},
                    QObject *parent = nullptr);
    ~NewMailListener() override;

    [[nodiscard]] NewMailCubit *watcher() const { return m_watcher; }

    /** @brief The application came to the foreground (true) or left it (false). */
    void setApplicationActive(bool active);

private:
    void onAccounts();
    void syncActive();
    QCoro::Task<> openTapped(QString payload);

    QPointer<AccountsCubit> m_accounts;
    std::shared_ptr<Notifier> m_notifier;
    ShowWindow m_showWindow;
    NewMailCubit *m_watcher = nullptr;
    Subscription m_taps;
    Subscription m_requests;
    bool m_appActive = true;
    std::optional<KestrimAccount> m_account;
    QString m_mailbox;
};
