// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_utils.h"

#include <sodium.h>

#include <array>
#include <cctype>
#include <ctime>

namespace {

// Folding of U+00C0..U+00FF; an empty entry keeps the character as it is.
constexpr std::array<const char *, 64> kLatin1Fold = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e",  "e",  "e", "e", "i", "i", "i", "i", "d",  "n", "o",  "o", "o", "o",
    "o", "",  "o", "u", "u", "u", "u",  "y", "th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e",  "e", "e", "e",
    "i", "i", "i", "i", "d", "n", "o",  "o", "o",  "o",  "o", "",  "o", "u", "u", "u", "u",  "y", "th", "y",
};

// Writes one code point as one to four UTF-8 bytes. U+00E7 takes the second branch: 0xE7 >> 6 is
// 3, giving 0xC3, and the low six bits 0x27 give 0xA7. It does not check the value, so callers
// filter surrogates and values above 0x10FFFF where these could occur.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at i; none (and i moved on by one byte) for a malformed sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t &i)
{
    // The caller must make sure that i is inside the text.
    const auto byte = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (byte < 0x80) {
        ++i;
        return byte;
    } else if ((byte & 0xE0) == 0xC0) {
        extra = 1;
        cp = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
        extra = 2;
        cp = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
        extra = 3;
        cp = byte & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
        ++i;
        return std::nullopt;
    }
    // i + extra is the index of the last byte needed. In a text of 5 bytes, a two-byte lead at
    // index 4 would need index 5, so it is malformed.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character right after it survives: in C3 41
            // the C3 is dropped and the next call reads "A".
            ++i;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: C3 A3 starts as 3 and becomes (3 << 6) | 0x23 =
        // 0xE3, which is "ã".
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: std::tolower is undefined for the negative values that a plain char
        // may hold in UTF-8 text.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from)
{
    // Adding on the left avoids an unsigned underflow when the needle is longer than the text; a
    // start past the end simply finds nothing.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (startsWithNoCase(text.substr(i), needle))
            return i;
    }
    return std::string_view::npos;
}

// End of a tag that starts at `start` ("<"), skipping quoted attribute values; npos when unclosed.
std::size_t tagEnd(std::string_view html, std::size_t start)
{
    // Holds the quote that opened the value, so the other kind inside it does not close it. In
    // <img alt="a>b"> the first ">" is passed over and the last one is returned.
    char quote = 0;
    for (std::size_t i = start + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Finds the value of a named attribute inside the text of one tag. It tries each occurrence of the
// name until one stands alone and is followed by "=". None means that the attribute was not found
// with a value, while an empty string means that it was there with an empty one.
std::optional<std::string> attributeValue(std::string_view tag, std::string_view name)
{
    std::size_t i = 0;
    while (i < tag.size()) {
        const std::size_t at = findNoCase(tag, name, i);
        if (at == std::string_view::npos)
            return std::nullopt;
        // Asks for a space or slash before the name, so "src" is not found inside "data-src".
        const bool boundaryBefore = at > 0
            && (std::isspace(static_cast<unsigned char>(tag[at - 1])) || tag[at - 1] == '/');
        std::size_t j = at + name.size();
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j])))
            ++j;
        // Also rejects longer names: in "srcset=" the character after "src" is "s", not "=". The
        // search goes on behind the rejected name.
        if (!boundaryBefore || j >= tag.size() || tag[j] != '=') {
            i = at + name.size();
            continue;
        }
        ++j;
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j])))
            ++j;
        if (j >= tag.size())
            return std::string();
        if (tag[j] == '"' || tag[j] == '\'') {
            const char quote = tag[j];
            const std::size_t end = tag.find(quote, j + 1);
            // When the closing quote is missing, the rest of the tag is the value.
            return std::string(tag.substr(j + 1, end == std::string_view::npos ? std::string_view::npos : end - j - 1));
        }
        std::size_t end = j;
        // An unquoted value also ends at ">", since the tag may be passed in with its closing
        // bracket.
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>')
            ++end;
        return std::string(tag.substr(j, end - j));
    }
    return std::nullopt;
}

