// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MailAddress {
    std::string name;
    std::string email;
};

struct NewAttachment {
    std::string filename;
    std::string contentType;
    std::string data;
    bool isInline = false;
    std::string contentId;
};

/** @brief A message about to be stored in a folder (delivery, sending, demo data). */
struct NewMessage {
    std::string subject;
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> replyTo;
    std::int64_t date = 0;
    std::string text;
    std::string html;
    std::string category = "primary";
    bool seen = false;
    bool flagged = false;
    std::vector<NewAttachment> attachments;
    std::string messageId;
    std::string inReplyTo;
};

struct FolderRow {
    std::int64_t id = 0;
    std::int64_t mailboxId = 0;
    std::string name;
    std::string role;
    int view = 0; ///< 0: its own messages; 1: every message outside trash and spam; 2: starred ones
};

/** @brief Folders whose content changed, per mailbox: turned into "mailbox" events after the request. */
using FolderChanges = std::vector<std::pair<std::int64_t, std::string>>;

/** @brief The four tabs every mailbox has, in their order. */
struct BuiltinTab {
    const char *id;
    const char *name;
    const char *icon;
};
inline constexpr BuiltinTab kBuiltinTabs[] = {
    {"primary", "Principal", "inbox"},
    {"promotions", "Promoções", "local_offer"},
    {"social", "Social", "people"},
    {"updates", "Atualizações", "info"},
};
