// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "json_input.h"
#include "mail_types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Database;
class Statement;

/**
 * @brief Folders, messages, inbox tabs, sender rules and image trust of the hosted mailboxes.
 *
 * Every method expects the caller to hold the database lock. Changes record the folders they touch
 * in a FolderChanges list, which the caller turns into events once the request has succeeded.
 */
class MailStore
{
public:
    enum class Layout {
        Service, ///< INBOX, Enviados, Rascunhos, Arquivo, Spam, Lixeira
        Gmail,   ///< INBOX and the [Gmail]/... folders
    };

    /** @brief Pages beyond this are refused, so offsets stay far inside 64 bits. */
    static constexpr std::int64_t kMaxPage = 1'000'000;
    static constexpr std::int64_t kMaxPageSize = 200;

    struct PageRequest {
        std::int64_t page = 1;
        std::int64_t pageSize = 50;
        std::optional<std::string> category;
        std::optional<std::string> query;
    };

    struct AttachmentData {
        std::string filename;
        std::string contentType;
        std::string data;
    };

    struct Stored {
        std::int64_t id = 0;
        std::int64_t uid = 0;
    };

    /** @brief Writes many messages of one mailbox with statements prepared once (demo and bulk data). */
    class Writer
    {
    public:
        Writer(Database &db, std::int64_t mailboxId);
        ~Writer();
        Writer(const Writer &) = delete;
        Writer &operator=(const Writer &) = delete;

        Stored write(const FolderRow &folder, const NewMessage &message);
        /** @brief Stores the uid counter; call once after the last write. */
        void finish();

    private:
        struct Impl;
        std::unique_ptr<Impl> m_impl;
    };

    explicit MailStore(Database &db);

    std::int64_t createMailbox(const std::string &email, const std::string &name, const std::string &provider,
                               const std::string &passwordHash, Layout layout);
    std::int64_t addFolder(std::int64_t mailboxId, const std::string &name, const std::string &role, int view = 0);

    [[nodiscard]] std::optional<FolderRow> folderByName(std::int64_t mailboxId, std::string_view name);
    [[nodiscard]] std::optional<FolderRow> folderByRole(std::int64_t mailboxId, std::string_view role);
    /** @brief The folder or a 404. */
    [[nodiscard]] FolderRow requireFolder(std::int64_t mailboxId, std::string_view name);

    [[nodiscard]] Json folders(std::int64_t mailboxId);
    [[nodiscard]] Json messages(std::int64_t mailboxId, const FolderRow &folder, const PageRequest &request);
    /** @brief The full message; reading it marks it read, as fetching a body does on an IMAP server. */
    [[nodiscard]] Json message(std::int64_t mailboxId, const FolderRow &folder, std::int64_t uid, bool images,
                               FolderChanges &changes);
    [[nodiscard]] AttachmentData attachment(std::int64_t mailboxId, const FolderRow &folder, std::int64_t uid,
                                            std::int64_t index);
    /** @brief What an action did: how many messages it matched, and for those it moved, the destination,
     * each one's uid there and its folder before; for a flag, the messages it turned (so a client can
     * put them back). */
    struct ActionResult {
        struct Moved {
            std::int64_t uid = 0;    // before
            std::int64_t newUid = 0; // in `to`
            std::string from;        // the folder it was in
        };
        struct Changed {
            std::int64_t uid = 0;
            std::string folder;
        };
        std::int64_t count = 0;
        std::string to;
        std::vector<Moved> moved;
        /** The messages whose flag a read, unread, flag or unflag turned (not those already so). */
        std::vector<Changed> changed;
    };
    /** @brief Applies an action body ("action", "uids" or "all" with "category" and "q", "to"). */
    ActionResult applyAction(std::int64_t mailboxId, const FolderRow &folder, const Json &body, FolderChanges &changes);

    [[nodiscard]] Json tabsConfig(std::int64_t mailboxId);
    Json saveTabs(std::int64_t mailboxId, const Json &body, FolderChanges &changes);
    Json setRule(std::int64_t mailboxId, const std::string &sender, const std::string &category,
                 FolderChanges &changes);
    void setTrusted(std::int64_t mailboxId, const std::string &sender, bool allow);
    /** @brief Puts every message of the mailbox under the tab its rule or category gives it. */
    void recomputeTabs(std::int64_t mailboxId);

    Stored store(std::int64_t mailboxId, const FolderRow &folder, const NewMessage &message, FolderChanges &changes);

    /** @brief The stored message behind a reply or forward; 404 when it is not in that folder. */
    struct Original {
        std::int64_t id = 0;
        std::string messageId;
        std::vector<NewAttachment> attachments; ///< the files (not inline parts), for a forward
    };
    [[nodiscard]] Original original(std::int64_t mailboxId, const FolderRow &folder, std::int64_t uid);
    void markAnswered(std::int64_t messageId);

    /** @brief Records a change of a folder and of the mailbox's views that show its messages. */
    void noteChanged(FolderChanges &changes, std::int64_t mailboxId, const std::string &folder);

private:
    Database &m_db;
};
