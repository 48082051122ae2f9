// SPDX-License-Identifier: GPL-3.0-or-later
#include "kestrim_mail_app.h"

#include "core/diagnostics/startup_probe.h"
#include "core/html/html_document.h"

#include "app_options.h"
#include "core/network/engine_http.h"
#include "features/accounts/data/datasources/accounts_remote_data_source.h"
#include "features/accounts/data/repositories/accounts_repository_impl.h"
#include "features/auth/data/datasources/session_vault.h"
#include "features/auth/data/repositories/auth_repository_impl.h"
#include "features/compose/data/datasources/file_open_dialog.h"
#include "features/compose/data/repositories/attachment_picker_impl.h"
#include "features/compose/data/repositories/compose_repository_impl.h"
#include "features/compose/data/repositories/file_draft_store.h"
#include "features/compose/presentation/state/drafts_cubit.h"
#include "features/contacts/data/repositories/contacts_repository_impl.h"
#include "features/mail/data/datasources/mail_remote_data_source.h"
#include "features/mail/data/repositories/file_saver_impl.h"
#include "features/mail/data/repositories/mail_repository_impl.h"
#include "features/preferences/data/repositories/preferences_repository_impl.h"
#include "features/accounts/presentation/state/accounts_cubit.h"
#include "features/compose/presentation/state/compose_cubit.h"
#include "features/compose/presentation/state/compose_host_cubit.h"
#include "features/contacts/presentation/state/contacts_cubit.h"
#include "features/notifications/presentation/state/new_mail_listener.h"
#include "mail_scope.h"
#include "shell_actions_listener.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QWindow>
#include <QGuiApplication>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace {

// After the first rows' frame, a moment for the input and requests that follow it.
constexpr int kHtmlWarmUpDelayMs = 50;
// Counted from the rebuild that brings up the mailbox, not from the first rows, so the set-up
// still runs when no rows are ever reported.
constexpr int kHtmlWarmUpLatestMs = 3000;

/** The compose feature's file dialog over the platform's; no platform dialog picks nothing. */
class PlatformFileOpenDialog final : public FileOpenDialog
{
public:
    explicit PlatformFileOpenDialog(std::shared_ptr<FileDialogService> service)
        : m_service(std::move(service))
    {
    }
    QCoro::Task<QStringList> openFiles() override
    {
        // Without a service the result is an empty list, which the caller reads as no files
        // chosen.
        if (!m_service)
            co_return QStringList();
        co_return co_await m_service->pickFiles(QStringLiteral("Anexar arquivos"));
    }

private:
    std::shared_ptr<FileDialogService> m_service;
};

} // namespace

/** Remembers the files it wrote, so only those can be opened from a notice. */
class RecordingFileSaver final : public FileSaver
{
public:
    explicit RecordingFileSaver(std::shared_ptr<FileSaver> inner)
        : m_inner(std::move(inner))
    {
    }
    QCoro::Task<QString> save(QString filename, QByteArray bytes) override
    {
        auto inner = m_inner;
        QString path = co_await inner->save(std::move(filename), std::move(bytes));
        // The path is made absolute here and again in saved(), so a relative and a full spelling
        // of one file compare equal. A save that throws never gets this far and records nothing.
        m_saved.insert(QFileInfo(path).absoluteFilePath());
        co_return path;
    }
    [[nodiscard]] bool saved(const QString &path) const { return m_saved.contains(QFileInfo(path).absoluteFilePath()); }

private:
    std::shared_ptr<FileSaver> m_inner;
    QSet<QString> m_saved;
};

KestrimMailApp::KestrimMailApp(EngineHttp *http, std::shared_ptr<DesktopShell> shell,
                               std::shared_ptr<Notifier> notifier, PlatformServices platform, QObject *parent)
    : QObject(parent)
    , m_http(http)
    , m_shell(std::move(shell))
    , m_notifier(std::move(notifier))
    , m_platform(std::move(platform))
{
    // Without an engine there is nothing to listen to, and online() then stays true.
    if (m_http)
        connect(m_http, &EngineHttp::reachableChanged, this, &KestrimMailApp::onlineChanged);
}

