// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

// Implements the URL launcher interface on top of Qt's desktop services.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    bool open(const QUrl &url) override;
};
