// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/compose_mode.h"
#include "features/compose/domain/entities/draft.h"
#include "features/mail/domain/entities/message.h"

#include <QString>

/**
 * @brief The draft of a reply, a reply to all or a forward of `message`; the empty draft for a
 * new message. `ownAddress` is the user's address for this answer (may be empty); it is kept out
 * of the recipients.
 */
[[nodiscard]] Draft prepareDraft(ComposeMode mode, const Message &message, const QString &ownAddress);
