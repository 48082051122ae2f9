// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/models/message_list_model.h"
#include "core/diagnostics/startup_probe.h"

#include <QHash>

#include <algorithm>

namespace {

/** @brief A row's identity; `occurrence` keeps rows that repeat a message apart. */
struct RowKey {
    qint64 uid = 0;
    // Keeps a message with no folder apart from one whose folder is an empty text; both store an
    // empty `folder`, but sameMessage() treats them as different.
    bool hasFolder = false;
    QString folder;
    int occurrence = 0;
    bool operator==(const RowKey &) const = default;
};

size_t qHash(const RowKey &key, size_t seed = 0)
{
    // Mixes in the same four fields that operator== compares, so equal keys get equal hashes. A
    // field added to the key belongs here too.
    return qHashMulti(seed, key.uid, key.hasFolder, key.folder, key.occurrence);
}

// Compares identity only: a message whose read or star flag changed is still the same message and
// keeps its row.
bool sameMessage(const MessageSummary &a, const MessageSummary &b)
{
    return a.uid == b.uid && a.folder == b.folder;
}

/**
 * @brief Gives every row its key; a message listed more than once gets rising occurrence numbers,
 * so the n-th copy in the old rows matches the n-th copy in the new ones.
 */
template<class Rows, class MessageOf>
QList<RowKey> keysOf(const Rows &rows, MessageOf messageOf)
{
    QList<RowKey> keys;
    keys.reserve(rows.size());
    QHash<RowKey, int> seen;
    seen.reserve(rows.size());
    for (const auto &row : rows) {
        const MessageSummary &m = messageOf(row);
        RowKey key{m.uid, m.folder.has_value(), m.folder.value_or(QString()), 0};
        // The lookup is made while occurrence is still 0, so all copies of a message share one
        // counter: three copies get 0, 1 and 2.
        int &count = seen[key];
        key.occurrence = count++;
        keys.append(std::move(key));
    }
    return keys;
}

/**
 * @brief Marks the old rows that can stay where they are: those found in the new list whose new
 * positions rise in old order (the longest such run). The others are removed and inserted again.
 */
QList<bool> stayingRows(const QList<qsizetype> &target)
{
    QList<bool> keep(target.size(), false);
    // First tries the cheap case where the targets already rise: {0, -1, 2} keeps the first and
    // third rows without any search.
    qsizetype last = -1;
    bool rising = true;
    for (qsizetype t : target) {
        if (t < 0)
            continue;
        if (t < last) {
            rising = false;
            break;
        }
        last = t;
    }
    if (rising) {
        for (qsizetype i = 0; i < target.size(); ++i)
            keep[i] = target.at(i) >= 0;
        return keep;
    }
    // Longest increasing subsequence of the targets, O(n log n).
    QList<qsizetype> tailIndex; // index into target of the smallest tail of each length
    QList<qsizetype> previous(target.size(), -1);
    for (qsizetype i = 0; i < target.size(); ++i) {
        const qsizetype t = target.at(i);
        if (t < 0)
            continue;
        // Finds the shortest run whose tail is not below t, and makes this row its new tail. For
        // targets {2, 0, 1}, row 1 replaces row 0 as the tail of length 1, then row 2 extends it,
        // so rows 1 and 2 stay.
        const auto pos = std::lower_bound(tailIndex.begin(), tailIndex.end(), t,
                                          [&](qsizetype index, qsizetype value) { return target.at(index) < value; });
        const qsizetype length = pos - tailIndex.begin();
        if (length > 0)
            previous[i] = tailIndex.at(length - 1);
        if (pos == tailIndex.end())
            tailIndex.append(i);
        else
            *pos = i;
    }
    // tailIndex is not the run itself, since a later row may have replaced an earlier tail. For
    // {1, 2, 0} it ends as [2, 1], but following `previous` back from row 1 gives the true run,
    // rows 0 and 1.
    for (qsizetype i = tailIndex.isEmpty() ? -1 : tailIndex.last(); i >= 0; i = previous.at(i))
        keep[i] = true;
    return keep;
}

} // namespace

