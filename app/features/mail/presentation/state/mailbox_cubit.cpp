// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/mailbox_cubit.h"

#include "core/diagnostics/startup_probe.h"
#include "core/network/failure.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace {

// Drives the mail screen: it keeps the open folder, tab or search and its loaded rows in one
// state, and turns user requests, service answers and mail events into new states. Opening a list
// goes through emitFresh, which gives it a new generation number, and then loadMore; an answer
// that comes back under another generation is dropped. Actions change the rows at once, send the
// request, and then either offer an undo or restore the noted state. Events start sync, which
// merges the first page into the open list and waits while local changes are running. The methods
// at the end translate between this state and the plain variants used by the interface.
QString folderRoleName(FolderRole role)
{
    // There is no default label, so a compiler can warn when a role is added to the enum without a
    // name here. Until it gets one, such a role falls out of the switch and reads as "other".
    switch (role) {
    case FolderRole::inbox:
        return QStringLiteral("inbox");
    case FolderRole::sent:
        return QStringLiteral("sent");
    case FolderRole::drafts:
        return QStringLiteral("drafts");
    case FolderRole::junk:
        return QStringLiteral("junk");
    case FolderRole::trash:
        return QStringLiteral("trash");
    case FolderRole::archive:
        return QStringLiteral("archive");
    case FolderRole::flagged:
        return QStringLiteral("flagged");
    case FolderRole::all:
        return QStringLiteral("all");
    case FolderRole::important:
        return QStringLiteral("important");
    case FolderRole::other:
        break;
    }
    return QStringLiteral("other");
}

// The label and the main flag are worked out from the folder while the map is built, so a map is a
// snapshot: after a state change it has to be asked for again.
QVariantMap folderMap(const Folder &f)
{
    return {{QStringLiteral("name"), f.name},     {QStringLiteral("role"), folderRoleName(f.role)},
            {QStringLiteral("label"), f.label()}, {QStringLiteral("total"), f.total},
            {QStringLiteral("unseen"), f.unseen}, {QStringLiteral("main"), f.isMain()}};
}

// A tab without a colour gets an empty string under "color", so the key is present either way and
// the reader has to treat empty text as no colour.
QVariantMap categoryMap(const MailCategory &c)
{
    return {{QStringLiteral("id"), c.id},         {QStringLiteral("name"), c.name},
            {QStringLiteral("icon"), c.icon},     {QStringLiteral("color"), c.color.value_or(QString())},
            {QStringLiteral("hidden"), c.hidden}, {QStringLiteral("builtin"), c.builtin()}};
}

QVariantList categoryList(const QList<MailCategory> &tabs)
{
    QVariantList out;
    for (const MailCategory &tab : tabs)
        out.append(categoryMap(tab));
    return out;
}

/**
 * @brief Appends the rows of `page` that are not loaded yet. New mail shifts the service's pages, and a
 * resynchronisation may bring a first page while that page is still being loaded: neither may list a
 * message twice.
 */
void appendNew(QList<MessageSummary> &loaded, const QList<MessageSummary> &page)
{
    // The set of uids is a quick first test that spares a scan of the whole list for rows that are
    // clearly new. With 7 and 5 loaded and a page of 5 and 3, only 5 needs the closer look, and
    // the list becomes 7, 5, 3.
    QSet<qint64> uids;
    uids.reserve(loaded.size());
    for (const MessageSummary &m : loaded)
        uids.insert(m.uid);
    loaded.reserve(loaded.size() + page.size());
    for (const MessageSummary &m : page) {
        if (uids.contains(m.uid)) {
            // A known uid alone does not prove a duplicate, because uids count within a folder and
            // a search may list several folders. The row is skipped only when the folder matches
            // as well.
            const bool same = std::any_of(loaded.cbegin(), loaded.cend(), [&](const MessageSummary &other) {
                return other.uid == m.uid && other.folder == m.folder;
            });
            if (same)
                continue;
        }
        // Added as the loop goes on, so a row that appears twice within the page itself is caught
        // too.
        uids.insert(m.uid);
        loaded.append(m);
    }
}

} // namespace

// No request goes out here; the state stays at its default until start() is called.
MailboxCubit::MailboxCubit(std::shared_ptr<MailRepository> repository, bool tabsEnabled, QObject *parent)
    : Cubit<MailboxState>(MailboxState{}, parent)
    , m_repository(std::move(repository))
    , m_tabsEnabled(tabsEnabled)
{
}

// The event listener and the retry timer both call back through a bare `this`, so they must be
// cancelled before the object goes away.
MailboxCubit::~MailboxCubit()
{
    m_events.cancel();
    m_syncRetry.cancel();
}

// A closed cubit may live on for a while, so closing cancels the same two callbacks as the
// destructor and also lets go of the subscription.
void MailboxCubit::onClose()
{
    m_events.cancel();
    m_syncRetry.cancel();
    m_events = Subscription();
}

// Opens another list: whatever was asked for the previous one now carries an old generation, and
// its answer will be dropped. The number comes from m_lastGeneration rather than m_generation,
// because restore() can set the latter back; counting on from there could give two lists the same
// number.
void MailboxCubit::emitFresh(std::optional<Folder> current, std::optional<MailCategory> category,
                             CategoryCounts categories, std::optional<QString> query)
{
    m_generation = ++m_lastGeneration;
    emitState(state().freshList(std::move(current), std::move(category), std::move(categories), std::move(query)));
}

// Shows the rows kept from an earlier run as an ordinary open list with its own generation. It
// returns false and leaves the state alone when the kept folders hold no inbox named kInboxName,
// since the kept page could then not be matched to a folder.
bool MailboxCubit::showKept(const KeptStart &kept, const std::optional<MailCategory> &category)
{
    const auto inbox = std::find_if(kept.folders.cbegin(), kept.folders.cend(), [](const Folder &f) {
        return f.role == FolderRole::inbox && f.name == kInboxName;
    });
    if (inbox == kept.folders.cend())
        return false;
    emitFresh(*inbox, category, category ? kept.page.categories : CategoryCounts(), std::nullopt);
    const bool tabOpen = category.has_value();
    // Ready, so the screen shows it; loading until the service's answers replace it, so no further
    // page is asked for meanwhile.
    emitState(
        state().copyWith({.folders = kept.folders,
                          .messages = kept.page.messages,
                          .page = kept.page.page,
                          .hasMore = kept.page.hasMore(),
                          .loading = true,
                          .ready = true,
                          .tabs = tabOpen && !kept.page.tabs.isEmpty() ? std::optional(kept.page.tabs) : std::nullopt,
                          .total = kept.page.total}));
    return true;
}

