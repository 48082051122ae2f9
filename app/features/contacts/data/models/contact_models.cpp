// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/contacts/data/models/contact_models.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using json::field;
using json::text;

/** Nesting depth of a value, found without recursion (writing a value out recurses per level). */
int depthOf(const Json &value, int limit)
{
    // The stack holds pointers into `value`, with the root counted as depth 1, so 12 and [] both
    // give 1 and [[1]] gives 3.
    std::vector<std::pair<const Json *, int>> pending{{&value, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Ends at the first node past the limit, so a result above `limit` means "too deep" and is
        // not the full depth.
        if (deepest > limit)
            return deepest;
        if (node->is_structured()) {
            for (const Json &child : *node)
                pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

/** A text as it is; any other value in its JSON form (12 gives "12"); none gives empty. */
QString anyText(const Json &object, const char *key)
{
    constexpr int maxDepth = 32;
    const Json *value = field(object, key);
    if (!value)
        return QString();
    if (value->is_string())
        return json::qstr(value->get_ref<const std::string &>());
    // Must come before `dump`, which recurses once per level: 32 levels still pass, 33 end in a
    // format error.
    if (depthOf(*value, maxDepth) > maxDepth)
        json::formatError(key, "nested too deeply");
    // An indent of -1 writes the value on one line, and `replace` puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return json::qstr(value->dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

Contact ContactModels::contact(const Json &json)
{
    if (!json.is_object())
        json::formatError("contact", "not an object");
    Contact c;
    c.id = anyText(json, "id");
    c.name = text(json, "nome");
    if (const Json *emails = field(json, "emails")) {
        if (!emails->is_array())
            json::formatError("emails", "not an array");
        // One entry that is not a string rejects the whole contact, and through `contacts` the
        // whole answer.
        for (const Json &email : *emails) {
            if (!email.is_string())
                json::formatError("emails", "not a string");
            c.emails.append(json::qstr(email.get_ref<const std::string &>()));
        }
    }
    c.company = text(json, "empresa");
    return c;
}

QList<Contact> ContactModels::contacts(const Json &json)
{
    if (!json.is_object())
        json::formatError("contacts answer", "not an object");
    QList<Contact> out;
    const Json *items = field(json, "items");
    if (!items)
        return out;
    if (!items->is_array())
        json::formatError("items", "not an array");
    // An error in one item leaves the loop at once, so a caller gets the full list in the answer's
    // order or none.
    for (const Json &item : *items)
        out.append(contact(item));
    return out;
}
