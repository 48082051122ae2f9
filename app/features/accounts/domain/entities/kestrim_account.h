// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/notify_settings.h"

#include <QList>
#include <QString>

#include <optional>

/** @brief A mailbox in a space: one of the account's own (`primary`) or one linked with its password. */
struct LinkedMailbox {
    QString email;
    bool primary = false;
    /** "gmail" marks a Google mailbox; empty when the service does not say. */
    QString provider;

    bool operator==(const LinkedMailbox &) const = default;
};

/** @brief A named, coloured group of mailboxes with its own notice settings. */
struct Space {
    inline static const QString defaultColor = QStringLiteral("#E0A526");
    inline static const QString defaultIcon = QStringLiteral("folder");

    QString id;
    QString name;
    QString color = defaultColor;
    QString icon = defaultIcon;
    QList<LinkedMailbox> mailboxes;
    NotifySettings notify;

    bool operator==(const Space &) const = default;
};

/** @brief The signed-in user's service account. */
struct KestrimAccount {
    QString email;
    QList<Space> spaces;

    bool operator==(const KestrimAccount &) const = default;

    /** @brief The first space holding a mailbox with exactly this address (case counts), or none. */
    [[nodiscard]] std::optional<Space> spaceOf(const QString &mailboxEmail) const
    {
        for (const Space &s : spaces) {
            for (const LinkedMailbox &m : s.mailboxes) {
                if (m.email == mailboxEmail)
                    return s;
            }
        }
        return std::nullopt;
    }

    /** @brief The first space with this id, or none. */
    [[nodiscard]] std::optional<Space> space(const QString &id) const
    {
        for (const Space &s : spaces) {
            if (s.id == id)
                return s;
        }
        return std::nullopt;
    }
};
