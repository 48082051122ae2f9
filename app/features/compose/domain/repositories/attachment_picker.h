// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/outgoing_attachment.h"

#include <QList>

#include <QCoroTask>

/** @brief Lets the user choose files to attach. */
class AttachmentPicker
{
public:
    virtual ~AttachmentPicker() = default;

    /** @brief The chosen files, read whole; empty when the user cancels or a file cannot be read. */
    virtual QCoro::Task<QList<OutgoingAttachment>> pick() = 0;
};
