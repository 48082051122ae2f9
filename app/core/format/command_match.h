// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/** @brief Text as the command palette compares it: lower case, without accents or other marks. */
[[nodiscard]] QString foldedForSearch(const QString &text);

/**
 * @brief How well what was typed matches a command's title: -1 when it does not, higher is better.
 *
 * Every typed word must be found: at the start of a title word (best), inside one, or as letters in
 * order across the title (a typo-tolerant last resort for words of four letters or more). Case and
 * accents never count ("caixa" finds "Caixa de entrada", "lixe" finds "Lixeira").
 */
[[nodiscard]] int commandMatchScore(const QString &title, const QString &query);

/**
 * @brief The positions in `titles` of the commands that match `query`, in the order they are shown:
 * with nothing typed, the recent ones (`recentIds`, most recent first) then the rest as given; with a
 * query, the best matches first, a recent command before an equal match, and the given order last.
 */
[[nodiscard]] QList<int> rankCommands(const QStringList &titles, const QStringList &ids, const QString &query,
                                      const QStringList &recentIds);
