// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_selection.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace {

// Maps points on laid-out text to selection positions and reads the selection back as plain text
// or as rectangles to paint. A position is a run index plus a character offset in that run, so
// anchor and focus have meaning only against the current run list. Pointer input goes through
// positionAt(), which picks a run and then an offset; both readers take the ends from ordered()
// and walk the runs between them. The run list therefore has to be set before any hit test can
// succeed.
bool sameLine(const QRectF &a, const QRectF &b)
{
    const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    // Half of the smaller height is enough, so small raised text still counts. Boxes spanning 10
    // to 30 and 6 to 18 overlap by 8, more than half of 12, and share a line.
    return overlap > std::min(a.height(), b.height()) * 0.5;
}

QString plain(QString s)
{
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    return s;
}

} // namespace

void HtmlSelection::setRuns(std::vector<HtmlTextRun> runs)
{
    // Compared before the move overwrites the old list. With an equal count the selection survives
    // a new layout, as its run indexes still fall inside the list.
    const bool keep = runs.size() == m_runs.size();
    m_runs = std::move(runs);
    if (!keep)
        clear();
}

double HtmlSelection::xAtOffset(const HtmlTextRun &run, int offset) const
{
    if (offset <= 0 || run.lineBreak)
        return run.rect.left();
    if (offset >= run.text.size())
        return run.rect.right();
    // Measures the whole prefix rather than adding up single characters, so kerning and shaping
    // inside it count.
    return run.rect.left() + QFontMetricsF(run.font).horizontalAdvance(run.text.left(offset));
}

int HtmlSelection::offsetAtX(const HtmlTextRun &run, double x) const
{
    if (run.lineBreak || x <= run.rect.left())
        return 0;
    if (x >= run.rect.right())
        return static_cast<int>(run.text.size());
    const QFontMetricsF fm(run.font);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run.text);
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    // Visits grapheme boundaries only, so an offset never splits a combined character. With
    // boundaries at x 0, 10 and 20 and a point at 14, the distances are 14, 4 and 6; the third is
    // no better and lies past the point, so the walk stops and the second boundary wins.
    for (qsizetype b = 0; b >= 0; b = finder.toNextBoundary()) {
        const double bx = run.rect.left() + (b == 0 ? 0.0 : fm.horizontalAdvance(run.text.left(b)));
        const double d = std::abs(bx - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(b);
        } else if (bx > x) {
            break;
        }
        if (b >= run.text.size())
            break;
    }
    return best;
}

std::optional<HtmlTextPosition> HtmlSelection::positionAt(QPointF point) const
{
    if (m_runs.empty())
        return std::nullopt;
    // Prefer runs on the line under the point; otherwise the nearest line above or below.
    int best = -1;
    double bestDy = std::numeric_limits<double>::max();
    double bestDx = std::numeric_limits<double>::max();
    for (int i = 0; i < static_cast<int>(m_runs.size()); ++i) {
        const QRectF &r = m_runs[static_cast<size_t>(i)].rect;
        const double dy = point.y() < r.top() ? r.top() - point.y()
            : point.y() > r.bottom()          ? point.y() - r.bottom()
                                              : 0.0;
        const double dx = point.x() < r.left() ? r.left() - point.x()
            : point.x() > r.right()            ? point.x() - r.right()
                                               : 0.0;
        // Vertical distance decides first; within half a pixel two runs count as equally near and
        // the horizontal distance decides. At 4.0 and 4.3 away, the run closer sideways wins.
        if (dy < bestDy - 0.5 || (std::abs(dy - bestDy) <= 0.5 && dx < bestDx)) {
            best = i;
            bestDy = dy;
            bestDx = dx;
        }
    }
    const HtmlTextRun &run = m_runs[static_cast<size_t>(best)];
    if (bestDy > 0 && point.y() < run.rect.top())
        return HtmlTextPosition{best, 0};
    // Below the run and off to a side means its end; directly below it, the offset still follows
    // x.
    if (bestDy > 0 && point.y() > run.rect.bottom() && bestDx > 0)
        return HtmlTextPosition{best, static_cast<int>(run.text.size())};
    return HtmlTextPosition{best, offsetAtX(run, point.x())};
}

void HtmlSelection::select(HtmlTextPosition anchor, HtmlTextPosition focus)
{
    m_anchor = anchor;
    m_focus = focus;
}

void HtmlSelection::extendTo(HtmlTextPosition focus)
{
    // Without an anchor the first call sets both ends to the same place, and later calls move only
    // the focus.
    if (!m_anchor)
        m_anchor = focus;
    m_focus = focus;
}

