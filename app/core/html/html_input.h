// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <vector>

/** @brief Bounds on how much of a mail body the view lays out. */
struct HtmlLimits {
    /** @brief Bytes of UTF-8 kept; the rest of the body is dropped. */
    qsizetype maxBytes = 2 * 1024 * 1024;
    /** @brief Element nesting kept; deeper tags are dropped, their text stays. */
    int maxDepth = 96;
    /** @brief Elements and text nodes kept, in document order. */
    int maxNodes = 40000;
    /** @brief Tables inside tables kept as tables; deeper ones become plain blocks (each level
     *  multiplies the layout work). */
    int maxTableDepth = 10;
    /** @brief Cells of one table's grid (rows times columns). */
    int maxTableSlots = 60000;
    /** @brief Largest colspan honoured. */
    int maxColspan = 100;
    /** @brief Drop style rules that cannot match the document (see pruneStylesheet). */
    bool pruneStyles = true;
};

/** @brief The body as the layout engine gets it. */
struct PreparedHtml {
    std::string html;
    /** @brief Some of the input was dropped to stay within the limits. */
    bool truncated = false;
    /** @brief The tag names of the body, sorted: what the master style sheet needs to cover. */
    std::vector<std::string> tags;
};

/**
 * @brief Bounds a mail body before layout: cuts it to size, caps nesting, node count and table grids,
 * and drops what is never shown or run (scripts, comments, linked stylesheets, SVG and MathML).
 *
 * The result is well-formed HTML re-serialised from a parse, so the layout engine never sees more
 * depth or elements than the limits allow, whatever the input was.
 */
[[nodiscard]] PreparedHtml prepareHtml(const QString &html, const HtmlLimits &limits = {});
[[nodiscard]] PreparedHtml prepareHtml(std::string_view utf8, const HtmlLimits &limits = {});
