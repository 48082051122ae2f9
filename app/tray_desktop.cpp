// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray_desktop.h"

// Connects the desktop's tray and notice services to the app's shell and notifier interfaces. Menu
// choices and notice clicks come in as callbacks and go out through broadcasts that the app
// listens to. The factories at the end choose these classes when a service is usable and the plain
// fallbacks otherwise; init() must run before the tray reports anything.
TrayDesktopShell::TrayDesktopShell(std::shared_ptr<TrayService> tray, std::function<void()> raiseWindow)
    : m_tray(std::move(tray))
    , m_raiseWindow(std::move(raiseWindow))
{
}

QCoro::Task<> TrayDesktopShell::init()
{
    auto raise = m_raiseWindow;
    m_tray->setMenu({
        {QStringLiteral("Abrir Kestrim Mail"), raise},
        {QStringLiteral("Escrever"),
         [this, raise] {
             // The window is raised before the action goes out, so listeners react with it already
             // asked to the front.
             if (raise)
                 raise();
             m_actions.add(ShellAction::NewMessage);
         }},
    });
    m_tray->setOnActivated(raise);
    m_tray->show(QStringLiteral("Kestrim Mail"));
    co_return;
}

QCoro::Task<> TrayDesktopShell::showWindow()
{
    if (m_raiseWindow)
        m_raiseWindow();
    co_return;
}

DesktopNotifier::DesktopNotifier(std::shared_ptr<NoticeService> notices, std::shared_ptr<TrayService> tray)
    : m_notices(std::move(notices))
    , m_tray(std::move(tray))
{
    // Dropping an unavailable tray here lets later code test the pointer alone.
    if (m_tray && !m_tray->isAvailable())
        m_tray.reset();
}

QCoro::Task<> DesktopNotifier::init()
{
    if (m_tray) {
        // The tray keeps this handler and may outlive the notifier, so it must not keep the
        // channels alive.
        std::weak_ptr<Channels> weak = m_channels;
        m_tray->setOnMessageClicked([weak] {
            if (const auto channels = weak.lock(); channels && !channels->lastTrayPayload.isEmpty())
                channels->taps.add(channels->lastTrayPayload);
        });
    }
    co_return;
}

void DesktopNotifier::show(const QString &title, const QString &body, const QString &payload)
{
    // Without a uid the notice gets no archive or read button, and the payload travels as the
    // mailbox, which a click reports.
    showMail(MailNotice{title, body, payload, std::nullopt, false});
}

void DesktopNotifier::showMail(const MailNotice &notice)
{
    // The coroutine owns copies of all it needs, so it can go on after the caller's notice or this
    // notifier is gone.
    post(m_notices, m_tray, m_channels, notice);
}

QCoro::Task<> DesktopNotifier::post(std::shared_ptr<NoticeService> notices, std::shared_ptr<TrayService> tray,
                                    std::shared_ptr<Channels> channels, MailNotice notice)
{
    if (notices) {
        DesktopNotice desktop{notice.title, notice.body, {}, notice.silent};
        if (co_await notices->offersButtons()) {
            desktop.buttons.append({QStringLiteral("default"), openText});
            // Both actions need one message to act on, so a notice without a uid offers only the
            // open button.
            if (notice.uid) {
                desktop.buttons.append({QStringLiteral("archive"), archiveText});
                desktop.buttons.append({QStringLiteral("read"), markReadText});
            }
        }
        std::weak_ptr<Channels> weak = channels;
        auto chosen = [weak, mailbox = notice.mailbox, uid = notice.uid](const QString &key) {
            const auto target = weak.lock();
            if (!target)
                return;
            // These keys must match the ones given to the buttons above; an unknown key is
            // ignored.
            if (key == QLatin1String("archive") && uid)
                target->requests.add(NoticeRequest{mailbox, *uid, NoticeChoice::archive});
            else if (key == QLatin1String("read") && uid)
                target->requests.add(NoticeRequest{mailbox, *uid, NoticeChoice::markRead});
            else if (key == QLatin1String("default") && !mailbox.isEmpty())
                target->taps.add(mailbox);
        };
        if (co_await notices->show(std::move(desktop), std::move(chosen)))
            co_return;
    }
    // No notice service answered: the tray's notice, which has no buttons.
    if (tray) {
        // A tray click carries no data, so the latest mailbox is remembered: after notices for A
        // and then B, a click reports B.
        channels->lastTrayPayload = notice.mailbox;
        tray->showMessage(notice.title, notice.body, notice.silent);
    }
}

std::shared_ptr<DesktopShell> createDesktopShell(const std::shared_ptr<TrayService> &tray,
                                                 std::function<void()> raiseWindow)
{
    if (tray && tray->isAvailable())
        return std::make_shared<TrayDesktopShell>(tray, std::move(raiseWindow));
    return createDesktopShell();
}

std::shared_ptr<Notifier> createNotifier(const std::shared_ptr<NoticeService> &notices,
                                         const std::shared_ptr<TrayService> &tray)
{
    if (notices || (tray && tray->isAvailable()))
        return std::make_shared<DesktopNotifier>(notices, tray);
    return createNotifier();
}
