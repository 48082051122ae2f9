// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/contacts/presentation/state/contacts_cubit.h"

#include "core/network/failure.h"

#include <QPointer>

#include <optional>

ContactsCubit::ContactsCubit(std::shared_ptr<ContactsRepository> repository, Scheduler &scheduler, QObject *parent)
    : Cubit<ContactsState>(ContactsState{}, parent)
    , m_repository(std::move(repository))
    , m_scheduler(&scheduler)
{
}

ContactsCubit::~ContactsCubit()
{
    m_waiting.cancel();
}

void ContactsCubit::onClose()
{
    m_waiting.cancel();
}

void ContactsCubit::publish(ContactsState next)
{
    if (isClosed())
        return;
    // The rows change before the state is emitted, so whoever reacts to `stateChanged` finds
    // `items` already up to date.
    m_items.setContacts(next.items);
    emitState(std::move(next));
}

QCoro::Task<> ContactsCubit::search(QString query)
{
    // Each search takes the next number. If search 2 starts while 1 is waiting, the answer to 1
    // finds the counter at 2 and is dropped.
    const int number = ++m_counter;
    AliveGuard alive(this);
    // The old rows stay visible while loading, and an earlier error is cleared.
    publish({state().items, true, std::nullopt});

    // A local share keeps the repository alive across the suspension, even if the cubit is
    // destroyed meanwhile.
    const std::shared_ptr<ContactsRepository> repository = m_repository;
    std::optional<QList<Contact>> found;
    std::optional<Failure> failure;
    try {
        found = co_await repository->search(query, ContactsRepository::defaultLimit);
    } catch (const Failure &f) {
        failure = f;
    }
    // `alive` is tested first because `m_counter` may no longer exist after the await.
    if (!alive || number != m_counter)
        co_return;
    if (found)
        publish({*found, false, std::nullopt});
    else
        publish({{}, false, failure->message});
}

void ContactsCubit::queryChanged(const QString &query)
{
    if (isClosed())
        return;
    m_waiting.cancel();
    QPointer<ContactsCubit> self = this;
    m_waiting = m_scheduler->schedule(typingPause, [self, query] {
        if (self && !self->isClosed())
            self->search(query);
    });
}
