// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/** @brief Messages an action put in another folder: its name, and each one's old uid to its uid there. */
struct MovedMessages {
    QString to;
    QHash<qint64, qint64> uids;

    bool operator==(const MovedMessages &) const = default;
};

/** @brief What an action on a whole list did, and what takes it back. */
struct ListActionResult {
    qint64 count = 0;
    /** Per folder the moved messages were in: where they went and each one's uid there. */
    QList<std::pair<QString, MovedMessages>> movedFrom;
    /** Per folder: the messages whose flag the action turned. */
    QList<std::pair<QString, QList<qint64>>> changed;

    bool operator==(const ListActionResult &) const = default;
};

/** @brief What can be done to messages. */
enum class MailAction { read, unread, flag, unflag, archive, trash, spam, move };

/** @brief Every action, in order. */
[[nodiscard]] const QList<MailAction> &allMailActions();
/** @brief The word sent to the service ("read", "move", ...). */
[[nodiscard]] QString mailActionId(MailAction action);
/** @brief The tooltip of the action's button. */
[[nodiscard]] QString mailActionLabel(MailAction action);
/** @brief The action that takes a flag change back (read and unread, flag and unflag); none for moves. */
[[nodiscard]] std::optional<MailAction> flagInverse(MailAction action);
/** @brief The confirmation after acting on `count` messages ("Mensagem com estrela", "3 mensagens arquivadas"). */
[[nodiscard]] QString mailActionDone(MailAction action, qint64 count);
