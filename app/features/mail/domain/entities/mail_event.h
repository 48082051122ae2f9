// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <variant>

/** @brief The content of a folder changed on the service. */
struct FolderChanged {
    QString folder;
    bool operator==(const FolderChanged &) const = default;
};

/** @brief The feed is no longer authorised: the session has ended. The feed ends after it. */
struct EventsSessionExpired {
    bool operator==(const EventsSessionExpired &) const = default;
};

/** @brief The service can no longer reach the linked mailbox: its password changed. The feed ends after it. */
struct MailboxPasswordExpired {
    bool operator==(const MailboxPasswordExpired &) const = default;
};

/** @brief What the live event feed reports; test the kind with std::get_if / std::holds_alternative. */
using MailEvent = std::variant<FolderChanged, EventsSessionExpired, MailboxPasswordExpired>;
