// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json_reader.h"

#include "core/network/json.h"
#include "features/mail/domain/entities/address.h"
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/entities/folder.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/entities/message.h"
#include "features/mail/domain/entities/message_summary.h"
#include "features/mail/domain/entities/paged_messages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/**
 * @brief Reads the service's mail answers into entities and writes a tab back.
 *
 * Numbers may be integers or fractions and are truncated toward zero (and held to the field's
 * range); absent or null keys take their defaults. A missing required key, or any key whose JSON
 * type is not the expected one, throws FormatError: the repositories turn that into a Failure.
 */
struct MailModels {
    /** @brief The answer cannot be read; `detail` names what was wrong (for tests and logs, not users). */
    using FormatError = JsonFormatError;

    MailModels() = delete;

    [[nodiscard]] static PagedMessages page(const Json &json);
    [[nodiscard]] static MessageSummary summary(const Json &json);
    [[nodiscard]] static Address address(const Json &json);
    /** @brief An array of address objects; null gives an empty list. */
    [[nodiscard]] static QList<Address> addresses(const Json &json);
    /** @brief ISO 8601 date-time in local time; none when empty or unreadable (never an error). */
    [[nodiscard]] static std::optional<QDateTime> date(QStringView text);
    [[nodiscard]] static Message message(const Json &json);
    [[nodiscard]] static Attachment attachment(const Json &json);
    [[nodiscard]] static Folder folder(const Json &json);
    /** @brief The answer of the folders request: {"folders": [...]}, absent gives none. */
    [[nodiscard]] static QList<Folder> folders(const Json &json);
    /** @brief Exact, case-sensitive role names; anything else is `other`. */
    [[nodiscard]] static FolderRole role(QStringView text);
    /** @brief Tab id to counts, in the object's key order; entries that are not objects are skipped. */
    [[nodiscard]] static CategoryCounts categories(const Json &json);
    /** @brief Entries that are not objects are skipped. */
    [[nodiscard]] static QList<MailCategory> tabs(const Json &json);
    [[nodiscard]] static TabsConfig tabsConfig(const Json &json);
    /** @brief "id" (left out for unsaved "new:" tabs), "name", "icon", "color" (when set), "hidden". */
    [[nodiscard]] static Json tabJson(const MailCategory &tab);
};
