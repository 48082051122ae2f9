// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/message_summary.h"

#include <QList>

/** @brief One page of a message list as the service answers it. */
struct PagedMessages {
    /** Messages in the whole list (folder, tab or search). */
    qint64 total = 0;
    /** Counted from 1. */
    int page = 1;
    int pageSize = 50;
    QList<MessageSummary> messages;
    CategoryCounts categories;
    QList<MailCategory> tabs;

    bool operator==(const PagedMessages &) const = default;

    [[nodiscard]] bool hasMore() const { return static_cast<qint64>(page) * pageSize < total; }
};
