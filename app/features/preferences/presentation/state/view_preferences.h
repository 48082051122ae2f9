// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/preferences/domain/repositories/preferences_repository.h"

#include <QCoroTask>

#include <memory>

/** @brief Shared shape of the three layout switches: one boolean, loaded at start, saved on change. */
class BoolPreferenceCubit : public Cubit<bool>
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value NOTIFY stateChanged)
public:
    [[nodiscard]] bool value() const { return state(); }
    QCoro::Task<> load();

protected:
    BoolPreferenceCubit(std::shared_ptr<PreferencesRepository> repository, bool initial, QObject *parent);
    void change(bool value);
    virtual QCoro::Task<bool> read() = 0;
    virtual QCoro::Task<> write(bool value) = 0;
    std::shared_ptr<PreferencesRepository> m_repository;
};

/** @brief The mailbox screen's side menu pinned open. */
class MenuCubit final : public BoolPreferenceCubit
{
    Q_OBJECT
public:
    explicit MenuCubit(std::shared_ptr<PreferencesRepository> repository, QObject *parent = nullptr)
        : BoolPreferenceCubit(std::move(repository), true, parent)
    {
    }
    Q_INVOKABLE void toggle() { change(!state()); }

protected:
    QCoro::Task<bool> read() override { return m_repository->menuPinned(); }
    QCoro::Task<> write(bool value) override { return m_repository->setMenuPinned(value); }
};

/** @brief The inbox shows its category tabs. */
class InboxTabsCubit final : public BoolPreferenceCubit
{
    Q_OBJECT
public:
    explicit InboxTabsCubit(std::shared_ptr<PreferencesRepository> repository, QObject *parent = nullptr)
        : BoolPreferenceCubit(std::move(repository), true, parent)
    {
    }
    Q_INVOKABLE void set(bool value) { change(value); }

protected:
    QCoro::Task<bool> read() override { return m_repository->inboxTabs(); }
    QCoro::Task<> write(bool value) override { return m_repository->setInboxTabs(value); }
};

/** @brief A message opens in a reading pane beside the list. */
class ReadingPaneCubit final : public BoolPreferenceCubit
{
    Q_OBJECT
public:
    explicit ReadingPaneCubit(std::shared_ptr<PreferencesRepository> repository, QObject *parent = nullptr)
        : BoolPreferenceCubit(std::move(repository), false, parent)
    {
    }
    Q_INVOKABLE void toggle() { change(!state()); }

protected:
    QCoro::Task<bool> read() override { return m_repository->readingPane(); }
    QCoro::Task<> write(bool value) override { return m_repository->setReadingPane(value); }
};
