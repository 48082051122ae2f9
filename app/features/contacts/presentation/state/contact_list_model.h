// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/contacts/domain/entities/contact.h"

#include <QAbstractListModel>
#include <QList>

/**
 * @brief The contacts shown, as rows for a list view. A new list changes, inserts and removes
 * rows rather than resetting, so the view keeps its place.
 */
class ContactListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        /** The contact's name, possibly empty. */
        NameRole = Qt::UserRole + 1,
        /** Its e-mail addresses (a string list). */
        EmailsRole,
        /** Its company, possibly empty. */
        CompanyRole,
        /** The badge letter: the name's first character in upper case, "?" without a name. */
        BadgeRole,
        /** The second line: the e-mails, then the company when there is one, joined with " · ". */
        DetailRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<Contact> &contacts() const { return m_contacts; }
    void setContacts(const QList<Contact> &contacts);

    [[nodiscard]] static QString badgeOf(const Contact &contact);
    [[nodiscard]] static QString detailOf(const Contact &contact);

private:
    QList<Contact> m_contacts;
};
