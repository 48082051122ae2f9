// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_input.h"

#include "core/html/css_pruner.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isVoid(std::string_view n)
{
    return oneOf(n,
                 {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img", "input", "keygen",
                  "link", "meta", "param", "source", "track", "wbr", "image"});
}

// Elements the parser keeps on its list of active formatting elements and may re-open later.
bool isFormatting(std::string_view n)
{
    return oneOf(n, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// Closing one of these also clears the formatting elements opened inside it.
bool isScopeMarker(std::string_view n)
{
    return oneOf(n, {"td", "th", "caption", "table", "applet", "object", "marquee", "template", "html", "body"});
}

// Whose content is text up to the matching end tag.
bool isRawText(std::string_view n)
{
    return oneOf(n, {"style", "textarea", "title", "xmp", "script", "noscript", "iframe", "noembed", "noframes"});
}

// Never shown: dropped with everything inside them. Scripts never run here; frames and objects
// never load; linked stylesheets are never fetched.
bool isDroppedWhole(std::string_view n)
{
    return oneOf(n,
                 {"script", "noscript", "iframe", "noembed", "noframes", "object", "embed", "applet", "template",
                  "link", "frameset", "frame"});
}

bool closesParagraph(std::string_view n)
{
    return oneOf(n, {"address",  "article",    "aside",  "blockquote", "center", "details", "dir", "div", "dl",
                     "fieldset", "figcaption", "figure", "footer",     "form",   "h1",      "h2",  "h3",  "h4",
                     "h5",       "h6",         "header", "hr",         "main",   "menu",    "nav", "ol",  "p",
                     "pre",      "section",    "table",  "ul",         "li",     "dd",      "dt"});
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Cuts at maxBytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view s, qsizetype maxBytes, bool &cut)
{
    if (static_cast<qsizetype>(s.size()) <= maxBytes) {
        cut = false;
        return s;
    }
    cut = true;
    size_t end = static_cast<size_t>(std::max<qsizetype>(0, maxBytes));
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return s.substr(0, end);
}

size_t findCaseless(std::string_view hay, std::string_view needle, size_t from)
{
    if (needle.empty() || hay.size() < needle.size())
        return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(hay[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// A first, tolerant pass over the raw text that keeps the parser itself away from pathological
// nesting (its scope checks walk the open-element stack, so very deep input costs quadratic time).
// It models the open elements roughly and errs on the deep side: formatting elements stay counted
// until their own end tag or the end of the cell they sit in, because the parser may re-open them.
class NestingFilter
{
public:
    NestingFilter(std::string_view in, int maxDepth)
        : m_in(in)
        , m_maxDepth(static_cast<size_t>(std::max(1, maxDepth)))
    {
        m_out.reserve(in.size());
    }

    std::string run(bool &dropped)
    {
        size_t i = 0;
        while (i < m_in.size()) {
            const size_t lt = m_in.find('<', i);
            if (lt == std::string_view::npos) {
                m_out.append(m_in.substr(i));
                break;
            }
            m_out.append(m_in.substr(i, lt - i));
            i = markup(lt);
        }
        dropped = m_dropped;
        return std::move(m_out);
    }

private:
    struct Open {
        std::string name;
        bool formatting;
    };

    // Handles the markup that starts at `lt`; returns where the text goes on.
    size_t markup(size_t lt)
    {
        const std::string_view rest = m_in.substr(lt);
        if (rest.substr(0, 4) == "<!--") {
            const size_t end = m_in.find("-->", lt + 4);
            return end == std::string_view::npos ? m_in.size() : end + 3;
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            const size_t end = m_in.find('>', lt + 2);
            return end == std::string_view::npos ? m_in.size() : end + 1;
        }
        const bool endTag = rest.size() >= 2 && rest[1] == '/';
        const size_t nameStart = lt + (endTag ? 2 : 1);
        if (nameStart >= m_in.size() || !isAsciiAlpha(m_in[nameStart])) {
            m_out.push_back('<');
            return lt + 1;
        }
        size_t p = nameStart;
        std::string name;
        while (p < m_in.size() && !isSpace(m_in[p]) && m_in[p] != '/' && m_in[p] != '>')
            name.push_back(lower(m_in[p++]));
        // Attributes: quoted values may hold '>'.
        char quote = 0;
        bool afterEquals = false; // a quote opens a value only right after '=' (and spaces)
        bool selfClosing = false;
        for (; p < m_in.size(); ++p) {
            const char c = m_in[p];
            if (quote) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (afterEquals && (c == '"' || c == '\'')) {
                quote = c;
                afterEquals = false;
                continue;
            }
            if (c == '=')
                afterEquals = true;
            else if (!isSpace(c))
                afterEquals = false;
            if (c == '>') {
                selfClosing = p > 0 && m_in[p - 1] == '/';
                break;
            }
        }
        if (p >= m_in.size()) {
            // An unfinished tag at the end: the parser drops it too.
            m_dropped = true;
            return m_in.size();
        }
        const size_t after = p + 1;
        const std::string_view tag = m_in.substr(lt, after - lt);
        if (endTag) {
            closeTo(name, true);
            m_out.append(tag);
            return after;
        }
        return startTag(name, tag, selfClosing, after);
    }

    size_t startTag(const std::string &name, std::string_view tag, bool selfClosing, size_t after)
    {
        if (name == "plaintext") {
            m_out.append(tag);
            m_out.append(m_in.substr(after));
            return m_in.size();
        }
        if (isRawText(name)) {
            const std::string close = "</" + name;
            const size_t end = findCaseless(m_in, close, after);
            const size_t contentEnd = end == std::string_view::npos ? m_in.size() : end;
            size_t next = m_in.size();
            if (end != std::string_view::npos) {
                const size_t gt = m_in.find('>', end);
                next = gt == std::string_view::npos ? m_in.size() : gt + 1;
            }
            if (isDroppedWhole(name) || m_stack.size() >= m_maxDepth) {
                m_dropped = m_dropped || !isDroppedWhole(name);
                return next;
            }
            m_out.append(tag);
            m_out.append(m_in.substr(after, contentEnd - after));
            m_out.append("</" + name + ">");
            return next;
        }
        if (isVoid(name) || (selfClosing && inForeignContent())) {
            m_out.append(tag);
            return after;
        }
        closeImplied(name);
        if (m_stack.size() >= m_maxDepth) {
            m_dropped = true;
            return after;
        }
        m_stack.push_back({name, isFormatting(name)});
        m_out.append(tag);
        return after;
    }

    bool inForeignContent() const
    {
        return std::any_of(m_stack.begin(), m_stack.end(),
                           [](const Open &o) { return o.name == "svg" || o.name == "math"; });
    }

    // The start tags that close an open sibling without an end tag.
    void closeImplied(const std::string &name)
    {
        auto closeNearest = [this](std::initializer_list<std::string_view> targets,
                                   std::initializer_list<std::string_view> barriers) {
            for (size_t i = m_stack.size(); i-- > 0;) {
                if (oneOf(m_stack[i].name, barriers))
                    return;
                if (oneOf(m_stack[i].name, targets)) {
                    popFrom(i, isScopeMarker(m_stack[i].name));
                    return;
                }
            }
        };
        if (name == "td" || name == "th")
            closeNearest({"td", "th"}, {"tr", "table"});
        else if (name == "tr")
            closeNearest({"tr"}, {"table"});
        else if (name == "tbody" || name == "thead" || name == "tfoot")
            closeNearest({"tbody", "thead", "tfoot"}, {"table"});
        else if (name == "option")
            closeNearest({"option"}, {"select", "table"});
        if (name == "li")
            closeNearest({"li"}, {"ul", "ol", "table", "td", "th"});
        else if (name == "dt" || name == "dd")
            closeNearest({"dt", "dd"}, {"dl", "table", "td", "th"});
        if (closesParagraph(name))
            closeNearest({"p"}, {"table", "td", "th", "button"});
    }

    void closeTo(const std::string &name, bool explicitEnd)
    {
        for (size_t i = m_stack.size(); i-- > 0;) {
            if (m_stack[i].name != name)
                continue;
            if (explicitEnd && m_stack[i].formatting) {
                m_stack.erase(m_stack.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            popFrom(i, isScopeMarker(name));
            return;
        }
    }

    // Pops the element at `index` and everything above it, keeping formatting elements unless the
    // closed element bounds them.
    void popFrom(size_t index, bool clearFormatting)
    {
        std::vector<Open> kept;
        if (!clearFormatting) {
            for (size_t k = index + 1; k < m_stack.size(); ++k) {
                if (m_stack[k].formatting)
                    kept.push_back(m_stack[k]);
            }
        }
        m_stack.resize(index);
        for (auto &o : kept)
            m_stack.push_back(std::move(o));
    }

    std::string_view m_in;
    size_t m_maxDepth;
    std::string m_out;
    std::vector<Open> m_stack;
    bool m_dropped = false;
};

// "font-size: 0", as mail writes it to close the gaps between inline-block columns, never reaches the
// container: the layout engine takes a zero size as "the default size". One pixel does reach it,
// and the container lays text of that size out as taking no room (a 1 px text is never legible).
std::string zeroFontSizeAsOnePixel(std::string_view css)
{
    std::string out;
    out.reserve(css.size() + 8);
    size_t i = 0;
    while (i < css.size()) {
        const size_t at = findCaseless(css, "font-size", i);
        if (at == std::string_view::npos) {
            out.append(css.substr(i));
            break;
        }
        size_t p = at + 9;
        while (p < css.size() && isSpace(css[p]))
            ++p;
        if (p >= css.size() || css[p] != ':') {
            out.append(css.substr(i, p - i));
            i = p;
            continue;
        }
        ++p;
        while (p < css.size() && isSpace(css[p]))
            ++p;
        // A zero: "0", "0.0", with or without a unit.
        size_t end = p;
        bool digits = false;
        while (end < css.size() && (css[end] == '0' || css[end] == '.')) {
            digits = digits || css[end] == '0';
            ++end;
        }
        const bool numberEnds = end >= css.size() || !std::isdigit(static_cast<unsigned char>(css[end]));
        size_t unitEnd = end;
        while (unitEnd < css.size() && (std::isalpha(static_cast<unsigned char>(css[unitEnd])) || css[unitEnd] == '%'))
            ++unitEnd;
        if (digits && numberEnds) {
            out.append(css.substr(i, p - i)).append("1px");
            i = unitEnd;
        } else {
            out.append(css.substr(i, p - i));
            i = p;
        }
    }
    return out;
}

// Serialises the parsed tree back to HTML within the limits. Walks with an explicit stack so deep
// trees cannot exhaust the call stack here.
class Serializer
{
public:
    Serializer(const HtmlLimits &limits, std::string &out)
        : m_limits(limits)
        , m_out(out)
    {
    }

    // The tags, classes and ids in the tree, for pruning its style sheets.
    void collectNames(GumboNode *root)
    {
        std::vector<GumboNode *> stack{root};
        while (!stack.empty()) {
            GumboNode *node = stack.back();
            stack.pop_back();
            if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
                continue;
            const GumboElement &el = node->v.element;
            DocumentNames::Element names;
            names.tag = tagName(el);
            auto words = [](const char *value, std::vector<std::string> &into) {
                std::string word;
                for (const char *p = value;; ++p) {
                    if (!*p || isSpace(*p)) {
                        if (!word.empty())
                            into.push_back(std::exchange(word, {}));
                        if (!*p)
                            break;
                    } else {
                        word.push_back(lower(*p));
                    }
                }
            };
            if (const GumboAttribute *a = gumbo_get_attribute(&el.attributes, "class"); a && a->value)
                words(a->value, names.classes);
            if (const GumboAttribute *a = gumbo_get_attribute(&el.attributes, "id"); a && a->value) {
                std::vector<std::string> ids;
                words(a->value, ids);
                // An id with spaces matches no selector; the first word keeps the old leniency.
                if (!ids.empty())
                    names.id = ids.front();
            }
            m_names.addElement(std::move(names));
            for (unsigned i = 0; i < el.children.length; ++i)
                stack.push_back(static_cast<GumboNode *>(el.children.data[i]));
        }
    }

    bool run(GumboNode *root)
    {
        collectNames(root);
        struct Frame {
            GumboNode *node;
            unsigned next;
            bool emitted;     // its tags are written
            bool table;       // it pushed a table state
            bool flattened;   // a table too deep, written as plain blocks
            std::string name; // tag name when emitted
        };
        std::vector<Frame> frames;
        auto enter = [&](GumboNode *node) {
            if (m_nodes >= m_limits.maxNodes) {
                m_truncated = true;
                return false;
            }
            // Whitespace between table rows, list items and the like is never shown; dropping it
            // spares the layout engine thousands of empty elements in indented mail.
            if (node->type == GUMBO_NODE_WHITESPACE && !frames.empty()
                && oneOf(
                    frames.back().name,
                    {"html", "head", "table", "thead", "tbody", "tfoot", "tr", "colgroup", "ul", "ol", "dl", "select"})
                && frames.back().emitted)
                return true;
            // So is whitespace between blocks (or at the edge of a block next to one): every element
            // less to style and lay out counts, and templates indent deeply.
            if (node->type == GUMBO_NODE_WHITESPACE && !frames.empty() && frames.back().emitted
                && isBlockContainer(frames.back().name) && blockOrEdge(node, -1) && blockOrEdge(node, 1))
                return true;
            if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE
                || node->type == GUMBO_NODE_CDATA) {
                ++m_nodes;
                text(node);
                return true;
            }
            if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
                return true;
            const GumboElement &el = node->v.element;
            if (el.tag_namespace != GUMBO_NAMESPACE_HTML)
                return true;
            std::string name = tagName(el);
            if (name.empty() || isDroppedWhole(name))
                return true;
            Frame frame{node, 0, false, false, false, name};
            if (name == "table" && (m_flatTables > 0 || m_tableDepth >= m_limits.maxTableDepth)) {
                frame.flattened = true;
                ++m_flatTables;
                m_truncated = true;
            }
            if (m_flatTables > 0 && isTablePart(name)) {
                if (name == "col" || name == "colgroup")
                    return true;
                name = "div";
                frame.name = name;
            }
            std::string extra;
            if (!tableAllows(name, el, extra)) {
                m_truncated = true;
                return true;
            }
            if (m_depth < m_limits.maxDepth) {
                ++m_nodes;
                ++m_depth;
                frame.emitted = true;
                openTag(name, el, extra);
                if (name == "table") {
                    m_tables.push_back({});
                    m_tables.back().cellPadding = std::clamp(attrInt(el, "cellpadding", -1), -1, 256);
                    frame.table = true;
                    ++m_tableDepth;
                }
                if (isVoid(name)) {
                    --m_depth;
                    return true;
                }
            } else {
                m_truncated = true;
                // A style sheet or title that cannot keep its tag must not turn into visible text.
                if (isRawText(name))
                    return true;
            }
            frames.push_back(std::move(frame));
            return true;
        };

        if (!enter(root))
            return m_truncated;
        while (!frames.empty()) {
            Frame &top = frames.back();
            const GumboVector &children = top.node->v.element.children;
            if (top.next < children.length) {
                GumboNode *child = static_cast<GumboNode *>(children.data[top.next++]);
                m_rawParent = isRawTextParent(top);
                m_styleParent = top.name == "style";
                if (!enter(child))
                    break;
                continue;
            }
            if (top.emitted) {
                m_out.append("</").append(top.name).append(">");
                --m_depth;
            }
            if (top.table) {
                m_tables.pop_back();
                --m_tableDepth;
            }
            if (top.flattened)
                --m_flatTables;
            frames.pop_back();
        }
        // Close whatever the node budget left open.
        while (!frames.empty()) {
            if (frames.back().emitted)
                m_out.append("</").append(frames.back().name).append(">");
            frames.pop_back();
        }
        return m_truncated;
    }

private:
    struct TableState {
        long long rows = 0;
        long long maxCols = 0;
        long long cols = 0;
        /** The table's `cellpadding` in pixels; -1 when not given. */
        int cellPadding = -1;
    };

    // Containers whose whitespace collapses away when it sits between blocks.
    static bool isBlockContainer(std::string_view n)
    {
        return oneOf(n, {"body",    "div",     "td",     "th",      "center",   "li",     "blockquote",
                         "section", "article", "header", "footer",  "main",     "nav",    "aside",
                         "form",    "dd",      "figure", "address", "fieldset", "caption"});
    }

    // Whether the sibling before (-1) or after (+1) a node, comments aside, is a block or missing.
    // A block styled inline keeps the whitespace around it (it may be a gap between columns).
    static bool blockOrEdge(GumboNode *node, int direction)
    {
        GumboNode *parent = node->parent;
        if (!parent || (parent->type != GUMBO_NODE_ELEMENT && parent->type != GUMBO_NODE_TEMPLATE))
            return false;
        const GumboVector &siblings = parent->v.element.children;
        for (long i = static_cast<long>(node->index_within_parent) + direction;
             i >= 0 && i < static_cast<long>(siblings.length); i += direction) {
            const auto *sibling = static_cast<GumboNode *>(siblings.data[i]);
            if (sibling->type == GUMBO_NODE_COMMENT)
                continue;
            if (sibling->type != GUMBO_NODE_ELEMENT)
                return false;
            const GumboElement &el = sibling->v.element;
            if (el.tag_namespace != GUMBO_NAMESPACE_HTML
                || !oneOf(gumbo_normalized_tagname(el.tag),
                          {"div",     "p",       "table",    "center", "h1",    "h2",         "h3",    "h4",
                           "h5",      "h6",      "ul",       "ol",     "dl",    "blockquote", "hr",    "pre",
                           "section", "article", "header",   "footer", "main",  "nav",        "aside", "form",
                           "address", "figure",  "fieldset", "style",  "title", "meta",       "link",  "script"}))
                return false;
            const GumboAttribute *style = gumbo_get_attribute(&el.attributes, "style");
            return !style || !style->value || std::string_view(style->value).find("inline") == std::string_view::npos;
        }
        return true;
    }

    static bool isTablePart(std::string_view n)
    {
        return oneOf(n, {"table", "thead", "tbody", "tfoot", "tr", "td", "th", "caption", "col", "colgroup"});
    }

    template<class Frame>
    static bool isRawTextParent(const Frame &f)
    {
        return f.name == "style" || f.name == "xmp" || f.name == "plaintext";
    }

    static std::string tagName(const GumboElement &el)
    {
        if (el.tag != GUMBO_TAG_UNKNOWN)
            return gumbo_normalized_tagname(el.tag);
        GumboStringPiece piece = el.original_tag;
        if (!piece.data || piece.length == 0)
            return {};
        gumbo_tag_from_original_text(&piece);
        std::string name;
        for (size_t i = 0; i < piece.length; ++i) {
            const char c = lower(piece.data[i]);
            const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
            if (!ok || (i == 0 && !isAsciiAlpha(c)))
                return {};
            name.push_back(c);
        }
        return name;
    }

    static int attrInt(const GumboElement &el, const char *attr, int fallback)
    {
        const GumboAttribute *a = gumbo_get_attribute(&el.attributes, attr);
        if (!a || !a->value)
            return fallback;
        std::string_view v(a->value);
        while (!v.empty() && isSpace(v.front()))
            v.remove_prefix(1);
        long long n = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec == std::errc::result_out_of_range)
            return v.starts_with('-') ? 0 : std::numeric_limits<int>::max();
        if (ec != std::errc() || ptr == v.data())
            return fallback;
        return static_cast<int>(
            std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    // Keeps a table's grid within bounds and clamps spans; `extra` receives replacement attributes.
    bool tableAllows(const std::string &name, const GumboElement &el, std::string &extra)
    {
        if (name != "tr" && name != "td" && name != "th")
            return true;
        if (m_tables.empty())
            return true;
        TableState &t = m_tables.back();
        const long long budget = m_limits.maxTableSlots;
        if (name == "tr") {
            if ((t.rows + 1) * std::max<long long>(t.maxCols, 1) > budget)
                return false;
            ++t.rows;
            t.cols = 0;
            return true;
        }
        const int span = std::clamp(attrInt(el, "colspan", 1), 1, m_limits.maxColspan);
        const int rowspan = std::clamp(attrInt(el, "rowspan", 1), 0, 65534);
        const long long cols = t.cols + span;
        if (std::max<long long>(t.rows, 1) * std::max(t.maxCols, cols) > budget)
            return false;
        t.cols = cols;
        t.maxCols = std::max(t.maxCols, cols);
        extra = " colspan=\"" + std::to_string(span) + "\" rowspan=\"" + std::to_string(rowspan) + "\"";
        return true;
    }

    static bool validAttrName(const char *name)
    {
        if (!name || !*name)
            return false;
        for (const char *p = name; *p; ++p) {
            const char c = *p;
            if (isSpace(c) || c == '"' || c == '\'' || c == '/' || c == '<' || c == '=' || c == '>' || c == '`')
                return false;
        }
        return true;
    }

    // The old `background` attribute (tables, cells, body) as the style it stands for; it goes before
    // the element's own style so that one still wins.
    static std::string backgroundStyle(const std::string &name, const GumboElement &el)
    {
        if (!oneOf(name, {"table", "td", "th", "tr", "body"}))
            return {};
        const GumboAttribute *a = gumbo_get_attribute(&el.attributes, "background");
        if (!a || !a->value || !*a->value)
            return {};
        std::string url;
        for (const char *p = a->value; *p; ++p) {
            const char c = *p;
            if (c == '\'' || c == '"' || c == '(' || c == ')' || c == '\\' || isSpace(c)) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                url += hex;
            } else {
                url.push_back(c);
            }
        }
        return "background-image:url('" + url + "');";
    }

    void openTag(const std::string &name, const GumboElement &el, const std::string &extra)
    {
        m_out.append("<").append(name);
        const bool cell = !extra.empty();
        // The table's cellpadding, which the layout engine does not read, as the cell's padding.
        std::string background = backgroundStyle(name, el);
        if ((name == "td" || name == "th") && !m_tables.empty() && m_tables.back().cellPadding >= 0)
            background.insert(0, "padding:" + std::to_string(m_tables.back().cellPadding) + "px;");
        bool styled = false;
        for (unsigned i = 0; i < el.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(el.attributes.data[i]);
            if (!validAttrName(a->name))
                continue;
            if (cell && (std::strcmp(a->name, "colspan") == 0 || std::strcmp(a->name, "rowspan") == 0))
                continue;
            if (!background.empty() && std::strcmp(a->name, "style") == 0) {
                m_out.append(" style=\"");
                escape(background, true);
                escape(zeroFontSizeAsOnePixel(a->value ? std::string_view(a->value) : std::string_view()), true);
                m_out.append("\"");
                styled = true;
                continue;
            }
            m_out.append(" ").append(a->name).append("=\"");
            if (std::strcmp(a->name, "style") == 0 && a->value)
                escape(zeroFontSizeAsOnePixel(a->value), true);
            else
                escape(a->value ? std::string_view(a->value) : std::string_view(), true);
            m_out.append("\"");
        }
        if (!background.empty() && !styled) {
            m_out.append(" style=\"");
            escape(background, true);
            m_out.append("\"");
        }
        m_out.append(extra).append(">");
    }

    void text(GumboNode *node)
    {
        const char *t = node->v.text.text;
        if (!t)
            return;
        if (m_styleParent && m_limits.pruneStyles)
            m_out.append(zeroFontSizeAsOnePixel(pruneStylesheet(t, m_names)));
        else if (m_styleParent)
            m_out.append(zeroFontSizeAsOnePixel(t));
        else if (m_rawParent)
            m_out.append(t);
        else
            escape(t, false);
    }

    void escape(std::string_view s, bool attribute)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '&')
                m_out.append("&amp;");
            else if (c == '"' && attribute)
                m_out.append("&quot;");
            else if ((c == '<' || c == '>') && !attribute)
                m_out.append(c == '<' ? "&lt;" : "&gt;");
            else if (c == '\0')
                continue;
            else
                m_out.push_back(c);
        }
    }

    const HtmlLimits &m_limits;
    std::string &m_out;
    std::vector<TableState> m_tables;
    int m_tableDepth = 0;
    int m_flatTables = 0;
    int m_depth = 0;
    int m_nodes = 0;
    bool m_truncated = false;
    bool m_rawParent = false;
    bool m_styleParent = false;

public:
    DocumentNames m_names;
};

} // namespace

PreparedHtml prepareHtml(std::string_view utf8, const HtmlLimits &limits)
{
    PreparedHtml result;
    bool cut = false;
    const std::string_view kept = cutUtf8(utf8, limits.maxBytes, cut);
    bool dropped = false;
    // The first pass allows some slack over the exact cap the serialiser applies.
    const std::string filtered = NestingFilter(kept, limits.maxDepth * 2 + 16).run(dropped);

    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    std::unique_ptr<GumboOutput, void (*)(GumboOutput *)> output(
        gumbo_parse_with_options(&options, filtered.data(), filtered.size()),
        [](GumboOutput *o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
    result.html.reserve(filtered.size() + 64);
    bool truncated = true;
    if (output) {
        Serializer serializer(limits, result.html);
        truncated = serializer.run(output->root);
        // Tables too deep for the limits are written as divs, which the tree itself may lack.
        serializer.m_names.tags.insert("div");
        result.tags.assign(serializer.m_names.tags.begin(), serializer.m_names.tags.end());
        std::sort(result.tags.begin(), result.tags.end());
    }
    result.truncated = cut || dropped || truncated;
    return result;
}

PreparedHtml prepareHtml(const QString &html, const HtmlLimits &limits)
{
    // Convert no more than can be kept: four bytes per UTF-16 unit at worst.
    const qsizetype units = std::min<qsizetype>(html.size(), limits.maxBytes + 4);
    const QByteArray utf8 = QStringView(html).left(units).toUtf8();
    PreparedHtml result = prepareHtml(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), limits);
    result.truncated = result.truncated || units < html.size();
    return result;
}
