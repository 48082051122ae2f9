// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/message_links.h"

#include "features/compose/domain/usecases/parse_address.h"

#include <QSet>
#include <QUrl>

namespace {

// Sorts link addresses into mailto, web or ignored, and turns a mailto link into a draft.
// mailtoDraft drops the fragment, splits the rest at its separators and only then percent-decodes
// the pieces, while addAddresses parses the recipients and uses a set of lower-cased emails per
// list to skip repeats.
const QString mailtoScheme = QStringLiteral("mailto:");

QString decoded(QStringView part)
{
    // "+" stays a plus sign in mailto addresses (unlike form encoding).
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// The caller passes the same set for every source of one list, so an address in the path and again
// in a "to" field, even in other letter case, is added once.
void addAddresses(QList<Address> &list, QSet<QString> &seen, const QString &text)
{
    // A decoded list may itself hold several comma-separated addresses.
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<Address> address = parseAddress(piece);
        if (!address)
            continue;
        const QString key = address->email.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        list.append(*address);
    }
}

} // namespace

LinkKind linkKind(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.startsWith(mailtoScheme, Qt::CaseInsensitive))
        return LinkKind::mailto;
    const QUrl parsed(trimmed, QUrl::TolerantMode);
    if (!parsed.isValid())
        return LinkKind::none;
    const QString scheme = parsed.scheme().toLower();
    // A web link needs a host: "https:" followed by only a path gives none.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty())
        return LinkKind::web;
    return LinkKind::none;
}

Draft mailtoDraft(const QString &url)
{
    Draft draft = Draft::empty();
    QString rest = url.trimmed();
    if (!rest.startsWith(mailtoScheme, Qt::CaseInsensitive))
        return draft;
    rest = rest.mid(mailtoScheme.size());
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0)
        rest.truncate(hash);

    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    // Both views point into rest, so rest must not change from here on. Without a "?" the query is
    // empty and the field loop does not run.
    const QStringView path = question < 0 ? QStringView(rest) : QStringView(rest).left(question);
    const QStringView query = question < 0 ? QStringView() : QStringView(rest).mid(question + 1);

    QSet<QString> seenTo;
    QSet<QString> seenCc;
    for (const QStringView address : path.split(QLatin1Char(','), Qt::SkipEmptyParts))
        addAddresses(draft.to, seenTo, decoded(address));

    QString subject;
    QString body;
    // The flags record that a field was seen, even with an empty value: "subject=&subject=Hi"
    // keeps the empty first subject.
    bool hasSubject = false;
    bool hasBody = false;
    for (const QStringView field : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so "body=a=b" has the value "a=b". As decoding comes after
        // the split, "subject=A%26B" gives "A&B" and not two fields.
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString name = decoded(equals < 0 ? field : field.left(equals)).trimmed().toLower();
        const QString value = equals < 0 ? QString() : decoded(field.mid(equals + 1));
        if (name == QLatin1String("to")) {
            addAddresses(draft.to, seenTo, value);
        } else if (name == QLatin1String("cc")) {
            addAddresses(draft.cc, seenCc, value);
        } else if (name == QLatin1String("subject") && !hasSubject) {
            subject = value;
            hasSubject = true;
        } else if (name == QLatin1String("body") && !hasBody) {
            body = value;
            hasBody = true;
        }
    }
    // An address both in To and Cc is asked for once, in To.
    QList<Address> cc;
    // Done after the loop because a "to" field may follow the "cc" that names the same address.
    for (const Address &address : std::as_const(draft.cc)) {
        if (!seenTo.contains(address.email.toLower()))
            cc.append(address);
    }
    draft.cc = cc;
    // A subject is one line; the body's line breaks become plain line feeds, as drafts keep them.
    subject.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    draft.subject = subject.trimmed();
    // The pair is replaced first; otherwise "\r\n" would become two line feeds.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    draft.text = body;
    return draft;
}
