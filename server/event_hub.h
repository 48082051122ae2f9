// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

/**
 * @brief The open event streams and what is waiting to be written to each.
 *
 * Each stream belongs to one session and one mailbox. Writers (request handlers) queue framed
 * events; the stream's own request thread waits on its condition variable, so a delivery or a
 * shutdown wakes it at once instead of at the next keep-alive.
 */
class EventHub
{
public:
    struct Stream {
        std::int64_t userId = 0;
        std::int64_t sessionId = 0;
        std::int64_t mailboxId = 0;
        std::deque<std::string> pending;
        bool finishAfterPending = false;
        std::condition_variable wake;
    };

    enum class Wait {
        Data,     ///< `out` holds framed events to write
        Idle,     ///< nothing happened within the keep-alive period
        Finished, ///< `out` may hold a last event; the stream ends after it
    };

    /** @brief Registers a stream; none when `limit` streams, or `perUser` of this user, are already open. */
    [[nodiscard]] std::shared_ptr<Stream> open(std::int64_t userId, std::int64_t sessionId, std::int64_t mailboxId,
                                               std::size_t limit, std::size_t perUser);
    void close(const std::shared_ptr<Stream> &stream);

    [[nodiscard]] Wait next(Stream &stream, std::chrono::milliseconds keepAlive, std::string &out);

    /** @brief "mailbox" with {"folder": name} to every stream of the mailbox. */
    void folderChanged(std::int64_t mailboxId, const std::string &folder);
    /** @brief "expired" to every stream of the sessions; those streams end. */
    void sessionsRevoked(const std::set<std::int64_t> &sessionIds);
    /** @brief "mailbox_password" to the mailbox's streams of these users; those streams end. */
    void mailboxPasswordBroken(std::int64_t mailboxId, const std::string &email, const std::set<std::int64_t> &userIds);
    /** @brief Ends the user's streams of a mailbox they no longer hold, without an event. */
    void mailboxUnlinked(std::int64_t userId, std::int64_t mailboxId);
    /** @brief Ends every stream now (server stop). */
    void shutdown();

    [[nodiscard]] std::size_t openCount() const;

    /** @brief One server-sent event block: event line, data line, blank line. */
    [[nodiscard]] static std::string frame(const std::string &event, const std::string &data);

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Stream>> m_streams;
    bool m_stopping = false;
};
