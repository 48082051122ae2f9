// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/mail_repository_impl.h"

#include "core/network/failure.h"
#include "features/mail/data/models/mail_models.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

/** Runs a reader; an unreadable answer becomes the user-facing Failure. */
template<class F>
auto readAnswer(F &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const MailModels::FormatError &) {
        throw Failure{failure_text::badAnswer};
    } catch (const Json::exception &) {
        throw Failure{failure_text::badAnswer};
    }
}

/**
 * "to" and "moved" of an action answer. The action is done whatever they hold: anything malformed
 * only means it cannot be taken back, so it reads as nothing moved.
 */
MovedMessages readMoved(const Json &answer)
{
    MovedMessages moved;
    const auto to = answer.find("to");
    const auto list = answer.find("moved");
    if (to == answer.end() || !to->is_string() || list == answer.end() || !list->is_array())
        return moved;
    for (const Json &item : *list) {
        if (!item.is_object())
            return {};
        const auto from = item.find("uid");
        const auto there = item.find("new_uid");
        if (from == item.end() || there == item.end() || !from->is_number_integer() || !there->is_number_integer())
            return {};
        moved.uids.insert(from->get<qint64>(), there->get<qint64>());
    }
    moved.to = QString::fromStdString(to->get<std::string>());
    return moved;
}

/**
 * "moved" with each one's "from", and "changed", of an answer about a whole list, grouped by folder.
 * Read as leniently as readMoved: anything malformed only means nothing can be taken back.
 */
ListActionResult readListAction(const Json &answer)
{
    ListActionResult result;
    const auto entries = [&](const char *key) -> const Json * {
        const auto it = answer.find(key);
        return it != answer.end() && it->is_array() ? &*it : nullptr;
    };
    const auto text = [](const Json &item, const char *key) -> std::optional<QString> {
        const auto it = item.find(key);
        if (it == item.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    const auto whole = [](const Json &item, const char *key) -> std::optional<qint64> {
        const auto it = item.find(key);
        if (it == item.end() || !it->is_number_integer())
            return std::nullopt;
        return it->get<qint64>();
    };
    const MovedMessages moved = readMoved(answer);
    if (const Json *list = entries("moved"); list && !moved.to.isEmpty()) {
        for (const Json &item : *list) {
            const auto from = item.is_object() ? text(item, "from") : std::nullopt;
            const auto uid = item.is_object() ? whole(item, "uid") : std::nullopt;
            if (!from || from->isEmpty() || !uid || !moved.uids.contains(*uid)) {
                result.movedFrom.clear();
                break;
            }
            auto group = std::find_if(result.movedFrom.begin(), result.movedFrom.end(),
                                      [&](const auto &g) { return g.first == *from; });
            if (group == result.movedFrom.end())
                group = result.movedFrom.insert(result.movedFrom.end(), {*from, MovedMessages{moved.to, {}}});
            group->second.uids.insert(*uid, moved.uids.value(*uid));
        }
    }
    if (const Json *list = entries("changed")) {
        for (const Json &item : *list) {
            const auto folder = item.is_object() ? text(item, "folder") : std::nullopt;
            const auto uid = item.is_object() ? whole(item, "uid") : std::nullopt;
            if (!folder || folder->isEmpty() || !uid) {
                result.changed.clear();
                break;
            }
            auto group = std::find_if(result.changed.begin(), result.changed.end(),
                                      [&](const auto &g) { return g.first == *folder; });
            if (group == result.changed.end())
                group = result.changed.insert(result.changed.end(), {*folder, {}});
            group->second.append(*uid);
        }
    }
    return result;
}

/** "count" of an action answer: a number, 0 when absent. */
qint64 readCount(const Json &answer)
{
    const auto it = answer.find("count");
    if (it == answer.end() || it->is_null())
        return 0;
    if (it->is_number_unsigned())
        return static_cast<qint64>(
            std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<qint64>::max()));
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double v = std::trunc(it->get<double>());
        if (std::isnan(v))
            return 0;
        return v >= 9.2e18 ? std::numeric_limits<qint64>::max()
            : v <= -9.2e18 ? std::numeric_limits<qint64>::min()
                           : static_cast<qint64>(v);
    }
    throw MailModels::FormatError{QStringLiteral("\"count\": not a number")};
}

QString normalisedSender(const QString &sender)
{
    return sender.trimmed().toLower();
}

/** The folder a "mailbox" event names: its data's "folder" when that is a string, else INBOX. */
QString changedFolder(const QString &data)
{
    if (const auto parsed = json::parse(data.toUtf8()); parsed && parsed->is_object()) {
        if (const auto it = parsed->find("folder"); it != parsed->end() && it->is_string())
            return json::qstr(it->get<std::string>());
    }
    return QStringLiteral("INBOX");
}

