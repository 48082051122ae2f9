// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/presentation/state/drafts_cubit.h"

#include "features/compose/presentation/state/compose_cubit.h"

#include <QUuid>

#include <algorithm>

// Links open compose sessions with the drafts kept on disk for the current account. `attach` gives
// a session its stored identity and listens for `draftKept`, which parks the draft's id under its
// mailbox until `takeParked` hands it back. `nextOffer` walks the list read at sign-in, but both
// read the draft again from the store before returning it. The session list holds guarded
// pointers, so sessions may be destroyed at any time, and the queries and bulk actions go through
// `live`.
DraftsCubit::DraftsCubit(std::shared_ptr<DraftStore> store, Scheduler &scheduler, QObject *parent)
    : Cubit<DraftsState>(DraftsState{}, parent)
    , m_store(std::move(store))
    , m_scheduler(scheduler)
{
}

void DraftsCubit::setAccount(const QString &account)
{
    // Setting the same account again must not reset which drafts were offered or parked; a
    // different one starts from an empty state.
    if (account == state().account)
        return;
    DraftsState next;
    next.account = account;
    if (!account.isEmpty())
        next.left = m_store->list(account);
    emitState(std::move(next));
}

void DraftsCubit::attach(ComposeCubit *compose, const std::optional<StoredDraft> &resumed, const QString &mailbox)
{
    const QString account = state().account;
    if (!compose || account.isEmpty())
        return;
    DraftKeeping keeping{m_store, &m_scheduler, {}, false};
    // Only a draft of this account, ignoring case, keeps its id. Any other session gets a new id
    // under the current account.
    if (resumed && resumed->account.compare(account, Qt::CaseInsensitive) == 0) {
        keeping.identity = *resumed;
        keeping.resumed = true;
    } else {
        keeping.identity.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        keeping.identity.account = account;
    }
    keeping.identity.mailbox = mailbox;
    keeping.identity.draft = Draft{};
    const QString id = keeping.identity.id;
    compose->keepDrafts(std::move(keeping));
    // `live` skips dead pointers anyway; pruning here stops the list from growing with each
    // session.
    m_sessions.removeIf([](const QPointer<ComposeCubit> &c) { return c.isNull(); });
    m_sessions.append(compose);
    QPointer<DraftsCubit> self(this);
    // Account and mailbox are captured as they are now, so `onKept` can tell when the signal
    // belongs to an account no longer current.
    connect(compose, &ComposeCubit::draftKept, this, [self, account, mailbox](const QString &kept) {
        if (self)
            self->onKept(account, mailbox, kept);
    });
    // A draft open in a session is not offered again from the disk.
    DraftsState next = state();
    next.offered.insert(id);
    // The id is unparked from whichever mailbox holds it, so `takeParked` cannot hand out a draft
    // already in a session. `erase` returns the next position, hence no extra step.
    for (auto it = next.parked.begin(); it != next.parked.end();) {
        it = it.value() == id ? next.parked.erase(it) : std::next(it);
    }
    emitState(std::move(next));
}

void DraftsCubit::onKept(const QString &account, const QString &mailbox, const QString &id)
{
    if (account != state().account || mailbox.isEmpty())
        return;
    DraftsState next = state();
    // One id per mailbox: a later kept draft replaces the earlier one.
    next.parked.insert(mailbox, id);
    emitState(std::move(next));
}

QVariant DraftsCubit::takeParked(const QString &mailbox)
{
    const QString id = state().parked.value(mailbox);
    if (id.isEmpty())
        return {};
    DraftsState next = state();
    // Forgotten before the store is read, so an id whose draft is gone is not tried again.
    next.parked.remove(mailbox);
    emitState(std::move(next));
    return storedVariant(id);
}

QVariant DraftsCubit::storedVariant(const QString &id)
{
    for (const StoredDraft &stored : m_store->list(state().account)) {
        if (stored.id == id)
            return QVariant::fromValue(stored);
    }
    return {};
}

QVariant DraftsCubit::nextOffer()
{
    for (const StoredDraft &stored : state().left) {
        if (state().offered.contains(stored.id))
            continue;
        DraftsState next = state();
        // Marked even if the read below finds nothing. With A and B left and A since removed, A is
        // marked and the loop returns B.
        next.offered.insert(stored.id);
        emitState(std::move(next));
        // Read again: it may have been sent or thrown away since the account signed in.
        if (QVariant now = storedVariant(stored.id); now.isValid())
            return now;
    }
    return {};
}

QList<ComposeCubit *> DraftsCubit::live() const
{
    QList<ComposeCubit *> out;
    for (const QPointer<ComposeCubit> &c : m_sessions) {
        // A session can be closed while its object still exists, so both tests are needed.
        if (c && !c->isClosed())
            out.append(c);
    }
    return out;
}

bool DraftsCubit::hasUnsentOpen() const
{
    const QList<ComposeCubit *> sessions = live();
    return std::any_of(sessions.cbegin(), sessions.cend(), [](ComposeCubit *c) { return c->hasDraftWorthKeeping(); });
}

bool DraftsCubit::hasDrafts() const
{
    return hasUnsentOpen() || (!state().account.isEmpty() && !m_store->list(state().account).isEmpty());
}

void DraftsCubit::saveOpen()
{
    for (ComposeCubit *c : live())
        c->saveDraft();
}

void DraftsCubit::discardOpen()
{
    for (ComposeCubit *c : live())
        c->forgetDraft();
}

void DraftsCubit::discardAll()
{
    // Runs even with no account; the disk part below needs one.
    discardOpen();
    if (state().account.isEmpty())
        return;
    for (const StoredDraft &stored : m_store->list(state().account))
        m_store->remove(state().account, stored.id);
    DraftsState next = state();
    // Both refer to drafts just removed; `offered` is kept.
    next.left.clear();
    next.parked.clear();
    emitState(std::move(next));
}
