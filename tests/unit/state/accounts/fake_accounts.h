// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An accounts repository and a preferences store whose answers the test gives by hand.

#include "features/accounts/domain/repositories/accounts_repository.h"
#include "features/preferences/domain/repositories/preferences_repository.h"
#include "unit/state/pending_call.h"

#include <QStringList>

// Lets a test decide when and how each account request ends. An operation that goes through the
// private helper stores its name and arguments in a shared record, adds it to the log and returns
// a task waiting on that record; the test then finds the record and answers or fails it. The kept
// account and the preferences need no such step: they complete at once from plain fields or fixed
// values.
struct AccountsCall : PendingCall {
    QString op;
    QStringList args;
    NotifySettings notify;
};

class FakeAccounts final : public AccountsRepository
{
public:
    CallLog<AccountsCall> log;

    /** What `lastKnown` gives, for any address. */
    std::optional<KestrimAccount> known;
    // Counts calls only: forgetKnown leaves `known` set, so lastKnown still returns it afterwards.
    int forgotten = 0;

    QCoro::Task<KestrimAccount> me() override { return call(QStringLiteral("me"), {}); }
    QCoro::Task<std::optional<KestrimAccount>> lastKnown(QString) override
    {
        std::optional<KestrimAccount> copy = known;
        co_return copy;
    }
    void forgetKnown() override { ++forgotten; }
    QCoro::Task<KestrimAccount> linkMailbox(QString email, QString password, QString spaceId, QString provider) override
    {
        return call(QStringLiteral("linkMailbox"), {email, password, spaceId, provider});
    }
    QCoro::Task<KestrimAccount> updateMailboxPassword(QString email, QString password) override
    {
        return call(QStringLiteral("updateMailboxPassword"), {email, password});
    }
    QCoro::Task<KestrimAccount> moveMailbox(QString email, QString spaceId) override
    {
        return call(QStringLiteral("moveMailbox"), {email, spaceId});
    }
    QCoro::Task<KestrimAccount> unlinkMailbox(QString email) override
    {
        return call(QStringLiteral("unlinkMailbox"), {email});
    }
    QCoro::Task<KestrimAccount> createSpace(QString name, QString color, QString icon) override
    {
        return call(QStringLiteral("createSpace"), {name, color, icon});
    }
    QCoro::Task<KestrimAccount> updateSpace(QString id, QString name, QString color, QString icon) override
    {
        return call(QStringLiteral("updateSpace"), {id, name, color, icon});
    }
    QCoro::Task<KestrimAccount> deleteSpace(QString id) override { return call(QStringLiteral("deleteSpace"), {id}); }
    QCoro::Task<KestrimAccount> setNotify(QString spaceId, NotifySettings settings) override
    {
        return call(QStringLiteral("setNotify"), {spaceId}, settings);
    }

private:
    // A plain function rather than a coroutine: the reference parameters are copied into the
    // record before it returns, so the caller's temporaries may die while the task is still
    // pending.
    QCoro::Task<KestrimAccount> call(const QString &op, const QStringList &args, NotifySettings notify = {})
    {
        auto c = std::make_shared<AccountsCall>();
        c->op = op;
        c->args = args;
        c->notify = notify;
        // Logged before the task is handed back, so a test can look the call up as soon as the
        // operation returns.
        log.add(c);
        return PendingCall::wait<KestrimAccount>(c);
    }
};

class FakePreferences final : public PreferencesRepository
{
public:
    // Tests set this directly to seed a value without adding an entry to `writes`.
    std::optional<QString> remembered;
    // Every setLastMailbox call in order, repeats included, so an unwanted write shows up even if
    // the value is unchanged.
    QStringList writes;

    QCoro::Task<std::optional<QString>> lastMailbox() override
    {
        std::optional<QString> copy = remembered;
        co_return copy;
    }
    QCoro::Task<> setLastMailbox(QString email) override
    {
        writes.append(email);
        remembered = email;
        co_return;
    }
    // From here on the answers are fixed and the setters discard their value: after
    // setMenuPinned(false), menuPinned still gives true.
    QCoro::Task<bool> menuPinned() override { co_return true; }
    QCoro::Task<> setMenuPinned(bool) override { co_return; }
    QCoro::Task<bool> inboxTabs() override { co_return true; }
    QCoro::Task<> setInboxTabs(bool) override { co_return; }
    QCoro::Task<bool> readingPane() override { co_return false; }
    QCoro::Task<> setReadingPane(bool) override { co_return; }
    QCoro::Task<std::optional<int>> sendDelaySeconds() override { co_return std::nullopt; }
    QCoro::Task<> setSendDelaySeconds(int) override { co_return; }
};
