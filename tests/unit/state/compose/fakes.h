// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/failure.h"
#include "features/compose/domain/repositories/attachment_picker.h"
#include "features/compose/domain/repositories/compose_repository.h"
#include "features/compose/domain/repositories/draft_store.h"
#include "features/contacts/domain/repositories/contacts_repository.h"

#include "support/gate.h"

#include <QList>
#include <QMap>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

/** @brief Sends nothing; each call answers with `outcome` (which may throw), held while `hold` is set. */
class FakeCompose final : public ComposeRepository
{
public:
    struct Call {
        Draft draft;
        Gate gate;
        std::function<QString()> outcome;
    };
    QList<std::shared_ptr<Call>> calls;
    bool hold = false;
    std::function<QString()> outcome = [] { return QStringLiteral("<id@kestrim>"); };

    QCoro::Task<QString> send(Draft draft) override
    {
        auto call = std::make_shared<Call>(Call{std::move(draft), {}, outcome});
        calls.append(call);
        if (hold)
            co_await call->gate;
        co_return call->outcome();
    }

    /** @brief Answers the held call `index`, with another outcome when one is given. */
    void release(qsizetype index, std::function<QString()> answer = {})
    {
        const std::shared_ptr<Call> call = calls.at(index);
        if (answer)
            call->outcome = std::move(answer);
        call->gate.open();
    }
    void releaseAll()
    {
        for (const auto &call : calls)
            call->gate.open();
    }
};

/** @brief Answers every search with `answer` or `failure`; held while `hold` is set. */
class FakeContacts final : public ContactsRepository
{
public:
    struct Call {
        QString query;
        int limit = 0;
        QList<Contact> answer;
        std::optional<Failure> failure;
        Gate gate;
    };
    QList<std::shared_ptr<Call>> calls;
    bool hold = false;
    QList<Contact> answer;
    std::optional<Failure> failure;

    QCoro::Task<QList<Contact>> search(QString query, int limit = defaultLimit) override
    {
        auto call = std::make_shared<Call>();
        call->query = query;
        call->limit = limit;
        call->answer = answer;
        call->failure = failure;
        calls.append(call);
        if (hold)
            co_await call->gate;
        if (call->failure)
            throw *call->failure;
        co_return QList<Contact>(call->answer);
    }

    void releaseAll()
    {
        for (const auto &call : calls)
            call->gate.open();
    }
};

/** @brief "Picks" `files`; the dialog stays open while `hold` is set. */
class FakePicker final : public AttachmentPicker
{
public:
    QList<OutgoingAttachment> files;
    /** Answer that the chosen files pass the budget, without files. */
    bool tooLarge = false;
    bool hold = false;
    QList<std::shared_ptr<Gate>> gates;
    QList<qint64> budgets;

    QCoro::Task<PickedFiles> pick(qint64 budget) override
    {
        budgets.append(budget);
        auto gate = std::make_shared<Gate>();
        gates.append(gate);
        PickedFiles chosen{tooLarge ? QList<OutgoingAttachment>() : files, tooLarge};
        if (hold)
            co_await *gate;
        co_return chosen;
    }

    void releaseAll()
    {
        for (const auto &gate : gates)
            gate->open();
    }
};

/** @brief Kept drafts in memory; every save and removal is recorded, and saves fail while `failing`. */
class MemoryDraftStore final : public DraftStore
{
public:
    QMap<QString, StoredDraft> drafts; // by id
    QList<StoredDraft> saves;
    QStringList removed;
    bool failing = false;

    bool save(const StoredDraft &draft) override
    {
        if (failing)
            return false;
        saves.append(draft);
        drafts.insert(draft.id, draft);
        return true;
    }
    void remove(const QString &account, const QString &id) override
    {
        removed.append(id);
        if (drafts.value(id).account == account)
            drafts.remove(id);
    }
    QList<StoredDraft> list(const QString &account) override
    {
        QList<StoredDraft> out;
        for (const StoredDraft &d : std::as_const(drafts)) {
            if (d.account == account)
                out.append(d);
        }
        return out;
    }
};
