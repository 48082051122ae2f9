// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

/** @brief The platform's own file-open dialog (native on Windows). */
class WidgetFileDialog final : public FileDialogService
{
public:
    QCoro::Task<QStringList> pickFiles(QString title) override;
};
