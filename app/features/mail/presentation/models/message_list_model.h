// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/message_summary.h"
#include "features/mail/presentation/state/mailbox_cubit.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

/**
 * @brief The rows of the open message list: all loaded messages, or the view page's when `paged`.
 *
 * Each new mailbox state is compared with the rows shown, by (folder, uid): only rows that appear,
 * disappear or change are inserted, removed or reported changed, so a view keeps its scroll position
 * and its delegates when a page is appended, a row is marked read, rows are archived or new mail
 * arrives on top.
 */
class MessageListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(MailboxCubit *source READ source WRITE setSource NOTIFY sourceChanged)
    /** Show only the view page (the wide layouts) instead of every loaded message. */
    Q_PROPERTY(bool paged READ paged WRITE setPaged NOTIFY pagedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /** How many of the rows are checked. */
    Q_PROPERTY(int checkedRows READ checkedRows NOTIFY rowsSummaryChanged)
    /** Some checked row is unread (the toolbar offers "read"). */
    Q_PROPERTY(bool anyCheckedUnread READ anyCheckedUnread NOTIFY rowsSummaryChanged)
    /** Some checked row has no star (the toolbar offers "flag"). */
    Q_PROPERTY(bool anyCheckedUnflagged READ anyCheckedUnflagged NOTIFY rowsSummaryChanged)
public:
    enum Roles {
        /** The message's uid. */
        UidRole = Qt::UserRole + 1,
        /** The folder the message names, or an empty text when it is the listed folder. */
        FolderNameRole,
        /** "msg-", the folder (or "null"), "-", the uid: the row's stable identity. */
        KeyRole,
        /** The subject as received. */
        SubjectRole,
        /** The subject, or "(sem assunto)". */
        SubjectTextRole,
        /** The first sender's name or address, or "(sem remetente)". */
        SenderTextRole,
        /** The first sender's address; empty when there is none. */
        SenderEmailRole,
        /** The message date; an invalid date when the service gave none. */
        DateRole,
        /** Read. */
        SeenRole,
        /** Starred. */
        FlaggedRole,
        /** The message is the one being read. */
        SelectedRole,
        /** The message is checked (also in the all mode). */
        CheckedRole,
    };
    Q_ENUM(Roles)

    explicit MessageListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] MailboxCubit *source() const { return m_source; }
    void setSource(MailboxCubit *source);
    [[nodiscard]] bool paged() const { return m_paged; }
    void setPaged(bool paged);
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] int checkedRows() const { return m_checkedRows; }
    [[nodiscard]] bool anyCheckedUnread() const { return m_anyCheckedUnread; }
    [[nodiscard]] bool anyCheckedUnflagged() const { return m_anyCheckedUnflagged; }

    /** @brief The uids of the rows, in order (checking a whole page adds these). */
    Q_INVOKABLE QVariantList uids() const;
    /** @brief The message shown in a row; none outside the rows. */
    [[nodiscard]] std::optional<MessageSummary> messageAt(int row) const;

    /** @brief Shows these messages, changing only the rows that differ from those shown. */
    void setMessages(const QList<MessageSummary> &messages, std::optional<qint64> selectedUid,
                     const QSet<qint64> &checked, bool allChecked);

Q_SIGNALS:
    void sourceChanged();
    void pagedChanged();
    void countChanged();
    void rowsSummaryChanged();

private:
    struct Row {
        MessageSummary message;
        bool selected = false;
        bool checked = false;
        bool operator==(const Row &) const = default;
    };

    void follow();
    void update(QList<Row> next);
    void updateSummary();
    [[nodiscard]] const Row &rowAt(qsizetype row) const;
    /** @brief For each old row, its position in `next`, or -1 when it goes. Old rows keep their order. */
    [[nodiscard]] QList<qsizetype> matchRows(const QList<Row> &next) const;

    QPointer<MailboxCubit> m_source;
    QMetaObject::Connection m_connection;
    bool m_paged = false;
    /** What the rows were last made from, so states that leave the list alone cost nothing. */
    struct Followed {
        QList<MessageSummary> messages;
        std::optional<qint64> selectedUid;
        QSet<qint64> checked;
        bool allChecked = false;
        int viewPage = 0;
        bool paged = false;
    };
    std::optional<Followed> m_followed;
    /** The rows shown; while an update signals its steps, the old rows. */
    QList<Row> m_rows;
    // While an update runs: the new rows, and per shown row an old row (>= 0) or a new one (~index).
    // Moving small indices instead of rows keeps removing and inserting cheap on long lists.
    bool m_updating = false;
    QList<Row> m_next;
    QList<qsizetype> m_order;
    int m_checkedRows = 0;
    bool m_anyCheckedUnread = false;
    bool m_anyCheckedUnflagged = false;
};