bool KestrimMailApp::online() const
{
    return !m_http || m_http->isReachable();
}

KestrimMailApp::~KestrimMailApp()
{
    // Holders go first: their late answers must find nothing to update.
    delete m_auth;
    // The getters create these holders without a parent, so they must be deleted here; one that
    // was never asked for is null, and deleting null does nothing.
    delete m_menu;
    delete m_inboxTabs;
    delete m_readingPane;
    delete m_drafts;
    delete m_outbox;
}

void KestrimMailApp::setPreferencesRepository(std::shared_ptr<PreferencesRepository> repository)
{
    // Call this before anything asks for preferences: holders already built keep the repository
    // they were given, and preferencesRepository() builds the default one when none is set.
    m_preferencesRepository = std::move(repository);
}

void KestrimMailApp::setAuthRepository(std::shared_ptr<AuthRepository> repository)
{
    // Must come before the first auth(), because the sign-in holder takes its repository once,
    // when it is created.
    m_authRepository = std::move(repository);
}

std::shared_ptr<AuthRepository> KestrimMailApp::authRepository()
{
    if (!m_authRepository)
        m_authRepository = std::make_shared<AuthRepositoryImpl>(
            m_http, std::make_shared<SecureSessionVault>(m_platform.secureStore));
    return m_authRepository;
}

std::shared_ptr<AccountsRepository> KestrimMailApp::accountsRepository()
{
    if (!m_accountsRepository)
        m_accountsRepository = std::make_shared<AccountsRepositoryImpl>(AccountsRemoteDataSource(m_http),
                                                                        AccountsRepositoryImpl::defaultKeptFolder());
    return m_accountsRepository;
}

std::shared_ptr<MailRepository> KestrimMailApp::mailRepository()
{
    if (!m_mailRepository)
        m_mailRepository = std::make_shared<MailRepositoryImpl>(MailRemoteDataSource(m_http));
    return m_mailRepository;
}

std::shared_ptr<ContactsRepository> KestrimMailApp::contactsRepository()
{
    if (!m_contactsRepository)
        m_contactsRepository = std::make_shared<ContactsRepositoryImpl>(m_http);
    return m_contactsRepository;
}

std::shared_ptr<PreferencesRepository> KestrimMailApp::preferencesRepository()
{
    if (!m_preferencesRepository)
        m_preferencesRepository = std::make_shared<PreferencesRepositoryImpl>();
    return m_preferencesRepository;
}

std::shared_ptr<FileSaver> KestrimMailApp::fileSaver()
{
    if (!m_fileSaver) {
        std::optional<QString> folder;
        // An empty folder name is passed on as none rather than as an empty path.
        if (!m_platform.downloadsFolder.isEmpty())
            folder = m_platform.downloadsFolder;
        // One object under two pointers: fileSaver() hands it out as a plain FileSaver, while
        // openSavedFile() asks the same object which files it wrote. Wrapping a second saver would
        // split that record.
        m_recordingSaver = std::make_shared<RecordingFileSaver>(std::make_shared<FileSaverImpl>(folder));
        m_fileSaver = m_recordingSaver;
    }
    return m_fileSaver;
}

std::shared_ptr<ComposeRepository> KestrimMailApp::composeRepository()
{
    if (!m_composeRepository)
        m_composeRepository = std::make_shared<ComposeRepositoryImpl>(m_http);
    return m_composeRepository;
}

std::shared_ptr<AttachmentPicker> KestrimMailApp::attachmentPicker()
{
    if (!m_attachmentPicker) {
        auto dialog = std::make_shared<PlatformFileOpenDialog>(m_platform.fileDialog);
        // The picker gets the dialog by dereference and no share in its ownership, so this member
        // is what keeps the dialog alive once the block ends.
        m_fileDialogAdapter = dialog;
        m_attachmentPicker = std::make_shared<AttachmentPickerImpl>(*dialog);
    }
    return m_attachmentPicker;
}

