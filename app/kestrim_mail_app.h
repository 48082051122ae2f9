// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/engine_http.h"
#include "desktop_shell.h"
#include "features/auth/presentation/state/auth_cubit.h"
#include "features/compose/presentation/state/drafts_cubit.h"
#include "features/compose/presentation/state/outbox_cubit.h"
#include "features/preferences/presentation/state/view_preferences.h"
#include "platform/platform_setup.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class EngineHttp;
class AccountsRepository;
class AuthRepository;
class MailRepository;
class MailRepositoryImpl;
class ContactsRepository;
class PreferencesRepository;
class FileSaver;
class ComposeRepository;
class AttachmentPicker;
class Notifier;
class DraftStore;
class QWindow;

/**
 * @brief The application root: owns every repository (made on first use) and the four
 * application-wide state holders, and tells the top-level view which screen to show.
 */
class KestrimMailApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AuthCubit *auth READ auth CONSTANT)
    Q_PROPERTY(MenuCubit *menu READ menu CONSTANT)
    Q_PROPERTY(InboxTabsCubit *inboxTabs READ inboxTabs CONSTANT)
    Q_PROPERTY(ReadingPaneCubit *readingPane READ readingPane CONSTANT)
    /** The screen to show: "restoring", "login" or "mailbox". */
    Q_PROPERTY(QString screen READ screen NOTIFY screenGenerationChanged)
    /** False while the service cannot be reached; the window says so once, and screens keep what they show. */
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(DraftsCubit *drafts READ drafts CONSTANT)
    /** Sent messages held for the undo delay. */
    Q_PROPERTY(OutboxCubit *outbox READ outbox CONSTANT)
    /** Changes exactly when the top-level screen must be built anew. */
    Q_PROPERTY(int screenGeneration READ screenGeneration NOTIFY screenGenerationChanged)
public:
    KestrimMailApp(EngineHttp *http, std::shared_ptr<DesktopShell> shell, std::shared_ptr<Notifier> notifier,
                   PlatformServices platform, QObject *parent = nullptr);
    ~KestrimMailApp() override;

    /** @brief Replaces the preferences store (tests); must come before the first use. */
    void setPreferencesRepository(std::shared_ptr<PreferencesRepository> repository);
    /** @brief Replaces the sign-in repository (tests); must come before the first use. */
    void setAuthRepository(std::shared_ptr<AuthRepository> repository);

    [[nodiscard]] EngineHttp *http() const { return m_http; }
    [[nodiscard]] const PlatformServices &platform() const { return m_platform; }
    std::shared_ptr<DesktopShell> desktopShell() const { return m_shell; }
    std::shared_ptr<Notifier> notifier() const { return m_notifier; }

    std::shared_ptr<AuthRepository> authRepository();
    std::shared_ptr<AccountsRepository> accountsRepository();
    std::shared_ptr<MailRepository> mailRepository();
    std::shared_ptr<ContactsRepository> contactsRepository();
    std::shared_ptr<PreferencesRepository> preferencesRepository();
    std::shared_ptr<FileSaver> fileSaver();
    std::shared_ptr<ComposeRepository> composeRepository();
    std::shared_ptr<AttachmentPicker> attachmentPicker();
    std::shared_ptr<DraftStore> draftStore();

    AuthCubit *auth();
    MenuCubit *menu();
    InboxTabsCubit *inboxTabs();
    ReadingPaneCubit *readingPane();
    DraftsCubit *drafts();
    OutboxCubit *outbox();
    /** @brief The undo delay of "Enviar" in seconds (0 turns it off), kept for the next runs. */
    Q_INVOKABLE void setSendDelay(int seconds);
    /** @brief The theme for the next starts: "light", "dark" or "system"; anything else is not kept. */
    Q_INVOKABLE void rememberTheme(const QString &theme);

    /** @brief Asks before the main window closes over an unsent draft (see `draftQuestion`). */
    void watchWindow(QWindow *window);
    /** @brief Signs out, first asking when the account has unsent drafts. */
    Q_INVOKABLE void signOut();
    /**
     * @brief The user's answer to `draftQuestion(reason)`: "discard", "keep" or anything else (cancel).
     * Discarding or keeping then closes the window or signs out, as the question was about.
     */
    Q_INVOKABLE void answerDraftQuestion(const QString &reason, const QString &answer);

    [[nodiscard]] QString screen() const;
    [[nodiscard]] int screenGeneration() const { return m_generation; }
    [[nodiscard]] bool online() const;

    /**
     * @brief A new message asked for from outside the window (a mailto link, `--compose`): kept until a
     * mailbox screen takes it, so one asked for before sign-in opens once the mailbox shows.
     * `draft` is a Draft value, or invalid for an empty message.
     */
    void askCompose(const QVariant &draft);
    /** @brief The messages asked for from outside, oldest first; each is handed out once. */
    Q_INVOKABLE QVariantList takeComposeRequests();

    /** @brief Opens a URL outside the client; only http, https and mailto. */
    Q_INVOKABLE bool openExternal(const QUrl &url) const;
    /** @brief Opens a file in its default application, only when this client saved it in this run. */
    Q_INVOKABLE bool openSavedFile(const QString &path) const;

    // Holders for views. Each is owned by `owner` (the asking view) and dies with it; the view still
    // calls close() when it goes.
    /** @brief An AccountsCubit for the signed-in address; the view starts its load. */
    Q_INVOKABLE QObject *createAccounts(QObject *owner, const QString &email);
    /** @brief A MailScope bound to this mailbox; an empty address binds it to no mailbox. */
    Q_INVOKABLE QObject *createMailScope(QObject *owner, const QString &address);
    Q_INVOKABLE QObject *createComposeHost(QObject *owner);
    /** @brief A ComposeCubit for `draft` (a Draft value), sending from the accounts holder's open space. */
    Q_INVOKABLE QObject *createCompose(QObject *owner, const QVariant &draft, QObject *accounts);
    Q_INVOKABLE QObject *createContacts(QObject *owner);
    /** @brief The new-mail listener of the signed-in shell, over its accounts holder. */
    Q_INVOKABLE QObject *createNewMailListener(QObject *owner, QObject *accounts);
    /** @brief Reports shell actions (signal `action`) while `owner` lives. */
    Q_INVOKABLE QObject *createShellActions(QObject *owner);

    /** @brief A mail repository bound to this mailbox (none: the signed-in one) over the shared client. */
    std::shared_ptr<MailRepositoryImpl> mailRepositoryFor(const QString &address);

