// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/mail_category.h"

// Holds the fixed inbox tabs and answers look-ups by tab id, both for built-in status and for
// counts. Ids are compared exactly and names play no part, so a renamed built-in tab still counts
// as built in.
const QList<MailCategory> &builtinTabs()
{
    static const QList<MailCategory> tabs{
        {QStringLiteral("primary"), QStringLiteral("Principal"), QStringLiteral("inbox"), std::nullopt, false},
        {QStringLiteral("promotions"), QStringLiteral("Promoções"), QStringLiteral("local_offer"), std::nullopt, false},
        {QStringLiteral("social"), QStringLiteral("Social"), QStringLiteral("people"), std::nullopt, false},
        {QStringLiteral("updates"), QStringLiteral("Atualizações"), QStringLiteral("info"), std::nullopt, false},
    };
    return tabs;
}

bool MailCategory::builtin() const
{
    for (const MailCategory &tab : builtinTabs()) {
        if (tab.id == id)
            return true;
    }
    return false;
}

std::optional<CategoryCount> categoryCountOf(const CategoryCounts &counts, const QString &id)
{
    // The first match wins. An absent id gives none, which callers can tell apart from a tab whose
    // counts are zero.
    for (const auto &[key, count] : counts) {
        if (key == id)
            return count;
    }
    return std::nullopt;
}