std::shared_ptr<DraftStore> KestrimMailApp::draftStore()
{
    if (!m_draftStore)
        m_draftStore = std::make_shared<FileDraftStore>(FileDraftStore::defaultRoot());
    return m_draftStore;
}

DraftsCubit *KestrimMailApp::drafts()
{
    if (!m_drafts)
        m_drafts = new DraftsCubit(draftStore(), RealScheduler::instance());
    return m_drafts;
}

OutboxCubit *KestrimMailApp::outbox()
{
    if (!m_outbox) {
        m_outbox = new OutboxCubit(composeRepository(), draftStore(), RealScheduler::instance());
        // The callback is stored in the outbox and may run late, so it holds a guarded pointer and
        // does nothing once the application object is gone.
        QPointer<KestrimMailApp> self(this);
        m_outbox->setReopen([self](const QVariant &stored) {
            if (self)
                self->askCompose(stored);
        });
        // onAuthState() passes the account only to an outbox that already exists. One created
        // after sign-in has missed that change and must be given the current address here.
        if (m_auth && m_shownState.screen() == Screen::Mailbox)
            m_outbox->setAccount(m_shownState.email.value_or(QString()));
        // The pointers are parameters, not captures: parameters are copied into the coroutine's
        // frame, whereas captures would die with this temporary lambda at the first wait. The
        // outbox may be deleted during the wait, hence the check. When no delay was ever chosen,
        // the outbox keeps its own.
        [](QPointer<OutboxCubit> outbox, std::shared_ptr<PreferencesRepository> preferences) -> QCoro::Task<> {
            const std::optional<int> seconds = co_await preferences->sendDelaySeconds();
            if (outbox && seconds)
                outbox->setDelaySeconds(*seconds);
        }(m_outbox, preferencesRepository());
    }
    return m_outbox;
}

void KestrimMailApp::setSendDelay(int seconds)
{
    outbox()->setDelaySeconds(seconds);
    // Stores what the outbox reports after the change, not the number passed in, so the saved
    // delay matches the one in use even if the outbox adjusted it.
    preferencesRepository()->setSendDelaySeconds(outbox()->delaySeconds());
}

void KestrimMailApp::rememberTheme(const QString &theme)
{
    // Any other name is dropped without touching the setting, so a bad value cannot replace the
    // last good choice.
    if (theme != QLatin1String("light") && theme != QLatin1String("dark") && theme != QLatin1String("system"))
        return;
    QSettings settings;
    settings.setValue(kThemeSettingKey, theme);
}

// Runs `then` at once, before returning, when nothing is held; otherwise later, from a signal or a
// timer. Callers must therefore have their flags set before they call.
void KestrimMailApp::afterHeldSends(std::function<void()> then)
{
    OutboxCubit *held = outbox();
    if (held->isEmpty()) {
        then();
        return;
    }
    // Whichever comes first runs `then`, once: every message answered, or the wait's end (the ones
    // still on their way stay on disk as drafts and are offered again).
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (*once) {
            // The function is moved out and the shared slot emptied before the call, so a second
            // trigger, even one raised from inside `then`, finds nothing to run.
            auto fn = std::move(*once);
            *once = nullptr;
            fn();
        }
    };
    // The slot has to disconnect itself, but the connection exists only after connect() returns;
    // the shared holder is captured first and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(held, &OutboxCubit::drained, this, [run, connection] {
        QObject::disconnect(*connection);
        run();
    });
    QPointer<KestrimMailApp> self(this);
    // This timer is not cancelled when the outbox drains first; it then fires with the slot
    // already empty and has no effect. If the application object is gone, `then` is dropped.
    RealScheduler::instance().schedule(std::chrono::seconds(20), [self, run, connection] {
        QObject::disconnect(*connection);
        if (self)
            run();
    });
    // Sending starts after both triggers are in place, so a drained signal raised during this very
    // call is not missed.
    held->sendAllNow();
}