// `loading` is worked out from the requests still running for the open list instead of simply
// being cleared, so one failed request does not hide another that is still under way.
void MailboxCubit::emitFailure(const Failure &failure)
{
    emitState(state().copyWith({.loading = busy(m_generation),
                                .error = failure.message,
                                .sessionExpired = failure.unauthorized,
                                .passwordExpired = failure.code == QStringLiteral("mailbox_password")}));
}

// Going back to the old generation also makes answers still on their way for that list count
// again, which is why running requests are counted per generation. The checked rows are not
// brought back.
void MailboxCubit::restore(const MailboxState &noted, quint64 generation)
{
    // The noted list becomes the open one again; `loading` follows what is really under way for it.
    m_generation = generation;
    emitState(noted.copyWith({.loading = busy(generation), .checked = QSet<qint64>()}));
}

// Counts down one finished request of a list and removes the entry at zero. With two requests
// running for generation 4 the count goes 2, 1, gone. A generation without an entry is ignored.
void MailboxCubit::endBusy(quint64 generation)
{
    auto it = m_busy.find(generation);
    if (it != m_busy.end() && --it.value() <= 0)
        m_busy.erase(it);
}

// The early request in start() uses this name before the folder list is known, so early and kept
// rows are accepted only for an inbox with exactly this name.
const QString MailboxCubit::kInboxName = QStringLiteral("INBOX");

QCoro::Task<> MailboxCubit::start()
{
    // The cubit may be destroyed while a coroutine waits. `alive` is a local that can still be
    // asked afterwards, so it is tested before members are touched again.
    AliveGuard alive(this);
    if (!alive)
        co_return;
    m_events.cancel();
    m_events = Subscription();
    // A second start() raises the epoch, and the first one then gives up at its next check after a
    // wait. Without it two starts would both write folders and both subscribe to events.
    const quint64 epoch = ++m_startEpoch;
    // Also outdates page requests that are still running from before this start, so they cannot
    // add rows to the empty state emitted next.
    m_generation = ++m_lastGeneration;
    emitState(MailboxState{});

    const std::optional<MailCategory> opening = m_tabsEnabled ? std::optional(builtinTabs().first()) : std::nullopt;
    // Started now, so that on a far service the two answers take one round trip, not two.
    std::optional<EarlyPage> early;
    // The request is sent before the folders are known, so it relies on the fixed inbox name and
    // the first tab. Whether the answer fits is decided later, here and again in loadMore.
    if (m_askInboxEarly)
        early.emplace(EarlyPage{opening, m_repository->messages(kInboxName, opening, 1, kMailPageSize, std::nullopt)});
    // What the inbox listed last time shows at once while the service answers; its answers replace it.
    m_keptGeneration = 0;
    // m_keptGeneration remembers which list shows kept rows, with 0 for none. loadMore compares it
    // to decide whether its first page replaces the rows or is added to them.
    if (const std::optional<KeptStart> kept = m_repository->keptStart(opening); kept && showKept(*kept, opening))
        m_keptGeneration = m_generation;

    std::optional<Failure> failed;
    std::optional<Folder> first;
    try {
        const QList<Folder> folders = co_await m_repository->folders();
        startup::mark("folders_read");
        if (!alive || epoch != m_startEpoch)
            co_return;
        emitState(state().copyWith({.folders = folders}));
        // The inbox is found by its role here, not its name; without one the first folder opens,
        // and with no folders at all `first` stays empty.
        const auto inbox = std::find_if(folders.cbegin(), folders.cend(),
                                        [](const Folder &f) { return f.role == FolderRole::inbox; });
        if (inbox != folders.cend())
            first = *inbox;
        else if (!folders.isEmpty())
            first = folders.first();
    } catch (const Failure &failure) {
        failed = failure;
    }
    // Checked again because a failed request also arrives after a wait: a start that has been
    // overtaken must not put its error on the newer one's screen.
    if (!alive || epoch != m_startEpoch)
        co_return;
    if (failed) {
        emitFailure(*failed);
        // A start that fails offers its retry, kept rows or not.
        if (m_keptGeneration != 0)
            emitState(state().copyWith({.ready = false}));
        // Returning here leaves the cubit without an event subscription, as listening begins only
        // at the end of a start that worked.
        co_return;
    }
    // Both tests matter: the early page was asked for under kInboxName, so an inbox with another
    // name, or a first folder that is no inbox, must not receive it.
    const bool inboxFirst = first && first->role == FolderRole::inbox && first->name == kInboxName;
    // emitFresh runs whenever a list is opened, so a generation that differs from the kept one
    // means the user went elsewhere during the wait.
    if (m_keptGeneration != 0 && m_keptGeneration != m_generation) {
        // Somewhere else was opened while the kept list showed: that stays open.
        m_keptGeneration = 0;
    } else if (first) {
        // The request is handed over through a member, because loadMore may be reached by way of
        // openFolder. loadMore takes it out on its next load, whether it fits or not.
        if (early && inboxFirst)
            m_earlyPage = std::move(early);
        // Page 0, more to come and not loading are exactly what loadMore needs in order to ask for
        // page 1. The kept state says loading, and with that still set loadMore would return at
        // once.
        if (m_keptGeneration != 0 && inboxFirst) {
            // The kept rows stay on screen until the first page takes their place.
            emitState(state().copyWith({.current = *first, .page = 0, .hasMore = true, .loading = false}));
            co_await loadMore();
        } else {
            co_await openFolder(*first);
        }
        if (!alive || epoch != m_startEpoch)
            co_return;
    } else if (m_keptGeneration != 0) {
        // The service lists no folder now: nothing kept stays on screen.
        m_keptGeneration = 0;
        emitFresh(std::nullopt, std::nullopt, CategoryCounts(), std::nullopt);
    }
    // loadMore does not throw; it reports a failed first page through the state's error, so that
    // is where this start learns of it.
    if (state().error) {
        // Not ready: the screen offers a retry that starts again.
        if (state().ready)
            emitState(state().copyWith({.ready = false}));
        co_return;
    }
    emitState(state().copyWith({.ready = true}));
    // Listening starts last, when a list is in place for events to update. The old subscription
    // was cancelled at the top, so a repeated start does not handle an event twice.
    m_events = m_repository->events().listen([this](const MailEvent &event) { handleEvent(event); });
}

