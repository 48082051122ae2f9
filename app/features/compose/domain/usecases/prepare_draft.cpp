// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/domain/usecases/prepare_draft.h"

#include "core/format/display_format.h"
#include "features/compose/domain/usecases/body_text.h"

#include <QSet>

#include <algorithm>
#include <initializer_list>

namespace {

// Addresses with an e-mail, first occurrence of each (case-insensitive) wins, excluded ones dropped.
QList<Address> unique(const QList<Address> &addresses, const QStringList &excluded)
{
    // Excluded addresses are put in the set first, so one lookup drops both them and repeats. The
    // order of the input is kept.
    QSet<QString> seen;
    for (const QString &e : excluded)
        seen.insert(e.toLower());
    QList<Address> out;
    for (const Address &a : addresses) {
        if (a.email.isEmpty())
            continue;
        const QString key = a.email.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(a);
    }
    return out;
}

bool same(const QString &a, const QString &b)
{
    return a.trimmed().toLower() == b.trimmed().toLower();
}

QString prefixed(const QString &prefix, const QString &subject, std::initializer_list<QLatin1String> known)
{
    QString trimmed = subject.trimmed();
    const QString lower = trimmed.toLower();
    // A subject that already carries a known prefix is returned as typed, apart from outer white
    // space, so prefixes do not pile up: "RE: Ata" stays "RE: Ata", and "Ata" becomes "Re: Ata".
    // An empty subject gives the prefix alone, with no trailing space.
    if (std::any_of(known.begin(), known.end(), [&](QLatin1String p) { return lower.startsWith(p); }))
        return trimmed;
    if (!trimmed.isEmpty())
        return prefix + QLatin1Char(' ') + trimmed;
    return prefix;
}

QString who(const Address &address)
{
    if (address.name.isEmpty())
        return address.email;
    return address.name + QLatin1String(" <") + address.email + QLatin1Char('>');
}

QString quote(const Message &message)
{
    const QString author = message.from.isEmpty() ? QStringLiteral("alguém") : who(message.from.first());
    const QString date = formatLongDate(message.date);
    // When the date formats to nothing, the header leaves out the "Em ..., " part.
    const QString header = date.isEmpty()
        ? author + QLatin1String(" escreveu:")
        : QLatin1String("Em ") + date + QLatin1String(", ") + author + QLatin1String(" escreveu:");
    QStringList lines = trimmedEnd(bodyAsText(message)).split(QLatin1Char('\n'));
    // Blank lines become a bare ">" so that no trailing space is left. A line that was already
    // quoted gains another level.
    for (QString &line : lines)
        line = line.isEmpty() ? QStringLiteral(">") : QLatin1String("> ") + line;
    return header + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString whoList(const QList<Address> &addresses)
{
    QStringList out;
    out.reserve(addresses.size());
    for (const Address &a : addresses)
        out.append(who(a));
    return out.join(QLatin1String(", "));
}

QString forwardHeader(const Message &message)
{
    QStringList lines{QStringLiteral("---------- Mensagem encaminhada ----------")};
    // Sender, date, To and Cc lines are left out when the message has none; the subject line is
    // written even when empty.
    if (!message.from.isEmpty())
        lines.append(QLatin1String("De: ") + who(message.from.first()));
    if (message.date)
        lines.append(QLatin1String("Data: ") + formatLongDate(message.date));
    lines.append(QLatin1String("Assunto: ") + message.subject);
    if (!message.to.isEmpty())
        lines.append(QLatin1String("Para: ") + whoList(message.to));
    if (!message.cc.isEmpty())
        lines.append(QLatin1String("Cc: ") + whoList(message.cc));
    return lines.join(QLatin1Char('\n'));
}

QStringList emailsOf(const QList<Address> &addresses)
{
    QStringList out;
    out.reserve(addresses.size());
    for (const Address &a : addresses)
        out.append(a.email);
    return out;
}

Draft replyDraft(ComposeMode mode, const Message &message, const QString &own)
{
    Draft draft;
    draft.mode = mode;
    draft.ref = MessageRef{message.folder, message.uid};
    // Reply-To addresses take the place of From when there are any. The user's own address is not
    // excluded yet, because the next check needs to see it.
    QList<Address> candidates = unique(message.replyTo.isEmpty() ? message.from : message.replyTo, {});
    // An answer to one's own message goes to that message's recipients.
    if (std::all_of(candidates.cbegin(), candidates.cend(), [&](const Address &a) { return same(a.email, own); }))
        candidates = unique(message.to, {});
    draft.to = unique(candidates, {own});
    // Cc is built after `draft.to` because it leaves out whoever is already there, as well as the
    // user. A plain reply leaves cc untouched.
    if (mode == ComposeMode::replyAll)
        draft.cc = unique(message.to + message.cc, QStringList{own} + emailsOf(draft.to));
    draft.subject = prefixed(QStringLiteral("Re:"), message.subject, {QLatin1String("re:")});
    draft.text = QLatin1String("\n\n") + quote(message);
    return draft;
}

Draft forwardDraft(const Message &message)
{
    Draft draft;
    draft.mode = ComposeMode::forward;
    draft.ref = MessageRef{message.folder, message.uid};
    // The English forward prefixes count as known too, so "Fwd: Ata" is not turned into "Enc: Fwd:
    // Ata".
    draft.subject = prefixed(QStringLiteral("Enc:"), message.subject,
                             {QLatin1String("enc:"), QLatin1String("fwd:"), QLatin1String("fw:")});
    draft.text = QLatin1String("\n\n") + forwardHeader(message) + QLatin1String("\n\n") + bodyAsText(message);
    // Only the file names go into the draft here; `draft.ref` records which message they belong
    // to.
    for (const Attachment &a : message.attachments)
        draft.forwardedAttachments.append(a.filename);
    return draft;
}

} // namespace

Draft prepareDraft(ComposeMode mode, const Message &message, const QString &ownAddress)
{
    switch (mode) {
    case ComposeMode::newMessage:
        break;
    case ComposeMode::reply:
    case ComposeMode::replyAll:
        return replyDraft(mode, message, ownAddress);
    case ComposeMode::forward:
        return forwardDraft(message);
    }
    // A new message ignores both `message` and `ownAddress`.
    return Draft::empty();
}
