// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/link_mailbox_rules.h"

#include <QSet>

// Holds the rules of the link-mailbox dialog as functions without state of their own. mailDomain()
// reduces the typed address to a domain, and suggestLink() derives provider and space from it,
// leaving alone what the user picked.
std::optional<QString> mailDomain(const QString &emailText)
{
    const QString text = emailText.trimmed().toLower();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    // "ana@" has its "@" at index 3 and size 4, so nothing follows it and there is no domain yet.
    if (at < 0 || at + 1 >= text.size())
        return std::nullopt;
    return text.mid(at + 1);
}

bool isGoogleMailDomain(const QString &domain)
{
    return domain == QStringLiteral("gmail.com") || domain == QStringLiteral("googlemail.com");
}

bool isPublicMailDomain(const QString &domain)
{
    static const QSet<QString> domains{
        kServiceMailDomain,
        QStringLiteral("gmail.com"),
        QStringLiteral("googlemail.com"),
        QStringLiteral("icloud.com"),
        QStringLiteral("me.com"),
        QStringLiteral("mac.com"),
        QStringLiteral("outlook.com"),
        QStringLiteral("hotmail.com"),
        QStringLiteral("live.com"),
        QStringLiteral("msn.com"),
        QStringLiteral("yahoo.com"),
        QStringLiteral("ymail.com"),
        QStringLiteral("yahoo.com.br"),
        QStringLiteral("uol.com.br"),
        QStringLiteral("bol.com.br"),
        QStringLiteral("terra.com.br"),
        QStringLiteral("proton.me"),
        QStringLiteral("protonmail.com"),
    };
    // The match is exact, so the domain must come lower-cased, as mailDomain gives it; a subdomain
    // of a listed name does not match.
    return domains.contains(domain);
}

LinkChoice suggestLink(const QString &emailText, const LinkChoice &current, const QStringList &spaceIds)
{
    const std::optional<QString> domain = mailDomain(emailText);
    if (!domain)
        return current;
    LinkChoice next = current;
    if (!current.providerTouched)
        next.provider = isGoogleMailDomain(*domain) ? kGmailProvider : QString();
    if (current.spaceTouched || spaceIds.size() < 2)
        return next;
    // With spaces [s1, s2] and nothing touched, a gmail.com address gives Gmail and s1, while a
    // company's domain gives "" and s2. The size check above guarantees index 1.
    next.space = isPublicMailDomain(*domain) ? spaceIds.at(0) : spaceIds.at(1);
    return next;
}

QString cleanAppPassword(const QString &password, const QString &provider)
{
    if (provider != kGmailProvider)
        return password;
    QString out;
    out.reserve(password.size());
    for (QChar c : password) {
        // Drops every kind of white space, inside the text too: "abcd efgh" becomes "abcdefgh".
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

QString linkMissingText(const QString &emailText, const QString &password, const std::optional<QString> &space)
{
    if (emailText.contains(QLatin1Char('@')) && !password.isEmpty() && space)
        return QString();
    return QStringLiteral("Informe o e-mail, a senha e o espaço.");
}