void KestrimMailApp::watchWindow(QWindow *window)
{
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

// A close can be held up twice, drafts first. With an unsent open draft and one held message, the
// first close is refused and raises the question. The answer closes again, and that event is
// refused by the second check while the message goes out. The callback then closes a third time,
// with both flags set, and the event passes through.
bool KestrimMailApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_closeAnswered && m_drafts
        && m_drafts->hasUnsentOpen()) {
        // Both steps are needed: ignore() tells Qt that the close was refused, and returning true
        // keeps the event from the window, which could accept it.
        event->ignore();
        Q_EMIT draftQuestion(QStringLiteral("close"));
        return true;
    }
    // "Enviar" was pressed: held messages go before the window does.
    if (watched == m_window && event->type() == QEvent::Close && !m_closeAfterSends && m_outbox
        && !m_outbox->isEmpty()) {
        event->ignore();
        m_closeAfterSends = true;
        QPointer<QWindow> window = m_window;
        QPointer<KestrimMailApp> self(this);
        // The window is closed before the flag is cleared. After a timed-out wait the outbox may
        // still hold messages, and a cleared flag would start another wait instead of letting the
        // window go.
        afterHeldSends([window, self] {
            if (window)
                window->close();
            if (self)
                self->m_closeAfterSends = false;
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// May run twice for one request: with messages held, the first pass sets the flag and waits, and
// the callback enters again. The flag lets that second pass skip the outbox check even if the wait
// timed out, then it is reset for the next sign-out.
void KestrimMailApp::signOut()
{
    if (m_outbox && !m_outbox->isEmpty() && !m_signOutAfterSends) {
        // What the account sent goes with its session, before anything else is asked.
        m_signOutAfterSends = true;
        QPointer<KestrimMailApp> self(this);
        afterHeldSends([self] {
            if (self)
                self->signOut();
        });
        return;
    }
    m_signOutAfterSends = false;
    if (m_drafts && m_drafts->hasDrafts())
        Q_EMIT draftQuestion(QStringLiteral("signOut"));
    else
        auth()->signOut();
}

void KestrimMailApp::answerDraftQuestion(const QString &reason, const QString &answer)
{
    // Just "discard" and "keep" count as answers; anything else, such as a dismissed question,
    // leaves the window, the session and the drafts as they are.
    const bool discard = answer == QLatin1String("discard");
    if (!discard && answer != QLatin1String("keep"))
        return;
    if (reason == QLatin1String("close")) {
        if (discard)
            drafts()->discardOpen();
        else
            drafts()->saveOpen();
        // Set before close(), since the event that close() raises goes through eventFilter() again
        // and would otherwise repeat the question.
        m_closeAnswered = true;
        if (m_window)
            m_window->close();
    } else if (reason == QLatin1String("signOut")) {
        // Discarding here covers all drafts, while the close question discards the open ones.
        if (discard)
            drafts()->discardAll();
        else
            drafts()->saveOpen();
        // Goes straight to the holder: this class's own signOut() would find the kept drafts and
        // ask again without end.
        auth()->signOut();
    }
}

AuthCubit *KestrimMailApp::auth()
{
    if (!m_auth) {
        m_auth = new AuthCubit(authRepository());
        // restore() moves to "restoring" before its first wait; that first change is not a new screen.
        m_shownState = AuthState{AuthStatus::Restoring, std::nullopt, std::nullopt};
        // Connected before restore() so that no change is missed, and after m_auth is assigned
        // because onAuthState() reads the new state through it.
        connect(m_auth, &StateHolderBase::stateChanged, this, &KestrimMailApp::onAuthState);
        m_auth->restore();
    }
    return m_auth;
}

MenuCubit *KestrimMailApp::menu()
{
    if (!m_menu) {
        m_menu = new MenuCubit(preferencesRepository());
        m_menu->load();
    }
    return m_menu;
}

InboxTabsCubit *KestrimMailApp::inboxTabs()
{
    if (!m_inboxTabs) {
        m_inboxTabs = new InboxTabsCubit(preferencesRepository());
        m_inboxTabs->load();
    }
    return m_inboxTabs;
}

ReadingPaneCubit *KestrimMailApp::readingPane()
{
    if (!m_readingPane) {
        m_readingPane = new ReadingPaneCubit(preferencesRepository());
        m_readingPane->load();
    }
    return m_readingPane;
}

QString KestrimMailApp::screen() const
{
    // Before the sign-in holder exists, the first state any screen may see is "restoring".
    if (!m_auth)
        return QStringLiteral("restoring");
    switch (m_shownState.screen()) {
    case Screen::Restoring:
        return QStringLiteral("restoring");
    case Screen::Login:
        return QStringLiteral("login");
    case Screen::Mailbox:
        return QStringLiteral("mailbox");
    }
    return QStringLiteral("login");
}

void KestrimMailApp::onAuthState()
{
    const AuthState next = m_auth->state();
    // Compared before m_shownState is overwritten; afterwards both sides would be equal and no
    // change of screen could be seen.
    const bool rebuild = screenNeedsRebuild(m_shownState, next);
    m_shownState = next;
    // Drafts follow the signed-in account before its screen is built.
    drafts()->setAccount(next.screen() == Screen::Mailbox ? next.email.value_or(QString()) : QString());
    // Read through the member, not outbox(), so a sign-in change does not create an outbox. An
    // empty address stands for no account.
    if (m_outbox)
        m_outbox->setAccount(next.screen() == Screen::Mailbox ? next.email.value_or(QString()) : QString());
    // Nobody is signed in: nothing of the account stays on this computer but its drafts.
    if (next.screen() == Screen::Login) {
        accountsRepository()->forgetKnown();
        KeptInbox::forgetAll(KeptInbox::defaultFolder());
    }
    if (rebuild) {
        // Raised before the signal, so a view that reads the generation in its handler gets the
        // new number.
        ++m_generation;
        Q_EMIT screenGenerationChanged();
        // Once the mailbox is up the HTML view does its one-time set-up, so the first message opened
        // shows as fast as the ones after it; normally right after the first rows are drawn (see
        // createMailScope), at the latest after this delay.
        if (next.screen() == Screen::Mailbox)
            QTimer::singleShot(kHtmlWarmUpLatestMs, this, &HtmlDocument::warmUpOnce);
    }
}

bool KestrimMailApp::openExternal(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return false;
    return m_platform.urlOpener && m_platform.urlOpener->open(url);
}

bool KestrimMailApp::openSavedFile(const QString &path) const
{
    // Refuses when nothing was saved in this run, when this run did not write the path, and when
    // the file has since been removed or is a folder.
    if (!m_recordingSaver || !m_recordingSaver->saved(path) || !QFileInfo(path).isFile())
        return false;
    return m_platform.urlOpener && m_platform.urlOpener->open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

std::shared_ptr<MailRepositoryImpl> KestrimMailApp::mailRepositoryFor(const QString &address)
{
    std::optional<QString> mailbox;
    if (!address.isEmpty())
        mailbox = address;
    // A new repository on every call, unlike the shared mailRepository(), so that
    // createMailScope() can attach one mailbox's kept inbox without affecting the others. An empty
    // address names no mailbox to the data source.
    return std::make_shared<MailRepositoryImpl>(MailRemoteDataSource(m_http, mailbox));
}

QObject *KestrimMailApp::createAccounts(QObject *owner, const QString &email)
{
    startup::mark("accounts_screen");
    return adoptByView(new AccountsCubit(accountsRepository(), preferencesRepository(), email), owner);
}

QObject *KestrimMailApp::createMailScope(QObject *owner, const QString &address)
{
    startup::mark("mailbox_screen");
    QPointer<KestrimMailApp> self(this);
    // Passed as a function, so the scope sees the switch's value at the time it asks; true, the
    // switch's initial value, stands in once the application is gone.
    auto tabs = [self] { return self ? self->inboxTabs()->value() : true; };
    // Answers leave the user out even when the mailbox could not be named: the signed-in address.
    const QString signedIn = m_auth ? m_auth->state().email.value_or(QString()) : QString();
    // The open mailbox keeps its folders and first page for the next start, named by whose they are.
    auto repository = mailRepositoryFor(address);
    repository->keepInbox(KeptInbox(KeptInbox::defaultFolder(),
                                    m_http->baseUri().toString() + QLatin1Char('\n') + signedIn.toLower()
                                        + QLatin1Char('\n') + address.toLower()));
    auto *scope = new MailScope(address, repository, fileSaver(), tabs, signedIn);
    // The HTML view's one-time set-up waits until the first rows are on screen, so it never delays them.
    scope->setOnFirstRows([self] {
        if (self)
            startup::afterNextFrame(self, [] { QTimer::singleShot(kHtmlWarmUpDelayMs, &HtmlDocument::warmUpOnce); });
    });
    return adoptByView(scope, owner);
}

QObject *KestrimMailApp::createComposeHost(QObject *owner)
{
    return adoptByView(new ComposeHostCubit, owner);
}

QObject *KestrimMailApp::createCompose(QObject *owner, const QVariant &draft, QObject *accounts)
{
    std::optional<StoredDraft> resumed;
    // The exact type is tested, and before Draft: a stored draft must keep its stored identity so
    // that attach() below can continue it. A plain Draft starts from its contents, and anything
    // else, an invalid QVariant included, from an empty draft.
    if (draft.metaType() == QMetaType::fromType<StoredDraft>())
        resumed = draft.value<StoredDraft>();
    Draft value = resumed ? resumed->draft : draft.canConvert<Draft>() ? draft.value<Draft>() : Draft::empty();
    QStringList mailboxes;
    std::optional<QString> open;
    // A null or unrelated object fails the cast, leaving the list of mailboxes empty and no open
    // mailbox.
    if (auto *holder = qobject_cast<AccountsCubit *>(accounts)) {
        for (const LinkedMailbox &m : holder->state().spaceMailboxes())
            mailboxes.append(m.email);
        open = holder->state().mailbox;
    }
    value = ComposeCubit::withDefaultSender(std::move(value), open);
    auto *compose = new ComposeCubit(composeRepository(), contactsRepository(), attachmentPicker(), std::move(value),
                                     mailboxes);
    drafts()->attach(compose, resumed, open.value_or(QString()));
    compose->holdSendsIn(outbox());
    return adoptByView(compose, owner);
}

QObject *KestrimMailApp::createContacts(QObject *owner)
{
    return adoptByView(new ContactsCubit(contactsRepository()), owner);
}

QObject *KestrimMailApp::createNewMailListener(QObject *owner, QObject *accounts)
{
    QPointer<KestrimMailApp> self(this);
    // The listener can ask at any later time, so the guarded pointer yields no repository after
    // the application object is destroyed.
    auto repositoryFor = [self](const QString &address) -> std::shared_ptr<MailRepository> {
        return self ? self->mailRepositoryFor(address) : nullptr;
    };
    std::shared_ptr<DesktopShell> shell = m_shell;
    auto showWindow = [shell]() -> QCoro::Task<> {
        if (shell)
            co_await shell->showWindow();
    };
    auto *listener = new NewMailListener(qobject_cast<AccountsCubit *>(accounts), m_notifier, repositoryFor,
                                         showWindow);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The signal below reports changes only, so the present state is handed over first.
        // Inactive, hidden and suspended all count as not in the foreground.
        listener->setApplicationActive(app->applicationState() == Qt::ApplicationActive);
        // With the listener as context, the connection ends when the listener is destroyed, so its
        // raw pointer is never used afterwards.
        connect(app, &QGuiApplication::applicationStateChanged, listener, [listener](Qt::ApplicationState state) {
            listener->setApplicationActive(state == Qt::ApplicationActive);
        });
    }
    return adoptByView(listener, owner);
}

void KestrimMailApp::askCompose(const QVariant &draft)
{
    // Queued before the signal, so a handler that takes the requests at once finds this one; with
    // no view listening, it waits for the next take.
    m_composeRequests.append(draft);
    Q_EMIT composeRequested();
}

QVariantList KestrimMailApp::takeComposeRequests()
{
    // Hands over the whole queue in the order asked and leaves it empty, so no request opens
    // twice.
    return std::exchange(m_composeRequests, {});
}

QObject *KestrimMailApp::createShellActions(QObject *owner)
{
    return adoptByView(new ShellActionsListener(m_shell), owner);
}
