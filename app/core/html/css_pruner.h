// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

/** @brief The tag names, classes and ids a document uses (lower case). */
struct DocumentNames
{
    std::unordered_set<std::string> tags;
    std::unordered_set<std::string> classes;
    std::unordered_set<std::string> ids;
};

/**
 * @brief Drops the selectors of a style sheet that cannot match anything in the document: those
 * any of whose compounds names a class, id or tag the document lacks. Mail templates embed whole CSS
 * frameworks of which one message uses a fraction, and the layout engine matches every selector
 * against every element. Anything it does not understand is kept as it is.
 */
[[nodiscard]] std::string pruneStylesheet(std::string_view css, const DocumentNames &names);
