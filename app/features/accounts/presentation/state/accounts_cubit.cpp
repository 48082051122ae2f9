// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/accounts_cubit.h"

#include "core/network/failure.h"
#include "features/accounts/presentation/state/notify_settings_map.h"

#include <QVariant>

namespace {

// Keeps the signed-in user's account together with the open space and mailbox, and hands them to
// QML as plain maps. load() shows the document kept on this computer first and then the service's
// answer. Every later edit goes through change(), which awaits the request, passes the returned
// account to applyAccount() and turns a Failure into its message. The open mailbox and space are
// decided together and emitted in one state, so views do not see a half-made switch. Coroutines
// check AliveGuard after waiting, before they touch the object again.
QVariantMap mailboxMap(const LinkedMailbox &m)
{
    return {{QStringLiteral("email"), m.email},
            {QStringLiteral("primary"), m.primary},
            {QStringLiteral("provider"), m.provider}};
}

QVariantList mailboxList(const QList<LinkedMailbox> &mailboxes)
{
    QVariantList out;
    out.reserve(mailboxes.size());
    for (const LinkedMailbox &m : mailboxes)
        out.append(mailboxMap(m));
    return out;
}

// SpacesFunctions looks up "id" and "color" by these key texts, so renaming one here breaks it
// without a compile error.
QVariantMap spaceMap(const Space &s)
{
    return {{QStringLiteral("id"), s.id},
            {QStringLiteral("name"), s.name},
            {QStringLiteral("color"), s.color},
            {QStringLiteral("icon"), s.icon},
            {QStringLiteral("mailboxes"), mailboxList(s.mailboxes)},
            {QStringLiteral("notify"), notifySettingsMap(s.notify)}};
}

} // namespace

// The signed-in address is already the open mailbox in the initial state; the account itself is
// fetched only by load().
AccountsCubit::AccountsCubit(std::shared_ptr<AccountsRepository> accounts,
                             std::shared_ptr<PreferencesRepository> preferences, const QString &email, QObject *parent)
    : Cubit<AccountsState>(AccountsState::initial(email), parent)
    , m_accounts(std::move(accounts))
    , m_preferences(std::move(preferences))
{
}

QCoro::Task<> AccountsCubit::load()
{
    AliveGuard alive(this);
    const std::optional<QString> remembered = co_await m_preferences->lastMailbox();
    // The cubit may have been destroyed during the wait, so state() and the members must not be
    // used before this check. The same holds after each co_await below.
    if (!alive)
        co_return;
    // The document kept from the last run shows at once; the service's answer then replaces it.
    if (!state().account) {
        const std::optional<KestrimAccount> known = co_await m_accounts->lastKnown(state().email);
        if (!alive)
            co_return;
        // The account is tested again because a change may have filled it during the wait, and the
        // older kept document must not replace it.
        if (known && !state().account)
            show(*known, remembered);
    }
    std::optional<Failure> failed;
    try {
        const KestrimAccount account = co_await m_accounts->me();
        if (!alive)
            co_return;
        // With an account already shown, the user may have picked another mailbox while the
        // service was answering. applyAccount keeps that pick if the account still lists it,
        // whereas show() would jump back to the remembered one.
        if (state().account)
            applyAccount(account, std::nullopt);
        else
            show(account, remembered);
    } catch (const Failure &failure) {
        failed = failure;
    }
    // Without an answer, a kept document stays on screen; only a refusal ends the session.
    if (failed && alive)
        emitState(state().copyWith({.ready = true, .unauthorized = failed->unauthorized}));
}

void AccountsCubit::show(const KestrimAccount &account, const std::optional<QString> &remembered)
{
    const QString open = remembered && account.spaceOf(*remembered) ? *remembered : state().email;
    std::optional<QString> spaceId;
    // The space follows the mailbox. The first space is used only when no space holds the address,
    // and an account without spaces leaves none open.
    if (const std::optional<Space> holder = account.spaceOf(open))
        spaceId = holder->id;
    else if (!account.spaces.isEmpty())
        spaceId = account.spaces.first().id;
    emitState(state().copyWith({.account = account, .spaceId = spaceId, .mailbox = open, .ready = true}));
}

