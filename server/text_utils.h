// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** @brief Lower case without accents ("Ação" gives "acao"), the form every search compares. */
[[nodiscard]] std::string foldText(std::string_view text);

[[nodiscard]] std::string asciiLower(std::string_view text);
[[nodiscard]] std::string trimmed(std::string_view text);

/** @brief Readable text of an HTML fragment: tags dropped, style and script skipped, entities decoded. */
[[nodiscard]] std::string htmlToText(std::string_view html);

struct StrippedHtml {
    std::string html;
    int removed = 0;
};

/** @brief Removes every <img> whose source is fetched from the network (http, https or //). */
[[nodiscard]] StrippedHtml stripRemoteImages(std::string_view html);

/** @brief "2024-05-01T12:30:00Z" for a Unix time. */
[[nodiscard]] std::string isoDate(std::int64_t unixTime);

/** @brief Reads an ISO 8601 date-time; a value without a zone is taken as UTC. */
[[nodiscard]] std::optional<std::int64_t> parseIsoDate(std::string_view text);

/** @brief Local midnight of a "dd/mm/aaaa" date, in the service's time zone. */
[[nodiscard]] std::optional<std::int64_t> parseDayMonthYear(std::string_view text);

/** @brief name@domain.tld without white space and with exactly one at sign. */
[[nodiscard]] bool looksLikeAddress(std::string_view text);

/** @brief The part after the last at sign, or empty. */
[[nodiscard]] std::string domainOf(std::string_view address);

/** @brief Standard Base64 (padding and line breaks allowed); none when the text is not Base64. */
[[nodiscard]] std::optional<std::string> decodeBase64(std::string_view text);
[[nodiscard]] std::string encodeBase64(std::string_view bytes);
