// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/folder.h"
#include "features/mail/domain/entities/mail_action.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/message_summary.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/** @brief Rows per service page and per view page of the paged layouts. */
inline constexpr int kMailPageSize = 50;

/** @brief The folder that holds a listed message: its own when it names one, else the listed folder. */
[[nodiscard]] QString messageFolder(const MessageSummary &message, const QString &listed);

/** @brief The first sender's name, else its address, else "(sem remetente)". */
[[nodiscard]] QString messageSenderText(const MessageSummary &message);
/** @brief The subject, or "(sem assunto)" when it is empty. */
[[nodiscard]] QString messageSubjectText(const MessageSummary &message);

/** @brief True for archive, trash, spam and move: the messages leave the list. */
[[nodiscard]] bool isRemovingAction(MailAction action);

/** @brief Everything the mailbox screen shows of one open mailbox. */
struct MailboxState {
    QList<Folder> folders;
    /** The open folder. */
    std::optional<Folder> current;
    /** The loaded part of the open list, in list order. */
    QList<MessageSummary> messages;
    /** Service pages loaded so far (0: none). */
    int page = 0;
    bool hasMore = true;
    /** A page or an action on all messages is under way. */
    bool loading = false;
    /** Message of the last failed request. */
    std::optional<QString> error;
    /** Uid of the message being read. */
    std::optional<qint64> selectedUid;
    bool sessionExpired = false;
    /** Opened successfully at least once, and the event feed is followed. */
    bool ready = false;
    /** The service cannot reach this mailbox: its password changed. */
    bool passwordExpired = false;
    /** The open inbox tab; none outside the inbox, with tabs off, and while searching. */
    std::optional<MailCategory> category;
    CategoryCounts categories;
    QList<MailCategory> tabs = builtinTabs();
    /** The active search text. Only a fresh list sets it; copyWith cannot. */
    std::optional<QString> query;
    /** Size of the whole list as the service last gave it. */
    qint64 total = 0;
    /** Page of 50 rows shown by the paged layouts, from 1. */
    int viewPage = 1;
    /** Uids of the checked messages. */
    QSet<qint64> checked;
    /** Every message of the list is checked, loaded or not. */
    bool allChecked = false;

    bool operator==(const MailboxState &) const = default;

    /**
     * @brief Fields to replace; a field left out is kept. `error`, `selectedUid` and `category` take
     * an inner none to clear them (`{.error = std::optional<QString>()}`; a bare std::nullopt means
     * "keep"). Giving `checked` without `allChecked` leaves the all mode.
     */
    struct Changes {
        std::optional<QList<Folder>> folders{};
        std::optional<Folder> current{};
        std::optional<QList<MessageSummary>> messages{};
        std::optional<int> page{};
        std::optional<bool> hasMore{};
        std::optional<bool> loading{};
        std::optional<std::optional<QString>> error{};
        std::optional<std::optional<qint64>> selectedUid{};
        std::optional<bool> sessionExpired{};
        std::optional<bool> ready{};
        std::optional<bool> passwordExpired{};
        std::optional<std::optional<MailCategory>> category{};
        std::optional<CategoryCounts> categories{};
        std::optional<QList<MailCategory>> tabs{};
        std::optional<qint64> total{};
        std::optional<int> viewPage{};
        std::optional<QSet<qint64>> checked{};
        std::optional<bool> allChecked{};
    };
    [[nodiscard]] MailboxState copyWith(const Changes &changes) const;

    /**
     * @brief A list that starts over: keeps folders, ready and tabs, empties everything about the
     * list and takes the given folder, tab, tab counts and search.
     */
    [[nodiscard]] MailboxState freshList(std::optional<Folder> current, std::optional<MailCategory> category,
                                         CategoryCounts categories, std::optional<QString> query) const;

    /** @brief The first loaded message whose uid is `selectedUid`. */
    [[nodiscard]] std::optional<MessageSummary> selected() const;
    /** @brief The folder of the message being read, else the open folder's name. */
    [[nodiscard]] std::optional<QString> selectedFolder() const;
    /** @brief The loaded rows that fall on `viewPage`. */
    [[nodiscard]] QList<MessageSummary> pageMessages() const;
    [[nodiscard]] bool hasNextPage() const;
    [[nodiscard]] bool selecting() const { return allChecked || !checked.isEmpty(); }
    [[nodiscard]] qint64 checkedCount() const;
    [[nodiscard]] bool isChecked(qint64 uid) const { return allChecked || checked.contains(uid); }
    [[nodiscard]] QList<MailCategory> visibleTabs() const;
    /** @brief The larger of `total` and the number of loaded rows: the list's size as far as known. */
    [[nodiscard]] qint64 knownSize() const;
};

/**
 * @brief The state an action on the loaded messages with these uids shows at once: rows changed or
 * removed, counts adjusted, the view page kept in range, the checks cleared.
 */
[[nodiscard]] MailboxState optimisticState(const MailboxState &state, MailAction action, const QSet<qint64> &uids);
