// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/accounts/domain/repositories/accounts_repository.h"
#include "features/accounts/presentation/state/accounts_state.h"
#include "features/preferences/domain/repositories/preferences_repository.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "core/state/reply.h"
#include <QCoroTask>

#include <memory>
#include <optional>

/**
 * @brief The signed-in user's account, the open space and the open mailbox.
 *
 * Every change answers with the whole account; the holder then decides again which space and
 * mailbox stay open. The last opened mailbox is remembered across runs (one value per machine).
 */
class AccountsCubit : public Cubit<AccountsState>
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool unauthorized READ unauthorized NOTIFY stateChanged)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY stateChanged)
    /** Id of the open space; empty when none is open. */
    Q_PROPERTY(QString spaceId READ spaceId NOTIFY stateChanged)
    /** Address of the open mailbox; empty when the open space has none to show. */
    Q_PROPERTY(QString mailbox READ mailbox NOTIFY stateChanged)
    /** Every space as a map: id, name, color, icon, mailboxes, notify. */
    Q_PROPERTY(QVariantList spaces READ spaces NOTIFY stateChanged)
    /** The open space as such a map; empty when none. */
    Q_PROPERTY(QVariantMap space READ space NOTIFY stateChanged)
    /** Maps of email, primary, provider. */
    Q_PROPERTY(QVariantList spaceMailboxes READ spaceMailboxes NOTIFY stateChanged)
public:
    AccountsCubit(std::shared_ptr<AccountsRepository> accounts, std::shared_ptr<PreferencesRepository> preferences,
                  const QString &email, QObject *parent = nullptr);

    /** @brief Loads the account and opens the remembered mailbox, or the signed-in one. Called once. */
    QCoro::Task<> load();
    /** @brief Opens the mailbox with this address (and the space that holds it). */
    Q_INVOKABLE void selectMailbox(const QString &email);
    /** @brief Opens this space at its preferred mailbox. */
    Q_INVOKABLE void selectSpace(const QString &id);

    // Changes: none on success, else the failure's message. They never throw a Failure.
    QCoro::Task<std::optional<QString>> linkMailbox(QString email, QString password, QString spaceId, QString provider);
    QCoro::Task<std::optional<QString>> updateMailboxPassword(QString email, QString password);
    QCoro::Task<std::optional<QString>> moveMailbox(QString email, QString spaceId);
    QCoro::Task<std::optional<QString>> unlinkMailbox(QString email);
    QCoro::Task<std::optional<QString>> createSpace(QString name, QString color, QString icon);
    QCoro::Task<std::optional<QString>> updateSpace(QString id, QString name, QString color, QString icon);
    QCoro::Task<std::optional<QString>> deleteSpace(QString id);
    QCoro::Task<std::optional<QString>> setNotify(QString spaceId, NotifySettings settings);

    // For views. The request* tasks resolve to nothing (undefined in JS) on success, else to the failure's message.
    Q_INVOKABLE void startLoad() { load(); }
    Q_INVOKABLE Reply requestLinkMailbox(const QString &email, const QString &password, const QString &spaceId,
                                         const QString &provider);
    Q_INVOKABLE Reply requestUpdateMailboxPassword(const QString &email, const QString &password);
    Q_INVOKABLE Reply requestMoveMailbox(const QString &email, const QString &spaceId);
    Q_INVOKABLE Reply requestUnlinkMailbox(const QString &email);
    Q_INVOKABLE Reply requestCreateSpace(const QString &name, const QString &color, const QString &icon);
    Q_INVOKABLE Reply requestUpdateSpace(const QString &id, const QString &name, const QString &color,
                                         const QString &icon);
    Q_INVOKABLE Reply requestDeleteSpace(const QString &id);
    /** @brief `settings`: mode ("always", "schedule", "off"), days, start, end, primaryOnly, silent. */
    Q_INVOKABLE Reply requestSetNotify(const QString &spaceId, const QVariantMap &settings);

    [[nodiscard]] QString email() const { return state().email; }
    [[nodiscard]] bool ready() const { return state().ready; }
    [[nodiscard]] bool unauthorized() const { return state().unauthorized; }
    [[nodiscard]] bool hasAccount() const { return state().account.has_value(); }
    [[nodiscard]] QString spaceId() const { return state().spaceId.value_or(QString()); }
    [[nodiscard]] QString mailbox() const { return state().mailbox.value_or(QString()); }
    [[nodiscard]] QVariantList spaces() const;
    [[nodiscard]] QVariantMap space() const;
    [[nodiscard]] QVariantList spaceMailboxes() const;

private:
    /** @brief Takes a changed account and decides again which space and mailbox are open. */
    /** Opens the account for the first time: the remembered mailbox when it still has it, else the signed-in one. */
    void show(const KestrimAccount &account, const std::optional<QString> &remembered);
    void applyAccount(const KestrimAccount &account, const std::optional<QString> &open);
    /** @brief Runs one change of the account; `open` is the mailbox to open after it, if any. */
    QCoro::Task<std::optional<QString>> change(QCoro::Task<KestrimAccount> request, std::optional<QString> open);
    void remember(const QString &mailbox);

    std::shared_ptr<AccountsRepository> m_accounts;
    std::shared_ptr<PreferencesRepository> m_preferences;
};
