// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The mailbox rules for QML (`MailRules.xxx`). Folders and tabs are maps shaped as MailboxCubit
 * gives them (`mailbox.folders[i]`, `mailbox.current`, `mailbox.visibleTabs[i]`); an action is a map
 * {id, label, icon, tooltip, confirm}: `label` its name, `tooltip` what its button says in the folder
 * ("Excluir para sempre" for trash in the trash), `confirm` whether running it asks first.
 */
class MailRulesFunctions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MailRules)
    QML_SINGLETON

    /** The body of the question before deleting from the trash. */
    Q_PROPERTY(QString deleteForeverText READ deleteForeverText CONSTANT)

public:
    using QObject::QObject;

    /** @brief The icon name (for `Icon.name`) of a tab's stored icon name. */
    Q_INVOKABLE QString tabIcon(const QString &name) const;
    /** @brief The icon name of a tab map (its "icon"). */
    Q_INVOKABLE QString categoryIcon(const QVariant &category) const;
    /** @brief The colour of a tab map (or of a colour text), or `fallbackColor` when it has none. */
    Q_INVOKABLE QColor tabColor(const QVariant &tab, const QVariant &fallbackColor) const;

    /** @brief The action with this id in the open folder (a folder map, or nothing); {} for an unknown id. */
    Q_INVOKABLE QVariantMap action(const QString &id, const QVariant &folder = QVariant()) const;
    /** @brief Archive, trash and spam as the folder offers them, in that order. */
    Q_INVOKABLE QVariantList removeActionsFor(const QVariant &folder) const;
    /** @brief [read or unread, flag or unflag] for the checked messages. */
    Q_INVOKABLE QVariantList toggleActions(bool anyUnread, bool anyUnflagged) const;
    /** @brief Running this action in that folder asks first (trash in the trash). */
    Q_INVOKABLE bool confirmsDelete(const QString &actionId, const QVariant &folder) const;
    /** @brief The folder maps messages can be moved to from `current` (a folder map or a folder name). */
    Q_INVOKABLE QVariantList moveTargets(const QVariant &folders, const QVariant &current) const;

    /** @brief The snack after an action on `count` messages; `to` (a folder map or a label) names a move's target. */
    Q_INVOKABLE QString doneText(const QString &actionId, double count, const QVariant &to = QVariant()) const;
    /** @brief "Excluir para sempre?" or "Excluir N mensagens para sempre?". */
    Q_INVOKABLE QString deleteForeverTitle(double count) const;
    /** @brief "51–100 de 120". */
    Q_INVOKABLE QString pageRangeText(int viewPage, double rowsOnPage, double total, double loaded) const;
    /** @brief "1.234 resultados". */
    Q_INVOKABLE QString resultsText(double total) const;
    /** @brief A tab's unread count: the number, "999+" from 1000 on. */
    Q_INVOKABLE QString badgeText(double count) const;
    /** @brief Black on a light fill, white on a dark one. */
    Q_INVOKABLE QColor badgeTextColor(const QVariant &fill) const;

    [[nodiscard]] QString deleteForeverText() const;
};
