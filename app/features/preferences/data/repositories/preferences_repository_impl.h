// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/preferences/domain/repositories/preferences_repository.h"

#include <QSettings>

#include <functional>
#include <memory>

/**
 * @brief PreferencesRepository over QSettings (the registry on Windows, an INI file on Linux).
 * A store that cannot be opened or read gives the defaults; failed writes are dropped.
 */
class PreferencesRepositoryImpl final : public PreferencesRepository
{
public:
    using StoreFactory = std::function<std::unique_ptr<QSettings>()>;

    /** @brief Without a factory, the application's own user-scope settings. */
    explicit PreferencesRepositoryImpl(StoreFactory factory = {});

    QCoro::Task<std::optional<QString>> lastMailbox() override;
    QCoro::Task<> setLastMailbox(QString email) override;
    QCoro::Task<bool> menuPinned() override;
    QCoro::Task<> setMenuPinned(bool value) override;
    QCoro::Task<bool> inboxTabs() override;
    QCoro::Task<> setInboxTabs(bool value) override;
    QCoro::Task<bool> readingPane() override;
    QCoro::Task<> setReadingPane(bool value) override;
    QCoro::Task<std::optional<int>> sendDelaySeconds() override;
    QCoro::Task<> setSendDelaySeconds(int seconds) override;

private:
    [[nodiscard]] bool readBool(const QString &key, bool fallback) const;
    void write(const QString &key, const QVariant &value) const;
    [[nodiscard]] std::unique_ptr<QSettings> open() const;

    StoreFactory m_factory;
};
