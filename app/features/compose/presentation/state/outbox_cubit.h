// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "core/state/cubit.h"
#include "features/compose/domain/entities/stored_draft.h"
#include "features/compose/domain/repositories/compose_repository.h"
#include "features/compose/domain/repositories/draft_store.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <memory>

struct OutboxState {
    /** How long "Enviar" holds a message before it goes; 0 sends at once. */
    int delaySeconds = 5;
    /** Messages held and not answered by the service yet (waiting or on their way). */
    int pending = 0;

    bool operator==(const OutboxState &) const = default;
};

/**
 * @brief Messages the user sent, held for a few seconds so "Desfazer" can call them back.
 *
 * Each held message is kept on disk as the draft it was until the service has it, so a crash or a
 * failed send loses nothing; its compose session gives its disk copy over to the outbox. Only the
 * account that wrote a message ever sends it.
 */
class OutboxCubit : public Cubit<OutboxState>
{
    Q_OBJECT
    Q_PROPERTY(int delaySeconds READ delaySeconds NOTIFY stateChanged)
    Q_PROPERTY(int pending READ pending NOTIFY stateChanged)
    Q_PROPERTY(QString tooLateNotice READ tooLateNotice CONSTANT)
public:
    static constexpr int defaultDelaySeconds = 5;
    static constexpr int longestDelaySeconds = 30;
    static inline const QString sendingText = QStringLiteral("Enviando…");
    static inline const QString tooLateText = QStringLiteral("A mensagem já foi enviada.");

    /** Asks the window to open compose on a StoredDraft value (undo, or a failed send reopened). */
    using ReopenFn = std::function<void(const QVariant &storedDraft)>;

    OutboxCubit(std::shared_ptr<ComposeRepository> compose, std::shared_ptr<DraftStore> store, Scheduler &scheduler,
                QObject *parent = nullptr);

    void setReopen(ReopenFn reopen) { m_reopen = std::move(reopen); }
    /** @brief The signed-in account; messages of any other one wait on disk. */
    void setAccount(const QString &account) { m_account = account; }
    /** @brief Kept within 0 to `longestDelaySeconds`; a message already held keeps its time. */
    Q_INVOKABLE void setDelaySeconds(int seconds);

    /** @brief Holds `stored` for the delay and sends it then; its id for `undo`, or 0 when nothing is held (no delay). */
    int hold(const StoredDraft &stored);
    /** @brief Calls a held message back into compose; false when it is already on its way. */
    Q_INVOKABLE bool undo(int id);
    /** @brief Opens a message whose send failed in compose again; false when there is none with this id. */
    Q_INVOKABLE bool reopen(int id);
    /** @brief Sends every held message now (the window closes, the account signs out). */
    void sendAllNow();

    [[nodiscard]] int delaySeconds() const { return state().delaySeconds; }
    [[nodiscard]] int pending() const { return state().pending; }
    [[nodiscard]] bool isEmpty() const { return state().pending == 0; }
    [[nodiscard]] QString tooLateNotice() const { return tooLateText; }

Q_SIGNALS:
    /** A message is held for `milliseconds`; "Desfazer" calls `undo(id)`. */
    void held(int id, int milliseconds);
    void sent(int id);
    /** The service did not take it; its draft stays on disk and `reopen(id)` opens it. */
    void failed(int id, const QString &message, bool unauthorized);
    /** Nothing is held or on its way any more. */
    void drained();

private:
    struct Held {
        int id = 0;
        StoredDraft stored;
        ScheduledCall timer;
        bool dispatched = false;
    };

    QCoro::Task<> dispatch(int id);
    void publishPending();

    std::shared_ptr<ComposeRepository> m_compose;
    std::shared_ptr<DraftStore> m_store;
    Scheduler &m_scheduler;
    ReopenFn m_reopen;
    QString m_account;
    QList<Held> m_held;
    /** Messages whose send failed, by id, until opened again. */
    QList<std::pair<int, StoredDraft>> m_failed;
    int m_nextId = 1;
};
