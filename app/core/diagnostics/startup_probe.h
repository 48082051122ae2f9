// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace startup {

/** Runs `then` (within `context`) once the main window has put its next frame on screen; at once when there is none. */
void afterNextFrame(QObject *context, std::function<void()> then);

/**
 * For the start-up benchmark (bench/startup): when KESTRIM_STARTUP_PROBE is set, prints
 * "startup <milestone> <epoch ms>" once, when the next frame showing it has been swapped. Does nothing
 * otherwise. `milestone` is a word the benchmark looks for, such as "first_rows".
 */
void markPainted(const char *milestone);

/** Prints "startup <milestone> <epoch ms>" now, once, under the same variable (for finding where start-up time goes). */
void mark(const char *milestone);

} // namespace startup
