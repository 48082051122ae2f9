// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QQmlEngine;
class QQuickWindow;
class PlatformRegistry;

/**
 * The library's one entry point, resolved by the host with QLibrary. Runs on the UI thread once the
 * engine and the (still hidden) window exist; returns 0 when the root view has been created, 1 when it
 * could not be, or 2 when the command line or environment was refused (the reason already printed).
 * `argv` holds the arguments after the program's name, in UTF-8.
 */
extern "C" using KestrimAppMain = int(*)(QQmlEngine * engine, QQuickWindow *window, const PlatformRegistry *registry,
                                         int argc, const char *const *argv);

#define KESTRIM_APP_MAIN_SYMBOL "kestrim_app_main"

/**
 * A later start's arguments (after its program name, UTF-8), handed over by the program: raises the
 * window and opens the new messages they ask for (`mailto:` links, `--compose`).
 */
extern "C" using KestrimAppActivate = void(*)(int argc, const char *const *argv);

#define KESTRIM_APP_ACTIVATE_SYMBOL "kestrim_app_activate"
