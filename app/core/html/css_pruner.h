// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/** @brief The tag names, classes and ids a document uses (lower case). */
struct DocumentNames {
    std::unordered_set<std::string> tags;
    std::unordered_set<std::string> classes;
    std::unordered_set<std::string> ids;

    /** @brief One element's own names, so a compound can be checked against a single element. */
    struct Element {
        std::string tag;
        std::vector<std::string> classes;
        std::string id;
    };
    /** @brief When filled (addElement), a compound must fit one element, not just names seen anywhere. */
    std::vector<Element> elements;
    std::unordered_map<std::string, std::vector<size_t>> elementsByClass;
    std::unordered_map<std::string, std::vector<size_t>> elementsById;

    /** @brief Records an element (names in lower case) in every set above. */
    void addElement(Element element);
};

/**
 * @brief Drops the selectors of a style sheet that cannot match anything in the document: those
 * with a compound (tag, classes, id) that no single element of the document has. Mail templates embed whole CSS
 * frameworks of which one message uses a fraction, and the layout engine matches every selector
 * against every element. Anything it does not understand is kept as it is.
 */
[[nodiscard]] std::string pruneStylesheet(std::string_view css, const DocumentNames &names);