/**
 * One listener's live feed: a connection at a time, reconnecting until an event ends it or the
 * listener cancels. The delay before a reconnection is drawn from zero to a ceiling that doubles
 * up to a cap, and falls back only once a stream has delivered an event or stayed open for a
 * minute: a stream that opens and dies at once (a network's sign-in page, an overloaded proxy)
 * must not reconnect in a storm, but a quiet mailbox's healthy stream must not leave the next
 * drop waiting for the longest delay.
 * Owned by the output stream's cancel hook; everything else (the connection's handlers, the
 * timer) holds it weakly.
 */
class EventFeed : public std::enable_shared_from_this<EventFeed>
{
public:
    EventFeed(MailRemoteDataSource source, Scheduler &scheduler, MailRepositoryImpl::Jitter jitter,
              StreamController<MailEvent> out)
        : m_source(std::move(source))
        , m_scheduler(scheduler)
        , m_jitter(std::move(jitter))
        , m_out(out.weak())
    {
    }

    ~EventFeed()
    {
        QObject::disconnect(m_backOnline);
        cancel();
    }

    /**
     * Once the service is usable again (a probe, another request), a waiting reconnection goes at
     * once, and an open stream's listeners resync: what failed meanwhile (a list after an event)
     * is not retried by itself.
     */
    void followReachability()
    {
        EngineHttp *http = m_source.client();
        if (!http)
            return;
        m_backOnline = QObject::connect(http, &EngineHttp::reachableChanged, http, [weak = weak_from_this(), http] {
            auto self = weak.lock();
            if (!self)
                return;
            if (!http->isReachable()) {
                self->m_outage = true;
                return;
            }
            if (!std::exchange(self->m_outage, false))
                return;
            if (self->m_waiting) {
                self->m_timer.cancel();
                self->connect();
            } else if (self->m_streamOpen) {
                self->add(FolderChanged{QStringLiteral("INBOX")});
            } // else a connection is being made, and its opening resyncs
        });
    }

    void connect()
    {
        m_waiting = false;
        m_streamOpen = false;
        if (!isOpen())
            return;
        std::weak_ptr<EventFeed> weak = weak_from_this();
        m_connection = m_source.events().listen(
            [weak](const ServerEvent &event) {
                if (auto self = weak.lock())
                    self->onEvent(event);
            },
            [weak](const Failure &failure) {
                if (auto self = weak.lock())
                    self->onError(failure);
            },
            [weak]() {
                if (auto self = weak.lock())
                    self->onEnd();
            });
    }

    void cancel()
    {
        m_timer.cancel();
        m_healthy.cancel();
        m_connection.cancel();
    }

private:
    void onEvent(const ServerEvent &event)
    {
        if (event.event == QLatin1String("open")) {
            m_streamOpen = true;
            // What changed while no stream was open is unknown: one resync per stream that opened.
            if (m_reconnected)
                add(FolderChanged{QStringLiteral("INBOX")});
            std::weak_ptr<EventFeed> weak = weak_from_this();
            m_healthy = m_scheduler.schedule(MailRepositoryImpl::healthyStreamAfter, [weak]() {
                if (auto self = weak.lock())
                    self->m_ceiling = MailRepositoryImpl::firstReconnectDelay;
            });
            return;
        }
        m_ceiling = MailRepositoryImpl::firstReconnectDelay;
        if (event.event == QLatin1String("mailbox")) {
            add(FolderChanged{changedFolder(event.data)});
        } else if (event.event == QLatin1String("expired")) {
            finish(EventsSessionExpired{});
        } else if (event.event == QLatin1String("mailbox_password")) {
            finish(MailboxPasswordExpired{});
        }
    }

    void onError(const Failure &failure)
    {
        // Anything but lost authorisation is followed by the end of the connection, which reconnects.
        if (failure.unauthorized)
            finish(EventsSessionExpired{});
    }

    void onEnd()
    {
        if (!isOpen())
            return;
        m_reconnected = true;
        m_streamOpen = false;
        std::weak_ptr<EventFeed> weak = weak_from_this();
        m_timer.cancel();
        m_healthy.cancel();
        m_waiting = true;
        const std::chrono::milliseconds delay = std::clamp(m_jitter(m_ceiling), std::chrono::milliseconds(0),
                                                           m_ceiling);
        m_timer = m_scheduler.schedule(delay, [weak]() {
            if (auto self = weak.lock())
                self->connect();
        });
        m_ceiling = std::min(m_ceiling * 2, MailRepositoryImpl::maxReconnectDelay);
    }

    void finish(const MailEvent &event)
    {
        auto keep = shared_from_this(); // closing releases the hook that owns us
        if (auto out = m_out.lock()) {
            out->add(event);
            out->close();
        }
        m_timer.cancel();
        m_connection.cancel();
    }

    MailRemoteDataSource m_source;
    Scheduler &m_scheduler;
    MailRepositoryImpl::Jitter m_jitter;
    [[nodiscard]] bool isOpen() const
    {
        const auto out = m_out.lock();
        return out && !out->isClosed() && !out->isCancelled();
    }

    void add(const MailEvent &event)
    {
        if (auto out = m_out.lock())
            out->add(event);
    }

