// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt application the HTML targets run in, made once before the first input.
#include "fuzz_qt_app.h"

#include <QGuiApplication>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

void letQtTidyUp()
{
    static unsigned runs = 0;
    if (++runs % 256 == 0)
        QCoreApplication::processEvents();
}

// LeakSanitizer's check at process exit, off for these targets: by then Qt has destroyed the
// thread-storage slots of its font cache and FreeType faces before the main thread could clean them
// up, so they always show up as leaked, whatever the input did. Leaks an input makes are still caught
// while fuzzing: libFuzzer checks for them after every input that allocated more than it freed.
extern "C" const char *__asan_default_options()
{
    return "leak_check_at_exit=0";
}
