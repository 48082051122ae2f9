// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/**
 * @brief A search text split into its terms, all folded (lower case, no accents).
 *
 * Free words match subject, sender and body; "de:", "para:" and "assunto:" limit a term to the
 * sender, the recipients or the subject; "não lidos", "com anexo", "depois:" and "antes:" filter.
 * A value may be quoted ("de:\"ana souza\""). All terms must match.
 */
struct SearchQuery {
    std::vector<std::string> words;
    std::vector<std::string> from;
    std::vector<std::string> to;
    std::vector<std::string> subject;
    bool unreadOnly = false;
    bool withAttachments = false;
    std::optional<std::int64_t> after;  ///< on or after this local midnight
    std::optional<std::int64_t> before; ///< before this local midnight

    /** @brief Parses the text; throws ApiError (400) for a date that is not dd/mm/aaaa. */
    [[nodiscard]] static SearchQuery parse(std::string_view text);

    [[nodiscard]] bool empty() const;
};
