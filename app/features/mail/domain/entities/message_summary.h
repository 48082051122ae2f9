// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/address.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/** @brief One row of a message list. */
struct MessageSummary {
    qint64 uid = 0;
    QString subject;
    QList<Address> from;
    /** Local time; none when the service sent no readable date. */
    std::optional<QDateTime> date;
    bool seen = false;
    bool flagged = false;
    /** The folder holding the message when the service names it (search results); none means the listed folder. */
    std::optional<QString> folder;

    bool operator==(const MessageSummary &) const = default;
};
