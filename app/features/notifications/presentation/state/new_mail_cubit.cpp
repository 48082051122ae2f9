// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notifications/presentation/state/new_mail_cubit.h"

#include "core/network/failure.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Watches the inbox of each mailbox whose space wants notices and announces unread mail that
// arrives later. watch() compares the wanted mailboxes with the running Watch objects and stops,
// updates or starts them. An inbox event runs a check, which reads the first page, compares its
// uids with the stored baseline and passes newer unread messages to found(). That method applies
// the notify settings and shows at most one notice per check, and act() carries out a notice's
// button through the watch's repository.
const QString inboxFolder = QStringLiteral("INBOX");

} // namespace

/** @brief One watched mailbox. Shared with its running check, which may outlive the watcher. */
class NewMailCubit::Watch : public std::enable_shared_from_this<Watch>
{
public:
    QString address;
    Space space;
    std::shared_ptr<MailRepository> repository;
    // Becomes null when the cubit is destroyed, which a check that resumes later has to test.
    QPointer<NewMailCubit> owner;
    Subscription subscription;
    bool stopped = false;
    /** The greatest inbox uid seen; none until a check has set the baseline. */
    std::optional<qint64> lastUid;
    // Together these fold events that arrive during a check into one more check: three events
    // while a page loads cause one follow-up, not three.
    bool busy = false;
    bool again = false;
    /** Goes up whenever the baseline is dropped, so a check that ran across it is not taken as one. */
    quint64 baselineEpoch = 0;

    // A check already waiting for its page still resumes; if a baseline exists by then, it
    // discards the page.
    void stop()
    {
        stopped = true;
        subscription.cancel();
    }

    // The next page that is accepted sets a new baseline without a notice.
    void resetBaseline()
    {
        lastUid.reset();
        ++baselineEpoch;
    }

    QCoro::Task<> check();

private:
    void take(const PagedMessages &page);
    void finish()
    {
        // Must be cleared before check() is called, or that call would only set again and return.
        busy = false;
        if (again) {
            again = false;
            check();
        }
    }
};

QCoro::Task<> NewMailCubit::Watch::check()
{
    if (busy) {
        again = true;
        co_return;
    }
    busy = true;
    // This reference lives in the coroutine frame, so the watch survives being erased from
    // m_watches while the page is awaited.
    const std::shared_ptr<Watch> self = shared_from_this();
    const quint64 epoch = baselineEpoch;
    std::optional<MailCategory> tab;
    if (space.notify.primaryOnly)
        tab = builtinTabs().first();
    std::optional<PagedMessages> page;
    try {
        page = co_await repository->messages(inboxFolder, tab, 1, pageSize);
    } catch (const Failure &) {
        // Dropped: the next inbox event tries again.
    } catch (...) {
        // Other exceptions go on to the caller, but busy must not stay set, or later checks would
        // all return early.
        finish();
        throw;
    }
    // A page read with the tab choice of before a reset would set a baseline for the wrong list.
    if (page && epoch == baselineEpoch && !(stopped && lastUid))
        take(*page);
    finish();
}

void NewMailCubit::Watch::take(const PagedMessages &page)
{
    // An empty inbox sets the baseline to 0, so the first message to arrive, say uid 1, counts as
    // new. An existing baseline is kept.
    if (page.messages.isEmpty()) {
        if (!lastUid)
            lastUid = 0;
        return;
    }
    // The old value is kept for the comparison below. With a baseline of 40 and a page of uids 43,
    // 42 (seen) and 39, the baseline becomes 43 and only 43 is fresh.
    const std::optional<qint64> previous = lastUid;
    // Starting from the old value keeps the baseline from falling when the page holds only lower
    // uids.
    qint64 greatest = previous.value_or(0);
    for (const MessageSummary &message : page.messages)
        greatest = std::max(greatest, message.uid);
    lastUid = greatest;
    // The first read only sets the baseline: mail already there is not new.
    if (!previous)
        return;
    QList<MessageSummary> fresh;
    for (const MessageSummary &message : page.messages) {
        if (message.uid > *previous && !message.seen)
            fresh.append(message);
    }
    if (owner)
        owner->found(*this, fresh);
}

// An empty clock is replaced by the system time, so found() can call m_clock without a test.
NewMailCubit::NewMailCubit(std::shared_ptr<Notifier> notifier, RepositoryFor repositoryFor, Clock clock,
                           QObject *parent)
    : Cubit<NewMailState>(NewMailState{}, parent)
    , m_notifier(std::move(notifier))
    , m_repositoryFor(std::move(repositoryFor))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

NewMailCubit::~NewMailCubit()
{
    close();
}

