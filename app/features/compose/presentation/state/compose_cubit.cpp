// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/presentation/state/compose_cubit.h"

#include "core/network/failure.h"
#include "features/compose/domain/usecases/parse_address.h"
#include "features/mail/domain/entities/attachment.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace {

// Runs one compose session, in which an edit builds a changed copy of the state and emits it. Once
// keepDrafts has been called, each emitted state reaches draftChanged, which schedules flushDraft;
// closing or destroying an unfinished session flushes at once. send turns leftover typed text into
// recipients, then hands the draft to the outbox if it can and otherwise sends it through the
// repository. For a kept draft, sending, holding or discarding sets m_forgotten, after which the
// session no longer touches the stored copy.
constexpr RecipientKind kKinds[] = {RecipientKind::to, RecipientKind::cc, RecipientKind::bcc};

// The draft's list of one kind, const or not as the draft is.
template<class D>
auto &listOf(D &draft, RecipientKind kind)
{
    // The result is a reference into `draft`, so callers can change the list in place, and it must
    // not outlive that draft.
    switch (kind) {
    case RecipientKind::cc:
        return draft.cc;
    case RecipientKind::bcc:
        return draft.bcc;
    case RecipientKind::to:
        break;
    }
    return draft.to;
}

QVariantMap addressMap(const Address &address)
{
    return {{QStringLiteral("name"), address.name}, {QStringLiteral("email"), address.email}};
}

QString sizeLabel(qint64 bytes)
{
    // A throwaway Attachment is used so outgoing files get the same size label as received ones.
    Attachment sized;
    sized.size = bytes;
    return sized.sizeLabel();
}

} // namespace

