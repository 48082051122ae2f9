// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_query.h"

#include "api_error.h"
#include "text_utils.h"

#include <cctype>

namespace {

// Turns the text of the search box into a SearchQuery. The text is folded first, so keywords and
// terms are compared without case or accents, then split into tokens at spaces outside quotes.
// parse() walks the tokens and sorts each into a flag, a date limit, a field term or a free word.
// Quote marks vanish in the split but keep their spaces: de:"ana souza" becomes the single token
// "de:ana souza".
std::vector<std::string> tokenize(const std::string &text)
{
    std::vector<std::string> tokens;
    std::string current;
    bool inQuotes = false;
    bool hasToken = false;
    for (const char c : text) {
        if (c == '"') {
            // A quote also starts a token, so "" yields an empty one; an unclosed quote runs to
            // the end of the text.
            inQuotes = !inQuotes;
            hasToken = true;
        } else if (!inQuotes && std::isspace(static_cast<unsigned char>(c))) {
            if (hasToken)
                tokens.push_back(current);
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (hasToken)
        tokens.push_back(current);
    return tokens;
}

std::int64_t dayStart(const std::string &value, const char *keyword)
{
    // Gives local midnight of the day; the error names the keyword as the user typed it.
    const auto day = parseDayMonthYear(value);
    if (!day)
        badRequest(std::string("Data inválida em \"") + keyword + "\": use dd/mm/aaaa.", "invalid_search_date");
    return *day;
}

} // namespace

SearchQuery SearchQuery::parse(std::string_view text)
{
    SearchQuery query;
    const std::vector<std::string> tokens = tokenize(foldText(text));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string &token = tokens[i];
        const bool hasNext = i + 1 < tokens.size();
        // Folding has already turned "não" into "nao". Quoted as one phrase, "nao lidos" is a
        // single token and stays a free word.
        if (token == "nao" && hasNext && tokens[i + 1] == "lidos") {
            query.unreadOnly = true;
            ++i;
            continue;
        }
        if (token == "com" && hasNext && tokens[i + 1] == "anexo") {
            query.withAttachments = true;
            ++i;
            continue;
        }
        const std::size_t colon = token.find(':');
        // An unknown prefix is no error: "re:ata" falls through and is searched as a free word.
        const std::string keyword = colon == std::string::npos ? std::string() : token.substr(0, colon);
        if (keyword == "de" || keyword == "para" || keyword == "assunto" || keyword == "depois" || keyword == "antes") {
            std::string value = trimmed(token.substr(colon + 1));
            // "de: ana" (a space after the colon) takes the next word as the value.
            if (value.empty() && hasNext)
                value = trimmed(tokens[++i]);
            // A keyword with nothing after it is ignored. For dates, a repeated keyword replaces
            // the earlier value, while field terms add up.
            if (value.empty())
                continue;
            if (keyword == "de")
                query.from.push_back(value);
            else if (keyword == "para")
                query.to.push_back(value);
            else if (keyword == "assunto")
                query.subject.push_back(value);
            else if (keyword == "depois")
                query.after = dayStart(value, "depois:");
            else
                query.before = dayStart(value, "antes:");
            continue;
        }
        const std::string word = trimmed(token);
        if (!word.empty())
            query.words.push_back(word);
    }
    return query;
}

bool SearchQuery::empty() const
{
    return words.empty() && from.empty() && to.empty() && subject.empty() && !unreadOnly && !withAttachments && !after
        && !before;
}
