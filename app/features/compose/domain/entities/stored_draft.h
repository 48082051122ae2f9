// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/draft.h"

#include <QDateTime>
#include <QString>

/** @brief A draft kept on this computer for one signed-in account, so a crash or a quit loses nothing. */
struct StoredDraft {
    /** Stable for the draft's life: the same session saves over its own copy. */
    QString id;
    /** The signed-in account's address; drafts are only ever shown to it. */
    QString account;
    /** The mailbox whose screen the draft was written on; empty when none. */
    QString mailbox;
    Draft draft;
    /** Where the cursor stood in the body; -1 when unknown. */
    int cursor = -1;
    QDateTime savedAt;

    bool operator==(const StoredDraft &) const = default;
};
