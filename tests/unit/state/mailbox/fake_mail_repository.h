// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/repositories/mail_repository.h"
#include "unit/state/pending_call.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

/** @brief One request to the fake mail repository with its arguments. */
struct MailCall : PendingCall {
    QString op; // folders, messages, apply, applyAll, tabs, moveSender
    // Each operation fills in the fields it takes and the rest keep their defaults, so page 0
    // means the request had no page, not that page 0 was asked for.
    QString folder;
    std::optional<MailCategory> category;
    int page = 0;
    int pageSize = 0;
    std::optional<QString> query;
    QList<qint64> uids;
    std::optional<MailAction> action;
    std::optional<QString> to;
    QString sender;
};

/** @brief A mail repository whose every answer the test gives by hand; each feed is a controller the test drives. */
class FakeMailRepository final : public MailRepository
{
public:
    // Requests are recorded here as they are made; the test finds them through next() and answers
    // them in whatever order it likes.
    CallLog<MailCall> log;
    // One controller for each call to events(), in call order, so a second subscription is driven
    // through the second entry.
    QList<StreamController<MailEvent>> feeds;
    /** What keptStart gives, and the tab it was last asked for. */
    std::optional<KeptStart> kept;
    // Empty both before the first call and after a call without a tab; the two cases cannot be
    // told apart from this field.
    std::optional<MailCategory> keptAskedFor;

    // Answers at once and leaves no entry in the log, so there is nothing to release for it.
    std::optional<KeptStart> keptStart(const std::optional<MailCategory> &category) override
    {
        keptAskedFor = category;
        return kept;
    }

    QCoro::Task<QList<Folder>> folders() override
    {
        // This is a plain function returning a task, not a coroutine, so the request is in the log
        // as soon as it is called, before anyone awaits the result. The other recorded operations
        // work the same way.
        return PendingCall::wait<QList<Folder>>(add(QStringLiteral("folders")));
    }
    QCoro::Task<PagedMessages> messages(QString folder, std::optional<MailCategory> category, int page, int pageSize,
                                        std::optional<QString> query) override
    {
        // The arguments are written into the record before the task is handed back, so a test that
        // looks the request up sees them complete.
        auto call = add(QStringLiteral("messages"));
        call->folder = folder;
        call->category = category;
        call->page = page;
        call->pageSize = pageSize;
        call->query = query;
        return PendingCall::wait<PagedMessages>(call);
    }
    QCoro::Task<Message> message(QString, qint64, bool) override { return unused<Message>(); }
    QCoro::Task<QByteArray> attachment(QString, qint64, int) override { return unused<QByteArray>(); }
    QCoro::Task<MovedMessages> apply(QString folder, QList<qint64> uids, MailAction action,
                                     std::optional<QString> to) override
    {
        auto call = add(QStringLiteral("apply"));
        call->folder = folder;
        call->uids = uids;
        call->action = action;
        call->to = to;
        return PendingCall::waitOrDefault<MovedMessages>(call);
    }
    QCoro::Task<ListActionResult> applyAll(QString folder, MailAction action, std::optional<MailCategory> category,
                                           std::optional<QString> query, std::optional<QString> to) override
    {
        auto call = add(QStringLiteral("applyAll"));
        call->folder = folder;
        call->action = action;
        call->category = category;
        call->query = query;
        call->to = to;
        return PendingCall::waitOrDefault<ListActionResult>(call);
    }
    QCoro::Task<TabsConfig> tabs() override { return PendingCall::wait<TabsConfig>(add(QStringLiteral("tabs"))); }
    QCoro::Task<TabsConfig> saveTabs(QList<MailCategory>) override { return unused<TabsConfig>(); }
    QCoro::Task<> moveSenderToCategory(QString sender, MailCategory category) override
    {
        auto call = add(QStringLiteral("moveSender"));
        call->sender = sender;
        call->category = category;
        return PendingCall::wait<void>(call);
    }
    QCoro::Task<> forgetSender(QString) override { return unused<void>(); }
    QCoro::Task<> trustImages(QString) override { return unused<void>(); }
    Stream<MailEvent> events() override
    {
        // The controller is stored before its stream is given out, so the test can reach it
        // through the list and send events into it.
        feeds.append(StreamController<MailEvent>());
        return feeds.last().stream();
    }

