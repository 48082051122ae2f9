// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/data/datasources/file_open_dialog.h"
#include "features/compose/domain/repositories/attachment_picker.h"

#include <QString>

/**
 * @brief Picks files through the platform dialog and reads them whole, on a worker thread: sizes
 * are checked first, and reading stops at the budget whatever the file system said.
 */
class AttachmentPickerImpl final : public AttachmentPicker
{
public:
    /** @brief `dialog` must outlive the picker. */
    explicit AttachmentPickerImpl(FileOpenDialog &dialog);

    QCoro::Task<PickedFiles> pick(qint64 budget) override;

    /** @brief Reads the files with at most `budget` bytes in all; blocking. */
    [[nodiscard]] static PickedFiles read(const QStringList &paths, qint64 budget);

    /** @brief The last part of a path, after the last "/" or "\". */
    [[nodiscard]] static QString fileNameOf(const QString &path);

private:
    FileOpenDialog *m_dialog;
};
