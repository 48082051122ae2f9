// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "core/state/cubit.h"
#include "features/compose/domain/repositories/attachment_picker.h"
#include "features/compose/domain/repositories/compose_repository.h"
#include "features/compose/domain/repositories/draft_store.h"
#include "features/compose/presentation/state/compose_state.h"
#include "features/compose/presentation/state/outbox_cubit.h"
#include "features/contacts/domain/repositories/contacts_repository.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

/** @brief Where and as what a compose session keeps its draft on disk. */
struct DraftKeeping {
    std::shared_ptr<DraftStore> store;
    Scheduler *scheduler = nullptr;
    /** Its id, account, mailbox and cursor; its draft is the session's. */
    StoredDraft identity;
    /** The session continues a stored draft (it is on disk already, and closing it throws it away). */
    bool resumed = false;
};

/**
 * @brief One compose session: edits the draft, turns typed text into recipients, suggests
 * addresses from the contacts, attaches files up to 25 MB in all and sends.
 *
 * Views name the recipient fields by their kind names "to", "cc" and "bcc".
 */
class ComposeCubit : public Cubit<ComposeState>
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString mode READ modeName CONSTANT)
    Q_PROPERTY(QStringList mailboxes READ mailboxes CONSTANT)
    Q_PROPERTY(bool canChangeFrom READ canChangeFrom CONSTANT)
    Q_PROPERTY(bool hasFrom READ hasFrom NOTIFY stateChanged)
    Q_PROPERTY(QString from READ from NOTIFY stateChanged)
    Q_PROPERTY(QVariantList toRecipients READ toRecipients NOTIFY stateChanged)
    Q_PROPERTY(QVariantList ccRecipients READ ccRecipients NOTIFY stateChanged)
    Q_PROPERTY(QVariantList bccRecipients READ bccRecipients NOTIFY stateChanged)
    Q_PROPERTY(QString pendingTo READ pendingTo NOTIFY stateChanged)
    Q_PROPERTY(QString pendingCc READ pendingCc NOTIFY stateChanged)
    Q_PROPERTY(QString pendingBcc READ pendingBcc NOTIFY stateChanged)
    Q_PROPERTY(QString draftSubject READ draftSubject NOTIFY stateChanged)
    Q_PROPERTY(QString draftText READ draftText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY stateChanged)
    Q_PROPERTY(QStringList forwardedAttachments READ forwardedAttachments CONSTANT)
    Q_PROPERTY(bool ccBccShown READ ccBccShown NOTIFY stateChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY stateChanged)
    /** Handed to the outbox: it goes after the undo delay unless `heldId` is called back. */
    Q_PROPERTY(bool held READ held NOTIFY stateChanged)
    Q_PROPERTY(int heldId READ heldId NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool unauthorized READ unauthorized NOTIFY stateChanged)
    Q_PROPERTY(bool needsDiscardConfirmation READ needsDiscardConfirmation NOTIFY stateChanged)
    /** Where the body's cursor goes when the session opens; -1 for the mode's usual place. */
    Q_PROPERTY(int openingCursor READ openingCursor CONSTANT)