Q_SIGNALS:
    void screenGenerationChanged();
    void onlineChanged();
    /** An unsent draft would be left: `reason` is "close" (the window) or "signOut". */
    void draftQuestion(const QString &reason);
    /** `askCompose` queued a message; a shown mailbox screen takes it. */
    void composeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAuthState();
    /** Held messages go now; `then` runs once none is left, or after a bounded wait. */
    void afterHeldSends(std::function<void()> then);

    QPointer<EngineHttp> m_http;
    std::shared_ptr<DesktopShell> m_shell;
    std::shared_ptr<Notifier> m_notifier;
    PlatformServices m_platform;

    std::shared_ptr<AuthRepository> m_authRepository;
    std::shared_ptr<AccountsRepository> m_accountsRepository;
    std::shared_ptr<MailRepository> m_mailRepository;
    std::shared_ptr<ContactsRepository> m_contactsRepository;
    std::shared_ptr<PreferencesRepository> m_preferencesRepository;
    std::shared_ptr<FileSaver> m_fileSaver;
    std::shared_ptr<ComposeRepository> m_composeRepository;
    std::shared_ptr<AttachmentPicker> m_attachmentPicker;
    std::shared_ptr<DraftStore> m_draftStore;
    QPointer<QWindow> m_window;
    bool m_closeAnswered = false;
    std::shared_ptr<void> m_fileDialogAdapter;
    std::shared_ptr<class RecordingFileSaver> m_recordingSaver;

    AuthCubit *m_auth = nullptr;
    MenuCubit *m_menu = nullptr;
    InboxTabsCubit *m_inboxTabs = nullptr;
    ReadingPaneCubit *m_readingPane = nullptr;
    DraftsCubit *m_drafts = nullptr;
    OutboxCubit *m_outbox = nullptr;
    /** Closing waits for held messages to go; the close that follows is not asked again. */
    bool m_closeAfterSends = false;
    bool m_signOutAfterSends = false;

    QVariantList m_composeRequests;
    AuthState m_shownState;
    int m_generation = 0;
};
