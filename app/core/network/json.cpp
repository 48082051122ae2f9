// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/json.h"

namespace json {

std::optional<Json> parse(const QByteArray &bytes)
{
    Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray dump(const Json &value)
{
    // Replace invalid UTF-8 rather than throwing: a body must always be producible.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace json
