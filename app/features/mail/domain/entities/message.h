// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/address.h"
#include "features/mail/domain/entities/attachment.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/** @brief A full message as the reading view shows it. */
struct Message {
    qint64 uid = 0;
    QString folder;
    QString subject;
    QList<Address> from;
    QList<Address> to;
    QList<Address> cc;
    QList<Address> replyTo;
    std::optional<QDateTime> date;
    QString text;
    QString html;
    /** How many remote images the service removed from `html`. */
    int remoteImages = 0;
    /** `html` already carries its remote images. */
    bool imagesShown = false;
    QList<Attachment> attachments;

    bool operator==(const Message &) const = default;
};