public:
    /** A save follows this long after the last change... */
    static constexpr std::chrono::milliseconds autosaveQuiet{1000};
    /** ...and never later than this after the first change not saved, even while typing goes on. */
    static constexpr std::chrono::milliseconds autosaveLongest{5000};

    /** 25 MB; exactly this many bytes in all is still allowed. */
    static constexpr qint64 attachmentLimit = 26'214'400;
    static constexpr int suggestionLimit = 8;

    static inline const QString tooLargeText = QStringLiteral("Os anexos passam de 25 MB. Envie arquivos menores.");
    static inline const QString invalidAddressText = QStringLiteral("Endereço inválido: ");
    static inline const QString noRecipientText = QStringLiteral("Informe pelo menos um destinatário.");
    static inline const QString sendFailedText = QStringLiteral("Não foi possível enviar a mensagem.");

    /** @brief `draft` is the opening draft (its `from` already filled by the session); `mailboxes` may send. */
    ComposeCubit(std::shared_ptr<ComposeRepository> compose, std::shared_ptr<ContactsRepository> contacts,
                 std::shared_ptr<AttachmentPicker> picker, Draft draft, QStringList mailboxes,
                 QObject *parent = nullptr);
    /** Saves a kept draft that was never closed (its owner went first). */
    ~ComposeCubit() override;

    /**
     * @brief The draft a session (window or page) opens with: one without a sender gets the open
     * mailbox's address, when there is one.
     */
    [[nodiscard]] static Draft withDefaultSender(Draft draft, const std::optional<QString> &openMailbox);

    /** @brief Only a new message may change its sender, and only among two or more mailboxes. */
    [[nodiscard]] bool canChangeFrom() const;
    [[nodiscard]] const QStringList &mailboxes() const { return m_mailboxes; }
    [[nodiscard]] const Draft &openingDraft() const { return m_openingDraft; }

    Q_INVOKABLE void fromChanged(const QString &address);
    Q_INVOKABLE void subjectChanged(const QString &subject);
    Q_INVOKABLE void textChanged(const QString &text);
    Q_INVOKABLE void showCcBcc();
    Q_INVOKABLE void removeAttachment(int index);

    void pendingChanged(RecipientKind kind, const QString &text);
    /** @brief Turns the typed text of one field into recipients; true when nothing invalid is left. */
    bool commitPending(RecipientKind kind);
    void addRecipient(RecipientKind kind, const Address &address);
    void removeRecipient(RecipientKind kind, const Address &address);

    /** @brief Contacts' addresses for the typed text, minus current recipients; empty below 2 characters. */
    QCoro::Task<QList<Address>> suggestions(QString query);
    QCoro::Task<> addAttachments();
    QCoro::Task<> send();

    // For views, with the field's kind name ("to", "cc", "bcc"); unknown names do nothing.
    Q_INVOKABLE void changePending(const QString &kind, const QString &text);
    Q_INVOKABLE bool commitField(const QString &kind);
    Q_INVOKABLE void addRecipientTo(const QString &kind, const QString &name, const QString &email);
    Q_INVOKABLE void removeRecipientFrom(const QString &kind, const QString &name, const QString &email);
    /** @brief Answers with `suggestionsReady` for this kind and query; the view shows it if its text still matches. */
    Q_INVOKABLE void requestSuggestions(const QString &kind, const QString &query);
    Q_INVOKABLE void startAddAttachments() { addAttachments(); }
    Q_INVOKABLE void startSend() { send(); }

    /** @brief Keeps the draft on disk from now on: a moment after each change, on close, and removed once sent. */
    void keepDrafts(DraftKeeping keeping);
    /** @brief "Enviar" hands the message to `outbox` (when it holds sends and the draft is kept) instead of sending it. */
    void holdSendsIn(OutboxCubit *outbox) { m_outbox = outbox; }
    /** @brief The body's cursor, saved with the next save (a move alone does not save). */
    Q_INVOKABLE void setCursor(int position) { m_cursor = position; }
    /** @brief Saves now what is not saved yet; true when a copy worth keeping is on disk. */
    Q_INVOKABLE bool saveDraft();
    /** @brief The user threw the draft away: its stored copy goes and nothing is saved again. */
    Q_INVOKABLE void forgetDraft();
    /** @brief Something the user would lose: not sent, not empty, and typed here or brought back from disk. */
    [[nodiscard]] bool hasDraftWorthKeeping() const;
    [[nodiscard]] int openingCursor() const { return m_openingCursor; }
    [[nodiscard]] const std::optional<DraftKeeping> &keeping() const { return m_keeping; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString modeName() const;
    [[nodiscard]] bool hasFrom() const { return state().draft.from.has_value(); }
    [[nodiscard]] QString from() const { return state().draft.from.value_or(QString()); }
    [[nodiscard]] QVariantList toRecipients() const { return recipientsOf(RecipientKind::to); }
    [[nodiscard]] QVariantList ccRecipients() const { return recipientsOf(RecipientKind::cc); }
    [[nodiscard]] QVariantList bccRecipients() const { return recipientsOf(RecipientKind::bcc); }
    [[nodiscard]] QString pendingTo() const { return state().pendingOf(RecipientKind::to); }
    [[nodiscard]] QString pendingCc() const { return state().pendingOf(RecipientKind::cc); }
    [[nodiscard]] QString pendingBcc() const { return state().pendingOf(RecipientKind::bcc); }
    [[nodiscard]] QString draftSubject() const { return state().draft.subject; }
    [[nodiscard]] QString draftText() const { return state().draft.text; }
    [[nodiscard]] QVariantList attachments() const;
    [[nodiscard]] QStringList forwardedAttachments() const { return state().draft.forwardedAttachments; }
    [[nodiscard]] bool ccBccShown() const { return state().showCcBcc; }
    [[nodiscard]] QString statusName() const;
    [[nodiscard]] bool sending() const { return state().status == ComposeStatus::sending; }
    [[nodiscard]] bool sent() const { return state().status == ComposeStatus::sent; }
    [[nodiscard]] bool held() const { return state().status == ComposeStatus::held; }
    [[nodiscard]] int heldId() const { return m_heldId; }
    [[nodiscard]] bool hasError() const { return state().error.has_value(); }
    [[nodiscard]] QString error() const { return state().error.value_or(QString()); }
    [[nodiscard]] bool unauthorized() const { return state().unauthorized; }
    /** @brief Closing would lose something: the draft changed since it opened (or came back from disk) and is not empty. */
    [[nodiscard]] bool needsDiscardConfirmation() const;

Q_SIGNALS:
    /** Each entry: {name, email}. */
    void suggestionsReady(const QString &kind, const QString &query, const QVariantList &addresses);
    /** Closed with its draft kept on disk (its screen went), rather than sent or thrown away. */
    void draftKept(const QString &id);

protected:
    void onClose() override;

private:
    void draftChanged();
    void scheduleSave();
    bool flushDraft();
    /** Hands the draft to the outbox; false when it is to be sent now. */
    bool holdInOutbox();

    [[nodiscard]] QVariantList recipientsOf(RecipientKind kind) const;
    void publishDraft(Draft draft);

    std::shared_ptr<ComposeRepository> m_compose;
    std::shared_ptr<ContactsRepository> m_contacts;
    std::shared_ptr<AttachmentPicker> m_picker;
    Draft m_openingDraft;
    QStringList m_mailboxes;

    std::optional<DraftKeeping> m_keeping;
    QPointer<OutboxCubit> m_outbox;
    int m_heldId = 0;
    /** What is on disk under the session's id; none when nothing is. */
    std::optional<Draft> m_saved;
    int m_savedCursor = -1;
    int m_cursor = -1;
    int m_openingCursor = -1;
    bool m_forgotten = false;
    ScheduledCall m_pendingSave;
    /** When the first change not on disk yet was made; invalid when all is saved. */
    QDateTime m_unsavedSince;
};

/** @brief RecipientKind of "to", "cc" or "bcc"; none for any other text. */
[[nodiscard]] std::optional<RecipientKind> recipientKindFromName(const QString &name);
