// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts search answer.
#include "features/contacts/data/models/contact_models.h"

// Input that is not JSON ends the run early; parsed JSON goes to the contacts reader, where a
// FormatError is the one failure accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = json::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parsed)
        return 0;
    try {
        (void)ContactModels::contacts(*parsed);
    } catch (const ContactModels::FormatError &) {
    }
    return 0;
}
