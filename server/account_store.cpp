// SPDX-License-Identifier: GPL-3.0-or-later
#include "account_store.h"

#include "api_error.h"
#include "crypto.h"
#include "database.h"
#include "text_utils.h"

namespace {

// Keeps users, their spaces and the links that place mailboxes in those spaces. A mailbox is a row
// of its own that a link ties to a user, so ownership is checked through spaces and links rather
// than on the mailbox. Methods that take a space id pass it through requireSpace() before they
// change an existing space or place a link, and later statements rely on that. Positions are
// handed out at the end of the list, and addresses are lower-cased both when stored by
// createAccount() and when looked up.
constexpr const char *kDefaultColor = "#E0A526";
constexpr const char *kDefaultIcon = "folder";

// Given to the client for a space with no stored settings, or with stored text that is not a JSON
// object.
Json defaultNotify()
{
    return Json{{"mode", "always"}, {"tabs", "primary"}, {"silent", false}};
}

// The settings are kept as the client wrote them; only the JSON type is checked.
std::optional<std::string> notifyText(const Json &body)
{
    const Json *notify = optObject(body, "notify");
    return notify ? std::optional<std::string>(dumpJson(*notify)) : std::nullopt;
}

} // namespace

AccountStore::AccountStore(Database &db, MailStore &mail)
    : m_db(db)
    , m_mail(mail)
{
}

// Creates the user, the mailbox, the first space and the primary link, in that order, because each
// later row needs the ids of earlier ones. The same password hash goes to both the user and the
// mailbox.
std::int64_t AccountStore::createAccount(const std::string &email, const std::string &name,
                                         const std::string &passwordHash, const std::string &spaceId,
                                         const std::string &spaceName, const std::string &color,
                                         const std::string &icon, MailStore::Layout layout)
{
    auto insert = m_db.prepare("INSERT INTO users (email, name, password_hash) VALUES (?, ?, ?)");
    insert.bindAll(asciiLower(email), name, passwordHash);
    insert.run();
    // Read at once, before another insert can replace the last id.
    const std::int64_t userId = m_db.lastInsertId();
    const std::int64_t mailboxId = m_mail.createMailbox(asciiLower(email), name, "", passwordHash, layout);
    // Must come before link(), which refuses a space that does not exist for this user. An empty
    // spaceId makes createSpace() generate one.
    createSpace(userId, Json{{"name", spaceName}, {"color", color}, {"icon", icon}}, spaceId);
    link(userId, mailboxId, spaceId, "", true);
    return userId;
}

// Builds the whole account as the client sees it: the address, then the spaces in order, each with
// its mailboxes in order.
Json AccountStore::account(std::int64_t userId)
{
    std::string email;
    {
        auto user = m_db.prepare("SELECT email FROM users WHERE id = ?");
        user.bindAll(userId);
        if (!user.step())
            notFound("Conta não encontrada.", "account_not_found");
        email = user.text(0);
    }
    Json spaces = Json::array();
    auto stmt = m_db.prepare("SELECT id, name, color, icon, notify FROM spaces WHERE user_id = ? ORDER BY position");
    stmt.bindAll(userId);
    // Prepared once and run again for each space, which is why the loop resets it before binding
    // the next space id.
    auto boxes = m_db.prepare(
        "SELECT m.email, l.is_primary, l.provider FROM links l JOIN mailboxes m ON m.id = l.mailbox_id "
        "WHERE l.user_id = ? AND l.space_id = ? ORDER BY l.position");
    while (stmt.step()) {
        Json mailboxes = Json::array();
        boxes.reset();
        boxes.bindAll(userId, stmt.text(0));
        while (boxes.step())
            mailboxes.push_back(
                Json{{"email", boxes.text(0)}, {"primary", boxes.boolean(1)}, {"provider", boxes.text(2)}});
        Json notify = defaultNotify();
        // A stored object replaces the defaults whole, with no merging: {"mode":"never"} is
        // returned without tabs or silent.
        if (const auto stored = stmt.optionalText(4)) {
            // With exceptions turned off, broken JSON yields a discarded value, which is not an
            // object, so the defaults stay.
            Json parsed = Json::parse(*stored, nullptr, false);
            if (parsed.is_object())
                notify = parsed;
        }
        spaces.push_back(Json{{"id", stmt.text(0)},
                              {"name", stmt.text(1)},
                              {"color", stmt.text(2)},
                              {"icon", stmt.text(3)},
                              {"mailboxes", mailboxes},
                              {"notify", notify}});
    }
    return Json{{"email", email}, {"spaces", spaces}};
}