// Reads the folders and then opens the current folder from its first page. A failed folder list
// does not stop the second step; the folders known so far are used.
QCoro::Task<> MailboxCubit::refresh()
{
    AliveGuard alive(this);
    if (!alive || !state().current)
        co_return;
    const Folder noted = *state().current;
    // C++ allows no co_await inside a catch handler, so the failure is noted there and dealt with
    // after it, where the coroutine can wait again.
    std::optional<Failure> failed;
    try {
        const QList<Folder> folders = co_await m_repository->folders();
        if (!alive)
            co_return;
        emitState(state().copyWith({.folders = folders}));
    } catch (const Failure &failure) {
        failed = failure;
    }
    if (!alive)
        co_return;
    if (failed)
        emitFailure(*failed);
    // The fresh entry brings new counts. If the folder is no longer in the list, the noted copy is
    // opened, and the service's answer decides what shows.
    Folder target = noted;
    for (const Folder &f : state().folders) {
        if (f.name == noted.name) {
            target = f;
            break;
        }
    }
    co_await openFolder(target);
}

// The folder is taken by value on purpose: startOpenFolder passes an element of the state's own
// list, which emitFresh may replace while this coroutine still needs it.
QCoro::Task<> MailboxCubit::openFolder(Folder folder)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    const bool inbox = folder.role == FolderRole::inbox;
    std::optional<MailCategory> category;
    if (inbox && m_tabsEnabled)
        category = builtinTabs().first();
    // The inbox carries its tab counts over until the first page brings new ones; other folders
    // have no tabs and start with none.
    emitFresh(folder, category, inbox ? state().categories : CategoryCounts(), std::nullopt);
    co_await loadMore();
}

// Loads the page after the last one loaded and adds its rows. It does nothing without an open
// folder, while a load is running, or when there are no more pages, so callers need not check
// first.
QCoro::Task<> MailboxCubit::loadMore()
{
    AliveGuard alive(this);
    if (!alive || !state().current || state().loading || !state().hasMore)
        co_return;
    emitState(state().copyWith({.loading = true, .error = std::optional<QString>()}));
    // The list's identity is noted before the wait, since the user may open another list before
    // the answer comes. The request and the check after it both use these copies.
    const quint64 generation = m_generation;
    const QString folder = state().current->name;
    const std::optional<MailCategory> category = state().category;
    const std::optional<QString> query = state().query;
    const int page = state().page + 1;
    beginBusy(generation);

    // The inbox's first page may be on its way already.
    std::optional<EarlyPage> early = std::exchange(m_earlyPage, std::nullopt);
    // The early page is used only for the very request it was sent for: page 1 of the inbox, no
    // search, same tab. The member was emptied above either way, so it cannot turn up in a later
    // load.
    if (early && (page != 1 || query || folder != kInboxName || early->category != category))
        early.reset();
    // A named task, not a temporary in the co_await: the compiler mishandles the latter.
    QCoro::Task<PagedMessages> request = early ? std::move(early->task)
                                               : m_repository->messages(folder, category, page, kMailPageSize, query);
    early.reset();
    std::optional<Failure> failed;
    std::optional<PagedMessages> answer;
    try {
        answer = co_await request;
        startup::mark("first_page_read");
    } catch (const Failure &failure) {
        failed = failure;
    }
    if (!alive)
        co_return;
    // This has to come before the generation check. An overtaken request has finished too, and if
    // its count stayed, restore() would later show that list as loading for ever.
    endBusy(generation);
    if (generation != m_generation)
        co_return; // another list is open now
    if (failed) {
        emitFailure(*failed);
        co_return;
    }
    // The state is read afresh after the wait, so changes made to the rows meanwhile, such as a
    // message marked as read, are kept when the new page is added.
    const MailboxState &s = state();
    // The first page of a list that shows kept rows replaces them.
    const bool replacing = generation == m_keptGeneration && page == 1;
    if (replacing)
        m_keptGeneration = 0;
    QList<MessageSummary> messages = replacing ? QList<MessageSummary>() : s.messages;
    appendNew(messages, answer->messages);
    const bool tabOpen = s.category.has_value();
    emitState(s.copyWith({.messages = std::move(messages),
                          .page = answer->page,
                          .hasMore = answer->hasMore(),
                          .loading = false,
                          .categories = tabOpen ? std::optional(answer->categories) : std::nullopt,
                          .tabs = tabOpen && !answer->tabs.isEmpty() ? std::optional(answer->tabs) : std::nullopt,
                          .total = answer->total}));
}

// Moves the view one page on, loading first when the rows for it are not complete. Selection is
// cleared, as the selected row belongs to the page being left.
QCoro::Task<> MailboxCubit::nextPage()
{
    AliveGuard alive(this);
    if (!alive || !state().hasNextPage() || state().loading)
        co_return;
    const int shown = state().viewPage;
    const quint64 generation = m_generation;
    // With pages of 50 and page 1 shown, fewer than 100 loaded rows means page 2 is not complete,
    // so more are asked for if there are any. The cast keeps the multiplication out of int.
    if (state().messages.size() < qsizetype(shown) * kMailPageSize + kMailPageSize && state().hasMore) {
        co_await loadMore();
        if (!alive || generation != m_generation)
            co_return;
    }
    // Tested again after the load: on page 1 the view moves only if there is at least a 51st row.
    // A failed or empty load leaves the view where it was.
    if (state().messages.size() > qsizetype(shown) * kMailPageSize)
        emitState(state().copyWith({.selectedUid = std::optional<qint64>(), .viewPage = shown + 1}));
}

// Earlier pages are still among the loaded rows, so going back needs no request.
void MailboxCubit::prevPage()
{
    if (state().viewPage > 1)
        emitState(state().copyWith({.selectedUid = std::optional<qint64>(), .viewPage = state().viewPage - 1}));
}

QCoro::Task<> MailboxCubit::selectCategory(MailCategory category)
{
    AliveGuard alive(this);
    if (!alive || state().category == category)
        co_return;
    emitFresh(state().current, category, state().categories, std::nullopt);
    co_await loadMore();
}

// Searches in the open folder with no tab selected. Empty or blank text ends the search instead.
QCoro::Task<> MailboxCubit::search(QString text)
{
    AliveGuard alive(this);
    const QString trimmed = text.trimmed();
    if (!alive || !state().current)
        co_return;
    if (trimmed.isEmpty()) {
        co_await clearSearch();
        co_return;
    }
    emitFresh(state().current, std::nullopt, state().categories, trimmed);
    co_await loadMore();
}