bool HtmlSelection::selectWordAt(QPointF point)
{
    const std::optional<HtmlTextPosition> pos = positionAt(point);
    if (!pos)
        return false;
    const HtmlTextRun &run = m_runs[static_cast<size_t>(pos->run)];
    if (run.text.isEmpty() || run.lineBreak)
        return false;
    // Pick the word the point lies in (between the finder's word boundaries).
    const double x = point.x();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, run.text);
    qsizetype start = 0;
    for (qsizetype b = finder.toNextBoundary(); b >= 0; b = finder.toNextBoundary()) {
        const double right = xAtOffset(run, static_cast<int>(b));
        // Takes the first segment whose right edge reaches the point. In "ab cd" the boundaries
        // are 2, 3 and 5, so a point on "d" selects 3 to 5, while one on the gap selects just the
        // space.
        if (x <= right || b >= run.text.size()) {
            select({pos->run, static_cast<int>(start)}, {pos->run, static_cast<int>(b)});
            return true;
        }
        start = b;
    }
    select({pos->run, 0}, {pos->run, static_cast<int>(run.text.size())});
    return true;
}

void HtmlSelection::selectAll()
{
    if (m_runs.empty()) {
        clear();
        return;
    }
    m_anchor = HtmlTextPosition{0, 0};
    m_focus = HtmlTextPosition{static_cast<int>(m_runs.size()) - 1, static_cast<int>(m_runs.back().text.size())};
}

void HtmlSelection::clear()
{
    m_anchor.reset();
    m_focus = {};
}

std::pair<HtmlTextPosition, HtmlTextPosition> HtmlSelection::ordered() const
{
    const HtmlTextPosition a = m_anchor.value_or(HtmlTextPosition{});
    // Dragging backwards leaves the focus before the anchor; the loops that read the selection
    // need the earlier end first.
    return a <= m_focus ? std::pair{a, m_focus} : std::pair{m_focus, a};
}

QString HtmlSelection::selectedText() const
{
    if (!hasSelection())
        return {};
    const auto [from, to] = ordered();
    QString out;
    const HtmlTextRun *previous = nullptr;
    for (int i = from.run; i <= to.run && i < static_cast<int>(m_runs.size()); ++i) {
        const HtmlTextRun &run = m_runs[static_cast<size_t>(i)];
        const int begin = i == from.run ? from.offset : 0;
        const int end = i == to.run ? to.offset : static_cast<int>(run.text.size());
        // A line break run adds its own newline below, so it gets no separator here.
        if (previous && !run.lineBreak) {
            if (run.block != previous->block) {
                // Another block: a new line, or a tab between boxes side by side (table cells).
                out += sameLine(run.rect, previous->rect) ? QStringLiteral("\t") : QStringLiteral("\n");
            } else if (!sameLine(run.rect, previous->rect) && !run.space && !previous->space && !previous->lineBreak) {
                out += QLatin1Char(' '); // a line wrapped where the engine dropped the space
            }
        }
        if (run.lineBreak)
            out += QLatin1Char('\n');
        else if (end > begin)
            out += plain(run.text.mid(begin, end - begin));
        // Set even when the run added no text, so the next separator is judged against the direct
        // neighbour.
        previous = &run;
    }
    // Whitespace runs at the ends of blocks would leave ragged lines.
    QStringList lines = out.split(QLatin1Char('\n'));
    // No-break spaces are already ordinary ones here, so they are trimmed too. A tab at the end
    // stops the trimming and stays.
    for (QString &line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<QRectF> HtmlSelection::highlightRects() const
{
    std::vector<QRectF> rects;
    if (!hasSelection())
        return rects;
    const auto [from, to] = ordered();
    for (int i = from.run; i <= to.run && i < static_cast<int>(m_runs.size()); ++i) {
        const HtmlTextRun &run = m_runs[static_cast<size_t>(i)];
        if (run.lineBreak)
            continue;
        const int begin = i == from.run ? from.offset : 0;
        const int end = i == to.run ? to.offset : static_cast<int>(run.text.size());
        // Skips a run the selection merely touches, such as a last run with end offset 0, which
        // would give a rectangle without width.
        if (end <= begin)
            continue;
        const double left = xAtOffset(run, begin);
        const double right = xAtOffset(run, end);
        rects.emplace_back(left, run.rect.top(), right - left, run.rect.height());
    }
    return rects;
}
