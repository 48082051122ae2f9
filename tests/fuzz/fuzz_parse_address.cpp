// SPDX-License-Identifier: GPL-3.0-or-later
// Recipient text as typed or pasted into a To/Cc/Bcc field.
#include "features/compose/domain/usecases/parse_address.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<Address> address = parseAddress(text);
    if (!address)
        return 0;
    const QString &email = address->email;
    // One "@", nothing that could split or wrap the address, and the result is stable when read again.
    if (email.count(QLatin1Char('@')) != 1 || email != email.trimmed() || address->name != address->name.trimmed())
        std::abort();
    for (const QChar c : email) {
        if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',')
            || c == QLatin1Char(';'))
            std::abort();
    }
    const std::optional<Address> bare = parseAddress(email);
    if (!bare || bare->email != email || !bare->name.isEmpty())
        std::abort();
    return 0;
}