// Takes the name between "&" and ";" and appends what it stands for. A malformed or out-of-range
// number adds nothing, whereas an unknown name is put back as it was, so "&copy;" stays readable
// in the text.
void appendEntity(std::string &out, std::string_view entity)
{
    if (entity == "amp")
        out += '&';
    else if (entity == "lt")
        out += '<';
    else if (entity == "gt")
        out += '>';
    else if (entity == "quot")
        out += '"';
    else if (entity == "apos")
        out += '\'';
    else if (entity == "nbsp")
        out += ' ';
    else if (!entity.empty() && entity[0] == '#') {
        char32_t cp = 0;
        const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
        // Digits start after "#" or "#x". For "#x41" the loop computes 4 * 16 + 1 = 65, which is
        // "A".
        for (std::size_t k = hex ? 2 : 1; k < entity.size(); ++k) {
            const char c = entity[k];
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : hex && std::isxdigit(static_cast<unsigned char>(c))
                ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                : -1;
            // Testing cp before each multiplication keeps it from overflowing: the largest value
            // let through, 0x10FFFF, times 16 plus 15 still fits in 32 bits.
            if (digit < 0 || cp > 0x10FFFF)
                return;
            cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        // Zero and the surrogates are not characters that UTF-8 text may carry here, so they are
        // dropped.
        if (cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF))
            appendUtf8(out, cp);
    } else {
        out += '&';
        out += entity;
        out += ';';
    }
}

} // namespace

// Reduces text to a form for comparison: "Ação" becomes "acao" and "ß" becomes "ss". Only ASCII
// and U+00C0 to U+00FF are changed; characters outside these ranges are copied as they are, and
// malformed bytes are left out.
std::string foldText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto cp = nextCodePoint(text, i);
        if (!cp)
            continue;
        if (*cp < 0x80) {
            const char c = static_cast<char>(*cp);
            // Line breaks and tabs become spaces, one for one; runs are not collapsed.
            out += (c == '\n' || c == '\r' || c == '\t')
                ? ' '
                : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (*cp >= 0xC0 && *cp <= 0xFF && kLatin1Fold[*cp - 0xC0][0] != '\0') {
            // The table starts at U+00C0, so "ã" (0xE3) reads entry 0x23 = 35.
            out += kLatin1Fold[*cp - 0xC0];
        } else {
            appendUtf8(out, *cp);
        }
    }
    return out;
}

// Works on single bytes, so in the C locale only A to Z change and the bytes of accented UTF-8
// letters stay as they are. foldText() is the one that removes accents.
std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    // Stops at begin, so a text of spaces only gives an empty string.
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Makes plain text of HTML in one pass: tags turn into line breaks, spaces or nothing, entities
// are decoded, and runs of white space shrink to one space. Checking the last character written is
// what prevents doubled spaces and blank lines.
std::string htmlToText(std::string_view html)
{
    std::string out;
    out.reserve(html.size() / 2);
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = tagEnd(html, i);
            // A tag that is never closed ends the conversion, and what follows is left out rather
            // than shown as markup.
            if (end == std::string_view::npos)
                break;
            const std::string_view tag = html.substr(i + 1, end - i - 1);
            if (startsWithNoCase(tag, "style") || startsWithNoCase(tag, "script")) {
                const std::string closing = startsWithNoCase(tag, "style") ? "</style" : "</script";
                // The contents of style and script are not text and are jumped over. i lands on
                // the closing tag itself, which the next round consumes like any other tag;
                // without a closing tag the rest is dropped.
                const std::size_t close = findNoCase(html, closing, end);
                if (close == std::string_view::npos)
                    break;
                i = close;
                continue;
            }
            // These are prefixes, so "h" covers h1 to h6 but also hr and header, and "p" covers
            // pre.
            if (startsWithNoCase(tag, "br") || startsWithNoCase(tag, "p") || startsWithNoCase(tag, "/p")
                || startsWithNoCase(tag, "div") || startsWithNoCase(tag, "/div") || startsWithNoCase(tag, "tr")
                || startsWithNoCase(tag, "li") || startsWithNoCase(tag, "h")) {
                if (!out.empty() && out.back() != '\n')
                    out += '\n';
            } else if (startsWithNoCase(tag, "td") && !out.empty() && out.back() != ' ' && out.back() != '\n') {
                out += ' ';
            }
            i = end + 1;
        } else if (c == '&') {
            // Entities are short: look for the semicolon only within reach, not to the end of the text.
            const std::size_t semi = html.substr(i, 11).find(';');
            if (semi != std::string_view::npos) {
                appendEntity(out, html.substr(i + 1, semi - 1));
                i += semi + 1;
            } else {
                out += c;
                ++i;
            }
        } else if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n')
                out += ' ';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return trimmed(out);
}

