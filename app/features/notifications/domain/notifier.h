// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"

#include <QString>

#include <QCoroTask>

#include <memory>

/** @brief The platform's desktop notices; `payload` is the mailbox address a notice is about. */
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual QCoro::Task<> init() = 0;
    virtual void show(const QString &title, const QString &body, const QString &payload) = 0;
    /** @brief Payloads of the notices the user clicked. */
    virtual Stream<QString> taps() = 0;
};

/** @brief The notifier of this build: shows nothing, reports nothing. */
class NoNotifier final : public Notifier
{
public:
    QCoro::Task<> init() override { co_return; }
    void show(const QString &, const QString &, const QString &) override { }
    Stream<QString> taps() override { return Stream<QString>::empty(); }
};

[[nodiscard]] inline std::shared_ptr<Notifier> createNotifier()
{
    return std::make_shared<NoNotifier>();
}
