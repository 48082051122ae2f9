// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/** @brief List date: time of day for today, dd/MM this year, dd/MM/yyyy before. `now` is the local clock. */
[[nodiscard]] QString formatShortDate(const std::optional<QDateTime> &time,
                                      const QDateTime &now = QDateTime::currentDateTime());

/** @brief dd/MM/yyyy HH:mm, or empty for none. */
[[nodiscard]] QString formatLongDate(const std::optional<QDateTime> &time);

/** @brief Whole number with "." every three digits (1.000.000, -1.234). */
[[nodiscard]] QString formatCount(qint64 n);
