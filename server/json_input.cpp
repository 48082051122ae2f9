// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_input.h"

#include "api_error.h"

#include <cmath>

namespace {

[[noreturn]] void wrongType(const char *key, const char *what)
{
    badRequest(std::string("O campo \"") + key + "\" deve ser " + what + ".", "invalid_field");
}

// Treats null as absent for all the readers below. The pointer leads into the object, so it holds
// only while the object lives unchanged.
const Json *find(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

Json parseObjectBody(std::string_view body)
{
    // A body of only blanks counts as empty too; the parser would reject it.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Json::object();
    // With exceptions off, bad syntax gives a discarded value, which becomes a 400 here instead of
    // a parser exception.
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded())
        badRequest("O corpo da requisição não é um JSON válido.", "invalid_json");
    if (!parsed.is_object())
        badRequest("O corpo da requisição deve ser um objeto JSON.", "invalid_json");
    return parsed;
}

std::optional<std::string> optString(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "um texto");
    return value->get<std::string>();
}

// Only an absent or null key is refused; an empty string passes, so a caller that needs some text
// must check for it.
std::string requireString(const Json &object, const char *key)
{
    auto value = optString(object, key);
    if (!value)
        badRequest(std::string("Informe o campo \"") + key + "\".", "missing_field");
    return *value;
}

std::optional<bool> optBool(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        wrongType(key, "verdadeiro ou falso");
    return value->get<bool>();
}

std::optional<std::int64_t> wholeNumber(const Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Below 9.0e15 a double holds each whole number exactly and the cast cannot overflow. 12.0
        // gives 12, while 12.5 and 1e16 give none.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::int64_t> optInteger(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    // The string "12" is refused just like 12.5: text is not converted to a number.
    const auto number = wholeNumber(*value);
    if (!number)
        wrongType(key, "um número inteiro");
    return number;
}

// Zero is a value like any other here; only an absent or null key counts as missing.
std::int64_t requireInteger(const Json &object, const char *key)
{
    const auto value = optInteger(object, key);
    if (!value)
        badRequest(std::string("Informe o campo \"") + key + "\".", "missing_field");
    return *value;
}

const Json *optArray(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (value && !value->is_array())
        wrongType(key, "uma lista");
    return value;
}

const Json *optObject(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (value && !value->is_object())
        wrongType(key, "um objeto");
    return value;
}

std::string dumpJson(const Json &value)
{
    // The -1 indent keeps the text on one line, as EventHub::frame() needs. The replace handler
    // writes U+FFFD for bad bytes where the default one would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
