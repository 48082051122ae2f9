// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/entities/compose_mode.h"
#include "features/compose/domain/entities/message_ref.h"
#include "features/compose/domain/entities/outgoing_attachment.h"
#include "features/mail/domain/entities/address.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/** @brief The message being written. Plain text only. */
struct Draft {
    ComposeMode mode = ComposeMode::newMessage;
    QList<Address> to;
    QList<Address> cc;
    QList<Address> bcc;
    QString subject;
    QString text;
    QList<OutgoingAttachment> attachments;
    /** The message answered or forwarded; fixed for the draft's life. */
    std::optional<MessageRef> ref;
    /** For a forward: the names of the original's attachments, which the service carries over. */
    QStringList forwardedAttachments;
    /** The sending mailbox; none until one is chosen. */
    std::optional<QString> from;

    bool operator==(const Draft &) const = default;

    /** @brief The draft of a new message. */
    [[nodiscard]] static Draft empty() { return Draft{}; }

    struct Changes {
        std::optional<QList<Address>> to = std::nullopt;
        std::optional<QList<Address>> cc = std::nullopt;
        std::optional<QList<Address>> bcc = std::nullopt;
        std::optional<QString> subject = std::nullopt;
        std::optional<QString> text = std::nullopt;
        std::optional<QList<OutgoingAttachment>> attachments = std::nullopt;
        /** Can be set, never cleared. */
        std::optional<QString> from = std::nullopt;
    };
    /** @brief A copy with the given fields replaced: `draft.copyWith({.subject = s})`. */
    [[nodiscard]] Draft copyWith(const Changes &changes) const
    {
        Draft copy = *this;
        if (changes.to)
            copy.to = *changes.to;
        if (changes.cc)
            copy.cc = *changes.cc;
        if (changes.bcc)
            copy.bcc = *changes.bcc;
        if (changes.subject)
            copy.subject = *changes.subject;
        if (changes.text)
            copy.text = *changes.text;
        if (changes.attachments)
            copy.attachments = *changes.attachments;
        if (changes.from)
            copy.from = *changes.from;
        return copy;
    }

    /** @brief To, then Cc, then Bcc. */
    [[nodiscard]] QList<Address> recipients() const { return to + cc + bcc; }

    /** @brief Nothing the user would lose: no recipient, blank subject and body, no attachment. */
    [[nodiscard]] bool isEmpty() const
    {
        return to.isEmpty() && cc.isEmpty() && bcc.isEmpty() && subject.trimmed().isEmpty() && text.trimmed().isEmpty()
            && attachments.isEmpty();
    }
};
