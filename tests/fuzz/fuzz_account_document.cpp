// SPDX-License-Identifier: GPL-3.0-or-later
// The account document, as every accounts request answers it.
#include "features/accounts/data/models/account_models.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = json::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parsed)
        return 0;
    try {
        const KestrimAccount account = AccountModels::account(*parsed);
        for (const Space &space : account.spaces) {
            // What is written must read back the same; a schedule writes every field.
            const NotifySettings &notify = space.notify;
            const NotifySettings again = AccountModels::notify(AccountModels::notifyJson(notify));
            if (notify.mode == NotifyMode::schedule ? again != notify : again.mode != notify.mode)
                std::abort();
            (void)notify.allows(QDateTime(QDate(2024, 3, 4), QTime(6, 0)));
            (void)account.spaceOf(space.id);
        }
    } catch (const AccountModels::FormatError &) {
    }
    return 0;
}
