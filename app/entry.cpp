// SPDX-License-Identifier: GPL-3.0-or-later
// The library's entry point; the host program calls it once the engine and window exist.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int kestrim_app_version()
{
    return 1;
}
