// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_hub.h"

#include "json_input.h"

#include <algorithm>

// Keeps the list of open event streams and passes framed events from request handlers to the
// thread serving each stream. A stream is registered by open(), drained by repeated next() calls
// and dropped by close(). Handlers append to the queue of each matching stream and wake it, and
// may mark it to end once that queue is drained. One mutex guards the list, the queues and the
// marks, so an event and the end mark set with it are seen together.
std::shared_ptr<EventHub::Stream> EventHub::open(std::int64_t userId, std::int64_t sessionId, std::int64_t mailboxId,
                                                 std::size_t limit, std::size_t perUser)
{
    std::lock_guard lock(m_mutex);
    const auto ofUser = std::count_if(m_streams.begin(), m_streams.end(),
                                      [&](const auto &s) { return s->userId == userId; });
    // Checked under the same lock as the insert, so two simultaneous calls cannot both take the
    // last place. With perUser 3, a user with two streams gets a third and the next call gives
    // null.
    if (m_stopping || m_streams.size() >= limit || static_cast<std::size_t>(ofUser) >= perUser)
        return nullptr;
    auto stream = std::make_shared<Stream>();
    stream->userId = userId;
    stream->sessionId = sessionId;
    stream->mailboxId = mailboxId;
    m_streams.push_back(stream);
    return stream;
}

void EventHub::close(const std::shared_ptr<Stream> &stream)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_streams, stream);
}

EventHub::Wait EventHub::next(Stream &stream, std::chrono::milliseconds keepAlive, std::string &out)
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping, so an event queued between two calls is returned at
    // once.
    stream.wake.wait_for(lock, keepAlive,
                         [&] { return m_stopping || !stream.pending.empty() || stream.finishAfterPending; });
    out.clear();
    while (!stream.pending.empty()) {
        out += stream.pending.front();
        stream.pending.pop_front();
    }
    // Tested after draining, so the last event reaches the caller together with the end.
    if (m_stopping || stream.finishAfterPending)
        return Wait::Finished;
    return out.empty() ? Wait::Idle : Wait::Data;
}

std::string EventHub::frame(const std::string &event, const std::string &data)
{
    // The blank line ends the event, so data must hold no line breaks; dumpJson() writes none.
    return "event: " + event + "\ndata: " + data + "\n\n";
}

void EventHub::folderChanged(std::int64_t mailboxId, const std::string &folder)
{
    const std::string block = frame("mailbox", dumpJson(Json{{"folder", folder}}));
    std::lock_guard lock(m_mutex);
    for (const auto &stream : m_streams) {
        if (stream->mailboxId == mailboxId && !stream->finishAfterPending) {
            stream->pending.push_back(block);
            stream->wake.notify_one();
        }
    }
}

void EventHub::sessionsRevoked(const std::set<std::int64_t> &sessionIds)
{
    const std::string block = frame("expired", "{}");
    std::lock_guard lock(m_mutex);
    for (const auto &stream : m_streams) {
        if (sessionIds.contains(stream->sessionId) && !stream->finishAfterPending) {
            stream->pending.push_back(block);
            // Later events skip a stream with this mark, so "expired" stays its last one.
            stream->finishAfterPending = true;
            stream->wake.notify_one();
        }
    }
}

void EventHub::mailboxPasswordBroken(std::int64_t mailboxId, const std::string &email,
                                     const std::set<std::int64_t> &userIds)
{
    const std::string block = frame("mailbox_password", dumpJson(Json{{"mailbox", email}}));
    std::lock_guard lock(m_mutex);
    for (const auto &stream : m_streams) {
        if (stream->mailboxId == mailboxId && userIds.contains(stream->userId) && !stream->finishAfterPending) {
            stream->pending.push_back(block);
            stream->finishAfterPending = true;
            stream->wake.notify_one();
        }
    }
}

void EventHub::mailboxUnlinked(std::int64_t userId, std::int64_t mailboxId)
{
    std::lock_guard lock(m_mutex);
    for (const auto &stream : m_streams) {
        // The mark needs no check here: setting it twice changes nothing, and next() still hands
        // out events already queued.
        if (stream->userId == userId && stream->mailboxId == mailboxId) {
            stream->finishAfterPending = true;
            stream->wake.notify_one();
        }
    }
}

void EventHub::shutdown()
{
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    for (const auto &stream : m_streams)
        stream->wake.notify_one();
}

// Streams marked to end still count until close() removes them.
std::size_t EventHub::openCount() const
{
    std::lock_guard lock(m_mutex);
    return m_streams.size();
}