std::string AccountStore::createSpace(std::int64_t userId, const Json &body, const std::string &fixedId)
{
    // A missing name and one made of blanks both end up empty and are refused alike.
    const std::string name = trimmed(optString(body, "name").value_or(""));
    if (name.empty())
        badRequest("Dê um nome ao espaço.", "missing_field");
    const std::string color = optString(body, "color").value_or(kDefaultColor);
    const std::string icon = optString(body, "icon").value_or(kDefaultIcon);
    const auto notify = notifyText(body);
    std::string id = fixedId.empty() ? "sp-" + randomHex(6) : fixedId;
    // The new space goes last: the first one gets -1 + 1 = 0, and after positions 0, 1 and 4 the
    // next is 5. Gaps left by deleted spaces are not filled.
    auto insert = m_db.prepare("INSERT INTO spaces (id, user_id, position, name, color, icon, notify) VALUES (?, ?, "
                               "(SELECT COALESCE(MAX(position), -1) + 1 FROM spaces WHERE user_id = ?), ?, ?, ?, ?)");
    // userId is bound twice, once for the column and once for the position subquery.
    insert.bindAll(id, userId, userId, name, color, icon, notify);
    insert.run();
    return id;
}

// Gives the same answer for a space that does not exist and one that belongs to another user, so a
// caller learns nothing about other accounts' ids.
void AccountStore::requireSpace(std::int64_t userId, const std::string &spaceId)
{
    auto stmt = m_db.prepare("SELECT 1 FROM spaces WHERE id = ? AND user_id = ?");
    stmt.bindAll(spaceId, userId);
    if (!stmt.step())
        notFound("Espaço não encontrado.", "space_not_found");
}

// A partial update: fields absent from the body keep their stored values.
void AccountStore::updateSpace(std::int64_t userId, const std::string &spaceId, const Json &body)
{
    requireSpace(userId, spaceId);
    const auto name = optString(body, "name");
    const auto color = optString(body, "color");
    const auto icon = optString(body, "icon");
    const auto notify = notifyText(body);
    // Checked before the first write, so a refused name leaves the other fields unchanged too. An
    // absent name is fine here, unlike in createSpace().
    if (name && trimmed(*name).empty())
        badRequest("Dê um nome ao espaço.", "missing_field");
    // The statements filter by space id alone, which is enough only because requireSpace() has
    // already tied the id to this user.
    auto update = [&](const char *sql, const auto &value) {
        auto stmt = m_db.prepare(sql);
        stmt.bindAll(value, spaceId);
        stmt.run();
    };
    if (name)
        update("UPDATE spaces SET name = ? WHERE id = ?", trimmed(*name));
    if (color)
        update("UPDATE spaces SET color = ? WHERE id = ?", *color);
    if (icon)
        update("UPDATE spaces SET icon = ? WHERE id = ?", *icon);
    // An object replaces the stored settings. A notify key that yields no object stores NULL
    // instead, which puts the space back on defaultNotify(), and without the key nothing changes.
    if (notify)
        update("UPDATE spaces SET notify = ? WHERE id = ?", *notify);
    else if (body.contains("notify"))
        update("UPDATE spaces SET notify = ? WHERE id = ?", std::optional<std::string>());
}

void AccountStore::deleteSpace(std::int64_t userId, const std::string &spaceId)
{
    requireSpace(userId, spaceId);
    // The last space is refused first: it always holds the primary mailbox, and this says why.
    auto count = m_db.prepare("SELECT COUNT(*) FROM spaces WHERE user_id = ?");
    count.bindAll(userId);
    if (count.step() && count.integer(0) <= 1)
        conflict("A conta precisa ter pelo menos um espaço.", "last_space");
    // Links that are broken count as well, so a space holding just those is still not empty.
    auto used = m_db.prepare("SELECT COUNT(*) FROM links WHERE user_id = ? AND space_id = ?");
    used.bindAll(userId, spaceId);
    if (used.step() && used.integer(0) > 0)
        conflict("Este espaço ainda tem caixas. Mova ou remova as caixas antes de apagá-lo.", "space_not_empty");
    auto remove = m_db.prepare("DELETE FROM spaces WHERE id = ? AND user_id = ?");
    remove.bindAll(spaceId, userId);
    remove.run();
}

std::optional<MailboxRow> AccountStore::mailboxByEmail(std::string_view email)
{
    auto stmt = m_db.prepare("SELECT id, email, name, provider, password_hash FROM mailboxes WHERE email = ?");
    stmt.bindAll(asciiLower(trimmed(email)));
    if (!stmt.step())
        return std::nullopt;
    return MailboxRow{stmt.integer(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4)};
}

// Empty both when the mailbox does not exist and when this user has no link to it. The caller
// cannot tell the two apart.
std::optional<LinkInfo> AccountStore::linkOf(std::int64_t userId, std::string_view email)
{
    auto stmt = m_db.prepare(
        "SELECT m.id, m.email, m.name, l.is_primary, l.broken FROM links l JOIN mailboxes m ON m.id = l.mailbox_id "
        "WHERE l.user_id = ? AND m.email = ?");
    stmt.bindAll(userId, asciiLower(trimmed(email)));
    if (!stmt.step())
        return std::nullopt;
    return LinkInfo{stmt.integer(0), stmt.text(1), stmt.text(2), stmt.boolean(3), stmt.boolean(4)};
}

