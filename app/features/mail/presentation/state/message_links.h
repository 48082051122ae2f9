// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/draft.h"

#include <QString>

/** @brief What a click on a link in a message body does. */
enum class LinkKind {
    /** Ignored: unreadable, or a scheme we do not open (ftp, javascript, file, cid...). */
    none,
    /** http or https: opened in the user's browser. */
    web,
    /** mailto: a new message in this client. */
    mailto,
};

/** @brief Reads a link's address leniently; only http, https and mailto do anything. */
[[nodiscard]] LinkKind linkKind(const QString &url);

/**
 * @brief The new message a mailto link asks for: the addresses before "?" and in "to" headers go to
 * `to`, the "cc" headers to `cc`, with "subject" and "body" (percent-decoded as UTF-8, line breaks
 * made plain line feeds). Other headers, "bcc" included, are ignored so a link cannot copy anyone
 * the user does not see asked for; addresses that do not read as one are dropped, repeats are kept once.
 */
[[nodiscard]] Draft mailtoDraft(const QString &url);
