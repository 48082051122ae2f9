// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

/** Key order matters both ways: tab counts keep the service's order, request bodies list keys in a fixed order. */
using Json = nlohmann::ordered_json;

namespace json {

[[nodiscard]] inline std::string str(const QString &s)
{
    return s.toStdString();
}

[[nodiscard]] inline QString qstr(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

/** @brief Parses UTF-8 JSON text; none when it is not valid JSON. */
[[nodiscard]] std::optional<Json> parse(const QByteArray &bytes);

/** @brief Compact UTF-8 JSON text of a value. */
[[nodiscard]] QByteArray dump(const Json &value);

} // namespace json
