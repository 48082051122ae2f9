// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/stored_draft.h"

#include <QList>
#include <QString>

/** @brief Drafts kept on this computer, per signed-in account. Local and quick: calls do not wait on the network. */
class DraftStore
{
public:
    virtual ~DraftStore() = default;

    /** @brief Writes or replaces the draft whole; false when it could not be written (the previous copy stays). */
    virtual bool save(const StoredDraft &draft) = 0;
    virtual void remove(const QString &account, const QString &id) = 0;
    /** @brief Every readable draft of the account, newest first; one that cannot be read never hides the others. */
    [[nodiscard]] virtual QList<StoredDraft> list(const QString &account) = 0;
};