// Turns the optional mailbox of a request into a link of this user, or ends with
// mailbox_not_found. Broken links are returned like others, so a caller that needs a working one
// must look at that flag.
LinkInfo AccountStore::resolve(std::int64_t userId, const std::optional<std::string> &email)
{
    if (email) {
        auto link = linkOf(userId, *email);
        if (!link)
            notFound("Caixa não encontrada nesta conta.", "mailbox_not_found");
        return *link;
    }
    // Without a mailbox the account's own one serves, else the first linked one.
    auto stmt = m_db.prepare(
        "SELECT m.id, m.email, m.name, l.is_primary, l.broken FROM links l JOIN mailboxes m ON m.id = l.mailbox_id "
        "JOIN spaces s ON s.id = l.space_id WHERE l.user_id = ? "
        "ORDER BY (m.email = (SELECT email FROM users WHERE id = ?)) DESC, l.is_primary DESC, s.position, l.position LIMIT 1");
    // The first value limits the links to this user and the second finds the user's own address
    // for the sort. Ties then fall to the primary link, the space order and the order within the
    // space.
    stmt.bindAll(userId, userId);
    if (!stmt.step())
        notFound("Nenhuma caixa ligada a esta conta.", "mailbox_not_found");
    return LinkInfo{stmt.integer(0), stmt.text(1), stmt.text(2), stmt.boolean(3), stmt.boolean(4)};
}

// Adds the mailbox at the end of the given space. Positions count separately in each space, so the
// first link in an empty space gets 0 whatever the others hold.
void AccountStore::link(std::int64_t userId, std::int64_t mailboxId, const std::string &spaceId,
                        const std::string &provider, bool primary)
{
    requireSpace(userId, spaceId);
    auto insert = m_db.prepare(
        "INSERT INTO links (user_id, mailbox_id, space_id, position, is_primary, provider) VALUES (?, ?, ?, "
        "(SELECT COALESCE(MAX(position), -1) + 1 FROM links WHERE user_id = ? AND space_id = ?), ?, ?)");
    insert.bindAll(userId, mailboxId, spaceId, userId, spaceId, primary, provider);
    insert.run();
}

void AccountStore::moveLink(std::int64_t userId, std::int64_t mailboxId, const std::string &spaceId)
{
    requireSpace(userId, spaceId);
    auto current = m_db.prepare("SELECT space_id FROM links WHERE user_id = ? AND mailbox_id = ?");
    current.bindAll(userId, mailboxId);
    // Moving to the space it is already in must change nothing. Without this return the mailbox
    // would jump to the end of its own space.
    if (current.step() && current.text(0) == spaceId)
        return;
    auto update = m_db.prepare("UPDATE links SET space_id = ?, position = "
                               "(SELECT COALESCE(MAX(position), -1) + 1 FROM links WHERE user_id = ? AND space_id = ?) "
                               "WHERE user_id = ? AND mailbox_id = ?");
    // The order follows the SQL text: new space, then user and space for the position subquery,
    // then the link to change. If the user has no such link, no row matches and nothing happens.
    update.bindAll(spaceId, userId, spaceId, userId, mailboxId);
    update.run();
}

// Clears the mark set by breakLinks(), for this user's link alone. Other users of the mailbox stay
// broken until theirs is repaired.
void AccountStore::repairLink(std::int64_t userId, std::int64_t mailboxId)
{
    auto update = m_db.prepare("UPDATE links SET broken = 0 WHERE user_id = ? AND mailbox_id = ?");
    update.bindAll(userId, mailboxId);
    update.run();
}

// Removes just the link, leaving the mailbox row in place. It does not look at is_primary, so a
// caller that must keep the primary link has to check first.
void AccountStore::unlink(std::int64_t userId, std::int64_t mailboxId)
{
    auto remove = m_db.prepare("DELETE FROM links WHERE user_id = ? AND mailbox_id = ?");
    remove.bindAll(userId, mailboxId);
    remove.run();
}

// Marks the links of users who added this mailbox as a further one, and returns those users.
// Primary links are left alone. Users whose link was already broken are in the result too.
std::set<std::int64_t> AccountStore::breakLinks(std::int64_t mailboxId)
{
    std::set<std::int64_t> users;
    {
        // The block ends the read statement before the update below writes to the same table.
        auto stmt = m_db.prepare("SELECT user_id FROM links WHERE mailbox_id = ? AND is_primary = 0");
        stmt.bindAll(mailboxId);
        while (stmt.step())
            users.insert(stmt.integer(0));
    }
    auto update = m_db.prepare("UPDATE links SET broken = 1 WHERE mailbox_id = ? AND is_primary = 0");
    update.bindAll(mailboxId);
    update.run();
    return users;
}

// Changes the mailbox's hash only. The hash in users and the links stay as they are, so breaking
// other users' links is a separate call to breakLinks().
void AccountStore::setMailboxPassword(std::int64_t mailboxId, const std::string &passwordHash)
{
    auto update = m_db.prepare("UPDATE mailboxes SET password_hash = ? WHERE id = ?");
    update.bindAll(passwordHash, mailboxId);
    update.run();
}