void AccountsCubit::selectMailbox(const QString &email)
{
    if (state().mailbox == email)
        return;
    // Without an account, or when no space holds the address, the open space stays as it was and
    // only the mailbox changes.
    std::optional<QString> spaceId = state().spaceId;
    if (state().account) {
        if (const std::optional<Space> holder = state().account->spaceOf(email))
            spaceId = holder->id;
    }
    emitState(state().copyWith({.spaceId = spaceId, .mailbox = email}));
    remember(email);
}

void AccountsCubit::selectSpace(const QString &id)
{
    if (!state().account)
        return;
    const std::optional<Space> target = state().account->space(id);
    // Picking the space that is already open does nothing, so a mailbox the user chose in it is
    // not swapped for the preferred one.
    if (!target || state().spaceId == id)
        return;
    const std::optional<LinkedMailbox> preferred = preferredMailbox(*target);
    std::optional<QString> mailbox;
    if (preferred)
        mailbox = preferred->email;
    // A space without mailboxes passes an inner none, which clears the open mailbox instead of
    // keeping the old one.
    emitState(state().copyWith({.spaceId = id, .mailbox = mailbox}));
    // Opening an empty space leaves the remembered address alone, so the next run can still return
    // to the last mailbox that was open.
    if (mailbox)
        remember(*mailbox);
}

// Settles the mailbox first, then the space, then the mailbox again if it was lost. If the open
// mailbox moved from space A to B, B opens with it. If it was unlinked, A stays open at its
// preferred mailbox. If A was deleted along with it, the first space opens instead.
void AccountsCubit::applyAccount(const KestrimAccount &account, const std::optional<QString> &open)
{
    std::optional<QString> mailbox = open ? open : state().mailbox;
    if (mailbox && !account.spaceOf(*mailbox))
        mailbox.reset();
    std::optional<QString> spaceId = state().spaceId;
    // The check above has dropped an address that no space holds, so there is a holder to
    // dereference here.
    if (mailbox)
        spaceId = account.spaceOf(*mailbox)->id;
    // Reached with no usable id when no space was open yet or the open one is gone. Afterwards
    // spaceId is either none or a space of this account, which the lookup below relies on.
    if (!spaceId || !account.space(*spaceId))
        spaceId = account.spaces.isEmpty() ? std::nullopt : std::optional<QString>(account.spaces.first().id);
    if (!mailbox && spaceId) {
        if (const std::optional<LinkedMailbox> preferred = preferredMailbox(*account.space(*spaceId)))
            mailbox = preferred->email;
    }
    // Must run before emitState, which replaces the mailbox compared here; afterwards the two
    // would be equal and the new address would not be stored.
    if (mailbox && mailbox != state().mailbox)
        remember(*mailbox);
    emitState(state().copyWith({.account = account, .spaceId = spaceId, .mailbox = mailbox}));
}

// Both parameters are taken by value because the coroutine outlives the call that made them. QCoro
// tasks start at once, so the request is already under way when it gets here.
QCoro::Task<std::optional<QString>> AccountsCubit::change(QCoro::Task<KestrimAccount> request,
                                                          std::optional<QString> open)
{
    AliveGuard alive(this);
    std::optional<Failure> failed;
    try {
        const KestrimAccount account = co_await request;
        // If the cubit is gone the account is dropped, but the caller still gets a success, since
        // the service did make the change.
        if (alive)
            applyAccount(account, open);
    } catch (const Failure &failure) {
        // Only Failure becomes a message; any other exception passes on to whoever awaits the
        // task.
        failed = failure;
    }
    if (!failed)
        co_return std::nullopt;
    // A refused session is flagged in the state as well as reported by message, so views bound to
    // `unauthorized` react whichever change met it.
    if (failed->unauthorized && alive)
        emitState(state().copyWith({.unauthorized = true}));
    co_return std::optional<QString>(failed->message);
}