// Does nothing when no search is open. Otherwise the folder opens from its start, so the inbox
// comes back on its first tab, not on the one that was open before the search.
QCoro::Task<> MailboxCubit::clearSearch()
{
    AliveGuard alive(this);
    if (!alive || !state().current || !state().query)
        co_return;
    co_await openFolder(*state().current);
}

// Reads the open folder and tab again from page 1 under a new generation. A search is dropped,
// which is why applyAll repeats its search by itself.
QCoro::Task<> MailboxCubit::reloadCategory()
{
    AliveGuard alive(this);
    if (!alive || !state().current)
        co_return;
    emitFresh(state().current, state().category, state().categories, std::nullopt);
    co_await loadMore();
}

QCoro::Task<> MailboxCubit::setTabs(bool enabled)
{
    AliveGuard alive(this);
    if (!alive || enabled == m_tabsEnabled)
        co_return;
    m_tabsEnabled = enabled;
    // Only the inbox has tabs, so another open folder is left alone and the new setting takes
    // effect when the inbox is next opened.
    if (state().current && state().current->role == FolderRole::inbox)
        co_await openFolder(*state().current);
}

QCoro::Task<> MailboxCubit::applyTabs(QList<MailCategory> tabs)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    const std::optional<MailCategory> open = state().category;
    emitState(state().copyWith({.tabs = tabs}));
    if (!open)
        co_return;
    // If the open tab has been removed or hidden, the first built-in tab takes its place.
    // Otherwise the entry from the new list is used, so a changed name, icon or colour shows.
    MailCategory next = builtinTabs().first();
    for (const MailCategory &tab : tabs) {
        if (tab.id == open->id && !tab.hidden) {
            next = tab;
            break;
        }
    }
    // Must be set before the reload, because reloadCategory takes the tab to read from the state.
    emitState(state().copyWith({.category = next}));
    co_await reloadCategory();
}

QCoro::Task<> MailboxCubit::reloadTabs()
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    std::optional<TabsConfig> config;
    try {
        config = co_await m_repository->tabs();
    } catch (const Failure &) {
        // A failure here is not shown; an empty config leads to refresh() below, which reports its
        // own errors.
        config.reset();
    }
    if (!alive)
        co_return;
    if (config)
        co_await applyTabs(config->tabs);
    else
        co_await refresh();
}

void MailboxCubit::select(const MessageSummary &message)
{
    const MailboxState &s = state();
    // All changes go into one copy that is emitted once, so the row, the folder count and the tab
    // count change on screen together.
    MailboxState next = s;
    if (!message.seen) {
        // Uids count within a folder: a search over several folders may list the same uid twice.
        const QString listed = s.current ? s.current->name : QString();
        const QString folder = messageFolder(message, listed);
        for (qsizetype i = 0; i < s.messages.size(); ++i) {
            const MessageSummary &m = s.messages.at(i);
            if (m.uid == message.uid && !m.seen && messageFolder(m, listed) == folder)
                next.messages[i].seen = true;
        }
        for (Folder &f : next.folders) {
            if (f.name == folder) {
                // The counts come from the service and may lag behind the rows, so they stop at
                // zero instead of going negative.
                if (f.unseen > 0)
                    --f.unseen;
                break;
            }
        }
        if (s.category) {
            for (auto &[id, count] : next.categories) {
                if (id == s.category->id) {
                    if (count.unseen > 0)
                        --count.unseen;
                    break;
                }
            }
        }
    }
    // The uid is read before the new state is emitted: selectMessage passes a reference into the
    // current state's rows, which may not outlive it.
    next.selectedUid = message.uid;
    emitState(std::move(next));
}

void MailboxCubit::clearSelection()
{
    emitState(state().copyWith({.selectedUid = std::optional<qint64>()}));
}

void MailboxCubit::setChecked(const QList<qint64> &uids)
{
    emitState(state().copyWith({.checked = QSet<qint64>(uids.cbegin(), uids.cend())}));
}

// Sets a flag and leaves the uid set empty, so rows that are not loaded count as well. apply()
// sees the flag and sends one request for the whole list.
void MailboxCubit::checkAll()
{
    emitState(state().copyWith({.checked = QSet<qint64>(), .allChecked = true}));
}

void MailboxCubit::toggleChecked(qint64 uid)
{
    QSet<qint64> checked;
    // "All checked" has no uids to remove one from, so the loaded rows are written out first. With
    // 5, 7 and 9 loaded, toggling 7 leaves 5 and 9 checked.
    if (state().allChecked) {
        for (const MessageSummary &m : state().messages)
            checked.insert(m.uid);
    } else {
        checked = state().checked;
    }
    if (!checked.remove(uid))
        checked.insert(uid);
    emitState(state().copyWith({.checked = std::move(checked)}));
}

