// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/accounts/domain/entities/notify_settings.h"

#include <QString>

#include <set>

/** @brief "domingo" ... "sábado" for 0 to 6; empty for other numbers. */
[[nodiscard]] QString weekDayName(int day);
/** @brief "D", "S", "T", "Q", "Q", "S", "S" for 0 to 6; empty for other numbers. */
[[nodiscard]] QString weekDayLetter(int day);

/**
 * @brief The schedule's days in words: "Todos os dias", "Seg a sex", "Fins de semana", or the short
 * day names from Sunday on ("seg, qua, sex"). Numbers outside 0 to 6 are left out.
 */
[[nodiscard]] QString daysText(const std::set<int> &days);

/** @brief The one-line summary on a space card ("Seg a sex, 08:00–18:00 · só Principal"). */
[[nodiscard]] QString notifySummary(const NotifySettings &settings);

/** @brief Why the settings cannot be saved ("Escolha pelo menos um dia."), or an empty text. */
[[nodiscard]] QString notifyInvalidText(const NotifySettings &settings);
