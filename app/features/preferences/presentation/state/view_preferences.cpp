// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/preferences/presentation/state/view_preferences.h"

// Shows a starting value until load() brings the stored one; change() emits first and saves
// afterwards. Subclasses choose the preference through read() and write(), and load() emits only
// if the cubit outlived its wait.
BoolPreferenceCubit::BoolPreferenceCubit(std::shared_ptr<PreferencesRepository> repository, bool initial,
                                         QObject *parent)
    : Cubit<bool>(initial, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<> BoolPreferenceCubit::load()
{
    AliveGuard alive(this);
    const bool value = co_await read();
    if (alive)
        emitState(value);
}

void BoolPreferenceCubit::change(bool value)
{
    emitState(value);
    write(value); // not awaited: the screen never waits for the store
}
