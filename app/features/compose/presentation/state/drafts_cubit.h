// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "core/state/cubit.h"
#include "features/compose/domain/entities/stored_draft.h"
#include "features/compose/domain/repositories/draft_store.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class ComposeCubit;

struct DraftsState {
    /** The signed-in account; empty when nobody is. */
    QString account;
    /** Drafts found on disk when the account signed in (a crash, a kill, a quit that kept them). */
    QList<StoredDraft> left;
    /** Ids offered back in this run; each is offered once. */
    QSet<QString> offered;
    /** Per mailbox, the draft whose screen went while it was open; given back on return. */
    QMap<QString, QString> parked;

    bool operator==(const DraftsState &) const = default;
};

/**
 * @brief The signed-in account's kept drafts, for the whole window: makes every compose session
 * keep its draft on disk, gives a session back when its mailbox screen comes back, offers the
 * drafts left behind by an earlier run, and says whether closing or signing out would leave an
 * unsent draft.
 */
class DraftsCubit : public Cubit<DraftsState>
{
    Q_OBJECT
public:
    static inline const QString recoveredText = QStringLiteral("Rascunho recuperado");
    static inline const QString openText = QStringLiteral("Abrir");

    DraftsCubit(std::shared_ptr<DraftStore> store, Scheduler &scheduler, QObject *parent = nullptr);

    /** @brief Signs the account in (reading what was left on disk) or out (empty). */
    void setAccount(const QString &account);

    /**
     * @brief Makes `compose` keep its draft: as the stored draft it continues, or as a new one.
     * `mailbox` is the screen it is written on. Does nothing while nobody is signed in.
     */
    void attach(ComposeCubit *compose, const std::optional<StoredDraft> &resumed, const QString &mailbox);

    /** @brief The draft parked at this mailbox (a StoredDraft value) and forgets it there; invalid when none. */
    Q_INVOKABLE QVariant takeParked(const QString &mailbox);
    /** @brief The newest draft left by an earlier run not offered yet (a StoredDraft value); invalid when none. */
    Q_INVOKABLE QVariant nextOffer();

    /** @brief An open session holds something not sent: closing the window asks first. */
    [[nodiscard]] bool hasUnsentOpen() const;
    /** @brief Unsent drafts exist: open with something in them, or on disk. */
    [[nodiscard]] bool hasDrafts() const;
    /** @brief Saves every open session now. */
    void saveOpen();
    /** @brief Throws away what the open sessions hold. */
    void discardOpen();
    /** @brief Throws away every draft of the account: open and on disk. */
    void discardAll();

private:
    void onKept(const QString &account, const QString &mailbox, const QString &id);
    [[nodiscard]] QList<ComposeCubit *> live() const;
    /** The account's stored draft with this id, read afresh from the store; invalid when gone. */
    QVariant storedVariant(const QString &id);

    std::shared_ptr<DraftStore> m_store;
    Scheduler &m_scheduler;
    QList<QPointer<ComposeCubit>> m_sessions;
};
