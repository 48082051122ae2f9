// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/outgoing_attachment.h"

#include <QList>

#include <QCoroTask>

/** @brief The files the user chose, read whole, or none with `tooLarge` when they pass the budget. */
struct PickedFiles {
    QList<OutgoingAttachment> files;
    bool tooLarge = false;
};

/** @brief Lets the user choose files to attach. */
class AttachmentPicker
{
public:
    virtual ~AttachmentPicker() = default;

    /**
     * @brief The chosen files, read whole; none when the user cancels or a file cannot be read, and
     * none with `tooLarge` when together they pass `budget` bytes (found before they are read).
     */
    virtual QCoro::Task<PickedFiles> pick(qint64 budget) = 0;
};
