// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

/** @brief An answer that cannot be read; `detail` names what was wrong (for tests, never for users). */
struct JsonFormatError {
    QString detail;
};

/**
 * Field readers shared by the wire models. Absent and null keys count as absent; a value of the
 * wrong JSON type throws JsonFormatError, which the repositories turn into a Failure.
 */
namespace json {

[[noreturn]] void formatError(const char *key, const char *what);

/** @brief Fails unless `value` is an object; `what` names it in the error. */
void requireObject(const Json &value, const char *what);

/** @brief The value under `key`, or null when it is absent or null. */
[[nodiscard]] const Json *field(const Json &object, const char *key);

[[nodiscard]] QString toText(const Json &value, const char *key);
[[nodiscard]] QString text(const Json &object, const char *key, const QString &fallback = QString());
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
[[nodiscard]] QString requiredText(const Json &object, const char *key);
[[nodiscard]] bool flag(const Json &object, const char *key);
/** @brief The array under `key`, or null when absent; anything but an array fails. */
[[nodiscard]] const Json *array(const Json &object, const char *key);

/** @brief A number of any JSON kind, truncated toward zero and held to T's range. */
template<class T>
T toInteger(const Json &value, const char *key)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                             : static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d))
            return 0;
        const double truncated = std::trunc(d);
        if (truncated <= static_cast<double>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (truncated >= static_cast<double>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(truncated);
    }
    formatError(key, "not a number");
}

template<class T>
T integer(const Json &object, const char *key, T fallback)
{
    const Json *value = field(object, key);
    return value ? toInteger<T>(*value, key) : fallback;
}

template<class T>
T requiredInteger(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        formatError(key, "missing");
    return toInteger<T>(*value, key);
}

} // namespace json
