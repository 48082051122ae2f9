// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief Every path the client requests; segments from user data go through encodePathSegment. */
namespace endpoints {
inline const QString login = QStringLiteral("/v1/auth/login");
inline const QString refresh = QStringLiteral("/v1/auth/refresh");
inline const QString logout = QStringLiteral("/v1/auth/logout");
inline const QString me = QStringLiteral("/v1/me");
inline const QString mailboxes = QStringLiteral("/v1/me/mailboxes"); // + "/" + encoded address
inline const QString spaces = QStringLiteral("/v1/me/spaces");       // + "/" + encoded id
inline const QString folders = QStringLiteral("/v1/folders"); // + "/{folder}/messages[/{uid}[/attachments/{index}]]"
inline const QString tabs = QStringLiteral("/v1/me/tabs");
inline const QString rules = QStringLiteral("/v1/me/rules");
inline const QString images = QStringLiteral("/v1/me/images");
inline const QString events = QStringLiteral("/v1/events");
inline const QString send = QStringLiteral("/v1/send");
inline const QString contacts = QStringLiteral("/v1/contacts");

QString mailbox(const QString &address);
QString space(const QString &id);
QString messages(const QString &folder);
QString message(const QString &folder, qint64 uid);
QString attachment(const QString &folder, qint64 uid, int index);
QString actions(const QString &folder);
} // namespace endpoints

/**
 * @brief Percent-encodes text as one path segment: letters, digits and -_.!~*'() stay,
 * everything else becomes %XX of its UTF-8 bytes (so "/" can never split a segment).
 */
[[nodiscard]] QString encodePathSegment(const QString &segment);
