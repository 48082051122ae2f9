// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/folder.h"
#include "features/mail/domain/entities/mail_action.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/message_summary.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/** @brief The kit's icon name for a tab's stored icon name; unknown names draw the label outline. */
[[nodiscard]] QString tabIcon(const QString &name);
[[nodiscard]] QString categoryIcon(const MailCategory &category);

/**
 * @brief The colour of a "#RRGGBB" text (exactly 7 characters; the first is not looked at), or none
 * for any other text; callers fall back to the theme's primary colour.
 */
[[nodiscard]] std::optional<QColor> tabColor(const std::optional<QString> &color);
[[nodiscard]] std::optional<QColor> tabColor(const MailCategory &category);

/** @brief The kit's icon name of an action's button, the same wherever the action is offered. */
[[nodiscard]] QString mailActionIcon(MailAction action);

/** @brief Archive (not in the archive or all-mail folder), trash, spam (not in junk), in that order. */
[[nodiscard]] QList<MailAction> removeActionsFor(const std::optional<Folder> &folder);

/** @brief Deleting from the trash deletes for good, so it asks first. */
[[nodiscard]] bool confirmsDelete(MailAction action, const std::optional<Folder> &folder);

/** @brief The tooltip of an action's button in a folder: its label, "Excluir para sempre" for trash in the trash. */
[[nodiscard]] QString mailActionTooltip(MailAction action, const std::optional<Folder> &folder);

/** @brief Read when some checked message is unread, else unread; flag when some has no star, else unflag. */
[[nodiscard]] QList<MailAction> toggleActionsFor(const QList<MessageSummary> &checked);
[[nodiscard]] QList<MailAction> toggleActionsFor(bool anyUnread, bool anyUnflagged);

/** @brief A folder messages can be moved to: not the open one, nor all mail, important, starred, drafts or sent. */
[[nodiscard]] bool isMoveTarget(const Folder &folder, const std::optional<QString> &openFolder);
[[nodiscard]] QList<Folder> moveTargets(const QList<Folder> &folders, const std::optional<QString> &openFolder);

/** @brief The snack after an action on `count` messages; a move names its target folder's label. */
[[nodiscard]] QString actionDoneText(MailAction action, qint64 count, const std::optional<QString> &targetLabel);

/** @brief Title of the question before deleting from the trash ("Excluir 3 mensagens para sempre?"). */
[[nodiscard]] QString deleteForeverTitle(qint64 count);
/** @brief Body of that question. */
[[nodiscard]] QString deleteForeverText();

/** @brief "51–100 de 120": the rows of `viewPage` (pages of 50, from 1) out of the larger of total and loaded. */
[[nodiscard]] QString pageRangeText(int viewPage, qint64 rowsOnPage, qint64 total, qint64 loaded);

/** @brief "37 resultados", the count grouped. */
[[nodiscard]] QString resultsText(qint64 total);

/** @brief The unread count on a tab: the number, "999+" from 1000 on. */
[[nodiscard]] QString badgeText(qint64 count);

/** @brief Whether a fill reads as light (black text on it) by its relative luminance; dark fills take white. */
[[nodiscard]] bool isLightColor(const QColor &fill);
[[nodiscard]] QColor badgeTextColor(const QColor &fill);