// Runs an action on the given uids, or on the checked rows if none are given. The result is the
// failure's message, or nothing when it worked or there was nothing to do.
QCoro::Task<std::optional<QString>> MailboxCubit::apply(MailAction action, std::optional<QString> to,
                                                        std::optional<QList<qint64>> uids)
{
    AliveGuard alive(this);
    if (!alive || !state().current)
        co_return std::nullopt;
    // Uids passed in come first: with everything checked, a button on a single row still acts on
    // that row alone.
    if (!uids && state().allChecked) {
        std::optional<QString> result = co_await applyAll(action, to);
        co_return result;
    }

    const QSet<qint64> wanted = uids ? QSet<qint64>(uids->cbegin(), uids->cend()) : state().checked;
    const QString listed = state().current->name;
    // One request per folder, in the order the folders first appear in the list.
    QList<QString> groupFolders;
    // The three lists run in parallel, with one index per folder. Rows 5 in A, 3 in B and 9 in A
    // give the groups A with 5 and 9, and B with 3. Uids without a loaded row are left out.
    QList<QList<qint64>> groupUids;
    QList<QSet<qint64>> groupSeen;
    for (const MessageSummary &m : state().messages) {
        if (!wanted.contains(m.uid))
            continue;
        const QString folder = messageFolder(m, listed);
        qsizetype index = groupFolders.indexOf(folder);
        if (index < 0) {
            index = groupFolders.size();
            groupFolders.append(folder);
            groupUids.append(QList<qint64>());
            groupSeen.append(QSet<qint64>());
        }
        if (!groupSeen[index].contains(m.uid)) {
            groupSeen[index].insert(m.uid);
            groupUids[index].append(m.uid);
        }
    }
    if (groupFolders.isEmpty())
        co_return std::nullopt;

    // The state from before the change serves twice: restore() puts it back on failure, and
    // undoFor reads the old flags and places from it.
    const MailboxState noted = state();
    const quint64 generation = m_generation;
    emitState(optimisticState(noted, action, wanted));
    // Must be paired with endLocalChange on both the failing and the succeeding path. A missing
    // end would leave the running count above zero and hold back every later sync of the open
    // list.
    beginLocalChange();

    // A copy of the pointer keeps the repository alive through the requests even if the cubit is
    // destroyed during one of them.
    const std::shared_ptr<MailRepository> repository = m_repository;
    QList<MovedMessages> moved;
    for (qsizetype i = 0; i < groupFolders.size(); ++i) {
        std::optional<Failure> failed;
        try {
            moved.append(co_await repository->apply(groupFolders.at(i), groupUids.at(i), action, to));
        } catch (const Failure &failure) {
            failed = failure;
        }
        if (failed) {
            // Groups already sent stay applied on the service; the next load shows them.
            if (alive) {
                restore(noted, generation);
                endLocalChange();
            }
            co_return std::optional<QString>(failed->message);
        }
        if (!alive)
            co_return std::nullopt; // the mailbox closed: send nothing more from it
    }
    // Has to come before afterAction, which notes the change counter when it starts. Ended later,
    // the increase would look like another action and make that reload give up.
    endLocalChange();
    std::optional<PendingUndo> undo = undoFor(action, noted, wanted, groupFolders, groupUids, moved);
    // undo() compares this with the open list's generation: rows are put back on screen only if
    // the same list is still open.
    if (undo)
        undo->generation = generation;
    setUndo(std::move(undo));
    afterAction(action); // not awaited: the caller's confirmation shows before the reload
    co_return std::nullopt;
}

// Builds the requests that reverse a finished action, one step per folder, along with the rows and
// places to show again. Returns nothing when no step is left.
std::optional<MailboxCubit::PendingUndo> MailboxCubit::undoFor(MailAction action, const MailboxState &noted,
                                                               const QSet<qint64> &wanted,
                                                               const QList<QString> &folders,
                                                               const QList<QList<qint64>> &uids,
                                                               const QList<MovedMessages> &moved)
{
    PendingUndo undo;
    // The pointers lead into `noted`, which the caller keeps unchanged for the whole call.
    QHash<qint64, const MessageSummary *> rows;
    for (qsizetype i = 0; i < noted.messages.size(); ++i) {
        const MessageSummary &m = noted.messages.at(i);
        if (wanted.contains(m.uid) && !rows.contains(m.uid)) {
            rows.insert(m.uid, &m);
            undo.rows.append({i, m});
        }
    }
    if (const std::optional<MailAction> inverse = flagInverse(action)) {
        // Only the messages the action changed go back.
        const bool seenFlag = action == MailAction::read || action == MailAction::unread;
        // The value the action sets. When 4 and 6 are flagged and 4 already had its star, only 6
        // differed from the target, so undoing takes the star from 6 and leaves 4 alone.
        const bool target = action == MailAction::read || action == MailAction::flag;
        for (qsizetype i = 0; i < folders.size(); ++i) {
            UndoStep step{folders.at(i), {}, *inverse, std::nullopt};
            for (qint64 uid : uids.at(i)) {
                const MessageSummary *m = rows.value(uid);
                if (m && (seenFlag ? m->seen : m->flagged) != target)
                    step.uids.append(uid);
            }
            if (!step.uids.isEmpty())
                undo.steps.append(step);
        }
    } else {
        // Each moved message is asked back from its new folder, by its uid there, to where it was.
        undo.moved = true;
        for (qsizetype i = 0; i < folders.size() && i < moved.size(); ++i) {
            UndoStep step{moved.at(i).to, {}, MailAction::move, folders.at(i)};
            for (qint64 uid : uids.at(i)) {
                // The answer maps old uids to new ones. If 12 from INBOX became 40 in Archive, the
                // step moves 40 from Archive to INBOX and remembers 12 as the listed uid. Both
                // lists grow together, so equal indexes mean the same message; one without a new
                // uid cannot be asked back.
                if (const auto it = moved.at(i).uids.constFind(uid); it != moved.at(i).uids.constEnd()) {
                    step.uids.append(it.value());
                    step.listedUids.append(uid);
                }
            }
            if (!step.uids.isEmpty() && !step.folder.isEmpty())
                undo.steps.append(step);
        }
    }
    if (undo.steps.isEmpty())
        return std::nullopt;
    return undo;
}

std::optional<MailboxCubit::PendingUndo> MailboxCubit::undoForList(MailAction action, const ListActionResult &done)
{
    // The rows were never all listed: nothing is put back in place, the list is read again instead.
    PendingUndo undo;
    // Set for flag changes as well: `moved` makes undo() finish with a full reload, which this
    // case needs because there are no rows to repair on screen.
    undo.moved = true;
    if (const std::optional<MailAction> inverse = flagInverse(action)) {
        for (const auto &[folder, uids] : done.changed)
            undo.steps.append(UndoStep{folder, uids, *inverse, std::nullopt});
    } else {
        for (const auto &[from, moved] : done.movedFrom) {
            UndoStep step{moved.to, {}, MailAction::move, from};
            for (auto it = moved.uids.cbegin(); it != moved.uids.cend(); ++it) {
                step.uids.append(it.value());
                step.listedUids.append(it.key());
            }
            if (!step.uids.isEmpty() && !moved.to.isEmpty())
                undo.steps.append(step);
        }
    }
    if (undo.steps.isEmpty())
        return std::nullopt;
    return undo;
}

// Replaces the undo on offer. The new id makes a late click on an older offer miss, and the signal
// is left out when there was nothing before and is nothing now.
void MailboxCubit::setUndo(std::optional<PendingUndo> undo)
{
    if (undo)
        undo->id = ++m_undoCount;
    if (!undo && !m_undo)
        return;
    m_undo = std::move(undo);
    Q_EMIT undoChanged();
}