// Copies the HTML without the img tags whose source is on the network and counts those it leaves
// out. Everything outside img tags is copied unchanged, and so are images with another kind of
// source, such as "cid:" or "data:".
StrippedHtml stripRemoteImages(std::string_view html)
{
    StrippedHtml result;
    result.html.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = findNoCase(html, "<img", i);
        if (open == std::string_view::npos) {
            result.html.append(html.substr(i));
            break;
        }
        const std::size_t after = open + 4;
        // The name must end here, so a longer one that merely begins with "img" is copied as
        // ordinary text.
        const bool isImgTag = after >= html.size() || std::isspace(static_cast<unsigned char>(html[after]))
            || html[after] == '/' || html[after] == '>';
        if (!isImgTag) {
            result.html.append(html.substr(i, after - i));
            i = after;
            continue;
        }
        // Only real image tags are scanned to their end, and the scan then moves past it: each byte
        // is read a bounded number of times, whatever the input.
        const std::size_t end = tagEnd(html, open);
        if (end == std::string_view::npos) {
            // An unclosed image tag at the end is dropped rather than passed on half-parsed.
            result.html.append(html.substr(i, open - i));
            ++result.removed;
            break;
        }
        const std::string_view tag = html.substr(open, end - open + 1);
        const auto src = attributeValue(tag, "src");
        const std::string source = src ? asciiLower(trimmed(*src)) : std::string();
        // A source that begins with "//" takes the scheme of the page and is also fetched from a
        // host.
        const bool remote = source.starts_with("http://") || source.starts_with("https://") || source.starts_with("//");
        // The text before the tag is copied in both cases; only the tag itself is in question.
        result.html.append(html.substr(i, open - i));
        if (remote)
            ++result.removed;
        else
            result.html.append(tag);
        i = end + 1;
    }
    return result;
}

