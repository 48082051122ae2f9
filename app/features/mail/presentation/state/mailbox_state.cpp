// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/mailbox_state.h"

#include <algorithm>

namespace {

/** @brief Index of a tab's entry in the counts, or -1. */
qsizetype countIndex(const CategoryCounts &counts, const QString &id)
{
    // The scan stops at the first entry with this id. Callers test for an index of 0 or more
    // before they touch the counts.
    for (qsizetype i = 0; i < counts.size(); ++i) {
        if (counts.at(i).first == id)
            return i;
    }
    return -1;
}

} // namespace

QString messageFolder(const MessageSummary &message, const QString &listed)
{
    // Only an absent folder falls back to the listed one; a folder that is present but empty is
    // returned as it is.
    return message.folder.value_or(listed);
}

QString messageSenderText(const MessageSummary &message)
{
    // first() needs a non-empty list, so this check has to come before it.
    if (message.from.isEmpty())
        return QStringLiteral("(sem remetente)");
    return message.from.first().display();
}

QString messageSubjectText(const MessageSummary &message)
{
    return message.subject.isEmpty() ? QStringLiteral("(sem assunto)") : message.subject;
}

bool isRemovingAction(MailAction action)
{
    // There is no default case, so a compiler that checks enum switches can point out an action
    // added later but not sorted here.
    switch (action) {
    case MailAction::archive:
    case MailAction::trash:
    case MailAction::spam:
    case MailAction::move:
        return true;
    case MailAction::read:
    case MailAction::unread:
    case MailAction::flag:
    case MailAction::unflag:
        return false;
    }
    return false;
}

MailboxState MailboxState::copyWith(const Changes &c) const
{
    // Starting from a full copy keeps each field the changes leave out, and also `query`, which
    // Changes does not have.
    MailboxState next = *this;
    if (c.folders)
        next.folders = *c.folders;
    // `current` is a single optional, so none means "keep" and the open folder cannot be cleared
    // here; freshList can do that.
    if (c.current)
        next.current = c.current;
    if (c.messages)
        next.messages = *c.messages;
    if (c.page)
        next.page = *c.page;
    if (c.hasMore)
        next.hasMore = *c.hasMore;
    if (c.loading)
        next.loading = *c.loading;
    // The outer optional says whether to replace, the inner one is the new value. Dereferencing
    // once lets an inner none through, which clears the field.
    if (c.error)
        next.error = *c.error;
    if (c.selectedUid)
        next.selectedUid = *c.selectedUid;
    if (c.sessionExpired)
        next.sessionExpired = *c.sessionExpired;
    if (c.ready)
        next.ready = *c.ready;
    if (c.passwordExpired)
        next.passwordExpired = *c.passwordExpired;
    if (c.category)
        next.category = *c.category;
    if (c.categories)
        next.categories = *c.categories;
    if (c.tabs)
        next.tabs = *c.tabs;
    if (c.total)
        next.total = *c.total;
    if (c.viewPage)
        next.viewPage = *c.viewPage;
    // A new set of uids ends the all mode unless the same change asks for it: with allChecked
    // true, giving only checked {7} leaves {7} and allChecked false. Giving allChecked alone keeps
    // the uids.
    if (c.checked) {
        next.checked = *c.checked;
        next.allChecked = c.allChecked.value_or(false);
    } else if (c.allChecked) {
        next.allChecked = *c.allChecked;
    }
    return next;
}

MailboxState MailboxState::freshList(std::optional<Folder> current_, std::optional<MailCategory> category_,
                                     CategoryCounts categories_, std::optional<QString> query_) const
{
    // Starts from the defaults, not from a copy, so page, total, error, selection, checks and both
    // expired flags are reset and viewPage is 1 again. A new field that must survive a change of
    // list has to be copied below.
    MailboxState next;
    next.folders = folders;
    next.ready = ready;
    next.tabs = tabs;
    next.current = std::move(current_);
    next.category = std::move(category_);
    next.categories = std::move(categories_);
    next.query = std::move(query_);
    return next;
}

std::optional<MessageSummary> MailboxState::selected() const
{
    if (!selectedUid)
        return std::nullopt;
    // Only loaded rows are searched, so a selected uid that is not among them gives none.
    for (const MessageSummary &m : messages) {
        if (m.uid == *selectedUid)
            return m;
    }
    return std::nullopt;
}

std::optional<QString> MailboxState::selectedFolder() const
{
    // When the selected row is not loaded or names no folder, the open folder answers instead.
    if (const std::optional<MessageSummary> message = selected(); message && message->folder)
        return message->folder;
    if (current)
        return current->name;
    return std::nullopt;
}