    // Weak: the stream's cancel hook owns this feed.
    WeakStreamController<MailEvent> m_out;
    Subscription m_connection;
    ScheduledCall m_timer;
    ScheduledCall m_healthy;
    QMetaObject::Connection m_backOnline;
    bool m_waiting = false;
    bool m_outage = false;
    bool m_streamOpen = false;
    std::chrono::milliseconds m_ceiling = MailRepositoryImpl::firstReconnectDelay;
    bool m_reconnected = false;
};

} // namespace

MailRepositoryImpl::Jitter MailRepositoryImpl::randomJitter()
{
    return [](std::chrono::milliseconds ceiling) {
        return std::chrono::milliseconds(QRandomGenerator::global()->bounded(std::max<qint64>(ceiling.count(), 0) + 1));
    };
}

MailRepositoryImpl::MailRepositoryImpl(MailRemoteDataSource source, Scheduler &scheduler, Jitter jitter)
    : m_source(std::move(source))
    , m_scheduler(&scheduler)
    , m_jitter(jitter ? std::move(jitter) : randomJitter())
{
}

QCoro::Task<QList<Folder>> MailRepositoryImpl::folders()
{
    // Copied: the answer may come after this repository has gone.
    const std::optional<KeptInbox> kept = m_kept;
    const Json answer = co_await m_source.folders();
    QList<Folder> folders = readAnswer([&] { return MailModels::folders(answer); });
    if (kept)
        kept->keepFolders(answer);
    co_return folders;
}

std::optional<KeptStart> MailRepositoryImpl::keptStart(const std::optional<MailCategory> &category)
{
    return m_kept ? m_kept->read(category) : std::nullopt;
}

QCoro::Task<PagedMessages> MailRepositoryImpl::messages(QString folder, std::optional<MailCategory> category, int page,
                                                        int pageSize, std::optional<QString> query)
{
    std::optional<QString> categoryId;
    if (category)
        categoryId = category->id;
    const std::optional<KeptInbox> kept = m_kept;
    const Json answer = co_await m_source.messages(folder, page, pageSize, categoryId, query);
    PagedMessages read = readAnswer([&] { return MailModels::page(answer); });
    // Only the page a start opens on is kept: the inbox's first, with no search.
    if (kept && folder == QLatin1String("INBOX") && page == 1 && !query)
        kept->keepFirstPage(category, answer);
    co_return read;
}

QCoro::Task<Message> MailRepositoryImpl::message(QString folder, qint64 uid, bool images)
{
    const Json answer = co_await m_source.message(folder, uid, images);
    co_return readAnswer([&] { return MailModels::message(answer); });
}

QCoro::Task<QByteArray> MailRepositoryImpl::attachment(QString folder, qint64 uid, int index)
{
    co_return co_await m_source.attachment(folder, uid, index);
}

QCoro::Task<MovedMessages> MailRepositoryImpl::apply(QString folder, QList<qint64> uids, MailAction action,
                                                     std::optional<QString> to)
{
    const Json answer = co_await m_source.action(folder, uids, mailActionId(action), to);
    co_return readMoved(answer);
}

QCoro::Task<ListActionResult> MailRepositoryImpl::applyAll(QString folder, MailAction action,
                                                           std::optional<MailCategory> category,
                                                           std::optional<QString> query, std::optional<QString> to)
{
    MailActionScope scope{true, std::nullopt, std::move(query)};
    if (category)
        scope.category = category->id;
    const Json answer = co_await m_source.action(folder, {}, mailActionId(action), to, scope);
    const qint64 count = readAnswer([&] { return readCount(answer); });
    ListActionResult result = readListAction(answer);
    result.count = count;
    co_return result;
}

QCoro::Task<TabsConfig> MailRepositoryImpl::tabs()
{
    const Json answer = co_await m_source.tabs();
    co_return readAnswer([&] { return MailModels::tabsConfig(answer); });
}

QCoro::Task<TabsConfig> MailRepositoryImpl::saveTabs(QList<MailCategory> tabs)
{
    Json list = Json::array();
    for (const MailCategory &tab : tabs)
        list.push_back(MailModels::tabJson(tab));
    const Json answer = co_await m_source.saveTabs(list);
    co_return readAnswer([&] { return MailModels::tabsConfig(answer); });
}

QCoro::Task<> MailRepositoryImpl::moveSenderToCategory(QString sender, MailCategory category)
{
    co_await m_source.setRule(normalisedSender(sender), category.id);
}

QCoro::Task<> MailRepositoryImpl::forgetSender(QString sender)
{
    co_await m_source.setRule(normalisedSender(sender), QString());
}

QCoro::Task<> MailRepositoryImpl::trustImages(QString sender)
{
    co_await m_source.trustImages(normalisedSender(sender));
}

Stream<MailEvent> MailRepositoryImpl::events()
{
    StreamController<MailEvent> out;
    auto feed = std::make_shared<EventFeed>(m_source, *m_scheduler, m_jitter, out);
    feed->followReachability();
    out.setOnListen([weak = std::weak_ptr<EventFeed>(feed)]() {
        if (auto f = weak.lock())
            f->connect();
    });
    out.setOnCancel([feed]() { feed->cancel(); });
    return out.stream();
}
