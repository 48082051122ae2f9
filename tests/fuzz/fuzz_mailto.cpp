// SPDX-License-Identifier: GPL-3.0-or-later
// A link from a message body: its kind, and the draft a mailto link asks for.
#include "features/compose/domain/usecases/parse_address.h"
#include "features/mail/presentation/state/message_links.h"

#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const LinkKind kind = linkKind(url);
    const Draft draft = mailtoDraft(url);
    if (kind != LinkKind::mailto && draft != Draft::empty())
        std::abort();
    // Nobody is asked for twice, nor in Bcc; every address reads back as itself.
    QSet<QString> seen;
    for (const QList<Address> *list : {&draft.to, &draft.cc}) {
        for (const Address &address : *list) {
            const QString key = address.email.toLower();
            if (seen.contains(key))
                std::abort();
            seen.insert(key);
            const std::optional<Address> again = parseAddress(address.email);
            if (!again || again->email != address.email)
                std::abort();
        }
    }
    if (!draft.bcc.isEmpty())
        std::abort();
    if (draft.subject.contains(QLatin1Char('\n')) || draft.subject.contains(QLatin1Char('\r'))
        || draft.subject != draft.subject.trimmed() || draft.text.contains(QLatin1Char('\r')))
        std::abort();
    return 0;
}
