// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "json_input.h"
#include "mail_store.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class Database;

struct MailboxRow {
    std::int64_t id = 0;
    std::string email;
    std::string name;
    std::string provider;
    std::string passwordHash;
};

/** @brief A mailbox as one account sees it. */
struct LinkInfo {
    std::int64_t mailboxId = 0;
    std::string email;
    std::string name;
    bool primary = false;
    bool broken = false;
};

/**
 * @brief Accounts: users with their spaces and the mailboxes linked into them.
 *
 * A mailbox may be linked by several accounts; each link has its own space, position and state.
 * The caller holds the database lock and checks passwords itself (hashing is slow and runs outside
 * the lock).
 */
class AccountStore
{
public:
    AccountStore(Database &db, MailStore &mail);

    /** @brief A user with a primary mailbox of the same address in a first space. */
    std::int64_t createAccount(const std::string &email, const std::string &name, const std::string &passwordHash,
                               const std::string &spaceId, const std::string &spaceName, const std::string &color,
                               const std::string &icon, MailStore::Layout layout = MailStore::Layout::Service);

    /** @brief The account document: "email" and "spaces" with their mailboxes and notice settings. */
    [[nodiscard]] Json account(std::int64_t userId);

    std::string createSpace(std::int64_t userId, const Json &body, const std::string &fixedId = {});
    void updateSpace(std::int64_t userId, const std::string &spaceId, const Json &body);
    void deleteSpace(std::int64_t userId, const std::string &spaceId);
    void requireSpace(std::int64_t userId, const std::string &spaceId);

    [[nodiscard]] std::optional<MailboxRow> mailboxByEmail(std::string_view email);
    [[nodiscard]] std::optional<LinkInfo> linkOf(std::int64_t userId, std::string_view email);
    /** @brief The mailbox a request names, or the account's default one; 404 when not linked. */
    [[nodiscard]] LinkInfo resolve(std::int64_t userId, const std::optional<std::string> &email);

    void link(std::int64_t userId, std::int64_t mailboxId, const std::string &spaceId, const std::string &provider,
              bool primary);
    void moveLink(std::int64_t userId, std::int64_t mailboxId, const std::string &spaceId);
    void repairLink(std::int64_t userId, std::int64_t mailboxId);
    void unlink(std::int64_t userId, std::int64_t mailboxId);
    /** @brief Marks every non-primary link of the mailbox as needing its new password; gives the users. */
    std::set<std::int64_t> breakLinks(std::int64_t mailboxId);
    void setMailboxPassword(std::int64_t mailboxId, const std::string &passwordHash);

private:
    Database &m_db;
    MailStore &m_mail;
};