MessageListModel::MessageListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int MessageListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    if (parent.isValid())
        return 0;
    // Views may ask for the count while handling an insert or remove signal, so during an update
    // it must follow m_order, which changes step by step, not the old rows.
    return int(m_updating ? m_order.size() : m_rows.size());
}

const MessageListModel::Row &MessageListModel::rowAt(qsizetype row) const
{
    if (!m_updating)
        return m_rows.at(row);
    const qsizetype entry = m_order.at(row);
    // An entry of 0 or more is an old row. A new row i is stored as ~i, which is always negative
    // (~0 is -1, ~3 is -4), so new row 0 cannot be mistaken for old row 0.
    return entry >= 0 ? m_rows.at(entry) : m_next.at(~entry);
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = rowAt(index.row());
    const MessageSummary &m = row.message;
    switch (role) {
    case Qt::DisplayRole:
    case SubjectTextRole:
        return messageSubjectText(m);
    case UidRole:
        return m.uid;
    case FolderNameRole:
        return m.folder.value_or(QString());
    case KeyRole:
        return QStringLiteral("msg-%1-%2").arg(m.folder.value_or(QStringLiteral("null"))).arg(m.uid);
    case SubjectRole:
        return m.subject;
    case SenderTextRole:
        return messageSenderText(m);
    case SenderEmailRole:
        return m.from.isEmpty() ? QString() : m.from.first().email;
    case DateRole:
        return m.date.value_or(QDateTime());
    case SeenRole:
        return m.seen;
    case FlaggedRole:
        return m.flagged;
    case SelectedRole:
        return row.selected;
    case CheckedRole:
        return row.checked;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {{UidRole, "uid"},
            {FolderNameRole, "folder"},
            {KeyRole, "key"},
            {SubjectRole, "subject"},
            {SubjectTextRole, "subjectText"},
            {SenderTextRole, "senderText"},
            {SenderEmailRole, "senderEmail"},
            {DateRole, "date"},
            {SeenRole, "seen"},
            {FlaggedRole, "flagged"},
            {SelectedRole, "selected"},
            {CheckedRole, "checked"}};
}

void MessageListModel::setSource(MailboxCubit *source)
{
    if (m_source == source)
        return;
    // Without this the former source would go on triggering follow() beside the new one.
    disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &StateHolderBase::stateChanged, this, &MessageListModel::follow);
    // Fills the rows now instead of waiting for the next state change; with a null source this is
    // also what empties them.
    follow();
    Q_EMIT sourceChanged();
}

void MessageListModel::setPaged(bool paged)
{
    if (m_paged == paged)
        return;
    m_paged = paged;
    follow();
    Q_EMIT pagedChanged();
}

void MessageListModel::follow()
{
    if (!m_source) {
        // Forgetting the last state makes the next source fill the list even if its state equals
        // the one followed before.
        m_followed.reset();
        setMessages({}, std::nullopt, {}, false);
        return;
    }
    const MailboxState &s = m_source->state();
    // isSharedWith() compares storage, not elements, so the check stays cheap on long lists. The
    // copy in m_followed keeps that storage alive, so a changed list must live elsewhere. An equal
    // list in other storage merely goes on to the row comparison, which finds nothing to change.
    if (m_followed && m_followed->messages.isSharedWith(s.messages) && m_followed->selectedUid == s.selectedUid
        && m_followed->checked == s.checked && m_followed->allChecked == s.allChecked
        && m_followed->viewPage == s.viewPage && m_followed->paged == m_paged)
        return;
    m_followed = Followed{s.messages, s.selectedUid, s.checked, s.allChecked, s.viewPage, m_paged};
    setMessages(m_paged ? s.pageMessages() : s.messages, s.selectedUid, s.checked, s.allChecked);
}

QVariantList MessageListModel::uids() const
{
    QVariantList out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows)
        out.append(row.message.uid);
    return out;
}

