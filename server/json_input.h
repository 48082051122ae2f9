// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

// Readers of request bodies. Absent and null keys give none; a value of another JSON type is a 400
// naming the key, so the client learns which field it got wrong.

/** @brief Parses a request body that must be one JSON object; an empty body is an empty object. */
[[nodiscard]] Json parseObjectBody(std::string_view body);

[[nodiscard]] std::optional<std::string> optString(const Json &object, const char *key);
[[nodiscard]] std::string requireString(const Json &object, const char *key);
[[nodiscard]] std::optional<bool> optBool(const Json &object, const char *key);
[[nodiscard]] std::optional<std::int64_t> optInteger(const Json &object, const char *key);
[[nodiscard]] std::int64_t requireInteger(const Json &object, const char *key);
/** @brief The array under key, or none; each element is left to the caller. */
[[nodiscard]] const Json *optArray(const Json &object, const char *key);
[[nodiscard]] const Json *optObject(const Json &object, const char *key);

/** @brief A JSON number that is a whole value (12 or 12.0), as the client's integers may be sent. */
[[nodiscard]] std::optional<std::int64_t> wholeNumber(const Json &value);

/** @brief JSON text that never throws, replacing invalid UTF-8 from stored data. */
[[nodiscard]] std::string dumpJson(const Json &value);
