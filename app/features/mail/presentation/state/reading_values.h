// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/address.h"
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/message.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// How the reading and tab-settings holders hand entities to QML: plain maps with the entity's field
// names, so views bind to `attachment.filename` and give the same map back to an operation.

/** @brief {name, email, display}. */
[[nodiscard]] QVariantMap addressToVariant(const Address &address);
[[nodiscard]] QVariantList addressesToVariant(const QList<Address> &addresses);

/** @brief {index, filename, contentType, size, inline, isImage, sizeLabel, shortName (for chips)}. */
[[nodiscard]] QVariantMap attachmentToVariant(const Attachment &attachment);
[[nodiscard]] QVariantList attachmentsToVariant(const QList<Attachment> &attachments);
/** @brief The reverse of attachmentToVariant; missing keys take the entity's defaults. */
[[nodiscard]] Attachment attachmentFromVariant(const QVariantMap &map);

/** @brief Every field of the message; `date` is an invalid QDateTime when it has none. */
[[nodiscard]] QVariantMap messageToVariant(const Message &message);

/** @brief {id, name, icon, color ("" for none), hidden, builtin}. */
[[nodiscard]] QVariantMap categoryToVariant(const MailCategory &category);
/** @brief The reverse of categoryToVariant; an empty or missing colour is none. */
[[nodiscard]] MailCategory categoryFromVariant(const QVariantMap &map);
