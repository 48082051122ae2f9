// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/draft.h"

#include <QString>

#include <QCoroTask>

/** @brief Sends drafts through the service. */
class ComposeRepository
{
public:
    virtual ~ComposeRepository() = default;

    /** @brief Sends the draft; gives the message id the service assigned, or an empty text. Throws Failure. */
    virtual QCoro::Task<QString> send(Draft draft) = 0;
};
