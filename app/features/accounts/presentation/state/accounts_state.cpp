// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/accounts_state.h"

// Derives new states from old ones and answers which space and mailboxes are on offer.
// AccountsCubit starts from initial() and makes each later state with copyWith(), which leaves the
// source untouched.
std::optional<LinkedMailbox> preferredMailbox(const Space &space)
{
    for (const LinkedMailbox &m : space.mailboxes) {
        if (m.primary)
            return m;
    }
    if (!space.mailboxes.isEmpty())
        return space.mailboxes.first();
    return std::nullopt;
}

AccountsState AccountsState::initial(const QString &email)
{
    AccountsState state;
    state.email = email;
    state.mailbox = email;
    return state;
}

AccountsState AccountsState::copyWith(const Changes &changes) const
{
    AccountsState next = *this;
    // An account can be replaced but not cleared here, as its change has a single optional. The
    // two fields below unwrap one level, so an inner none gets through and clears them.
    if (changes.account)
        next.account = changes.account;
    if (changes.spaceId)
        next.spaceId = *changes.spaceId;
    if (changes.mailbox)
        next.mailbox = *changes.mailbox;
    if (changes.ready)
        next.ready = *changes.ready;
    if (changes.unauthorized)
        next.unauthorized = *changes.unauthorized;
    return next;
}

std::optional<Space> AccountsState::space() const
{
    if (!account || !spaceId)
        return std::nullopt;
    return account->space(*spaceId);
}

QList<LinkedMailbox> AccountsState::spaceMailboxes() const
{
    if (!account)
        return {LinkedMailbox{email, true, QString()}};
    if (const std::optional<Space> open = space())
        return open->mailboxes;
    return {};
}