std::optional<MessageSummary> MessageListModel::messageAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row).message;
}

void MessageListModel::setMessages(const QList<MessageSummary> &messages, std::optional<qint64> selectedUid,
                                   const QSet<qint64> &checked, bool allChecked)
{
    QList<Row> next;
    next.reserve(messages.size());
    // An empty selectedUid equals no uid, so no row is selected; allChecked overrides the set of
    // checked uids.
    for (const MessageSummary &m : messages)
        next.append(Row{m, selectedUid == m.uid, allChecked || checked.contains(m.uid)});
    update(std::move(next));
}

QList<qsizetype> MessageListModel::matchRows(const QList<Row> &next) const
{
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = next.size();
    QList<qsizetype> target(oldCount, -1);

    // Rows removed only (archiving, deleting): the new rows are the old ones in order, minus some.
    if (newCount <= oldCount) {
        qsizetype j = 0;
        bool found = true;
        for (qsizetype i = 0; i < newCount && found; ++i) {
            // Skipped old rows keep -1 and will be removed. Old A B C against new A C gives {0,
            // -1, 1}.
            while (j < oldCount && !sameMessage(m_rows.at(j).message, next.at(i).message))
                ++j;
            found = j < oldCount;
            if (found)
                target[j++] = i;
        }
        if (found)
            return target;
        // The failed attempt may have matched some rows already; they must not leak into the next
        // one.
        target.fill(-1);
    }
    // Rows added only (a page appended, new mail on top): the old rows are in the new list in order.
    if (newCount >= oldCount) {
        qsizetype i = 0;
        bool found = true;
        for (qsizetype j = 0; j < oldCount && found; ++j) {
            // Here the new rows are skipped instead, to be inserted later. Old A B against new N A
            // B gives {1, 2}.
            while (i < newCount && !sameMessage(m_rows.at(j).message, next.at(i).message))
                ++i;
            found = i < newCount;
            if (found)
                target[j] = i++;
        }
        if (found)
            return target;
        target.fill(-1);
    }

    // Anything else: match by key, then keep the longest run that is still in order.
    const auto messageOfRow = [](const Row &r) -> const MessageSummary & { return r.message; };
    const QList<RowKey> newKeys = keysOf(next, messageOfRow);
    QHash<RowKey, qsizetype> newIndex;
    newIndex.reserve(newKeys.size());
    for (qsizetype i = 0; i < newKeys.size(); ++i)
        newIndex.insert(newKeys.at(i), i);
    const QList<RowKey> oldKeys = keysOf(m_rows, messageOfRow);
    for (qsizetype j = 0; j < oldKeys.size(); ++j)
        target[j] = newIndex.value(oldKeys.at(j), -1);
    const QList<bool> keep = stayingRows(target);
    // A row that would break the rising order is treated as gone and inserted again at its new
    // place. Old A B C against new C A B gives {1, 2, 0}, which becomes {1, 2, -1}. update()
    // relies on the targets left being in rising order.
    for (qsizetype j = 0; j < target.size(); ++j) {
        if (!keep.at(j))
            target[j] = -1;
    }
    return target;
}

