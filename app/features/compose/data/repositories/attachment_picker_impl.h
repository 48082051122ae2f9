// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/data/datasources/file_open_dialog.h"
#include "features/compose/domain/repositories/attachment_picker.h"

#include <QString>

/** @brief Picks files through the platform dialog and reads them whole. */
class AttachmentPickerImpl final : public AttachmentPicker
{
public:
    /** @brief `dialog` must outlive the picker. */
    explicit AttachmentPickerImpl(FileOpenDialog &dialog);

    QCoro::Task<QList<OutgoingAttachment>> pick() override;

    /** @brief The last part of a path, after the last "/" or "\". */
    [[nodiscard]] static QString fileNameOf(const QString &path);

private:
    FileOpenDialog *m_dialog;
};
