// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/models/mail_models.h"

#include "features/mail/domain/entities/attachment_name.h"

#include <cmath>
#include <limits>

namespace {

using json::array;
using json::field;
using json::flag;
using json::integer;
using json::optionalText;
using json::requiredInteger;
using json::requiredText;
using json::requireObject;
using json::text;
using json::toInteger;
using json::toText;

QList<Address> addressList(const Json &object, const char *key)
{
    // A missing key gives an empty list, while a value of the wrong type is an error raised in
    // `addresses`.
    const Json *value = field(object, key);
    return value ? MailModels::addresses(*value) : QList<Address>();
}

std::optional<QDateTime> dateField(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return std::nullopt;
    // A value that is not a string is an error, but a string that is no valid date gives
    // `nullopt`, so one odd date leaves a message undated and does not reject the whole answer.
    if (!value->is_string())
        json::formatError(key, "not a string");
    return MailModels::date(json::qstr(value->get_ref<const std::string &>()));
}

// ISO 8601 date-time scanning.

struct Cursor {
    // A view, not a copy: the scanned text must outlive the cursor.
    QStringView s;
    qsizetype i = 0;

    [[nodiscard]] bool atEnd() const { return i >= s.size(); }
    // Gives a null character at the end, which matches none of the signs tested in `date`.
    [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : s[i]; }