QList<MessageSummary> MailboxState::pageMessages() const
{
    // viewPage counts from 1: page 3 starts at row 100, and with 120 rows loaded it ends at 120
    // and gives 20 rows. A page below 1 or past the loaded rows gives an empty list.
    const qsizetype start = qsizetype(viewPage - 1) * kMailPageSize;
    if (start < 0 || start >= messages.size())
        return {};
    const qsizetype end = std::min<qsizetype>(qsizetype(viewPage) * kMailPageSize, messages.size());
    return messages.mid(start, end - start);
}

qint64 MailboxState::knownSize() const
{
    return std::max<qint64>(total, messages.size());
}

bool MailboxState::hasNextPage() const
{
    // Page 2 covers 100 rows, so a list of 100 has no next page and one of 101 has. The size
    // includes rows not loaded yet, so pageMessages() may still be empty there.
    return qint64(viewPage) * kMailPageSize < knownSize();
}

qint64 MailboxState::checkedCount() const
{
    return allChecked ? knownSize() : checked.size();
}

QList<MailCategory> MailboxState::visibleTabs() const
{
    QList<MailCategory> out;
    for (const MailCategory &tab : tabs) {
        if (!tab.hidden)
            out.append(tab);
    }
    return out;
}

MailboxState optimisticState(const MailboxState &state, MailAction action, const QSet<qint64> &uids)
{
    MailboxState next = state;
    const bool removing = isRemovingAction(action);
    qint64 removed = 0;
    qint64 unseenDelta = 0;
    bool removesSelected = false;

    if (removing) {
        QList<MessageSummary> kept;
        kept.reserve(state.messages.size());
        for (const MessageSummary &m : state.messages) {
            if (!uids.contains(m.uid)) {
                kept.append(m);
                continue;
            }
            // Counts the rows actually found, not the uids asked for: for {1, 2, 9} with 9 not
            // loaded, the totals drop by 2.
            ++removed;
            if (!m.seen)
                --unseenDelta;
            if (state.selectedUid == m.uid)
                removesSelected = true;
        }
        next.messages = std::move(kept);
    } else {
        QList<MessageSummary> &messages = next.messages;
        for (qsizetype i = 0; i < messages.size(); ++i) {
            const MessageSummary &m = messages.at(i); // at(): no copy of the list until a row changes
            if (!uids.contains(m.uid))
                continue;
            switch (action) {
            case MailAction::read:
                // Only a row that really changes moves the unseen count; marking a read message as
                // read again leaves it alone.
                if (!m.seen) {
                    // Writing through messages[i] can detach the list from the one it shares with
                    // `state`, after which `m` may still refer to the old row. Do not read `m`
                    // after such a write.
                    messages[i].seen = true;
                    --unseenDelta;
                }
                break;
            case MailAction::unread:
                if (m.seen) {
                    messages[i].seen = false;
                    ++unseenDelta;
                }
                break;
            case MailAction::flag:
            case MailAction::unflag:
                if (m.flagged != (action == MailAction::flag))
                    messages[i].flagged = action == MailAction::flag;
                break;
            default:
                break;
            }
        }
    }

    // Stays -1 when no tab is open or the tab has no counts; both tab adjustments below are then
    // skipped.
    const qsizetype tabIndex = state.category ? countIndex(state.categories, state.category->id) : -1;
    if (removing) {
        next.total = std::max<qint64>(0, state.total - removed);
        if (tabIndex >= 0) {
            CategoryCount &count = next.categories[tabIndex].second;
            count.total = std::max<qint64>(0, count.total - removed);
        }
    }
    // During a search the unseen counts of folder and tab stay as they were; the totals above are
    // still adjusted.
    if (unseenDelta != 0 && !state.query) {
        for (Folder &folder : next.folders) {
            if (state.current && folder.name == state.current->name) {
                folder.unseen = std::max<qint64>(0, folder.unseen + unseenDelta);
                break;
            }
        }
        if (tabIndex >= 0) {
            CategoryCount &count = next.categories[tabIndex].second;
            count.unseen = std::max<qint64>(0, count.unseen + unseenDelta);
        }
    }

    const qint64 size = std::max<qint64>(next.total, next.messages.size());
    // Rounds up: 101 rows make 3 pages, 100 make 2, and an empty list still has 1. Archiving the
    // only row of page 3 therefore moves the view to page 2.
    const qint64 viewPages = std::max<qint64>(1, (size + kMailPageSize - 1) / kMailPageSize);
    next.viewPage = int(std::min<qint64>(state.viewPage, viewPages));
    if (removesSelected)
        next.selectedUid.reset();
    next.checked.clear();
    next.allChecked = false;
    return next;
}
