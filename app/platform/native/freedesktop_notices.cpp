// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/freedesktop_notices.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

#include <QCoroDBusPendingCall>

namespace {

// Shows notices over D-Bus and routes a pressed button back to the caller that showed the notice.
// The service's capabilities are asked for once and cached; they decide whether buttons are sent
// and whether the body is escaped. Each shown notice with buttons leaves its callback in a map
// under the id the service returned, and the action and close signals take it out again. The calls
// are coroutines, so the object may be gone when a reply arrives.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// Notices the service never reports closed would otherwise pile up for the whole run.
constexpr std::size_t waitingLimit = 64;

} // namespace

FreedesktopNotices::FreedesktopNotices(QDBusConnection bus, QString desktopEntry)
    : m_bus(std::move(bus))
    , m_desktopEntry(std::move(desktopEntry))
{
}

FreedesktopNotices::~FreedesktopNotices() = default;

QCoro::Task<std::optional<QStringList>> FreedesktopNotices::capabilities()
{
    if (m_capabilities) {
        // A copy: returning the member itself would hand it over.
        std::optional<QStringList> known = m_capabilities;
        co_return known;
    }
    // The object can be deleted during the wait, so members are touched afterwards only through
    // this guard.
    QPointer<FreedesktopNotices> self(this);
    const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, interface,
                                                            QStringLiteral("GetCapabilities"));
    QDBusPendingCall call = m_bus.asyncCall(ask, 5000);
    co_await call;
    const QDBusPendingReply<QStringList> reply = call;
    // A failure is not cached, so the next call asks the service again. The wait ends after 5000
    // ms at the latest.
    if (!self || reply.isError())
        co_return std::nullopt;
    self->m_capabilities = reply.value();
    std::optional<QStringList> known = self->m_capabilities;
    co_return known;
}

QCoro::Task<bool> FreedesktopNotices::offersButtons()
{
    const std::optional<QStringList> caps = co_await capabilities();
    co_return caps && caps->contains(QStringLiteral("actions"));
}

QCoro::Task<bool> FreedesktopNotices::show(DesktopNotice notice, std::function<void(const QString &)> chosen)
{
    QPointer<FreedesktopNotices> self(this);
    const std::optional<QStringList> caps = co_await capabilities();
    if (!self || !caps)
        co_return false;
    // Signals are connected on the first notice only. A second connection would run each slot
    // twice. Nothing suspends between this test and setting the flag, so overlapping calls cannot
    // both connect.
    if (!m_listening) {
        m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
        m_listening = true;
    }
    QStringList actions;
    if (caps->contains(QStringLiteral("actions"))) {
        // The list is flat, key then label: two buttons give four strings. The key is what comes
        // back in `onActionInvoked`.
        for (const NoticeButton &button : std::as_const(notice.buttons))
            actions << button.key << button.text;
    }
    // Where the body is read as markup, a stranger's subject must arrive as the words it is.
    const QString body = caps->contains(QStringLiteral("body-markup")) ? notice.body.toHtmlEscaped() : notice.body;
    QVariantMap hints;
    hints.insert(QStringLiteral("category"), QStringLiteral("email.arrived"));
    hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    if (notice.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The order and the exact types form the D-Bus signature of `Notify`, hence the explicit
    // `uint(0)`, which replaces no earlier notice; -1 leaves the display time to the service.
    message << QStringLiteral("Kestrim Mail") << uint(0) << QStringLiteral("mail-unread") << notice.title << body
            << actions << hints << -1;
    QDBusPendingCall call = m_bus.asyncCall(message, 5000);
    co_await call;
    const QDBusPendingReply<uint> reply = call;
    if (!self)
        co_return false;
    if (reply.isError()) {
        // The service went away: ask again for its capabilities next time.
        self->m_capabilities.reset();
        co_return false;
    }
    // Without buttons there is no choice to wait for, so the callback is dropped.
    if (chosen && !actions.isEmpty()) {
        self->m_waiting[reply.value()] = std::move(chosen);
        // The map is ordered by id, so the lowest id goes first: a 65th entry pushes one out, and
        // a later press on that notice is ignored.
        while (self->m_waiting.size() > waitingLimit)
            self->m_waiting.erase(self->m_waiting.begin());
    }
    co_return true;
}

void FreedesktopNotices::onActionInvoked(uint id, const QString &key)
{
    // The signal is broadcast for other programs' notices too, so an unknown id is normal.
    const auto it = m_waiting.find(id);
    if (it == m_waiting.end())
        return;
    // One choice per notice: some services keep the notice up after a button is pressed.
    const std::function<void(const QString &)> chosen = std::move(it->second);
    // Erased before the call, so the callback may show another notice without disturbing this
    // entry.
    m_waiting.erase(it);
    chosen(key);
}

void FreedesktopNotices::onClosed(uint id, uint)
{
    // Closing without a choice drops the callback uncalled; after a choice the id is already gone
    // and this does nothing.
    m_waiting.erase(id);
}