    /** Exactly `n` ASCII digits. */
    bool digits(int n, int &out)
    {
        // Checked before reading, so the loop stays within the text. On failure neither `i` nor
        // `out` has changed, as both are set after the last digit has passed.
        if (i + n > s.size())
            return false;
        int value = 0;
        for (int k = 0; k < n; ++k) {
            const char16_t c = s[i + k].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        i += n;
        out = value;
        return true;
    }

    bool take(char16_t c)
    {
        // Moves on just when the character matches, which lets callers try alternatives in a row,
        // as with 'T', 't' and the space in `date`.
        if (!atEnd() && s[i].unicode() == c) {
            ++i;
            return true;
        }
        return false;
    }
};

} // namespace

// Reads the text from left to right and gives local time, or `nullopt` when any part is wrong or
// text is left over. Accepted are a date alone ("2024-03-05"), hours and minutes after it, then
// optional seconds, fraction and offset, as in "2024-03-05T14:30:15.25-03:00".
std::optional<QDateTime> MailModels::date(QStringView text)
{
    Cursor c{text};
    int year = 0, month = 0, day = 0;
    if (!c.digits(4, year) || !c.take(u'-') || !c.digits(2, month) || !c.take(u'-') || !c.digits(2, day))
        return std::nullopt;
    const QDate date(year, month, day);
    // Catches days the digits alone allow, such as 2023-02-30.
    if (!date.isValid())
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, msec = 0;
    // Empty means no offset was written and the time is read as local; 0 means UTC.
    std::optional<int> offsetSeconds;
    if (c.take(u'T') || c.take(u't') || c.take(u' ')) {
        if (!c.digits(2, hour) || !c.take(u':') || !c.digits(2, minute))
            return std::nullopt;
        if (c.take(u':')) {
            if (!c.digits(2, second))
                return std::nullopt;
            if (c.take(u'.') || c.take(u',')) {
                // The first digit counts hundreds of a millisecond count, the next tens, then
                // ones: ".25" gives 200 + 50 = 250. From the fourth digit on the scale is 0, so
                // ".123456" is cut to 123.
                int scale = 100;
                int digitsRead = 0;
                // `isDigit` also accepts digits of other scripts, for which subtracting '0' would
                // give a wrong value, hence the ASCII bound.
                while (!c.atEnd() && c.peek().isDigit() && c.peek().unicode() < 128) {
                    msec += scale * (c.peek().unicode() - u'0');
                    scale /= 10;
                    ++c.i;
                    ++digitsRead;
                }
                // A point or comma with no digit after it makes the whole text invalid.
                if (digitsRead == 0)
                    return std::nullopt;
            }
        }
        if (c.take(u'Z') || c.take(u'z')) {
            offsetSeconds = 0;
        } else if (!c.atEnd() && (c.peek() == u'+' || c.peek() == u'-')) {
            const int sign = c.peek() == u'-' ? -1 : 1;
            ++c.i;
            int oh = 0, om = 0;
            if (!c.digits(2, oh))
                return std::nullopt;
            // The minutes and their colon are optional, so "-03", "-0300" and "-03:00" mean the
            // same, while "-03:" fails for want of digits.
            if (!c.atEnd()) {
                c.take(u':');
                if (!c.digits(2, om))
                    return std::nullopt;
            }
            if (oh > 23 || om > 59)
                return std::nullopt;
            // The sign covers hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600.
            offsetSeconds = sign * (oh * 3600 + om * 60);
        }
    }
    // Nothing may follow. An offset is read just after a time, so "2024-03-05Z" also ends here.
    if (!c.atEnd())
        return std::nullopt;
    // A date alone gets midnight. Hour 24 and second 60 pass the digit checks but are refused by
    // QTime.
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;

    // With an offset the moment is fixed first and then shown in local time: 14:30 at -03:00 is
    // 17:30 UTC. Without one the clock time is kept as written.
    QDateTime result = offsetSeconds ? QDateTime(date, time, Qt::OffsetFromUTC, *offsetSeconds).toLocalTime()
                                     : QDateTime(date, time);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

Address MailModels::address(const Json &json)
{
    requireObject(json, "address");
    return Address{text(json, "name"), text(json, "email")};
}

QList<Address> MailModels::addresses(const Json &json)
{
    QList<Address> out;
    // Null counts as no addresses, while any other value that is not an array is an error.
    if (json.is_null())
        return out;
    if (!json.is_array())
        json::formatError("addresses", "not an array");
    out.reserve(static_cast<qsizetype>(json.size()));
    // One element that is not an object rejects the whole list.
    for (const Json &element : json)
        out.append(address(element));
    return out;
}

MessageSummary MailModels::summary(const Json &json)
{
    requireObject(json, "message");
    MessageSummary s;
    // A row without a uid is an error, which through `page` rejects the whole page.
    s.uid = requiredInteger<qint64>(json, "uid");
    s.subject = text(json, "subject");
    s.from = addressList(json, "from");
    s.date = dateField(json, "date");
    s.seen = flag(json, "seen");
    s.flagged = flag(json, "flagged");
    // Kept optional, so a row without a folder stays distinct from one with an empty folder;
    // `message` reads the same key as plain text.
    s.folder = optionalText(json, "folder");
    return s;
}

PagedMessages MailModels::page(const Json &json)
{
    requireObject(json, "page");
    PagedMessages p;
    // Paging keys that are missing fall back to total 0, page 1 and 50 per page.
    p.total = integer<qint64>(json, "total", 0);
    p.page = integer<int>(json, "page", 1);
    p.pageSize = integer<int>(json, "page_size", 50);
    if (const Json *messages = array(json, "messages")) {
        p.messages.reserve(static_cast<qsizetype>(messages->size()));
        for (const Json &row : *messages)
            p.messages.append(summary(row));
    }
    // Read with `field` and not `array`, because `categories` expects an object and checks the
    // type itself.
    if (const Json *counts = field(json, "categories"))
        p.categories = categories(*counts);
    if (const Json *tabList = field(json, "tabs"))
        p.tabs = tabs(*tabList);
    return p;
}

Attachment MailModels::attachment(const Json &json)
{
    requireObject(json, "attachment");
    Attachment a;
    // Has no fallback: an attachment without an index is an error that, through `message`, rejects
    // the whole message.
    a.index = requiredInteger<int>(json, "index");
    // Cleaned once here, so the name shown and the name saved are the same safe one.
    a.filename = cleanAttachmentName(text(json, "filename", kDefaultAttachmentName));
    a.contentType = text(json, "content_type");
    a.size = integer<qint64>(json, "size", 0);
    a.isInline = flag(json, "inline");
    a.contentId = text(json, "content_id");
    return a;
}

Message MailModels::message(const Json &json)
{
    requireObject(json, "message");
    Message m;
    m.uid = requiredInteger<qint64>(json, "uid");
    m.folder = text(json, "folder");
    m.subject = text(json, "subject");
    m.from = addressList(json, "from");
    m.to = addressList(json, "to");
    m.cc = addressList(json, "cc");
    m.replyTo = addressList(json, "reply_to");
    m.date = dateField(json, "date");
    m.text = text(json, "text");
    m.html = text(json, "html");
    m.remoteImages = integer<int>(json, "remote_images", 0);
    m.imagesShown = flag(json, "images_shown");
    // Without the key the message simply has no attachments.
    if (const Json *list = array(json, "attachments")) {
        for (const Json &element : *list)
            m.attachments.append(attachment(element));
    }
    return m;
}

FolderRole MailModels::role(QStringView text)
{
    static const std::pair<const char16_t *, FolderRole> roles[] = {
        {u"inbox", FolderRole::inbox},     {u"sent", FolderRole::sent},   {u"drafts", FolderRole::drafts},
        {u"junk", FolderRole::junk},       {u"trash", FolderRole::trash}, {u"archive", FolderRole::archive},
        {u"flagged", FolderRole::flagged}, {u"all", FolderRole::all},     {u"important", FolderRole::important},
    };
    // The match is exact, case included: "inbox" is found, "Inbox" ends as `other`, as does any
    // name not in the table.
    for (const auto &[name, role] : roles) {
        if (text == QStringView(name))
            return role;
    }
    return FolderRole::other;
}

Folder MailModels::folder(const Json &json)
{
    requireObject(json, "folder");
    Folder f;
    f.name = requiredText(json, "name");
    // An absent role leaves the default that Folder sets, while a role with an unknown name
    // becomes `other`.
    if (const auto roleText = optionalText(json, "role"))
        f.role = role(*roleText);
    f.total = integer<qint64>(json, "total", 0);
    f.unseen = integer<qint64>(json, "unseen", 0);
    return f;
}

QList<Folder> MailModels::folders(const Json &json)
{
    requireObject(json, "folders answer");
    QList<Folder> out;
    if (const Json *list = array(json, "folders")) {
        for (const Json &element : *list)
            out.append(folder(element));
    }
    return out;
}

CategoryCounts MailModels::categories(const Json &json)
{
    CategoryCounts out;
    if (json.is_null())
        return out;
    requireObject(json, "categories");
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Entries that are not objects are passed over without an error: {"a": {"total": 3}, "b":
        // 7} gives one entry, "a", with total 3 and unseen 0.
        if (!it->is_object())
            continue;
        out.append(
            {json::qstr(it.key()), CategoryCount{integer<qint64>(*it, "total", 0), integer<qint64>(*it, "unseen", 0)}});
    }
    return out;
}

QList<MailCategory> MailModels::tabs(const Json &json)
{
    QList<MailCategory> out;
    if (json.is_null())
        return out;
    if (!json.is_array())
        json::formatError("tabs", "not an array");
    for (const Json &element : json) {
        // Tolerance stops at the element's type: one that is not an object is skipped, but an
        // object without an "id" is an error for the whole list.
        if (!element.is_object())
            continue;
        MailCategory tab;
        tab.id = requiredText(element, "id");
        tab.name = text(element, "name");
        tab.icon = text(element, "icon", QStringLiteral("label"));
        tab.color = optionalText(element, "color");
        // An empty colour counts as none, so `tabJson` leaves the key out when the tab is written
        // back.
        if (tab.color && tab.color->isEmpty())
            tab.color.reset();
        tab.hidden = flag(element, "hidden");
        out.append(std::move(tab));
    }
    return out;
}

TabsConfig MailModels::tabsConfig(const Json &json)
{
    requireObject(json, "tabs answer");
    TabsConfig config;
    if (const Json *tabList = field(json, "tabs"))
        config.tabs = tabs(*tabList);
    if (const Json *rules = array(json, "rules")) {
        for (const Json &element : *rules) {
            // Same rule as in `tabs`: other types are skipped, but a rule object lacking its
            // sender or category is an error.
            if (!element.is_object())
                continue;
            config.rules.append(SenderRule{requiredText(element, "sender"), requiredText(element, "category")});
        }
    }
    return config;
}

Json MailModels::tabJson(const MailCategory &tab)
{
    Json out = Json::object();
    // An id starting with "new:" is not sent, so the tab goes out without an "id" key; any other
    // id is written as it was read.
    if (!tab.id.startsWith(QStringLiteral("new:")))
        out["id"] = json::str(tab.id);
    out["name"] = json::str(tab.name);
    out["icon"] = json::str(tab.icon);
    // Left out when unset, and no null is written; `tabs` reads a missing colour back as none.
    if (tab.color)
        out["color"] = json::str(*tab.color);
    out["hidden"] = tab.hidden;
    return out;
}
