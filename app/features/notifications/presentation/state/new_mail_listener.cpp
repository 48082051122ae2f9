// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notifications/presentation/state/new_mail_listener.h"

#include "features/accounts/presentation/state/accounts_cubit.h"

// Ties the accounts holder, the notifier and the new-mail watcher together. Account changes go
// through onAccounts() into watch(), clicked notices through openTapped(), and notice buttons
// straight to act(). syncActive() hands the watcher the open mailbox and the foreground flag
// together, whichever of the two has changed.
NewMailListener::NewMailListener(AccountsCubit *accounts, std::shared_ptr<Notifier> notifier,
                                 NewMailCubit::RepositoryFor repositoryFor, ShowWindow showWindow,
                                 NewMailCubit::Clock clock, QObject *parent)
    : QObject(parent)
    , m_accounts(accounts)
    , m_notifier(std::move(notifier))
    , m_showWindow(std::move(showWindow))
{
    m_watcher = new NewMailCubit(m_notifier, std::move(repositoryFor), std::move(clock), this);
    // Both callbacks test this pointer, so a notice answered after the listener is gone does
    // nothing.
    QPointer<NewMailListener> self(this);
    m_taps = m_notifier->taps().listen([self](const QString &payload) {
        if (self)
            self->openTapped(payload);
    });
    m_requests = m_notifier->requests().listen([self](const NoticeRequest &request) {
        if (self)
            self->m_watcher->act(request);
    });
    if (m_accounts) {
        connect(m_accounts, &StateHolderBase::stateChanged, this, &NewMailListener::onAccounts);
        m_account = m_accounts->state().account;
        m_mailbox = m_accounts->mailbox();
        if (m_account)
            m_watcher->watch(*m_account);
    }
    syncActive();
}

NewMailListener::~NewMailListener()
{
    m_taps.cancel();
    m_requests.cancel();
    m_watcher->close();
}

void NewMailListener::setApplicationActive(bool active)
{
    if (m_appActive == active)
        return;
    m_appActive = active;
    syncActive();
}

// stateChanged may fire for changes that touch neither the account nor the mailbox, so both are
// compared by value before the watches are renewed.
void NewMailListener::onAccounts()
{
    if (!m_accounts)
        return;
    const std::optional<KestrimAccount> account = m_accounts->state().account;
    const QString mailbox = m_accounts->mailbox();
    if (account == m_account && mailbox == m_mailbox)
        return;
    m_account = account;
    m_mailbox = mailbox;
    if (m_account)
        m_watcher->watch(*m_account);
    syncActive();
}

void NewMailListener::syncActive()
{
    m_watcher->setActive(m_accounts ? m_accounts->mailbox() : QString(), m_appActive);
}

// The payload is taken by value because the coroutine can outlive the caller's reference. After
// the wait both the listener and the accounts holder are tested again, as either may be gone by
// then.
QCoro::Task<> NewMailListener::openTapped(QString payload)
{
    QPointer<NewMailListener> self(this);
    if (m_showWindow)
        co_await m_showWindow();
    if (!self || !self->m_accounts)
        co_return;
    self->m_accounts->selectMailbox(payload);
}
