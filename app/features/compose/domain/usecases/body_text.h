// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/message.h"

#include <QString>

/**
 * @brief Plain text of an HTML body, for quoting: drops style and script elements and every tag,
 * breaks lines at <br> and at the end of block elements, decodes only the six common entities.
 */
[[nodiscard]] QString htmlToText(const QString &html);

/** @brief The message's plain-text body (CRLF made LF) when it has one, else its HTML as text. */
[[nodiscard]] QString bodyAsText(const Message &message);

/** @brief The text without trailing white space. */
[[nodiscard]] QString trimmedEnd(const QString &text);
