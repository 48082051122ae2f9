// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/css_pruner.h"

#include <algorithm>
#include <vector>

namespace {

// Drops from a stylesheet the rules that cannot match a given document. DocumentNames is filled
// first, through addElement; pruneStylesheet then has prune walk the CSS and split each rule's
// selector list, while canMatch cuts a selector into compounds for compoundCanMatch to look up.
// Selectors that cannot be judged are kept, so a surviving rule may still match nothing. Selector
// names are lowercased (ASCII only) before lookup, so the names in DocumentNames must be lowercase
// as well.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes from 0x80 up belong to UTF-8 sequences, so an accented name stays in one piece. The cast
// matters where plain char is signed: the comparison would never hold there.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || static_cast<unsigned char>(c) >= 0x80;
}

// Index just past the block that opens at `open` ('{'), honouring strings and comments; npos when
// it never closes.
size_t blockEnd(std::string_view s, size_t open)
{
    // Nested blocks raise the count: in "{a{}}" it goes 1, 2, 1, 0 and the result is 5.
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            // Lands on the closing slash; the loop's own step moves past it.
            i = end + 1;
        } else if (c == '"' || c == '\'') {
            // Braces inside a string, as in content:"}", must not count. A backslash skips the
            // next character, so an escaped quote does not end the string.
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == '\\')
                    ++i;
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i + 1;
        }
    }
    return std::string_view::npos;
}