// Works out how the list looks with the action taken back, before the service has answered. Moved
// rows are inserted again; for flag changes the old values are copied onto the rows still listed.
MailboxState MailboxCubit::undoneState(const MailboxState &state, const PendingUndo &undo)
{
    QList<MessageSummary> messages = state.messages;
    if (undo.moved) {
        QSet<qint64> listed;
        for (const MessageSummary &m : messages)
            listed.insert(m.uid);
        for (const auto &[place, row] : undo.rows) {
            if (listed.contains(row.uid))
                continue;
            // Newest first: before the first older row, so mail that came meanwhile stays on top.
            qsizetype at = std::min(place, messages.size());
            // With rows from 10:00 and 08:00 listed, one from 09:00 goes in between them. A row
            // older than the rest goes to the end, and one without a date returns to its old
            // index, capped at the list's length.
            if (row.date) {
                at = messages.size();
                for (qsizetype i = 0; i < messages.size(); ++i) {
                    if (messages.at(i).date && *messages.at(i).date < *row.date) {
                        at = i;
                        break;
                    }
                }
            }
            messages.insert(at, row);
        }
    } else {
        QHash<qint64, MessageSummary> before;
        for (const auto &[place, row] : undo.rows)
            before.insert(row.uid, row);
        for (MessageSummary &m : messages) {
            if (const auto it = before.constFind(m.uid); it != before.constEnd()) {
                m.seen = it->seen;
                m.flagged = it->flagged;
            }
        }
    }
    return state.copyWith({.messages = std::move(messages)});
}

QCoro::Task<std::optional<QString>> MailboxCubit::undo(int id)
{
    AliveGuard alive(this);
    if (!alive || !m_undo || m_undo->id != id)
        co_return std::nullopt;
    const PendingUndo undo = *m_undo;
    // Withdrawn before the first wait, so a second click with the same id finds nothing and the
    // requests are not sent twice.
    setUndo(std::nullopt);
    const MailboxState before = state();
    const quint64 generation = m_generation;
    const bool sameList = generation == undo.generation;
    if (sameList)
        emitState(undoneState(before, undo));
    beginLocalChange();
    const std::shared_ptr<MailRepository> repository = m_repository;
    std::optional<Failure> failed;
    // The rows put back carry the uids they had before the action; back on the service the messages
    // have new ones, which the list takes at once, so acting on a row again names the right message.
    QHash<qint64, qint64> renamed;
    for (const UndoStep &step : undo.steps) {
        try {
            const MovedMessages back = co_await repository->apply(step.folder, step.uids, step.action, step.to);
            // Links three uids of one message: listed as 12, moved away as 40 and brought back as
            // 55 gives the entry 12 to 55. Flag steps have no listed uids and skip this loop.
            for (qsizetype i = 0; i < step.listedUids.size() && i < step.uids.size(); ++i) {
                if (const auto it = back.uids.constFind(step.uids.at(i)); it != back.uids.constEnd())
                    renamed.insert(step.listedUids.at(i), it.value());
            }
        } catch (const Failure &failure) {
            failed = failure;
        }
        if (!alive)
            co_return failed ? std::optional<QString>(failed->message) : std::nullopt;
        // Later steps are not sent once one has failed; the reload at the end then shows how far
        // the undo got.
        if (failed)
            break;
    }
    // Both tests are needed: the undo must have begun on the action's list, and that list must
    // still be open after the waits.
    if (!renamed.isEmpty() && sameList && generation == m_generation) {
        QList<MessageSummary> messages = state().messages;
        QSet<qint64> listed;
        for (const MessageSummary &m : messages)
            listed.insert(m.uid);
        // A row the list already has under its new uid (read again meanwhile) is not listed twice.
        messages.removeIf(
            [&](const MessageSummary &m) { return renamed.contains(m.uid) && listed.contains(renamed.value(m.uid)); });
        for (MessageSummary &m : messages)
            m.uid = renamed.value(m.uid, m.uid);
        emitState(state().copyWith({.messages = std::move(messages)}));
    }
    endLocalChange();
    if (failed && sameList && generation == m_generation)
        restore(before, generation);
    // Moved messages come back under new uids, and a refused undo may be partly done: read the list
    // again either way.
    afterAction(undo.moved || failed ? MailAction::move : MailAction::flag);
    co_return failed ? std::optional<QString>(failed->message) : std::nullopt;
}

// Lets the service act on the whole list, described by folder, tab and search, so rows that were
// not loaded are included. The caller must make sure a folder is open, since noted.current is read
// without a check.
QCoro::Task<std::optional<QString>> MailboxCubit::applyAll(MailAction action, std::optional<QString> to)
{
    AliveGuard alive(this);
    const MailboxState noted = state();
    const quint64 generation = m_generation;
    // The rows stay as they are during the request, as the list is read again afterwards. The
    // loading flag keeps loadMore from asking for pages meanwhile.
    emitState(noted.copyWith({.loading = true, .checked = QSet<qint64>()}));
    beginBusy(generation);

    std::optional<Failure> failed;
    ListActionResult done;
    try {
        done = co_await m_repository->applyAll(noted.current->name, action, noted.category, noted.query, to);
    } catch (const Failure &failure) {
        failed = failure;
    }
    if (!alive)
        co_return failed ? std::optional<QString>(failed->message) : std::optional<QString>();
    endBusy(generation);
    if (failed) {
        restore(noted, generation);
        co_return std::optional<QString>(failed->message);
    }
    std::optional<PendingUndo> undo = undoForList(action, done);
    if (undo)
        undo->generation = generation;
    setUndo(std::move(undo));
    emitState(state().copyWith({.loading = busy(m_generation)}));
    // The list is read again the way it was opened: the same search, the folder, or the tab.
    if (noted.query)
        co_await search(*noted.query);
    else if (!noted.category)
        co_await openFolder(*noted.current);
    else
        co_await reloadCategory();
    if (!alive)
        co_return std::nullopt;
    // Read after the action so the folder counts include it. A failure here does not turn the
    // finished action into a failed one.
    try {
        const QList<Folder> folders = co_await m_repository->folders();
        if (alive)
            emitState(state().copyWith({.folders = folders}));
    } catch (const Failure &) {
        // The counts catch up with the next refresh.
    }
    co_return std::nullopt;
}