    /** @brief The n-th request of this kind still waiting; fails the test run loudly when there is none. */
    std::shared_ptr<MailCall> next(const QString &op, int n = 0) const
    {
        // Counting starts at 0 among the requests of this kind that still wait, so n = 1 asks for
        // the second one. qFatal ends the process, so callers need not check the pointer for null.
        auto call = log.waiting(op, n);
        if (!call)
            qFatal("no waiting %s request", qPrintable(op));
        return call;
    }

private:
    // The kind is set before logging because next() looks requests up by it. Callers fill in the
    // other fields afterwards through the shared pointer they get back.
    std::shared_ptr<MailCall> add(const QString &op)
    {
        auto call = std::make_shared<MailCall>();
        call->op = op;
        return log.add(call);
    }
    template<class T>
    static QCoro::Task<T> unused()
    {
        // The co_return statements below make this function a coroutine although they are not
        // reached, so the exception is held in the task and surfaces when it is awaited, not at
        // the call. They come in two forms because a void task takes no value.
        throw Failure(QStringLiteral("not used by the mailbox holder"));
        if constexpr (std::is_void_v<T>)
            co_return;
        else
            co_return T{};
    }
};

// Builders of small lists and pages.

inline MessageSummary mail(qint64 uid, bool seen = true, std::optional<QString> folder = std::nullopt)
{
    MessageSummary m;
    m.uid = uid;
    m.subject = QStringLiteral("Assunto %1").arg(uid);
    m.from = {Address{QStringLiteral("Loja"), QStringLiteral("loja@exemplo.com.br")}};
    // One minute later for each uid, so a higher uid is also a newer message: uid 60 is dated
    // 10:00 and uid 120 is dated 11:00.
    m.date = QDateTime(QDate(2024, 3, 7), QTime(9, 0)).addSecs(uid * 60);
    m.seen = seen;
    m.folder = std::move(folder);
    return m;
}

/** @brief `count` rows with uids falling from `top` (newest first); every `unreadEvery`-th row unread. */
inline QList<MessageSummary> mails(qint64 top, int count, int unreadEvery = 0)
{
    QList<MessageSummary> out;
    // The test for 0 comes first, so the remainder is never taken by zero and all rows are read.
    // Otherwise counting starts at the first row: mails(10, 4, 2) gives uids 10, 9, 8, 7 with 10
    // and 8 unread.
    for (int i = 0; i < count; ++i)
        out.append(mail(top - i, unreadEvery == 0 || (i % unreadEvery) != 0));
    return out;
}

/** @brief Page `page` (of 50) of the whole list `all`, as the service answers it. */
inline PagedMessages pageOf(const QList<MessageSummary> &all, int page, CategoryCounts counts = {},
                            QList<MailCategory> tabs = {})
{
    PagedMessages p;
    // The size of the whole list, not of this page, which is how a reader can tell that more pages
    // follow.
    p.total = all.size();
    p.page = page;
    p.pageSize = 50;
    // Pages count from 1. With 120 messages page 3 starts at index 100 and holds the last 20, and
    // page 4 is empty. The 50 here has to match pageSize above.
    p.messages = all.mid(qsizetype(page - 1) * 50, 50);
    p.categories = std::move(counts);
    p.tabs = std::move(tabs);
    return p;
}

// Keeps the order of the messages, so comparing the result checks their sequence as well as which
// ones are there.
inline QList<qint64> uidsOf(const QList<MessageSummary> &messages)
{
    QList<qint64> out;
    for (const MessageSummary &m : messages)
        out.append(m.uid);
    return out;
}

inline Folder folder(const QString &name, FolderRole role, qint64 total = 0, qint64 unseen = 0)
{
    return Folder{name, role, total, unseen};
}

/** @brief Enviados first, so choosing the inbox by role is seen. */
inline QList<Folder> standardFolders(qint64 inboxTotal = 120, qint64 inboxUnseen = 10)
{
    // The inbox sits at index 1 and is the one folder whose numbers a test can set. Its default
    // total of 120 makes three pages of 50, 50 and 20 rows with pageOf().
    return {folder(QStringLiteral("Enviados"), FolderRole::sent, 30),
            folder(QStringLiteral("INBOX"), FolderRole::inbox, inboxTotal, inboxUnseen),
            folder(QStringLiteral("Arquivo"), FolderRole::archive, 400, 3),
            folder(QStringLiteral("Lixeira"), FolderRole::trash, 12),
            folder(QStringLiteral("Projetos"), FolderRole::other, 7, 1)};
}

// Picks the tab by its position in builtinTabs(), as promotionsTab() does, so both depend on the
// order of that list.
inline const MailCategory &primaryTab()
{
    return builtinTabs().at(0);
}

inline const MailCategory &promotionsTab()
{
    return builtinTabs().at(1);
}
