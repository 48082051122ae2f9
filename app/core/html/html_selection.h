// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <compare>
#include <optional>
#include <vector>

/** @brief One piece of laid-out text (a word, a space or a line break), in document order. */
struct HtmlTextRun {
    QRectF rect;
    QString text;
    QFont font;
    /** @brief Identifies the nearest block box around the run; a change means a new paragraph or cell. */
    quintptr block = 0;
    bool space = false;
    bool lineBreak = false;
};

/** @brief A caret position: before `offset` (UTF-16 units) in run `run`. */
struct HtmlTextPosition {
    int run = 0;
    int offset = 0;

    // clang-tidy 14 reads the defaulted comparison's implicit 0 as a null pointer.
    auto operator<=>(const HtmlTextPosition &) const = default; // NOLINT(modernize-use-nullptr)
};

/**
 * @brief Text selection over the laid-out runs of a body: hit testing from points to caret
 * positions, word selection, the highlighted areas and the selected text as plain text.
 */
class HtmlSelection
{
public:
    /** @brief New runs (a new layout); the selection is kept only when the runs match in number. */
    void setRuns(std::vector<HtmlTextRun> runs);
    [[nodiscard]] const std::vector<HtmlTextRun> &runs() const { return m_runs; }

    /** @brief The caret position nearest to a point, or none when there is no text at all. */
    [[nodiscard]] std::optional<HtmlTextPosition> positionAt(QPointF point) const;

    void select(HtmlTextPosition anchor, HtmlTextPosition focus);
    /** @brief Extends the selection from its anchor to `focus`. */
    void extendTo(HtmlTextPosition focus);
    /** @brief Selects the word (or the run of spaces) under the point; false when there is none. */
    bool selectWordAt(QPointF point);
    void selectAll();
    void clear();

    [[nodiscard]] bool hasSelection() const { return m_anchor.has_value() && *m_anchor != m_focus; }
    [[nodiscard]] QString selectedText() const;
    /** @brief Areas to highlight, one per selected part of a run. */
    [[nodiscard]] std::vector<QRectF> highlightRects() const;

private:
    [[nodiscard]] int offsetAtX(const HtmlTextRun &run, double x) const;
    [[nodiscard]] double xAtOffset(const HtmlTextRun &run, int offset) const;
    [[nodiscard]] std::pair<HtmlTextPosition, HtmlTextPosition> ordered() const;

    std::vector<HtmlTextRun> m_runs;
    std::optional<HtmlTextPosition> m_anchor;
    HtmlTextPosition m_focus;
};