// Brings the folder counts up to date after an action and, if the action takes rows out of the
// list, reads the list again. Flag changes stop after the counts, since their rows are already
// right.
QCoro::Task<> MailboxCubit::afterAction(MailAction action)
{
    AliveGuard alive(this);
    if (!alive || !state().current)
        co_return;
    const QString folder = state().current->name;
    const quint64 generation = m_generation;
    const quint64 changes = m_localChanges;
    try {
        const QList<Folder> folders = co_await m_repository->folders();
        if (!alive)
            co_return;
        emitState(state().copyWith({.folders = folders}));
        if (!isRemovingAction(action) || generation != m_generation)
            co_return;

        // Reload the list as far as it was loaded, so the rows after the removed ones move up.
        const std::optional<MailCategory> category = state().category;
        const std::optional<QString> query = state().query;
        // At least one page is read, even if the first had not arrived when the action was made.
        const int pages = std::max(state().page, 1);
        // Pages are gathered aside and shown together, so a failure halfway leaves the rows on
        // screen untouched.
        QList<MessageSummary> collected;
        PagedMessages last;
        for (int page = 1; page <= pages; ++page) {
            PagedMessages answer = co_await m_repository->messages(folder, category, page, kMailPageSize, query);
            if (!alive || generation != m_generation)
                co_return;
            // Another action changed the rows meanwhile: its own reload brings the list up to date.
            if (changes != m_localChanges)
                co_return;
            appendNew(collected, answer.messages);
            last = std::move(answer);
            // Removing messages can leave fewer pages than were loaded. With 3 pages loaded and 95
            // messages left, page 2 already covers 100, so page 3 is not asked for.
            if (qint64(last.page) * last.pageSize >= last.total)
                break;
        }
        const bool tabOpen = state().category.has_value();
        emitState(state().copyWith({.messages = std::move(collected),
                                    .page = last.page,
                                    .hasMore = last.hasMore(),
                                    .categories = tabOpen ? std::optional(last.categories) : std::nullopt,
                                    .tabs = tabOpen && !last.tabs.isEmpty() ? std::optional(last.tabs) : std::nullopt,
                                    .total = last.total}));
    } catch (const Failure &) {
        // The optimistic state stays until the next load.
    }
}

// Nothing changes on screen until the service agrees, so a failure needs no restoring and only its
// message is returned. On success the tab is read again, as the sender's messages may now belong
// elsewhere.
QCoro::Task<std::optional<QString>> MailboxCubit::moveSender(QString sender, MailCategory category)
{
    AliveGuard alive(this);
    std::optional<Failure> failed;
    try {
        co_await m_repository->moveSenderToCategory(sender, category);
    } catch (const Failure &failure) {
        failed = failure;
    }
    if (failed)
        co_return std::optional<QString>(failed->message);
    if (!alive)
        co_return std::nullopt;
    emitState(state().copyWith({.selectedUid = std::optional<qint64>()}));
    co_await reloadCategory();
    co_return std::nullopt;
}

void MailboxCubit::handleEvent(const MailEvent &event)
{
    if (isClosed())
        return;
    // The last branch takes whatever is neither of the two kinds named before it as an expired
    // password. A new kind of event needs its own branch above it.
    if (const auto *changed = std::get_if<FolderChanged>(&event))
        sync(changed->folder); // not awaited: every event starts its own resynchronisation
    else if (std::holds_alternative<EventsSessionExpired>(event))
        emitState(state().copyWith({.sessionExpired = true}));
    else
        emitState(state().copyWith({.passwordExpired = true}));
}

// The two counters answer different questions: m_localChanges shows that something changed since a
// value was noted, m_localChangesRunning that something is changing now. A sync that noted 4 finds
// 6 after an action has begun and ended, and knows its page may be out of date.
void MailboxCubit::beginLocalChange()
{
    ++m_localChanges;
    ++m_localChangesRunning;
}

void MailboxCubit::endLocalChange()
{
    ++m_localChanges;
    // The postponed sync waits for the last of several overlapping changes; the count goes down on
    // each call, whether or not a sync is waiting.
    if (--m_localChangesRunning > 0 || !m_syncAfterChanges)
        return;
    // The request is cleared before sync starts, so that sync can postpone itself again if another
    // change begins.
    const QString folder = *std::exchange(m_syncAfterChanges, std::nullopt);
    sync(folder);
}

QCoro::Task<> MailboxCubit::sync(QString folder)
{
    AliveGuard alive(this);
    if (!alive)
        co_return;
    // This one brings everything a pending retry would.
    m_syncRetry.cancel();
    std::optional<Failure> failed;
    try {
        const QList<Folder> folders = co_await m_repository->folders();
        if (!alive)
            co_return;
        // Taken after the wait, so a folder opened in the meantime is the one that gets updated.
        const std::optional<Folder> current = state().current;
        std::optional<Folder> updated = current;
        if (current) {
            for (const Folder &f : folders) {
                if (f.name == current->name) {
                    updated = f;
                    break;
                }
            }
        }
        // Messages are read again only when the changed folder is the open one and no search is
        // shown; in other cases the new folder counts are enough.
        if (current && current->name == folder && !state().query) {
            const quint64 generation = m_generation;
            const quint64 changes = m_localChanges;
            const PagedMessages answer = co_await m_repository->messages(current->name, state().category, 1,
                                                                         kMailPageSize, std::nullopt);
            if (!alive || generation != m_generation)
                co_return;
            // A page read while messages were being changed here may still show them as they were
            // (archived rows coming back, stars undone): read it again once the changes are done.
            if (changes != m_localChanges || m_localChangesRunning > 0) {
                // While a change is running its end will start the sync; if it has already ended,
                // nobody else would, so the sync starts again here.
                if (m_localChangesRunning > 0)
                    m_syncAfterChanges = folder;
                else
                    sync(folder);
                co_return;
            }
            // New mail on top, the new first page replacing its old rows, older loaded rows kept below.
            QSet<qint64> fresh;
            std::optional<qint64> lowest;
            for (const MessageSummary &m : answer.messages) {
                fresh.insert(m.uid);
                lowest = lowest ? std::min(*lowest, m.uid) : m.uid;
            }
            const MailboxState &s = state();
            QList<MessageSummary> merged = answer.messages;
            merged.reserve(answer.messages.size() + s.messages.size());
            for (const MessageSummary &m : s.messages) {
                // The new page is the full truth down to its lowest uid. With 9, 8, 6 read and 8,
                // 7, 6, 4, 3 loaded, 7 is gone from the service and is dropped, while 4 and 3 lie
                // below the page and stay: 9, 8, 6, 4, 3.
                if (!fresh.contains(m.uid) && (!lowest || m.uid < *lowest))
                    merged.append(m);
            }
            const bool tabOpen = s.category.has_value();
            // The answer describes page 1, so its word on further pages counts only while no more
            // than that is loaded. With deeper pages loaded, the page number and what is known
            // about the rest stay as they are.
            emitState(s.copyWith({.folders = folders,
                                  .current = updated,
                                  .messages = std::move(merged),
                                  .page = std::max(s.page, 1),
                                  .hasMore = s.page < 2 ? std::optional(answer.hasMore()) : std::nullopt,
                                  .categories = tabOpen ? std::optional(answer.categories) : std::nullopt,
                                  .tabs = tabOpen && !answer.tabs.isEmpty() ? std::optional(answer.tabs) : std::nullopt,
                                  .total = answer.total}));
            m_syncFailures = 0;
            co_return;
        }
        emitState(state().copyWith({.folders = folders, .current = updated}));
        m_syncFailures = 0;
    } catch (const Failure &failure) {
        failed = failure;
    }
    if (!failed || !alive || isClosed())
        co_return;
    // An expired session ends here without a retry; the screen is told through the state instead.
    if (failed->unauthorized) {
        emitState(state().copyWith({.sessionExpired = true}));
        co_return;
    }
    // The event that asked for this will not come again: without a retry the new mail would wait
    // for the next one.
    const auto wait = std::chrono::milliseconds(std::min(60'000, 2'000 << std::min(m_syncFailures, 5)));
    // The waits are 2, 4, 8, 16 and 32 seconds, then 60, because 2000 shifted by 5 gives 64000 and
    // is capped. Limiting the shift keeps a long run of failures from overflowing, and a sync that
    // works sets the count back to 0.
    ++m_syncFailures;
    m_syncRetry = m_scheduler->schedule(wait, [this, folder] { sync(folder); });
}

