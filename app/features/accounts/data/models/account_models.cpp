// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/data/models/account_models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using json::array;
using json::field;
using json::flag;
using json::requiredText;
using json::text;

// Converts between account JSON and the domain entities. Reading descends from account() to
// space(), then to mailbox() and notify(). The first two levels and mailbox() reject a value that
// is not an object, while notify() replaces what it cannot use with defaults. notifyJson() is the
// way back for notice settings alone.
int dayOf(const Json &value)
{
    // An unsigned number also counts as an integer in nlohmann::json, so it is excluded here and
    // handled below. Clamping comes before the cast: -3000000000 becomes the smallest int instead
    // of wrapping.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        return static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<int>::max()));
    // Fractions are cut toward zero, so 2.9 gives day 2.
    const double v = std::trunc(value.get<double>());
    // NaN would pass through the clamp unchanged, and casting it to int is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::optional<int> timeOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    // Text that does not parse gives none, just like an absent key, so the caller needs only one
    // fallback.
    return parseNotifyTime(json::qstr(it->get_ref<const std::string &>()));
}

} // namespace

NotifySettings AccountModels::notify(const Json &json)
{
    NotifySettings settings;
    if (!json.is_object())
        return settings;
    if (const auto it = json.find("mode"); it != json.end() && it->is_string())
        settings.mode = notifyModeFromName(json::qstr(it->get_ref<const std::string &>())).value_or(NotifyMode::always);
    if (const auto it = json.find("days"); it != json.end() && it->is_array()) {
        std::set<int> days;
        for (const Json &day : *it) {
            // Entries that are not numbers are skipped and duplicates collapse: ["x", 3, 3] gives
            // {3}. Numbers outside 0 to 6 are kept, but NotifySettings::allows() never matches
            // them.
            if (day.is_number())
                days.insert(dayOf(day));
        }
        // An empty list cannot express a schedule: keep the default days.
        if (!days.empty())
            settings.days = std::move(days);
    }
    // Each end falls back separately: a bad "start" with "end" of "20:00" gives 480 and 1200.
    settings.start = timeOf(json, "start").value_or(settings.start);
    settings.end = timeOf(json, "end").value_or(settings.end);
    // Only the exact text "all" widens notices beyond the primary tab; any other value, null
    // included, means primary only.
    if (const auto it = json.find("tabs"); it != json.end())
        settings.primaryOnly = !(it->is_string() && it->get_ref<const std::string &>() == "all");
    if (const auto it = json.find("silent"); it != json.end() && it->is_boolean())
        settings.silent = it->get<bool>();
    return settings;
}

Json AccountModels::notifyJson(const NotifySettings &settings)
{
    Json out = Json::object();
    out["mode"] = json::str(notifyModeName(settings.mode));
    // Days and times are written for a schedule only, so reading back the JSON of another mode
    // gives the default days and window, not those in the settings.
    if (settings.mode == NotifyMode::schedule) {
        Json days = Json::array();
        for (const int day : settings.days) // a std::set iterates in ascending order
            days.push_back(day);
        out["days"] = std::move(days);
        out["start"] = json::str(notifyTimeText(settings.start));
        out["end"] = json::str(notifyTimeText(settings.end));
    }
    out["tabs"] = settings.primaryOnly ? "primary" : "all";
    out["silent"] = settings.silent;
    return out;
}

LinkedMailbox AccountModels::mailbox(const Json &json)
{
    if (!json.is_object())
        json::formatError("mailbox", "not an object");
    return LinkedMailbox{requiredText(json, "email"), flag(json, "primary"), text(json, "provider")};
}

Space AccountModels::space(const Json &json)
{
    if (!json.is_object())
        json::formatError("space", "not an object");
    Space s;
    s.id = requiredText(json, "id");
    s.name = text(json, "name");
    s.color = text(json, "color", Space::defaultColor);
    s.icon = text(json, "icon", Space::defaultIcon);
    if (const Json *list = array(json, "mailboxes")) {
        // One unreadable mailbox throws out of the space and the account too, so a document is
        // read whole or not at all.
        for (const Json &element : *list)
            s.mailboxes.append(mailbox(element));
    }
    // A null "notify" also ends in the defaults, since notify() accepts anything that is not an
    // object.
    if (const auto it = json.find("notify"); it != json.end())
        s.notify = notify(*it);
    return s;
}

KestrimAccount AccountModels::account(const Json &json)
{
    if (!json.is_object())
        json::formatError("account", "not an object");
    KestrimAccount account;
    account.email = text(json, "email");
    if (const Json *list = array(json, "spaces")) {
        for (const Json &element : *list)
            account.spaces.append(space(element));
    }
    return account;
}
