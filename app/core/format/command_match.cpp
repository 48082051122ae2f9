// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/command_match.h"

#include <algorithm>
#include <numeric>

// Scores command titles against typed text and sorts the matches. Both sides go through
// foldedForSearch first, so comparisons can be plain and exact. rankCommands scores each title
// once with commandMatchScore, drops the negative scores, and breaks ties by recent use.
QString foldedForSearch(const QString &text)
{
    // Compatibility decomposition splits an accented letter into its base and a separate mark,
    // which the loop drops: "ã" becomes "a" plus a tilde, then "a".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        out.append(c.toLower());
    }
    return out;
}

namespace {

// Where title words start in the folded title.
QList<qsizetype> wordStarts(const QString &title)
{
    // For "caixa de entrada" this gives 0, 6 and 9.
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i).isLetterOrNumber() && (i == 0 || !title.at(i - 1).isLetterOrNumber()))
            starts.append(i);
    }
    return starts;
}

// The letters of `word` in order in `title`; false when they are not all there.
bool inOrder(const QString &title, const QString &word)
{
    qsizetype at = 0;
    for (const QChar c : word) {
        // Taking the earliest place for each letter leaves the most room for the rest: "lxra" is
        // found in "lixeira" at 0, 2, 5 and 6.
        at = title.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

int commandMatchScore(const QString &title, const QString &query)
{
    const QString folded = foldedForSearch(title);
    const QStringList words = foldedForSearch(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A query of spaces alone also ends here, and its 0 counts as a match, so the full list stays.
    if (words.isEmpty())
        return 0;
    const QList<qsizetype> starts = wordStarts(folded);
    // Points add up per word, so scores compare only within one query. On "Caixa de entrada",
    // "caixa ent" gets 100 + 100, and "caixa de" gets 50 more as the title's beginning.
    int score = 0;
    for (const QString &word : words) {
        const bool atStart = std::any_of(starts.cbegin(), starts.cend(),
                                         [&](qsizetype s) { return QStringView(folded).mid(s).startsWith(word); });
        if (atStart)
            score += 100;
        else if (folded.contains(word))
            score += 40;
        else if (word.size() >= 4 && inOrder(folded, word))
            score += 10;
        else
            return -1;
    }
    // The whole title beginning with what was typed comes first.
    if (folded.startsWith(foldedForSearch(query).trimmed()))
        score += 50;
    return score;
}

QList<int> rankCommands(const QStringList &titles, const QStringList &ids, const QString &query,
                        const QStringList &recentIds)
{
    const auto recency = [&](int index) {
        // Lower is more recent. A command without an id or not in `recentIds` gets the list's
        // size, which puts it after the recent ones.
        const qsizetype at = index < ids.size() ? recentIds.indexOf(ids.at(index)) : -1;
        return at < 0 ? int(recentIds.size()) : int(at);
    };
    QList<int> order;
    QList<int> scores(titles.size(), 0);
    for (int i = 0; i < titles.size(); ++i) {
        scores[i] = commandMatchScore(titles.at(i), query);
        if (scores[i] >= 0)
            order.append(i);
    }
    // Stability keeps the given order on full ties. With ids a, b, c, recent ids c, a and no
    // query, the result is 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (scores[a] != scores[b])
            return scores[a] > scores[b];
        return recency(a) < recency(b);
    });
    return order;
}
