// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "core/async/scheduler.h"
#include "core/state/cubit.h"
#include "features/mail/domain/repositories/mail_repository.h"
#include "features/mail/presentation/state/mailbox_state.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "core/state/reply.h"
#include <QCoroTask>

#include <memory>
#include <optional>

/**
 * @brief The state of one open mailbox: folders, the open list with its paging, tabs and search,
 * the message being read, the checked messages, the actions on them and the live updates.
 *
 * Overlapping requests are made harmless by dropping answers for a list that is no longer the open
 * one: every list that starts over gets a new generation, and an answer is applied only while the
 * generation it was asked for is still the open one.
 */
class MailboxCubit : public Cubit<MailboxState>
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    /** The last failure's message; empty when none. */
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool sessionExpired READ sessionExpired NOTIFY stateChanged)
    Q_PROPERTY(bool passwordExpired READ passwordExpired NOTIFY stateChanged)
    /** Maps of name, role, label, total, unseen, main. */
    Q_PROPERTY(QVariantList folders READ folders NOTIFY stateChanged)
    /** The open folder as such a map; empty when none. */
    Q_PROPERTY(QVariantMap current READ current NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY stateChanged)
    Q_PROPERTY(qint64 loadedCount READ loadedCount NOTIFY stateChanged)
    /** The larger of `total` and the loaded count. */
    Q_PROPERTY(qint64 knownSize READ knownSize NOTIFY stateChanged)
    Q_PROPERTY(int viewPage READ viewPage NOTIFY stateChanged)
    Q_PROPERTY(bool hasNextPage READ hasNextPage NOTIFY stateChanged)
    /** The uid of the message being read; undefined when none. */
    Q_PROPERTY(QVariant selectedUid READ selectedUid NOTIFY stateChanged)
    /** The folder of the message being read (else the open folder); empty when none. */
    Q_PROPERTY(QString selectedFolder READ selectedFolder NOTIFY stateChanged)
    /** The message being read as a map (uid, folder, subject, senderText, senderEmail, date, seen, flagged); empty when none. */
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY stateChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY stateChanged)
    Q_PROPERTY(bool allChecked READ allChecked NOTIFY stateChanged)
    Q_PROPERTY(qint64 checkedCount READ checkedCount NOTIFY stateChanged)
    /** The listed checks, ascending (empty in the all mode). */
    Q_PROPERTY(QVariantList checkedUids READ checkedUids NOTIFY stateChanged)
    /** The active search text; empty when no search is active. */
    Q_PROPERTY(QString query READ query NOTIFY stateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    /** The open tab as a map (id, name, icon, color, hidden); empty when none. */
    Q_PROPERTY(QVariantMap category READ category NOTIFY stateChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY stateChanged)
    Q_PROPERTY(QVariantList visibleTabs READ visibleTabs NOTIFY stateChanged)
    /** Tab id to a map of total and unseen. */
    Q_PROPERTY(QVariantMap categoryCounts READ categoryCounts NOTIFY stateChanged)
    /** The last action that can still be taken back (requestUndo); 0 when there is none. */
    Q_PROPERTY(int undoId READ undoId NOTIFY undoChanged)
public:
    MailboxCubit(std::shared_ptr<MailRepository> repository, bool tabsEnabled, QObject *parent = nullptr);
    ~MailboxCubit() override;

    // Loading, folders, paging, tabs and search.
    /** @brief (Re)opens the mailbox from nothing and, once that worked, follows the event feed. */
    QCoro::Task<> start();
    /** @brief Reloads the folders and starts the open folder over. */
    QCoro::Task<> refresh();
    QCoro::Task<> openFolder(Folder folder);
    /** @brief Appends the next service page of the open list. */
    QCoro::Task<> loadMore();
    /** @brief Shows the next view page, loading it first when needed. */
    QCoro::Task<> nextPage();
    Q_INVOKABLE void prevPage();
    QCoro::Task<> selectCategory(MailCategory category);
    QCoro::Task<> search(QString text);
    QCoro::Task<> clearSearch();
    /** @brief Follows the inbox-tabs preference; an open inbox opens again with or without tabs. */
    QCoro::Task<> setTabs(bool enabled);
    /** @brief Takes the tab list after the tab settings were edited and reloads the open tab. */
    QCoro::Task<> applyTabs(QList<MailCategory> tabs);
    /** @brief After the tab settings close: reads the tabs and applies them, or refreshes when that fails. */
    QCoro::Task<> reloadTabs();
    [[nodiscard]] bool tabsEnabled() const { return m_tabsEnabled; }
    /** @brief The clock of the retries after a failed resynchronisation (tests give a manual one). */
    void setScheduler(Scheduler &scheduler) { m_scheduler = &scheduler; }
    /**
     * @brief Asks for the first page of "INBOX" beside the folders when the mailbox starts, since
     * the inbox is what opens; used when the inbox has that name, dropped otherwise.
     */
    void setAskInboxEarly(bool early) { m_askInboxEarly = early; }
    /** The name the service gives every inbox. */
    static const QString kInboxName;

    // Reading, checking and actions.
    /** @brief Opens a message for reading and marks it read here (nothing is sent). */
    void select(const MessageSummary &message);
    Q_INVOKABLE void clearSelection();
    void setChecked(const QList<qint64> &uids);
    Q_INVOKABLE void checkAll();
    Q_INVOKABLE void toggleChecked(qint64 uid);
    /**
     * @brief Applies an action to these uids, or to the checked messages when none are given; `to`
     * names a move's target folder. Gives none, or the failure's message after undoing the change.
     */
    QCoro::Task<std::optional<QString>> apply(MailAction action, std::optional<QString> to = std::nullopt,
                                              std::optional<QList<qint64>> uids = std::nullopt);
    /**
     * @brief Takes back the action that `undoId` named: every message goes back where and as it was
     * (its folder, read and star state), at once in the list, then through the service's own action
     * request. Gives none, or the failure's message (the list is then read again from the service).
     */
    QCoro::Task<std::optional<QString>> undo(int id);
    [[nodiscard]] int undoId() const { return m_undo ? m_undo->id : 0; }
    /** @brief Sends the sender's future mail to a tab and reloads the open tab. */
    QCoro::Task<std::optional<QString>> moveSender(QString sender, MailCategory category);
    /** @brief Reacts to one event of the live feed. */
    void handleEvent(const MailEvent &event);
    /** @brief Brings the folder counts up to date and merges new mail into the open list. */
    QCoro::Task<> sync(QString folder);

    // For views.
    Q_INVOKABLE void startMailbox() { start(); }
    Q_INVOKABLE void startRefresh() { refresh(); }
    /** @brief Opens the folder with this name (one of `folders`). */
    Q_INVOKABLE void startOpenFolder(const QString &name);
    Q_INVOKABLE void startLoadMore() { loadMore(); }
    Q_INVOKABLE void startNextPage() { nextPage(); }
    /** @brief Opens the tab with this id (one of `tabs`). */
    Q_INVOKABLE void startSelectCategory(const QString &id);
    Q_INVOKABLE void startSearch(const QString &text) { search(text); }
    Q_INVOKABLE void startClearSearch() { clearSearch(); }
    Q_INVOKABLE void startSetTabs(bool enabled) { setTabs(enabled); }
    Q_INVOKABLE void startReloadTabs() { reloadTabs(); }
    /** @brief Selects the loaded message with this uid and folder (null or empty: the listed folder). */
    Q_INVOKABLE void selectMessage(qint64 uid, const QVariant &folder = QVariant());
    Q_INVOKABLE void setCheckedUids(const QVariantList &uids);
    Q_INVOKABLE bool isChecked(qint64 uid) const { return state().isChecked(uid); }
    /**
     * @brief `action` is the action's id ("archive", "move", ...); `to` a folder name or null; `uids`
     * a list or null for the checked messages. Resolves to nothing (undefined in JS) on success, else to
     * the failure's message.
     */
    Q_INVOKABLE Reply requestApply(const QString &action, const QVariant &to = QVariant(),
                                   const QVariant &uids = QVariant());
    /** @brief undo() for QML: resolves like requestApply. An id that is no longer the last does nothing. */
    Q_INVOKABLE Reply requestUndo(int id);
    /** @brief Resolves to nothing (undefined in JS) on success, else to the failure's message. */
    Q_INVOKABLE Reply requestMoveSender(const QString &sender, const QString &categoryId);

    [[nodiscard]] bool ready() const { return state().ready; }
    [[nodiscard]] bool loading() const { return state().loading; }
    [[nodiscard]] QString error() const { return state().error.value_or(QString()); }
    [[nodiscard]] bool sessionExpired() const { return state().sessionExpired; }
    [[nodiscard]] bool passwordExpired() const { return state().passwordExpired; }
    [[nodiscard]] QVariantList folders() const;
    [[nodiscard]] QVariantMap current() const;
    [[nodiscard]] bool hasMore() const { return state().hasMore; }
    [[nodiscard]] int page() const { return state().page; }
    [[nodiscard]] qint64 total() const { return state().total; }
    [[nodiscard]] qint64 loadedCount() const { return state().messages.size(); }
    [[nodiscard]] qint64 knownSize() const { return state().knownSize(); }
    [[nodiscard]] int viewPage() const { return state().viewPage; }
    [[nodiscard]] bool hasNextPage() const { return state().hasNextPage(); }
    [[nodiscard]] QVariant selectedUid() const;
    [[nodiscard]] QString selectedFolder() const { return state().selectedFolder().value_or(QString()); }
    [[nodiscard]] QVariantMap selected() const;
    [[nodiscard]] bool selecting() const { return state().selecting(); }
    [[nodiscard]] bool allChecked() const { return state().allChecked; }
    [[nodiscard]] qint64 checkedCount() const { return state().checkedCount(); }
    [[nodiscard]] QVariantList checkedUids() const;
    [[nodiscard]] QString query() const { return state().query.value_or(QString()); }
    [[nodiscard]] bool searching() const { return state().query.has_value(); }
    [[nodiscard]] QVariantMap category() const;
    [[nodiscard]] QVariantList tabs() const;
    [[nodiscard]] QVariantList visibleTabs() const;
    [[nodiscard]] QVariantMap categoryCounts() const;

Q_SIGNALS:
    void undoChanged();

protected:
    void onClose() override;

private:
    /** @brief Emits a list that starts over and makes it the open generation. */
    /** @brief Shows the kept folders and inbox page as the open list; false when they name no inbox. */
    bool showKept(const KeptStart &kept, const std::optional<MailCategory> &category);
    void emitFresh(std::optional<Folder> current, std::optional<MailCategory> category, CategoryCounts categories,
                   std::optional<QString> query);
    QCoro::Task<> reloadCategory();
    QCoro::Task<std::optional<QString>> applyAll(MailAction action, std::optional<QString> to);
    QCoro::Task<> afterAction(MailAction action);
    /** @brief The state after a failed request of the open list. */
    void emitFailure(const Failure &failure);
    /** @brief Puts back a state noted before an action, with the checks cleared. */
    void restore(const MailboxState &noted, quint64 generation);
    /** @brief Whether a page load or an action on all messages of this list generation is under way. */
    [[nodiscard]] bool busy(quint64 generation) const { return m_busy.value(generation) > 0; }
    void beginBusy(quint64 generation) { ++m_busy[generation]; }
    void endBusy(quint64 generation);

    /** One request that takes part of an action back. */
    struct UndoStep {
        QString folder;
        QList<qint64> uids;
        MailAction action;
        std::optional<QString> to;
        /** For a move back: the listed uid each message had before the action, beside `uids`. */
        QList<qint64> listedUids = {};
    };
    /** What an applied action changed, to take it back. */
    struct PendingUndo {
        int id = 0;
        /** The list is read again once it is taken back (messages come back under new uids). */
        bool moved = false;
        QList<UndoStep> steps;
        /** The changed rows as they were, with their places in the list then. */
        QList<std::pair<qsizetype, MessageSummary>> rows;
        quint64 generation = 0;
    };
    [[nodiscard]] static std::optional<PendingUndo> undoFor(MailAction action, const MailboxState &noted,
                                                            const QSet<qint64> &wanted, const QList<QString> &folders,
                                                            const QList<QList<qint64>> &uids,
                                                            const QList<MovedMessages> &moved);
    /** @brief What takes back an action on a whole list, from the service's answer; the list is read again after. */
    [[nodiscard]] static std::optional<PendingUndo> undoForList(MailAction action, const ListActionResult &done);
    void setUndo(std::optional<PendingUndo> undo);
    /** @brief `state` with the rows of `undo` back in their places and states. */
    [[nodiscard]] static MailboxState undoneState(const MailboxState &state, const PendingUndo &undo);

    std::optional<PendingUndo> m_undo;
    int m_undoCount = 0;
    std::shared_ptr<MailRepository> m_repository;
    bool m_tabsEnabled;
    bool m_askInboxEarly = false;
    /** The first page of the inbox asked for beside the folders, until the inbox opens. */
    struct EarlyPage {
        std::optional<MailCategory> category;
        QCoro::Task<PagedMessages> task;
    };
    std::optional<EarlyPage> m_earlyPage;
    /** The list showing what the inbox listed last time, until its first page replaces it; 0 for none. */
    quint64 m_keptGeneration = 0;
    Subscription m_events;
    Scheduler *m_scheduler = &RealScheduler::instance();
    /** A resynchronisation that failed is tried again, later each time, until one works. */
    ScheduledCall m_syncRetry;
    int m_syncFailures = 0;
    /** The open list's generation, and the last one handed out. */
    quint64 m_generation = 0;
    quint64 m_lastGeneration = 0;
    /** Bumped by every start, so an older start that is still waiting stops. */
    quint64 m_startEpoch = 0;
    QHash<quint64, int> m_busy;
    /** @brief An optimistic change of listed messages starts or ends (ended: applied or undone). */
    void beginLocalChange();
    void endLocalChange();
    /** Bumped whenever listed messages change here ahead of the service; answers asked before are stale. */
    quint64 m_localChanges = 0;
    int m_localChangesRunning = 0;
    /** A live update that came while changes were running, to read again once they are done. */
    std::optional<QString> m_syncAfterChanges;
};
