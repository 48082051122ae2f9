// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

/** @brief Small values kept on the machine between runs. Nothing here ever fails. */
class PreferencesRepository
{
public:
    virtual ~PreferencesRepository() = default;
    virtual QCoro::Task<std::optional<QString>> lastMailbox() = 0;
    virtual QCoro::Task<> setLastMailbox(QString email) = 0;
    virtual QCoro::Task<bool> menuPinned() = 0;
    virtual QCoro::Task<> setMenuPinned(bool value) = 0;
    virtual QCoro::Task<bool> inboxTabs() = 0;
    virtual QCoro::Task<> setInboxTabs(bool value) = 0;
    virtual QCoro::Task<bool> readingPane() = 0;
    virtual QCoro::Task<> setReadingPane(bool value) = 0;
    /** Seconds "Enviar" waits so the send can be undone; none when never chosen. */
    virtual QCoro::Task<std::optional<int>> sendDelaySeconds() = 0;
    virtual QCoro::Task<> setSendDelaySeconds(int seconds) = 0;
};
