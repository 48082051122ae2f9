// SPDX-License-Identifier: GPL-3.0-or-later
// The tabs answer: tabs and sender rules; each tab is written back too.
#include "features/mail/data/models/mail_models.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = json::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!parsed)
        return 0;
    try {
        const TabsConfig config = MailModels::tabsConfig(*parsed);
        // Saved tabs (ids not "new:") read back exactly as they were.
        QList<MailCategory> saved;
        Json written = Json::array();
        for (const MailCategory &tab : config.tabs) {
            const Json json = MailModels::tabJson(tab);
            if (tab.id.startsWith(QStringLiteral("new:")))
                continue;
            saved.append(tab);
            written.push_back(json);
        }
        if (MailModels::tabs(written) != saved)
            std::abort();
    } catch (const MailModels::FormatError &) {
    }
    return 0;
}
