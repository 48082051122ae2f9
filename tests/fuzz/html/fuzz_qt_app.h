// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/** Lets Qt run its timers every so many inputs (it trims its font cache on one), as the application's
 *  event loop would. */
void letQtTidyUp();
