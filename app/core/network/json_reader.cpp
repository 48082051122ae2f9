// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/json_reader.h"

namespace json {

// Pulls typed values out of parsed JSON. The keyed readers look their key up through `field`,
// which folds absent and null into a null pointer, and then fall back, report absence or fail. A
// failure goes through `formatError`, which throws, so the code after such a call can rely on the
// check having passed.
void formatError(const char *key, const char *what)
{
    throw JsonFormatError{QStringLiteral("\"%1\": %2").arg(QLatin1String(key), QLatin1String(what))};
}

void requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        formatError(what, "not an object");
}

const Json *field(const Json &object, const char *key)
{
    // find() on a value that is not an object returns end(), so every key reads as absent there;
    // requireObject is what tells the two cases apart.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // Points into `object`, so it is valid only while that value lives unchanged.
    return &*it;
}

QString toText(const Json &value, const char *key)
{
    if (!value.is_string())
        formatError(key, "not a string");
    // The type check must come first: get_ref on another type throws the library's own exception,
    // not JsonFormatError.
    return qstr(value.get_ref<const std::string &>());
}

QString text(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = field(object, key);
    return value ? toText(*value, key) : fallback;
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return std::nullopt;
    return toText(*value, key);
}

QString requiredText(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        formatError(key, "missing");
    return toText(*value, key);
}

bool flag(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        formatError(key, "not a boolean");
    return value->get<bool>();
}

const Json *array(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (value && !value->is_array())
        formatError(key, "not an array");
    return value;
}

} // namespace json
