// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <set>

/** @brief When a space shows new-mail notices. The names are also the wire form. */
enum class NotifyMode { always, schedule, off };

[[nodiscard]] QString notifyModeName(NotifyMode mode);
/** @brief The mode whose name equals `name` exactly, or none. */
[[nodiscard]] std::optional<NotifyMode> notifyModeFromName(const QString &name);

/** @brief The new-mail notice settings of one space. */
struct NotifySettings {
    NotifyMode mode = NotifyMode::always;
    /** Days of the schedule, 0 = Sunday ... 6 = Saturday. A set, so equality ignores insertion order. */
    std::set<int> days{1, 2, 3, 4, 5};
    /** Daily window in minutes after midnight; a window with start >= end runs past midnight. */
    int start = 480;
    int end = 1080;
    bool primaryOnly = true;
    bool silent = false;

    bool operator==(const NotifySettings &) const = default;

    struct Changes {
        std::optional<std::set<int>> days = std::nullopt;
        std::optional<int> end = std::nullopt;
        std::optional<NotifyMode> mode = std::nullopt;
        std::optional<bool> primaryOnly = std::nullopt;
        std::optional<bool> silent = std::nullopt;
        std::optional<int> start = std::nullopt;
    };
    /** @brief A copy with the given fields replaced: `settings.copyWith({.mode = NotifyMode::off})`. */
    [[nodiscard]] NotifySettings copyWith(const Changes &changes) const;

    /** @brief Whether a notice may be shown at this local date and time. */
    [[nodiscard]] bool allows(const QDateTime &time) const;
};

/** @brief "HH:mm" from minutes after midnight, each part at least two digits (65 gives 01:05). */
[[nodiscard]] QString notifyTimeText(int minutes);
/** @brief Minutes from "h:m" (exactly two whole numbers, no range check), or none. */
[[nodiscard]] std::optional<int> parseNotifyTime(const QString &text);
