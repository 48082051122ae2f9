// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/kestrim_account.h"

#include <QList>
#include <QString>

#include <optional>

/** @brief The first primary mailbox of a space, else its first mailbox, else none. */
[[nodiscard]] std::optional<LinkedMailbox> preferredMailbox(const Space &space);

/** @brief The account of the signed-in user, with the open space and the open mailbox in it. */
struct AccountsState {
    /** The address the user signed in with; never changes. */
    QString email;
    /** The account as last received from the service. */
    std::optional<KestrimAccount> account;
    std::optional<QString> spaceId;
    /** The open mailbox; none when the open space has no mailbox to show. */
    std::optional<QString> mailbox;
    /** The first load has finished, with or without an account. */
    bool ready = false;
    /** A request was refused with 401: the session must end. */
    bool unauthorized = false;

    bool operator==(const AccountsState &) const = default;

    /** @brief The state right after sign-in: nothing loaded, the signed-in mailbox open. */
    [[nodiscard]] static AccountsState initial(const QString &email);

    /**
     * @brief Fields to replace; a field left out is kept. `spaceId` and `mailbox` take an inner
     * none to clear them: `{.mailbox = std::optional<QString>()}` (a bare std::nullopt means "keep").
     */
    struct Changes {
        std::optional<KestrimAccount> account{};
        std::optional<std::optional<QString>> spaceId{};
        std::optional<std::optional<QString>> mailbox{};
        std::optional<bool> ready{};
        std::optional<bool> unauthorized{};
    };
    [[nodiscard]] AccountsState copyWith(const Changes &changes) const;

    /** @brief The open space, or none without an account or when no space has `spaceId`. */
    [[nodiscard]] std::optional<Space> space() const;
    /**
     * @brief The mailboxes the views offer: without an account, the signed-in mailbox alone (so a
     * failed load still leaves it usable); with one, the open space's mailboxes.
     */
    [[nodiscard]] QList<LinkedMailbox> spaceMailboxes() const;
};
