// SPDX-License-Identifier: GPL-3.0-or-later
// LeakSanitizer's check at process exit, off for the targets that run a QGuiApplication: by then Qt
// has destroyed the thread-storage slots of its font cache and FreeType faces before the main thread
// could clean them up, so they always show up as leaked, whatever the input did. Leaks an input makes
// are still caught while fuzzing: libFuzzer checks for them after every input that allocated more
// than it freed.
extern "C" const char *__asan_default_options()
{
    return "leak_check_at_exit=0";
}