std::optional<RecipientKind> recipientKindFromName(const QString &name)
{
    // Compares against recipientKindName, so the names are not spelled out a second time here. The
    // match is exact, including case.
    for (RecipientKind kind : kKinds) {
        if (recipientKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

ComposeCubit::ComposeCubit(std::shared_ptr<ComposeRepository> compose, std::shared_ptr<ContactsRepository> contacts,
                           std::shared_ptr<AttachmentPicker> picker, Draft draft, QStringList mailboxes,
                           QObject *parent)
    : Cubit<ComposeState>(ComposeState::initial(draft), parent)
    , m_compose(std::move(compose))
    , m_contacts(std::move(contacts))
    , m_picker(std::move(picker))
    , m_openingDraft(std::move(draft))
    , m_mailboxes(std::move(mailboxes))
{
}

ComposeCubit::~ComposeCubit()
{
    // A closed session has already been through onClose, and a held or discarded one has
    // m_forgotten set, so neither is written again here.
    if (!isClosed() && m_keeping && !m_forgotten && state().status != ComposeStatus::sent)
        flushDraft();
    m_pendingSave.cancel();
}

void ComposeCubit::keepDrafts(DraftKeeping keeping)
{
    // Without a store, a scheduler and an id there is nothing to save with or under, so the
    // session goes on without keeping drafts.
    if (!keeping.store || !keeping.scheduler || keeping.identity.id.isEmpty())
        return;
    m_keeping = std::move(keeping);
    m_cursor = m_openingCursor = m_keeping->identity.cursor;
    // A resumed draft is already on disk, so it becomes the baseline before the connection is
    // made; otherwise the first state change would save an identical copy.
    if (m_keeping->resumed) {
        m_saved = state().draft;
        m_savedCursor = m_cursor;
    }
    // Each call adds a connection, so this is meant to be called once per session.
    connect(this, &StateHolderBase::stateChanged, this, &ComposeCubit::draftChanged);
}

bool ComposeCubit::hasDraftWorthKeeping() const
{
    const Draft &draft = state().draft;
    if (m_forgotten || state().status == ComposeStatus::sent || draft.isEmpty())
        return false;
    // An untouched reply has text (the quote) but equals the opening draft, so it is not kept. A
    // resumed draft is kept even when unchanged.
    return draft != m_openingDraft || (m_keeping && m_keeping->resumed);
}

void ComposeCubit::draftChanged()
{
    if (!m_keeping || m_forgotten)
        return;
    if (state().status == ComposeStatus::sent) {
        forgetDraft();
        return;
    }
    // With a copy on disk, any difference needs a flush, even an emptied draft, because flushDraft
    // then removes that copy. With none on disk, only a draft worth keeping starts a save.
    if (m_saved ? state().draft != *m_saved : hasDraftWorthKeeping())
        scheduleSave();
}

void ComposeCubit::scheduleSave()
{
    Scheduler &scheduler = *m_keeping->scheduler;
    const QDateTime now = scheduler.now();
    // Set only by the first unsaved change, so further typing cannot push the longest wait back.
    if (!m_unsavedSince.isValid())
        m_unsavedSince = now;
    const auto waited = std::chrono::milliseconds(m_unsavedSince.msecsTo(now));
    // Waits the quiet time, cut short by what is left of the longest wait: 2000 ms after the first
    // unsaved change the delay is 1000 ms, after 4600 ms it is 400 ms, and after 5200 ms the
    // negative rest is clamped to 0.
    const auto delay = std::clamp(autosaveLongest - waited, std::chrono::milliseconds(0), autosaveQuiet);
    m_pendingSave.cancel();
    QPointer<ComposeCubit> self(this);
    // The scheduler may run this after the session has gone, hence the guarded pointer instead of
    // a bare `this`.
    m_pendingSave = scheduler.schedule(delay, [self] {
        if (self && !self->isClosed())
            self->flushDraft();
    });
}

bool ComposeCubit::flushDraft()
{
    m_pendingSave.cancel();
    // Cleared before the outcome is known, so after a failed save the next change starts a fresh
    // wait.
    m_unsavedSince = QDateTime();
    if (!m_keeping || m_forgotten)
        return false;
    const DraftKeeping &keeping = *m_keeping;
    if (!hasDraftWorthKeeping()) {
        // Emptied again (or back to an untouched reply): no copy is worth keeping.
        if (m_saved)
            keeping.store->remove(keeping.identity.account, keeping.identity.id);
        m_saved.reset();
        return false;
    }
    // A moved cursor alone makes the copy stale here, although it does not schedule a save by
    // itself.
    if (m_saved && *m_saved == state().draft && m_savedCursor == m_cursor)
        return true;
    StoredDraft stored = keeping.identity;
    stored.draft = state().draft;
    stored.cursor = m_cursor;
    stored.savedAt = keeping.scheduler->now();
    if (!keeping.store->save(stored)) {
        // The store logged why; the next change tries again, and closing does too.
        return false;
    }
    // The baseline moves only after a successful save, so a failed one still counts as a
    // difference next time.
    m_saved = stored.draft;
    m_savedCursor = m_cursor;
    return true;
}

bool ComposeCubit::saveDraft()
{
    return flushDraft();
}

void ComposeCubit::forgetDraft()
{
    if (!m_keeping || m_forgotten)
        return;
    // From here on flushDraft and draftChanged return early, so no later change can bring the
    // removed copy back.
    m_forgotten = true;
    m_pendingSave.cancel();
    m_keeping->store->remove(m_keeping->identity.account, m_keeping->identity.id);
    m_saved.reset();
}

void ComposeCubit::onClose()
{
    if (!m_keeping || m_forgotten || state().status == ComposeStatus::sent)
        return;
    // The signal goes out only when flushDraft confirms a copy on disk; an empty or untouched
    // draft closes silently.
    if (flushDraft())
        Q_EMIT draftKept(m_keeping->identity.id);
}

Draft ComposeCubit::withDefaultSender(Draft draft, const std::optional<QString> &openMailbox)
{
    if (!draft.from && openMailbox)
        return draft.copyWith({.from = *openMailbox});
    return draft;
}

bool ComposeCubit::canChangeFrom() const
{
    return state().draft.mode == ComposeMode::newMessage && m_mailboxes.size() > 1;
}

void ComposeCubit::publishDraft(Draft draft)
{
    emitState(state().copyWith({.draft = std::move(draft)}));
}

void ComposeCubit::fromChanged(const QString &address)
{
    // The address must be one of the session's mailboxes; any other is ignored without an error.
    if (!canChangeFrom() || !m_mailboxes.contains(address))
        return;
    publishDraft(state().draft.copyWith({.from = address}));
}

void ComposeCubit::subjectChanged(const QString &subject)
{
    publishDraft(state().draft.copyWith({.subject = subject}));
}

void ComposeCubit::textChanged(const QString &text)
{
    publishDraft(state().draft.copyWith({.text = text}));
}

void ComposeCubit::showCcBcc()
{
    emitState(state().copyWith({.showCcBcc = true}));
}

void ComposeCubit::removeAttachment(int index)
{
    QList<OutgoingAttachment> attachments = state().draft.attachments;
    if (index < 0 || index >= attachments.size())
        return;
    attachments.removeAt(index);
    publishDraft(state().draft.copyWith({.attachments = std::move(attachments)}));
}

void ComposeCubit::pendingChanged(RecipientKind kind, const QString &text)
{
    QMap<RecipientKind, QString> pending = state().pending;
    pending.insert(kind, text);
    emitState(state().copyWith({.pending = std::move(pending)}));
}

bool ComposeCubit::commitPending(RecipientKind kind)
{
    // Copied up front because addRecipient removes this field's pending text while the loop is
    // still working through it.
    const QString text = state().pendingOf(kind);
    if (text.trimmed().isEmpty())
        return true;
    // A separator inside a quoted display name splits too: recipients are typed, not pasted headers.
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList invalid;
    for (const QString &piece : text.split(separators)) {
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (const std::optional<Address> address = parseAddress(trimmed))
            addRecipient(kind, *address);
        else
            invalid.append(trimmed);
    }
    QMap<RecipientKind, QString> pending = state().pending;
    pending.insert(kind, invalid.join(QLatin1String(", ")));
    emitState(state().copyWith({.pending = std::move(pending)}));
    return invalid.isEmpty();
}

void ComposeCubit::addRecipient(RecipientKind kind, const Address &address)
{
    Draft draft = state().draft;
    QList<Address> &list = listOf(draft, kind);
    const bool present = std::any_of(list.cbegin(), list.cend(), [&](const Address &a) {
        return a.email.compare(address.email, Qt::CaseInsensitive) == 0;
    });
    // A repeated address is not added again, but the typed text and any error are cleared all the
    // same. The first entry keeps its name.
    if (!present)
        list.append(address);
    QMap<RecipientKind, QString> pending = state().pending;
    pending.remove(kind);
    emitState(state().copyWith({.draft = std::move(draft), .pending = std::move(pending), .clearError = true}));
}

void ComposeCubit::removeRecipient(RecipientKind kind, const Address &address)
{
    Draft draft = state().draft;
    // Matches the whole Address rather than just the e-mail, unlike the duplicate check in
    // addRecipient.
    listOf(draft, kind).removeAll(address);
    publishDraft(std::move(draft));
}

QCoro::Task<QList<Address>> ComposeCubit::suggestions(QString query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.size() < 2)
        co_return QList<Address>();
    // Lower-cased to match the lookup below. It is taken before the wait, so a recipient added
    // during the search can still be suggested.
    QSet<QString> taken;
    for (const Address &a : state().draft.recipients())
        taken.insert(a.email.toLower());
    // Held here so a late answer still finds its repository after the session has gone.
    const std::shared_ptr<ContactsRepository> contacts = m_contacts;
    QList<Contact> found;
    try {
        found = co_await contacts->search(trimmed, suggestionLimit);
    } catch (const Failure &) {
        // Suggestions are a convenience: a failed search shows none.
    }
    QList<Address> out;
    for (const Contact &contact : found) {
        // A contact yields one suggestion per free address, so the list can be longer than the
        // number of contacts found.
        for (const QString &email : contact.emails) {
            if (!taken.contains(email.toLower()))
                out.append(Address{contact.name, email});
        }
    }
    co_return out;
}

QCoro::Task<> ComposeCubit::addAttachments()
{
    // The session may be gone by the time the picker answers, so no member is touched after the
    // wait until this guard has been checked.
    AliveGuard alive(this);
    const std::shared_ptr<AttachmentPicker> picker = m_picker;
    qint64 attached = 0;
    for (const OutgoingAttachment &a : state().draft.attachments)
        attached += a.bytes.size();
    // The picker is told only what room is left: with 20,000,000 bytes attached, that is
    // 6,214,400.
    const PickedFiles result = co_await picker->pick(attachmentLimit - attached);
    if (!alive)
        co_return;
    if (result.tooLarge) {
        emitState(state().copyWith({.error = tooLargeText}));
        co_return;
    }
    const QList<OutgoingAttachment> &picked = result.files;
    if (picked.isEmpty())
        co_return;
    // Counted again from the current state, because attachments may have changed while the picker
    // was open. A set of files that goes over the limit is refused whole.
    qint64 total = 0;
    for (const OutgoingAttachment &a : state().draft.attachments + picked)
        total += a.bytes.size();
    if (total > attachmentLimit) {
        emitState(state().copyWith({.error = tooLargeText}));
        co_return;
    }
    emitState(state().copyWith(
        {.draft = state().draft.copyWith({.attachments = state().draft.attachments + picked}), .clearError = true}));
}

QCoro::Task<> ComposeCubit::send()
{
    // A closed session never sends: its status can no longer become `sending` to stop a second try.
    if (isClosed() || state().status == ComposeStatus::sending || state().status == ComposeStatus::held)
        co_return;
    // Text still sitting in a field counts as a recipient. The first field with something invalid
    // stops the send; what was valid up to there has already become recipients.
    for (RecipientKind kind : kKinds) {
        if (!commitPending(kind)) {
            emitState(state().copyWith({.error = invalidAddressText + state().pendingOf(kind)}));
            co_return;
        }
    }
    if (state().draft.recipients().isEmpty()) {
        emitState(state().copyWith({.error = noRecipientText}));
        co_return;
    }
    // Tried only after the recipients are checked, so the outbox never gets a draft without any.
    // When it declines, the message is sent directly.
    if (holdInOutbox())
        co_return;
    // Emitted before the wait so that a second call returns at the top.
    emitState(state().copyWith({.status = ComposeStatus::sending, .clearError = true}));

    AliveGuard alive(this);
    // A local share keeps the repository alive until the send finishes, even if the session is
    // destroyed meanwhile.
    const std::shared_ptr<ComposeRepository> compose = m_compose;
    std::optional<Failure> failure;
    bool unexpected = false;
    try {
        co_await compose->send(state().draft);
    } catch (const Failure &f) {
        failure = f;
    } catch (...) {
        // Anything else must not leave the draft stuck in `sending`.
        unexpected = true;
    }
    if (!alive)
        co_return;
    if (failure) {
        // Going back to `editing` leaves the draft as it is and lets the user try again.
        emitState(state().copyWith(
            {.status = ComposeStatus::editing, .error = failure->message, .unauthorized = failure->unauthorized}));
    } else if (unexpected) {
        emitState(state().copyWith({.status = ComposeStatus::editing, .error = sendFailedText, .unauthorized = false}));
    } else {
        // For a kept draft this also removes the stored copy, through draftChanged.
        emitState(state().copyWith({.status = ComposeStatus::sent}));
    }
}

bool ComposeCubit::holdInOutbox()
{
    if (!m_outbox || !m_keeping || m_forgotten || m_keeping->identity.account.isEmpty())
        return false;
    StoredDraft stored = m_keeping->identity;
    stored.draft = state().draft;
    stored.cursor = m_cursor;
    stored.savedAt = m_keeping->scheduler->now();
    const int id = m_outbox->hold(stored);
    // Nothing in the session has changed yet, so send can carry on as if the outbox had not been
    // asked.
    if (id <= 0)
        return false;
    // The outbox owns the disk copy now: this session neither saves nor removes it again.
    m_pendingSave.cancel();
    m_unsavedSince = QDateTime();
    m_forgotten = true;
    m_saved.reset();
    m_heldId = id;
    // Emitted last: listeners read `heldId` on this signal, and draftChanged must already see
    // m_forgotten so it does not schedule a save.
    emitState(state().copyWith({.status = ComposeStatus::held, .clearError = true}));
    return true;
}

void ComposeCubit::changePending(const QString &kind, const QString &text)
{
    if (const auto k = recipientKindFromName(kind))
        pendingChanged(*k, text);
}

bool ComposeCubit::commitField(const QString &kind)
{
    const auto k = recipientKindFromName(kind);
    // An unknown name has no text to commit, so it reports success.
    return k ? commitPending(*k) : true;
}

void ComposeCubit::addRecipientTo(const QString &kind, const QString &name, const QString &email)
{
    if (const auto k = recipientKindFromName(kind))
        addRecipient(*k, Address{name, email});
}

void ComposeCubit::removeRecipientFrom(const QString &kind, const QString &name, const QString &email)
{
    if (const auto k = recipientKindFromName(kind))
        removeRecipient(*k, Address{name, email});
}

void ComposeCubit::requestSuggestions(const QString &kind, const QString &query)
{
    // The coroutine takes everything as parameters, not captures: parameters are copied into its
    // frame, while captures would die with the temporary lambda at the first suspension. The
    // guarded pointer covers a session destroyed during the search.
    [](QPointer<ComposeCubit> self, QString kind, QString query, QCoro::Task<QList<Address>> task) -> QCoro::Task<> {
        const QList<Address> found = co_await std::move(task);
        if (!self || self->isClosed())
            co_return;
        QVariantList list;
        for (const Address &a : found)
            list.append(addressMap(a));
        Q_EMIT self->suggestionsReady(kind, query, list);
    }(QPointer<ComposeCubit>(this), kind, query, suggestions(query));
}

QString ComposeCubit::title() const
{
    return composeModeTitle(state().draft.mode);
}

QString ComposeCubit::modeName() const
{
    return composeModeName(state().draft.mode);
}

QVariantList ComposeCubit::recipientsOf(RecipientKind kind) const
{
    QVariantList out;
    for (const Address &a : listOf(state().draft, kind))
        out.append(addressMap(a));
    return out;
}

QVariantList ComposeCubit::attachments() const
{
    QVariantList out;
    for (const OutgoingAttachment &a : state().draft.attachments) {
        out.append(QVariantMap{{QStringLiteral("filename"), a.filename},
                               {QStringLiteral("contentType"), a.contentType},
                               {QStringLiteral("size"), QVariant::fromValue(qint64(a.bytes.size()))},
                               {QStringLiteral("sizeLabel"), sizeLabel(a.bytes.size())}});
    }
    return out;
}

QString ComposeCubit::statusName() const
{
    switch (state().status) {
    case ComposeStatus::editing:
        return QStringLiteral("editing");
    case ComposeStatus::sending:
        return QStringLiteral("sending");
    case ComposeStatus::sent:
        return QStringLiteral("sent");
    case ComposeStatus::held:
        return QStringLiteral("held");
    }
    return QString();
}

bool ComposeCubit::needsDiscardConfirmation() const
{
    const Draft &draft = state().draft;
    // A discarded or held draft no longer counts as resumed, so only changes since opening matter
    // then.
    return (draft != m_openingDraft || (m_keeping && m_keeping->resumed && !m_forgotten)) && !draft.isEmpty();
}