void AccountsCubit::remember(const QString &mailbox)
{
    m_preferences->setLastMailbox(mailbox); // not awaited: the view never waits for the store
}

QCoro::Task<std::optional<QString>> AccountsCubit::linkMailbox(QString email, QString password, QString spaceId,
                                                               QString provider)
{
    // The repository sends the address in this form, and the account lists it so.
    const QString open = email.trimmed().toLower();
    // Passing the address on opens the new mailbox and its space; the other changes pass none and
    // keep the current one. If the answer does not list it, applyAccount falls back to the open
    // space's preferred mailbox.
    return change(m_accounts->linkMailbox(email, password, spaceId, provider), open);
}

QCoro::Task<std::optional<QString>> AccountsCubit::updateMailboxPassword(QString email, QString password)
{
    return change(m_accounts->updateMailboxPassword(email, password), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::moveMailbox(QString email, QString spaceId)
{
    return change(m_accounts->moveMailbox(email, spaceId), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::unlinkMailbox(QString email)
{
    return change(m_accounts->unlinkMailbox(email), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::createSpace(QString name, QString color, QString icon)
{
    return change(m_accounts->createSpace(name, color, icon), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::updateSpace(QString id, QString name, QString color, QString icon)
{
    return change(m_accounts->updateSpace(id, name, color, icon), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::deleteSpace(QString id)
{
    return change(m_accounts->deleteSpace(id), std::nullopt);
}

QCoro::Task<std::optional<QString>> AccountsCubit::setNotify(QString spaceId, NotifySettings settings)
{
    return change(m_accounts->setNotify(spaceId, settings), std::nullopt);
}

Reply AccountsCubit::requestLinkMailbox(const QString &email, const QString &password, const QString &spaceId,
                                        const QString &provider)
{
    // The arguments are copied into the by-value parameters, so the caller's strings need not
    // outlive this call.
    return Reply::fromMessage(linkMailbox(email, password, spaceId, provider));
}

Reply AccountsCubit::requestUpdateMailboxPassword(const QString &email, const QString &password)
{
    return Reply::fromMessage(updateMailboxPassword(email, password));
}

Reply AccountsCubit::requestMoveMailbox(const QString &email, const QString &spaceId)
{
    return Reply::fromMessage(moveMailbox(email, spaceId));
}

Reply AccountsCubit::requestUnlinkMailbox(const QString &email)
{
    return Reply::fromMessage(unlinkMailbox(email));
}

Reply AccountsCubit::requestCreateSpace(const QString &name, const QString &color, const QString &icon)
{
    return Reply::fromMessage(createSpace(name, color, icon));
}

Reply AccountsCubit::requestUpdateSpace(const QString &id, const QString &name, const QString &color,
                                        const QString &icon)
{
    return Reply::fromMessage(updateSpace(id, name, color, icon));
}

Reply AccountsCubit::requestDeleteSpace(const QString &id)
{
    return Reply::fromMessage(deleteSpace(id));
}

Reply AccountsCubit::requestSetNotify(const QString &spaceId, const QVariantMap &settings)
{
    return Reply::fromMessage(setNotify(spaceId, notifySettingsFromMap(settings)));
}

QVariantList AccountsCubit::spaces() const
{
    // The maps are built anew on each read, so editing one in a view does not alter the state.
    QVariantList out;
    if (state().account) {
        for (const Space &s : state().account->spaces)
            out.append(spaceMap(s));
    }
    return out;
}

QVariantMap AccountsCubit::space() const
{
    const std::optional<Space> open = state().space();
    return open ? spaceMap(*open) : QVariantMap();
}

QVariantList AccountsCubit::spaceMailboxes() const
{
    return mailboxList(state().spaceMailboxes());
}