std::string isoDate(std::int64_t unixTime)
{
    const auto t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    // Gives UTC, matching the "Z" in the format, and writes into the local tm instead of a shared
    // one. Time 0 gives 1970-01-01T00:00:00Z.
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

// Accepts a date alone or with a time, whose seconds, fraction and zone are optional. Without a
// zone the time is taken as UTC. pos marks how far the text has been understood, and each optional
// part moves it on.
std::optional<std::int64_t> parseIsoDate(std::string_view text)
{
    const std::string s = trimmed(text);
    // Reads exactly count digits at pos, or gives none if the text is too short or another
    // character is there. A success therefore also proves that the positions before it exist,
    // which the separator checks on s[4], s[7] and s[pos + 3] rely on.
    auto digits = [&](std::size_t pos, std::size_t count) -> std::optional<int> {
        if (pos + count > s.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t k = pos; k < pos + count; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(s[k])))
                return std::nullopt;
            value = value * 10 + (s[k] - '0');
        }
        return value;
    };
    const auto year = digits(0, 4);
    const auto month = digits(5, 2);
    const auto day = digits(8, 2);
    if (!year || !month || !day || s[4] != '-' || s[7] != '-' || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = *year - 1900;
    tm.tm_mon = *month - 1;
    tm.tm_mday = *day;
    std::size_t pos = 10;
    std::int64_t offset = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        const auto hour = digits(pos + 1, 2);
        const auto minute = digits(pos + 4, 2);
        if (!hour || !minute || s[pos + 3] != ':' || *hour > 23 || *minute > 59)
            return std::nullopt;
        tm.tm_hour = *hour;
        tm.tm_min = *minute;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            const auto second = digits(pos + 1, 2);
            // 60 is allowed for a leap second; timegm() carries it into the next minute.
            if (!second || *second > 60)
                return std::nullopt;
            tm.tm_sec = *second;
            pos += 3;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                // The fraction is read past and dropped, as the result counts whole seconds.
                ++pos;
                while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
                    ++pos;
            }
        }
        if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
            ++pos;
        } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            const int sign = s[pos] == '-' ? -1 : 1;
            const auto oh = digits(pos + 1, 2);
            std::optional<int> om;
            std::size_t next = pos + 3;
            // Both "-03:00" and "-0300" are understood.
            if (next < s.size() && s[next] == ':') {
                om = digits(next + 1, 2);
                next += 3;
            } else {
                om = digits(next, 2);
                next += 2;
            }
            if (!oh || !om)
                return std::nullopt;
            offset = sign * (*oh * 3600 + *om * 60);
            pos = next;
        }
    }
    // Anything left over makes the whole text invalid.
    if (pos != s.size())
        return std::nullopt;
    // Local time minus its offset is UTC: 14:30 at -03:00 has the offset -10800, so the result is
    // 17:30. timegm() ignores the time zone of the machine.
    return static_cast<std::int64_t>(timegm(&tm)) - offset;
}

// Reads the three fields in one pass, with field counting the slashes and length the digits of the
// current field. Unlike parseIsoDate(), it gives midnight in the local time zone of the machine.
std::optional<std::int64_t> parseDayMonthYear(std::string_view text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    int field = 0;
    int length = 0;
    for (const char c : text) {
        if (c == '/') {
            // Refuses an empty field, as in "1//2024", and a third slash.
            if (length == 0 || ++field > 2)
                return std::nullopt;
            length = 0;
            continue;
        }
        // At most four digits per field, which also keeps the numbers far from overflow.
        if (!std::isdigit(static_cast<unsigned char>(c)) || ++length > 4)
            return std::nullopt;
        int &target = field == 0 ? day : field == 1 ? month : year;
        target = target * 10 + (c - '0');
    }
    // length now belongs to the last field, so the year needs four digits, while day and month may
    // have one: "5/3/2024" is valid.
    if (field != 2 || length != 4 || day < 1 || day > 31 || month < 1 || month > 12 || year < 1970)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Lets mktime() work out whether daylight saving applies on that day; a fixed value could move
    // midnight by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime() rolls impossible days over: 31/02/2024 becomes 2 March, the day no longer matches,
    // and the date is refused.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

bool looksLikeAddress(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
        return false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == ',' || c == ';')
            return false;
    }
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

std::string domainOf(std::string_view address)
{
    // Without an "@" the result is empty. The case of the domain is kept, so callers that compare
    // domains must lower it themselves.
    const std::size_t at = address.rfind('@');
    return at == std::string_view::npos ? std::string() : std::string(address.substr(at + 1));
}

std::optional<std::string> decodeBase64(std::string_view text)
{
    // Room for every full group of four characters plus one partial group: "TWFu" gets 6 bytes and
    // uses 3. The resize below cuts the rest.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char *end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(),
                          " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string encodeBase64(std::string_view bytes)
{
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The length from libsodium includes a terminating zero, which must not become part of the
    // string: 3 bytes need 5, and 4 remain.
    out.resize(out.size() - 1);
    return out;
}