void MessageListModel::update(QList<Row> next)
{
    const qsizetype oldCount = m_rows.size();
    QList<std::pair<qsizetype, qsizetype>> changed; // ranges [first, last] in final positions
    // Joins neighbouring rows into one range, so rows 3, 4 and 7 give [3, 4] and [7, 7]. This
    // works because both callers go through the rows from the top.
    const auto markChanged = [&changed](qsizetype row) {
        if (!changed.isEmpty() && changed.last().second == row - 1)
            changed.last().second = row;
        else
            changed.append({row, row});
    };

    // Usual case (a row read, starred, checked or selected): the same messages in the same order.
    const bool sameOrder = m_rows.size() == next.size()
        && std::equal(m_rows.cbegin(), m_rows.cend(), next.cbegin(),
                      [](const Row &a, const Row &b) { return sameMessage(a.message, b.message); });
    if (sameOrder) {
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (!(m_rows.at(i) == next.at(i)))
                markChanged(i);
        }
        m_rows = std::move(next);
    } else {
        // Must run before `next` is moved away and while m_rows still holds the old rows.
        const QList<qsizetype> target = matchRows(next);
        m_next = std::move(next);
        m_order.resize(oldCount);
        // Starts with each shown row pointing at itself, so turning m_updating on changes nothing
        // a view can see.
        for (qsizetype j = 0; j < oldCount; ++j)
            m_order[j] = j;
        m_updating = true;

        // Remove from the end so earlier positions stay valid; one signal per run of rows.
        for (qsizetype i = oldCount - 1; i >= 0;) {
            // Rows at or before i have not moved yet, so i is both the shown position and the old
            // row number used in `target`.
            if (target.at(i) >= 0) {
                --i;
                continue;
            }
            const qsizetype last = i;
            while (i >= 0 && target.at(i) < 0)
                --i;
            // With targets {0, -1, -1, 1} the inner loop stops at i = 0 with last = 2, so rows 1
            // to 2 go in one signal. m_order changes only between the begin and end calls, as Qt
            // requires.
            beginRemoveRows(QModelIndex(), int(i + 1), int(last));
            m_order.remove(i + 1, last - i);
            endRemoveRows();
        }

        // The old rows left are in the new order; walk the new rows, inserting what is missing.
        const qsizetype newCount = m_next.size();
        for (qsizetype i = 0; i < newCount;) {
            qsizetype end = newCount;
            if (i < m_order.size()) {
                const qsizetype old = m_order.at(i);
                if (target.at(old) == i) {
                    if (!(m_rows.at(old) == m_next.at(i))) {
                        // Shows the new content in place; the row is only marked here, and
                        // dataChanged follows once all positions are final.
                        m_order[i] = ~i;
                        markChanged(i);
                    }
                    ++i;
                    continue;
                }
                // The next staying row belongs further down, so everything before its target is
                // missing and goes in as one run. With targets {1, 2} and i = 0, only new row 0 is
                // inserted.
                end = target.at(old);
            }
            beginInsertRows(QModelIndex(), int(i), int(end - 1));
            // The zeros are only room for the run; the loop below replaces them before the
            // insertion is announced as finished.
            m_order.insert(i, end - i, 0);
            for (qsizetype k = i; k < end; ++k)
                m_order[k] = ~k;
            endInsertRows();
            i = end;
        }

        // By now m_order shows exactly the new rows in their order, so swapping the storage and
        // leaving update mode is invisible to views.
        m_rows = std::move(m_next);
        m_next = QList<Row>();
        m_order = QList<qsizetype>();
        m_updating = false;
    }

    // Sent after the new rows are in m_rows, so a view reading them back gets the new values. No
    // roles are named, which tells views that any of them may have changed.
    for (const auto &[first, last] : changed)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
    if (m_rows.size() != oldCount)
        Q_EMIT countChanged();
    // Marks only a step from an empty list to a filled one, not later pages or changes.
    if (oldCount == 0 && !m_rows.isEmpty()) {
        startup::mark("rows_in_model");
        startup::markPainted("first_rows");
    }
    updateSummary();
}

void MessageListModel::updateSummary()
{
    int checkedRows = 0;
    bool unread = false;
    bool unflagged = false;
    for (const Row &row : m_rows) {
        if (!row.checked)
            continue;
        ++checkedRows;
        unread = unread || !row.message.seen;
        unflagged = unflagged || !row.message.flagged;
    }
    // The three values share one signal, sent only when at least one differs. With nothing checked
    // they are 0, false and false.
    if (checkedRows == m_checkedRows && unread == m_anyCheckedUnread && unflagged == m_anyCheckedUnflagged)
        return;
    m_checkedRows = checkedRows;
    m_anyCheckedUnread = unread;
    m_anyCheckedUnflagged = unflagged;
    Q_EMIT rowsSummaryChanged();
}
