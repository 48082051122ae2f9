// SPDX-License-Identifier: GPL-3.0-or-later
// A message-list answer, read into one page.
#include "features/mail/data/models/mail_models.h"

// Reads the input as JSON, builds a page from it and writes each tab of that page back to JSON. A
// FormatError from either step is an accepted outcome; another exception would end the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = json::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parsed)
        return 0;
    try {
        const PagedMessages page = MailModels::page(*parsed);
        (void)page.hasMore();
        for (const MailCategory &tab : page.tabs)
            (void)MailModels::tabJson(tab);
    } catch (const MailModels::FormatError &) {
    }
    return 0;
}
