// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/** @brief The service's own mail domain. */
inline const QString kServiceMailDomain = QStringLiteral("kestrim.com.br");
/** @brief The provider of a Google mailbox (the service's own mailboxes have an empty provider). */
inline const QString kGmailProvider = QStringLiteral("gmail");
/** @brief Google's page where an app password is made. */
inline const QString kGoogleAppPasswordsUrl = QStringLiteral("https://myaccount.google.com/apppasswords");

/** @brief What follows the last "@" of the trimmed, lower-cased text; none without "@" or with nothing after it. */
[[nodiscard]] std::optional<QString> mailDomain(const QString &emailText);
/** @brief One of Google's consumer mail domains. */
[[nodiscard]] bool isGoogleMailDomain(const QString &domain);
/** @brief A domain anybody can get an address at (ours, Google's, Apple's, Microsoft's ...), not a company's own. */
[[nodiscard]] bool isPublicMailDomain(const QString &domain);

/** @brief The provider and space chosen in the link-mailbox dialog, and whether the user picked them. */
struct LinkChoice {
    QString provider;
    bool providerTouched = false;
    std::optional<QString> space;
    bool spaceTouched = false;

    bool operator==(const LinkChoice &) const = default;
};

/**
 * @brief The choice after the address text changed: a Google domain proposes Gmail, any other "" (unless
 * the user picked a provider); with two or more spaces, a public domain proposes the first space and any
 * other domain the second (unless the user picked a space). Text without a domain changes nothing.
 */
[[nodiscard]] LinkChoice suggestLink(const QString &emailText, const LinkChoice &current, const QStringList &spaceIds);

/** @brief The password to send: Google shows app passwords in groups separated by blanks, so they go for Gmail. */
[[nodiscard]] QString cleanAppPassword(const QString &password, const QString &provider);

/** @brief "Informe o e-mail, a senha e o espaço." when the address lacks "@", the password or the space is missing. */
[[nodiscard]] QString linkMissingText(const QString &emailText, const QString &password,
                                      const std::optional<QString> &space);
