// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <QCoroTask>

/**
 * @brief The platform's file-open dialog for several files: no type filter, no start folder, no
 * custom button text. Implemented by the platform layer; tests give a fake.
 */
class FileOpenDialog
{
public:
    virtual ~FileOpenDialog() = default;

    /** @brief The full paths chosen, in the dialog's order; empty when the user cancels. */
    virtual QCoro::Task<QStringList> openFiles() = 0;
};
