// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"
#include "core/network/failure.h"
#include "features/mail/domain/repositories/file_saver.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <any>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

/**
 * @brief One call to a fake: what was asked, and its answer, which the test gives when it wants.
 * Answering resumes the caller at once, so the test sees the holder's next state right after.
 */
class FakeCall
{
public:
    FakeCall(QString op, QStringList args)
        : op(std::move(op))
        , args(std::move(args))
    {
    }

    const QString op;
    const QStringList args;

    [[nodiscard]] bool answered() const { return m_done; }

    void succeed(std::any value = {})
    {
        QVERIFY2(!m_done, qPrintable(op + QStringLiteral(" answered twice")));
        m_value = std::move(value);
        finish();
    }
    void fail(const QString &message)
    {
        QVERIFY2(!m_done, qPrintable(op + QStringLiteral(" answered twice")));
        m_failure = Failure(message);
        finish();
    }

    struct Awaiter {
        FakeCall &call;
        bool await_ready() const noexcept { return call.m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { call.m_waiter = waiter; }
        void await_resume() const noexcept { }
    };

    /** @brief The answer, or the failure thrown; call after resuming. */
    template<class T>
    T take()
    {
        if (m_failure)
            throw *m_failure;
        return std::any_cast<T>(m_value);
    }
    void takeVoid()
    {
        if (m_failure)
            throw *m_failure;
    }

private:
    void finish()
    {
        m_done = true;
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    bool m_done = false;
    std::any m_value;
    std::optional<Failure> m_failure;
    std::coroutine_handle<> m_waiter;
};

/**
 * @brief Records calls in order. A waiting caller keeps its repository alive, so a test ends with
 * failPending() rather than leave callers hanging.
 */
class FakeCallLog
{
public:
    /** @brief Fails every call not answered yet, and those that the failures start. */
    void failPending()
    {
        for (auto open = pending(); !open.isEmpty(); open = pending()) {
            for (const auto &call : open)
                call->fail(QStringLiteral("sem resposta"));
        }
    }

    std::shared_ptr<FakeCall> record(const QString &op, QStringList args = {})
    {
        auto call = std::make_shared<FakeCall>(op, std::move(args));
        m_calls.append(call);
        return call;
    }

    /** @brief Every call of this operation, answered or not, in order. */
    [[nodiscard]] QList<std::shared_ptr<FakeCall>> calls(const QString &op) const
    {
        QList<std::shared_ptr<FakeCall>> found;
        for (const auto &call : m_calls) {
            if (call->op == op)
                found.append(call);
        }
        return found;
    }
    /** @brief The calls not answered yet, of every operation. */
    [[nodiscard]] QList<std::shared_ptr<FakeCall>> pending() const
    {
        QList<std::shared_ptr<FakeCall>> found;
        for (const auto &call : m_calls) {
            if (!call->answered())
                found.append(call);
        }
        return found;
    }
    [[nodiscard]] std::shared_ptr<FakeCall> last(const QString &op) const
    {
        const auto found = calls(op);
        return found.isEmpty() ? nullptr : found.last();
    }
    [[nodiscard]] qsizetype count(const QString &op) const { return calls(op).size(); }

private:
    QList<std::shared_ptr<FakeCall>> m_calls;
};

namespace fake_detail {
inline QString tabArg(const std::optional<MailCategory> &category)
{
    return category ? category->id : QStringLiteral("-");
}
} // namespace fake_detail

/** @brief A mail repository whose every answer the test gives, in any order. */
class FakeMailRepository final : public MailRepository, public FakeCallLog
{
public:
    QCoro::Task<QList<Folder>> folders() override
    {
        auto call = record(QStringLiteral("folders"));
        co_await FakeCall::Awaiter{*call};
        co_return call->take<QList<Folder>>();
    }

    QCoro::Task<PagedMessages> messages(QString folder, std::optional<MailCategory> category, int page, int pageSize,
                                        std::optional<QString> query) override
    {
        auto call = record(QStringLiteral("messages"),
                           {folder, fake_detail::tabArg(category), QString::number(page), QString::number(pageSize),
                            query.value_or(QStringLiteral("-"))});
        co_await FakeCall::Awaiter{*call};
        co_return call->take<PagedMessages>();
    }

    QCoro::Task<Message> message(QString folder, qint64 uid, bool images) override
    {
        auto call = record(
            QStringLiteral("message"),
            {folder, QString::number(uid), images ? QStringLiteral("images") : QStringLiteral("blocked")});
        co_await FakeCall::Awaiter{*call};
        co_return call->take<Message>();
    }

    QCoro::Task<QByteArray> attachment(QString folder, qint64 uid, int index) override
    {
        auto call = record(QStringLiteral("attachment"), {folder, QString::number(uid), QString::number(index)});
        co_await FakeCall::Awaiter{*call};
        co_return call->take<QByteArray>();
    }

    QCoro::Task<MovedMessages> apply(QString folder, QList<qint64>, MailAction action, std::optional<QString>) override
    {
        auto call = record(QStringLiteral("apply"), {folder, mailActionId(action)});
        co_await FakeCall::Awaiter{*call};
        call->takeVoid();
        co_return MovedMessages{};
    }

    QCoro::Task<ListActionResult> applyAll(QString folder, MailAction action, std::optional<MailCategory>,
                                           std::optional<QString>, std::optional<QString>) override
    {
        auto call = record(QStringLiteral("applyAll"), {folder, mailActionId(action)});
        co_await FakeCall::Awaiter{*call};
        co_return ListActionResult{call->take<qint64>(), {}, {}};
    }

    QCoro::Task<TabsConfig> tabs() override
    {
        auto call = record(QStringLiteral("tabs"));
        co_await FakeCall::Awaiter{*call};
        co_return call->take<TabsConfig>();
    }

    QCoro::Task<TabsConfig> saveTabs(QList<MailCategory> tabs) override
    {
        auto call = record(QStringLiteral("saveTabs"));
        savedTabs.append(tabs);
        co_await FakeCall::Awaiter{*call};
        co_return call->take<TabsConfig>();
    }

    QCoro::Task<> moveSenderToCategory(QString sender, MailCategory category) override
    {
        auto call = record(QStringLiteral("moveSenderToCategory"), {sender, category.id});
        co_await FakeCall::Awaiter{*call};
        call->takeVoid();
    }

    QCoro::Task<> forgetSender(QString sender) override
    {
        auto call = record(QStringLiteral("forgetSender"), {sender});
        co_await FakeCall::Awaiter{*call};
        call->takeVoid();
    }

    QCoro::Task<> trustImages(QString sender) override
    {
        auto call = record(QStringLiteral("trustImages"), {sender});
        co_await FakeCall::Awaiter{*call};
        call->takeVoid();
    }

    Stream<MailEvent> events() override
    {
        StreamController<MailEvent> feed;
        feeds.append(feed);
        return feed.stream();
    }

    /** The tab lists given to saveTabs, in call order. */
    QList<QList<MailCategory>> savedTabs;
    /** One controller per events() call; the test pushes events through it. */
    QList<StreamController<MailEvent>> feeds;
};

/** @brief A file saver whose answers the test gives. */
class FakeFileSaver final : public FileSaver, public FakeCallLog
{
public:
    QCoro::Task<QString> save(QString filename, QByteArray bytes) override
    {
        auto call = record(QStringLiteral("save"), {filename, QString::fromUtf8(bytes)});
        co_await FakeCall::Awaiter{*call};
        co_return call->take<QString>();
    }
};
