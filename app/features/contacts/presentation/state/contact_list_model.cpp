// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/contacts/presentation/state/contact_list_model.h"

#include <algorithm>

int ContactListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_contacts.size());
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is out of range or belongs to another model, so `at` below stays
    // within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Contact &contact = m_contacts.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return contact.name;
    case EmailsRole:
        return contact.emails;
    case CompanyRole:
        return contact.company;
    case BadgeRole:
        return badgeOf(contact);
    case DetailRole:
        return detailOf(contact);
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    return {{NameRole, "name"},
            {EmailsRole, "emails"},
            {CompanyRole, "company"},
            {BadgeRole, "badge"},
            {DetailRole, "detail"}};
}

// Rows are compared by position, not by id. Going from A, B, C to A, X changes row 1 and removes
// row 2; putting a new contact in front changes the rows after it and inserts one at the end.
void ContactListModel::setContacts(const QList<Contact> &contacts)
{
    const int common = static_cast<int>(std::min(m_contacts.size(), contacts.size()));
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < common; ++row) {
        if (m_contacts.at(row) != contacts.at(row)) {
            m_contacts[row] = contacts.at(row);
            if (firstChanged < 0)
                firstChanged = row;
            lastChanged = row;
        }
    }
    // One signal spans the first to the last changed row, so changes in rows 1 and 4 also report 2
    // and 3. It goes out before rows are added or removed, while the indexes match the row count.
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
    if (contacts.size() < m_contacts.size()) {
        // The last row is inclusive and the call must precede the resize: going from 5 contacts to
        // 3 removes rows 3 to 4.
        beginRemoveRows(QModelIndex(), common, static_cast<int>(m_contacts.size()) - 1);
        m_contacts.resize(common);
        endRemoveRows();
    } else if (contacts.size() > m_contacts.size()) {
        // From 3 contacts to 5 this announces rows 3 to 4, and `mid(common)` then adds just those
        // two.
        beginInsertRows(QModelIndex(), common, static_cast<int>(contacts.size()) - 1);
        m_contacts.append(contacts.mid(common));
        endInsertRows();
    }
}

QString ContactListModel::badgeOf(const Contact &contact)
{
    return contact.name.isEmpty() ? QStringLiteral("?") : contact.name.left(1).toUpper();
}

QString ContactListModel::detailOf(const Contact &contact)
{
    // Works on a copy. Two addresses and a company give "a · b · company"; a contact with neither
    // gives an empty text.
    QStringList parts = contact.emails;
    if (!contact.company.isEmpty())
        parts.append(contact.company);
    return parts.join(QStringLiteral(" · "));
}
