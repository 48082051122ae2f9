// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/domain/entities/compose_mode.h"

// Maps compose modes and recipient kinds to fixed texts; the mode names are also written into
// stored drafts and matched when read back, so changing one makes existing drafts unreadable,
// while titles are for display only.
QString composeModeName(ComposeMode mode)
{
    switch (mode) {
    case ComposeMode::newMessage:
        return QStringLiteral("newMessage");
    case ComposeMode::reply:
        return QStringLiteral("reply");
    case ComposeMode::replyAll:
        return QStringLiteral("replyAll");
    case ComposeMode::forward:
        return QStringLiteral("forward");
    }
    // Reached only by a value outside the enumerators; the empty result equals no real mode name.
    return QString();
}

QString composeModeTitle(ComposeMode mode)
{
    switch (mode) {
    case ComposeMode::newMessage:
        return QStringLiteral("Nova mensagem");
    case ComposeMode::reply:
        return QStringLiteral("Responder");
    case ComposeMode::replyAll:
        return QStringLiteral("Responder a todos");
    case ComposeMode::forward:
        return QStringLiteral("Encaminhar");
    }
    return QString();
}

QString recipientKindName(RecipientKind kind)
{
    switch (kind) {
    case RecipientKind::to:
        return QStringLiteral("to");
    case RecipientKind::cc:
        return QStringLiteral("cc");
    case RecipientKind::bcc:
        return QStringLiteral("bcc");
    }
    return QString();
}