// Looks the folder up by name in the current list; an unknown name does nothing. The loop is left
// right after opening, as the list it walks may be replaced by then.
void MailboxCubit::startOpenFolder(const QString &name)
{
    for (const Folder &f : state().folders) {
        if (f.name == name) {
            openFolder(f);
            return;
        }
    }
}

void MailboxCubit::startSelectCategory(const QString &id)
{
    for (const MailCategory &tab : state().tabs) {
        if (tab.id == id) {
            selectCategory(tab);
            return;
        }
    }
}

void MailboxCubit::selectMessage(qint64 uid, const QVariant &folder)
{
    const QString wanted = folder.toString();
    const QString listed = state().current ? state().current->name : QString();
    for (const MessageSummary &m : state().messages) {
        // Without a folder the first row with this uid is taken, which is enough in a plain
        // folder. In a search over several folders the caller has to name the folder to get the
        // right message.
        if (m.uid == uid && (wanted.isEmpty() || messageFolder(m, listed) == wanted)) {
            select(m);
            return;
        }
    }
}

void MailboxCubit::setCheckedUids(const QVariantList &uids)
{
    QList<qint64> list;
    list.reserve(uids.size());
    // A value that is not a number becomes 0 through toLongLong instead of being left out.
    for (const QVariant &uid : uids)
        list.append(uid.toLongLong());
    setChecked(list);
}

// Translates the interface's loose values into a typed call of apply(). An action id that matches
// none gives a default Reply, and nothing is sent.
Reply MailboxCubit::requestApply(const QString &action, const QVariant &to, const QVariant &uids)
{
    for (MailAction candidate : allMailActions()) {
        if (mailActionId(candidate) != action)
            continue;
        std::optional<QString> target;
        if (!to.isNull() && to.isValid())
            target = to.toString();
        std::optional<QList<qint64>> list;
        // Null and an empty list differ: null means the checked rows, while an empty list names no
        // rows, so apply() finds nothing to do.
        if (!uids.isNull() && uids.isValid()) {
            list.emplace();
            for (const QVariant &uid : uids.toList())
                list->append(uid.toLongLong());
        }
        return Reply::fromMessage(apply(candidate, target, list));
    }
    return Reply();
}

Reply MailboxCubit::requestUndo(int id)
{
    return Reply::fromMessage(undo(id));
}

// The tab is looked up among the current ones, hidden tabs included; an unknown id gives a default
// Reply without a request.
Reply MailboxCubit::requestMoveSender(const QString &sender, const QString &categoryId)
{
    for (const MailCategory &tab : state().tabs) {
        if (tab.id == categoryId)
            return Reply::fromMessage(moveSender(sender, tab));
    }
    return Reply();
}

QVariantList MailboxCubit::folders() const
{
    QVariantList out;
    for (const Folder &f : state().folders)
        out.append(folderMap(f));
    return out;
}

QVariantMap MailboxCubit::current() const
{
    return state().current ? folderMap(*state().current) : QVariantMap();
}

// With no selection the variant is invalid rather than 0, so the interface can tell "none" from a
// number.
QVariant MailboxCubit::selectedUid() const
{
    return state().selectedUid ? QVariant(*state().selectedUid) : QVariant();
}

// An empty map means there is no selected message. The sender's address is that of the first
// author, or empty text if the message has none, and a missing date becomes an invalid variant.
QVariantMap MailboxCubit::selected() const
{
    const std::optional<MessageSummary> m = state().selected();
    if (!m)
        return {};
    return {{QStringLiteral("uid"), m->uid},
            {QStringLiteral("folder"), state().selectedFolder().value_or(QString())},
            {QStringLiteral("subject"), m->subject},
            {QStringLiteral("senderText"), messageSenderText(*m)},
            {QStringLiteral("senderEmail"), m->from.isEmpty() ? QString() : m->from.first().email},
            {QStringLiteral("date"), m->date ? QVariant(*m->date) : QVariant()},
            {QStringLiteral("seen"), m->seen},
            {QStringLiteral("flagged"), m->flagged}};
}

QVariantList MailboxCubit::checkedUids() const
{
    // A QSet has no fixed order, so the uids are sorted to give the same list for the same set.
    // After checkAll() the set is empty and so is this list, although everything counts as
    // checked.
    QList<qint64> sorted(state().checked.cbegin(), state().checked.cend());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (qint64 uid : sorted)
        out.append(uid);
    return out;
}

QVariantMap MailboxCubit::category() const
{
    return state().category ? categoryMap(*state().category) : QVariantMap();
}

QVariantList MailboxCubit::tabs() const
{
    return categoryList(state().tabs);
}

QVariantList MailboxCubit::visibleTabs() const
{
    return categoryList(state().visibleTabs());
}

// Keyed by tab id, so a tab the service sent no counts for has no entry, and the reader must allow
// for that.
QVariantMap MailboxCubit::categoryCounts() const
{
    QVariantMap out;
    for (const auto &[id, count] : state().categories)
        out.insert(id, QVariantMap{{QStringLiteral("total"), count.total}, {QStringLiteral("unseen"), count.unseen}});
    return out;
}
