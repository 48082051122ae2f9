// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief How a draft came about. */
enum class ComposeMode { newMessage, reply, replyAll, forward };

/** @brief "newMessage", "reply", "replyAll" or "forward": what screens and stored drafts call it. */
[[nodiscard]] QString composeModeName(ComposeMode mode);

/** @brief The compose window's title for the mode ("Nova mensagem", "Responder", ...). */
[[nodiscard]] QString composeModeTitle(ComposeMode mode);

/** @brief The three recipient lists, in the order they are visited. */
enum class RecipientKind { to, cc, bcc };

/** @brief "to", "cc" or "bcc": also the names of the recipient input controls. */
[[nodiscard]] QString recipientKindName(RecipientKind kind);