// Whether some element has the tag (when given), every class and the id (when given).
bool someElementHas(const DocumentNames &names, const std::string &tag, const std::vector<std::string> &classes,
                    const std::string &id)
{
    // Narrows the search to elements sharing the id, or else the first class, instead of scanning
    // the whole document.
    const std::vector<size_t> *candidates = nullptr;
    if (!id.empty()) {
        const auto it = names.elementsById.find(id);
        if (it == names.elementsById.end())
            return false;
        candidates = &it->second;
    } else if (!classes.empty()) {
        const auto it = names.elementsByClass.find(classes.front());
        if (it == names.elementsByClass.end())
            return false;
        candidates = &it->second;
    } else {
        return true; // a tag alone was checked against the tag set
    }
    for (const size_t index : *candidates) {
        const DocumentNames::Element &el = names.elements[index];
        if ((!tag.empty() && el.tag != tag) || (!id.empty() && el.id != id))
            continue;
        // This is what rejects ".a.b" when one element has a and another has b: both names exist,
        // but not together.
        bool all = true;
        for (const std::string &c : classes) {
            if (std::find(el.classes.begin(), el.classes.end(), c) == el.classes.end()) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// Whether one compound (no combinators) names only tags, classes and ids the document has, and
// (when the elements are known) all of them on one element.
bool compoundCanMatch(std::string_view compound, const DocumentNames &names)
{
    size_t i = 0;
    std::string tag;
    std::vector<std::string> classes;
    std::string id;
    if (i < compound.size() && compound[i] == '*')
        ++i;
    if (i < compound.size() && isNameChar(compound[i])) {
        while (i < compound.size() && isNameChar(compound[i]))
            tag.push_back(lower(compound[i++]));
        if (!names.tags.contains(tag))
            return false;
    }
    while (i < compound.size()) {
        const char c = compound[i];
        if (c == '[' || c == '(' || c == ':') {
            // Attribute tests and pseudo-classes (with their arguments) say nothing here.
            ++i;
            // A bracket opens at depth 1 and ends at its match. A pseudo-class starts at 0 and
            // runs to the next '.', '#', '[' or ':' outside brackets, so the argument in
            // ":not(.gone)" is skipped and cannot cause a rejection.
            int depth = (c == ':') ? 0 : 1;
            while (i < compound.size()) {
                const char d = compound[i];
                if (depth == 0 && (d == '.' || d == '#' || d == '[' || d == ':'))
                    break;
                if (d == '[' || d == '(')
                    ++depth;
                else if ((d == ']' || d == ')') && depth > 0 && --depth == 0 && c != ':') {
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == '.' || c == '#') {
            std::string name;
            ++i;
            while (i < compound.size() && isNameChar(compound[i]))
                name.push_back(lower(compound[i++]));
            // A lone '.' or '#' is malformed, so the selector gets the benefit of the doubt.
            if (name.empty())
                return true;
            if (!(c == '.' ? names.classes : names.ids).contains(name))
                return false;
            if (c == '.') {
                classes.push_back(std::move(name));
            } else if (id.empty()) {
                id = std::move(name);
            } else if (id != name) {
                return false; // two ids on one element
            }
            continue;
        }
        ++i;
    }
    // With no elements recorded, the name sets alone decide.
    return names.elements.empty() || someElementHas(names, tag, classes, id);
}

// Whether one selector (no commas) can match: every compound must name only what the document has,
// since each of them has to match some element of it.
bool canMatch(std::string_view selector, const DocumentNames &names)
{
    // Anything unusual (escapes, strings) is kept.
    if (selector.find_first_of("\\\"'") != std::string_view::npos)
        return true;
    size_t start = 0;
    int nesting = 0;
    // Runs one step past the end with a made-up space, so the last compound is tested like the
    // others.
    for (size_t i = 0; i <= selector.size(); ++i) {
        const char c = i < selector.size() ? selector[i] : ' ';
        if (c == '[' || c == '(') {
            ++nesting;
        } else if ((c == ']' || c == ')') && nesting > 0) {
            --nesting;
        } else if (nesting == 0
                   && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '+' || c == '~')) {
            // One impossible compound rules out the whole selector: ".gone p" fails even if the
            // document has paragraphs. Empty pieces, as around the '>' in "a > b", are skipped.
            // How the compounds relate in the tree is not checked.
            if (i > start && !compoundCanMatch(selector.substr(start, i - start), names))
                return false;
            start = i + 1;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Appends the surviving rules to `out`, calling itself for the contents of conditional blocks;
// `depth` counts those levels. Comments between rules are dropped.
void prune(std::string_view css, const DocumentNames &names, std::string &out, int depth)
{
    size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            const size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? css.size() : end + 2;
            continue;
        }
        // Stray closing braces and semicolons between rules are skipped too, so they do not become
        // part of the next selector.
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '}' || c == ';') {
            ++i;
            continue;
        }
        const size_t open = css.find('{', i);
        const size_t semicolon = css.find(';', i);
        // A semicolon before any brace means an at-rule without a block.
        if (c == '@' && semicolon != std::string_view::npos && (open == std::string_view::npos || semicolon < open)) {
            out.append(css.substr(i, semicolon + 1 - i)).push_back('\n'); // @import, @charset: kept as written
            i = semicolon + 1;
            continue;
        }
        if (open == std::string_view::npos) {
            out.append(css.substr(i)); // a broken tail: the engine may make sense of it
            return;
        }
        const size_t close = blockEnd(css, open);
        if (close == std::string_view::npos) {
            out.append(css.substr(i));
            return;
        }
        const std::string_view prelude = trimmed(css.substr(i, open - i));
        // `close` is one past the '}', so both braces are left out: open 10 and close 20 give the
        // 8 characters from 11 to 18.
        const std::string_view body = css.substr(open + 1, close - open - 2);
        if (!prelude.empty() && prelude.front() == '@') {
            // The limit bounds the recursion: from the fifth nested level on, a block is copied
            // whole. So are other at-rules such as @font-face and @keyframes, whose contents are
            // not selectors to look up.
            if (depth < 4 && (prelude.starts_with("@media") || prelude.starts_with("@supports"))) {
                std::string inner;
                prune(body, names, inner, depth + 1);
                // A block left with no rules is dropped along with its condition.
                if (!trimmed(inner).empty())
                    out.append(prelude).append("{\n").append(inner).append("}\n");
            } else {
                out.append(css.substr(i, close - i)).push_back('\n');
            }
            i = close;
            continue;
        }
        // A rule: keep the selectors of its list that can match.
        std::string kept;
        size_t from = 0;
        int nesting = 0;
        // The made-up comma at the end closes the last selector. Commas inside brackets do not
        // split, so ":is(.a,.b)" stays whole.
        for (size_t k = 0; k <= prelude.size(); ++k) {
            const char d = k < prelude.size() ? prelude[k] : ',';
            if (d == '(' || d == '[')
                ++nesting;
            else if ((d == ')' || d == ']') && nesting > 0)
                --nesting;
            else if (d == ',' && nesting == 0) {
                const std::string_view one = trimmed(prelude.substr(from, k - from));
                if (!one.empty() && canMatch(one, names)) {
                    if (!kept.empty())
                        kept.push_back(',');
                    kept.append(one);
                }
                from = k + 1;
            }
        }
        // Declarations are copied unchanged. With only "a" in the document, ".a, .gone{x}" becomes
        // ".a{x}".
        if (!kept.empty())
            out.append(kept).push_back('{'), out.append(body).append("}\n");
        i = close;
    }
}

} // namespace

void DocumentNames::addElement(Element element)
{
    // The position this element will take once it is appended below. The lookup lists store
    // positions, so `elements` must not be reordered or have entries removed afterwards.
    const size_t index = elements.size();
    tags.insert(element.tag);
    for (const std::string &c : element.classes) {
        classes.insert(c);
        auto &list = elementsByClass[c];
        // Keeps a class repeated on one element from listing it twice. Checking the last entry is
        // enough because positions only grow.
        if (list.empty() || list.back() != index)
            list.push_back(index);
    }
    if (!element.id.empty()) {
        ids.insert(element.id);
        elementsById[element.id].push_back(index);
    }
    elements.push_back(std::move(element));
}

std::string pruneStylesheet(std::string_view css, const DocumentNames &names)
{
    std::string out;
    // Half the input is just a first guess at the result's size; the string grows if more is kept.
    out.reserve(css.size() / 2);
    prune(css, names, out, 0);
    return out;
}