void NewMailCubit::watch(const KestrimAccount &account)
{
    if (isClosed())
        return;
    QList<std::pair<QString, Space>> wanted;
    for (const Space &space : account.spaces) {
        if (space.notify.mode == NotifyMode::off)
            continue;
        for (const LinkedMailbox &mailbox : space.mailboxes) {
            // A mailbox in several spaces is watched once, with the settings of the last of them
            // whose notices are not off.
            auto known = std::find_if(wanted.begin(), wanted.end(),
                                      [&](const auto &entry) { return entry.first == mailbox.email; });
            if (known != wanted.end())
                known->second = space;
            else
                wanted.append({mailbox.email, space});
        }
    }
    const auto isWanted = [&wanted](const QString &address) {
        return std::any_of(wanted.begin(), wanted.end(), [&](const auto &entry) { return entry.first == address; });
    };

    // erase returns the next position, so the iterator is advanced by hand only when the entry is
    // kept.
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (isWanted(it->first)) {
            ++it;
            continue;
        }
        it->second->stop();
        it = m_watches.erase(it);
    }

    NewMailState next;
    for (const auto &[address, space] : wanted) {
        next.watched.insert(address);
        // A running watch keeps its repository and subscription, and its baseline too unless the
        // choice of list changed.
        if (auto running = m_watches.find(address); running != m_watches.end()) {
            Watch &watch = *running->second;
            // Another list of messages: start afresh rather than announce the difference.
            if (watch.space.notify.primaryOnly != space.notify.primaryOnly)
                watch.resetBaseline();
            watch.space = space;
            continue;
        }
        auto watch = std::make_shared<Watch>();
        watch->address = address;
        watch->space = space;
        watch->repository = m_repositoryFor(address);
        watch->owner = this;
        m_watches.emplace(address, watch);
        watch->check();
        // The watch owns the subscription, so the callback holds it weakly; a strong pointer there
        // could keep the watch alive through its own callback.
        std::weak_ptr<Watch> weak = watch;
        watch->subscription = watch->repository->events().listen(
            [weak](const MailEvent &event) {
                const auto *changed = std::get_if<FolderChanged>(&event);
                if (!changed || changed->folder != inboxFolder)
                    return;
                if (const std::shared_ptr<Watch> target = weak.lock(); target && !target->stopped)
                    target->check();
            },
            [](const Failure &) {});
    }
    emitState(std::move(next));
}

void NewMailCubit::found(const Watch &watch, const QList<MessageSummary> &messages)
{
    if (messages.isEmpty() || isClosed())
        return;
    // take() has already moved the baseline, so mail held back here or just below is not announced
    // later.
    if (!watch.space.notify.allows(m_clock()))
        return;
    // The user is looking at that mailbox.
    if (watch.address == m_activeMailbox && m_appActive)
        return;
    // The first message in page order also supplies the sender and subject quoted in the notice
    // for a burst.
    const MessageSummary &first = messages.first();
    QString sender = first.from.isEmpty() ? QString() : first.from.first().display();
    if (sender.isEmpty())
        sender = noSender;
    const QString subject = first.subject.isEmpty() ? noSubject : first.subject;
    MailNotice notice;
    notice.mailbox = watch.address;
    notice.silent = watch.space.notify.silent;
    if (messages.size() == 1) {
        notice.title = sender;
        notice.body = subject;
        notice.uid = first.uid;
    } else {
        // A burst is one notice; it names no single message to act on.
        notice.title = manyNewTitle(messages.size(), watch.space.name);
        notice.body = sender + QStringLiteral(": ") + subject;
    }
    m_notifier->showMail(notice);
}

// A count of 3 and the space "Casa" give "3 novas mensagens em Casa". found() calls this only for
// two or more messages, so the plural always fits.
QString NewMailCubit::manyNewTitle(qsizetype count, const QString &space)
{
    const QString title = QString::number(count) + QStringLiteral(" novas mensagens");
    return space.isEmpty() ? title : title + QStringLiteral(" em ") + space;
}

QCoro::Task<> NewMailCubit::act(NoticeRequest request)
{
    const QString failedTitle = request.choice == NoticeChoice::archive ? archiveFailed : markReadFailed;
    if (isClosed())
        co_return;
    // Only a mailbox of the signed-in account is acted on; a notice may outlive its account.
    const auto watch = m_watches.find(request.mailbox);
    if (watch == m_watches.end()) {
        // The empty payload ties this notice to no mailbox, as the requested one is not being
        // watched.
        m_notifier->show(failedTitle, notWatched, QString());
        co_return;
    }
    // Copied before the await, because watch() may erase the entry meanwhile and leave the
    // iterator invalid.
    const std::shared_ptr<MailRepository> repository = watch->second->repository;
    const MailAction action = request.choice == NoticeChoice::archive ? MailAction::archive : MailAction::read;
    // The cubit may be destroyed or closed before the action ends; a failure is then not shown.
    // Success shows nothing in either case.
    QPointer<NewMailCubit> self(this);
    std::optional<QString> failure;
    // A named local stays in the coroutine frame until the request is done.
    const QList<qint64> uids{request.uid};
    try {
        auto applied = repository->apply(inboxFolder, uids, action, std::nullopt);
        co_await applied;
    } catch (const Failure &error) {
        failure = error.message;
    }
    if (failure && self && !self->isClosed())
        self->m_notifier->show(failedTitle, *failure, request.mailbox);
}

// found() reads these values when a check ends, so what counts is where the user is then, not when
// the mail arrived.
void NewMailCubit::setActive(const QString &mailbox, bool active)
{
    m_activeMailbox = mailbox;
    m_appActive = active;
}

QStringList NewMailCubit::watched() const
{
    QStringList list(state().watched.begin(), state().watched.end());
    // Gives callers a steady order, whatever order the set iterates in.
    list.sort();
    return list;
}

void NewMailCubit::onClose()
{
    // Clearing the map alone would not be enough: a running check holds its own reference and
    // looks at the stopped flag when it resumes.
    for (auto &[address, watch] : m_watches)
        watch->stop();
    m_watches.clear();
}
