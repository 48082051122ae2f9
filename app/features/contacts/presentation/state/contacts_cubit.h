// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/scheduler.h"
#include "core/state/cubit.h"
#include "features/contacts/domain/repositories/contacts_repository.h"
#include "features/contacts/presentation/state/contact_list_model.h"
#include "features/contacts/presentation/state/contacts_state.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>

/**
 * @brief The contacts screen's search. Typing searches after a pause; when searches overlap,
 * only the latest one's answer is shown.
 */
class ContactsCubit : public Cubit<ContactsState>
{
    Q_OBJECT
    Q_PROPERTY(ContactListModel *items READ items CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
public:
    static constexpr std::chrono::milliseconds typingPause{300};

    explicit ContactsCubit(std::shared_ptr<ContactsRepository> repository,
                           Scheduler &scheduler = RealScheduler::instance(), QObject *parent = nullptr);
    ~ContactsCubit() override;

    /** @brief Runs one search now. */
    QCoro::Task<> search(QString query);
    /** @brief Searches for `query` once typing has paused; each call replaces the one still waiting. */
    Q_INVOKABLE void queryChanged(const QString &query);
    Q_INVOKABLE void startSearch(const QString &query) { search(query); }

    [[nodiscard]] ContactListModel *items() { return &m_items; }
    [[nodiscard]] bool loading() const { return state().loading; }
    [[nodiscard]] bool hasError() const { return state().error.has_value(); }
    [[nodiscard]] QString error() const { return state().error.value_or(QString()); }

protected:
    void onClose() override;

private:
    void publish(ContactsState next);

    std::shared_ptr<ContactsRepository> m_repository;
    Scheduler *m_scheduler;
    ScheduledCall m_waiting;
    int m_counter = 0;
    ContactListModel m_items;
};
