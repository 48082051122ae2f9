// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/async/stream.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

/** @brief What a new-mail notice can do to its message without the window. */
enum class NoticeChoice { archive, markRead };

/** @brief A new-mail notice: about one message (`uid` set, so it can be acted on) or several. */
struct MailNotice {
    QString title;
    QString body;
    /** The mailbox the notice is about; a click opens it. */
    QString mailbox;
    std::optional<qint64> uid;
    bool silent = false;

    bool operator==(const MailNotice &) const = default;
};

/** @brief The user chose `choice` on the notice of inbox message `uid` of `mailbox`. */
struct NoticeRequest {
    QString mailbox;
    qint64 uid = 0;
    NoticeChoice choice = NoticeChoice::archive;

    bool operator==(const NoticeRequest &) const = default;
};

/** @brief The platform's desktop notices; `payload` is the mailbox address a notice is about. */
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual QCoro::Task<> init() = 0;
    virtual void show(const QString &title, const QString &body, const QString &payload) = 0;
    /** @brief A new-mail notice; where the platform has no buttons on notices, a plain one. */
    virtual void showMail(const MailNotice &notice) { show(notice.title, notice.body, notice.mailbox); }
    /** @brief Payloads of the notices the user clicked. */
    virtual Stream<QString> taps() = 0;
    /** @brief The buttons pressed on new-mail notices. */
    virtual Stream<NoticeRequest> requests() { return Stream<NoticeRequest>::empty(); }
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
