// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/desktop_url_launcher.h"

#include <QDesktopServices>

// Hands a URL to the desktop's default handler and reports whether that succeeded.
bool DesktopUrlLauncher::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
