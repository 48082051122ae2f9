// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_store.h"

#include "api_error.h"
#include "crypto.h"
#include "database.h"
#include "search_query.h"
#include "text_utils.h"

#include <algorithm>
#include <variant>

namespace {

using Param = std::variant<std::int64_t, std::string>;

// A WHERE clause built from fixed SQL fragments; every outside value travels as a bound parameter.
struct Filter {
    // Stays empty until the first clause is added. folderFilter adds at least one, so the queries
    // here can put this text straight after WHERE.
    std::string sql;
    // Kept in the same order as the question marks in sql, because bindParams binds by position.
    std::vector<Param> params;

    // Clauses are joined with AND and no parentheses are added, so a clause holding an OR would
    // have to bring its own. The number of values must equal the number of question marks in the
    // clause. Adding "m.folder_id = ?" with 7 and then "m.seen = 0" gives "m.folder_id = ? AND
    // m.seen = 0" with the single value 7.
    void add(const std::string &clause, std::vector<Param> values = {})
    {
        sql += sql.empty() ? clause : " AND " + clause;
        for (auto &value : values)
            params.push_back(std::move(value));
    }
};

// Binds the values from index onward and returns the next free position, so a caller can go on
// with marks of its own. Two values starting at 1 take positions 1 and 2, and the result is 3.
int bindParams(Statement &stmt, const std::vector<Param> &params, int index = 1)
{
    for (const auto &param : params) {
        if (const auto *number = std::get_if<std::int64_t>(&param))
            stmt.bind(index++, *number);
        else
            stmt.bind(index++, std::get<std::string>(param));
    }
    return index;
}

bool isBuiltinTab(std::string_view id)
{
    return std::any_of(std::begin(kBuiltinTabs), std::end(kBuiltinTabs),
                       [&](const BuiltinTab &tab) { return id == tab.id; });
}

// Gives the JSON shape that write stores in the to, cc and reply-to columns and that
// storedAddresses reads back.
Json addressesJson(const std::vector<MailAddress> &addresses)
{
    Json list = Json::array();
    for (const auto &address : addresses)
        list.push_back(Json{{"name", address.name}, {"email", address.email}});
    return list;
}

// Parses without exceptions: malformed text yields a discarded value, which is not an array, so
// bad or non-array column content becomes an empty list instead of failing the whole message.
Json storedAddresses(const std::string &text)
{
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_array() ? parsed : Json::array();
}

// Builds the text that a recipient search looks in. The spaces keep a name, its address and the
// next recipient from running together into a false substring match. Names go through foldText,
// addresses only through ASCII lower-casing, as for the sender.
std::string joinedFold(const std::vector<MailAddress> &addresses)
{
    std::string out;
    for (const auto &address : addresses)
        out += foldText(address.name) + " " + asciiLower(address.email) + " ";
    return out;
}

// Where the messages of a folder's list live: its own rows, or those of a view over the mailbox.
Filter folderFilter(Database &db, const FolderRow &folder)
{
    // View 0 is a real folder and selects by folder id. View 1 takes the whole mailbox without
    // trash and junk, and view 2 takes the flagged messages of that same set. MailboxCounts::of
    // applies the same rules to the kept counts, so a change here must be made there too, or
    // totals and pages will disagree.
    Filter filter;
    if (folder.view == 0) {
        filter.add("m.folder_id = ?", {folder.id});
        return filter;
    }
    filter.add("m.mailbox_id = ?", {folder.mailboxId});
    if (folder.view == 2)
        filter.add("m.flagged = 1");
    // Each trash or junk folder found adds one exclusion. With ids 6 and 7 the filter ends in
    // "m.folder_id <> ? AND m.folder_id <> ?", and a mailbox with neither role gets no exclusion.
    auto excluded = db.prepare("SELECT id FROM folders WHERE mailbox_id = ? AND role IN ('trash', 'junk')");
    excluded.bindAll(folder.mailboxId);
    while (excluded.step())
        filter.add("m.folder_id <> ?", {excluded.integer(0)});
    return filter;
}

// Every term narrows the result further, since all clauses are joined with AND. instr compares
// characters exactly, so a term matches only if it is in the same folded form that write gave the
// stored columns.
void addSearch(Filter &filter, const SearchQuery &query)
{
    for (const auto &word : query.words)
        filter.add("instr(m.search, ?) > 0", {word});
    for (const auto &value : query.from)
        filter.add("instr(m.from_fold, ?) > 0", {value});
    for (const auto &value : query.to)
        filter.add("instr(m.to_fold, ?) > 0", {value});
    for (const auto &value : query.subject)
        filter.add("instr(m.subject_fold, ?) > 0", {value});
    if (query.unreadOnly)
        filter.add("m.seen = 0");
    if (query.withAttachments)
        filter.add("m.has_attachments = 1");
    // The date range is half-open: a message dated exactly at after is included, one dated exactly
    // at before is not. Two ranges that share a boundary therefore never both contain the same
    // message.
    if (query.after)
        filter.add("m.date >= ?", {*query.after});
    if (query.before)
        filter.add("m.date < ?", {*query.before});
}

// One row of the tabs table. saveTabs also uses it to hold the new list before writing it.
struct TabRow {
    std::string id;
    std::string name;
    std::string icon;
    // Empty when the tab has no color, stored as NULL and sent to the client as JSON null.
    std::optional<std::string> color;
    bool hidden = false;
};

// The rows come in position order, which is the order the client gets them in, so callers that
// build a list should keep it.
std::vector<TabRow> loadTabs(Database &db, std::int64_t mailboxId)
{
    std::vector<TabRow> tabs;
    auto stmt = db.prepare("SELECT id, name, icon, color, hidden FROM tabs WHERE mailbox_id = ? ORDER BY position");
    stmt.bindAll(mailboxId);
    while (stmt.step())
        tabs.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.optionalText(3), stmt.boolean(4)});
    return tabs;
}

// What decides the tab of an inbox message: the sender's rule, else the domain's, else its own
// category; a tab that is hidden or gone sends it to "primary".
struct TabContext {
    // Ids of the tabs that are not hidden; tabFor returns nothing outside this set except
    // "primary".
    std::set<std::string> visible;
    // Keyed by sender as setRule stores it: lower case, either a full address or an "@" followed
    // by a domain.
    std::map<std::string, std::string> rules;

    // Takes a snapshot of tabs and rules, so many messages can be sorted without further queries.
    // Changes made to either table afterwards are not seen by this object.
    TabContext(Database &db, std::int64_t mailboxId)
    {
        for (const auto &tab : loadTabs(db, mailboxId)) {
            if (!tab.hidden)
                visible.insert(tab.id);
        }
        auto stmt = db.prepare("SELECT sender, category FROM rules WHERE mailbox_id = ?");
        stmt.bindAll(mailboxId);
        while (stmt.step())
            rules.emplace(stmt.text(0), stmt.text(1));
    }

    // Only the first match counts. If the sender's rule names a hidden tab, the answer is
    // "primary" even when the domain's rule or the message's category names a visible one. For
    // example, category "a" with a sender rule for "b" gives "b" while "b" is visible and
    // "primary" once it is hidden.
    [[nodiscard]] std::string tabFor(const std::string &fromEmail, const std::string &category) const
    {
        const std::string sender = asciiLower(fromEmail);
        // A message without a category starts out in "primary", and a rule can still move it.
        std::string tab = category.empty() ? "primary" : category;
        if (auto it = rules.find(sender); it != rules.end() && !sender.empty())
            tab = it->second;
        else if (auto byDomain = rules.find("@" + domainOf(sender));
                 byDomain != rules.end() && !domainOf(sender).empty())
            tab = byDomain->second;
        return visible.contains(tab) ? tab : "primary";
    }
};

// State of a message as it was before an action. applyAction compares against it to skip rows that
// need no change and to report the old folder and uid.
struct Target {
    std::int64_t id = 0;
    std::int64_t folderId = 0;
    bool seen = false;
    bool flagged = false;
    std::int64_t uid = 0;
};

// Maps folder ids to names, so rows read through a view can be labelled with the folder that
// really holds them without a query per row.
std::map<std::int64_t, std::string> folderNames(Database &db, std::int64_t mailboxId)
{
    std::map<std::int64_t, std::string> names;
    auto stmt = db.prepare("SELECT id, name FROM folders WHERE mailbox_id = ?");
    stmt.bindAll(mailboxId);
    while (stmt.step())
        names.emplace(stmt.integer(0), stmt.text(1));
    return names;
}

// Reads columns by position, so it fits only statements that begin with kFolderColumns; the order
// there and here must change together.
FolderRow readFolder(const Statement &stmt)
{
    return {stmt.integer(0), stmt.integer(1), stmt.text(2), stmt.text(3), static_cast<int>(stmt.integer(4))};
}

// Message numbers for a folder or a tab set. They are plain sums, so several folders can be added
// up to get the numbers of a view.
struct Counts {
    std::int64_t total = 0;
    std::int64_t unseen = 0;
    std::int64_t flagged = 0;
    // Needed because the unseen number of the flagged view cannot be derived from the other three.
    std::int64_t flaggedUnseen = 0;

    void add(const Counts &other)
    {
        total += other.total;
        unseen += other.unseen;
        flagged += other.flagged;
        flaggedUnseen += other.flaggedUnseen;
    }
};

// The kept counts of every folder of a mailbox, and which of them the views leave out.
struct MailboxCounts {
    // Counts by folder id, summed over the tabs, as folder_counts keeps a row per folder and tab.
    std::map<std::int64_t, Counts> folders;
    // Ids of trash and junk folders, the same two roles that folderFilter leaves out of views.
    std::set<std::int64_t> outsideViews;

    MailboxCounts(Database &db, std::int64_t mailboxId)
    {
        // The LEFT JOIN keeps folders that have no count rows yet, and the grouping adds up the
        // rows of the different tabs into one line per folder.
        auto stmt = db.prepare(
            "SELECT f.id, f.role, SUM(c.total), SUM(c.unseen), SUM(c.flagged), SUM(c.flagged_unseen) FROM folders f "
            "LEFT JOIN folder_counts c ON c.folder_id = f.id WHERE f.mailbox_id = ? GROUP BY f.id");
        stmt.bindAll(mailboxId);
        while (stmt.step()) {
            folders[stmt.integer(0)] = {stmt.integer(2), stmt.integer(3), stmt.integer(4), stmt.integer(5)};
            if (stmt.text(1) == "trash" || stmt.text(1) == "junk")
                outsideViews.insert(stmt.integer(0));
        }
    }

    // Real folders are looked up directly, and an unknown one counts as zero. Views are summed
    // over the folders not left out. Say the inbox has 10 messages, 4 unseen, 2 flagged, 1 of them
    // unseen, and the sent folder has 5, 0, 1 and 0. Then view 1 answers 15 and 4, and view 2
    // answers 3 and 1; trash adds nothing to either.
    [[nodiscard]] Counts of(const FolderRow &folder) const
    {
        if (folder.view == 0) {
            const auto it = folders.find(folder.id);
            return it == folders.end() ? Counts{} : it->second;
        }
        Counts sum;
        for (const auto &[id, counts] : folders) {
            if (!outsideViews.contains(id))
                sum.add(counts);
        }
        // In the flagged view every message is flagged, so the flagged numbers become the total
        // and unseen numbers as well.
        if (folder.view == 2)
            return {sum.flagged, sum.flaggedUnseen, sum.flagged, sum.flaggedUnseen};
        return sum;
    }
};

// Column order is the contract with readFolder. The trailing space lets callers append their WHERE
// directly.
constexpr const char *kFolderColumns = "SELECT id, mailbox_id, name, role, view FROM folders ";

// Reserves a run of count uids and returns the first. With next_uid at 57 and a count of 3 it
// stores 60, and the caller owns 57, 58 and 59. Reading and writing are two statements, so nothing
// else may allocate in the same mailbox between them.
std::int64_t allocateUids(Database &db, std::int64_t mailboxId, std::int64_t count)
{
    auto read = db.prepare("SELECT next_uid FROM mailboxes WHERE id = ?");
    read.bindAll(mailboxId);
    if (!read.step())
        notFound("Caixa não encontrada.", "mailbox_not_found");
    const std::int64_t first = read.integer(0);
    auto write = db.prepare("UPDATE mailboxes SET next_uid = ? WHERE id = ?");
    write.bindAll(first + count, mailboxId);
    write.run();
    return first;
}

} // namespace

// Holds what stays the same across a batch of messages: the prepared inserts, the tab rules and
// the uid counter. This spares a prepare and several reads per message.
struct MailStore::Writer::Impl {
    Database &db;
    std::int64_t mailboxId;
    // Read once at construction, so tab or rule changes made while the writer lives do not affect
    // the messages it writes.
    TabContext tabs;
    // Next uid to hand out. It advances only in memory until finish stores it, so the mailbox row
    // is behind while writing goes on, and no other uid allocation for this mailbox may happen in
    // between.
    std::int64_t nextUid;
    Statement insertMessage;
    Statement insertBody;
    Statement insertAttachment;

    Impl(Database &database, std::int64_t mailbox)
        : db(database)
        , mailboxId(mailbox)
        , tabs(database, mailbox)
        , nextUid(0)
        , insertMessage(database.prepare(
              "INSERT INTO messages (mailbox_id, folder_id, uid, date, seen, flagged, has_attachments, category, tab, "
              "subject, from_name, from_email, to_json, cc_json, reply_to_json, message_id, in_reply_to, subject_fold, "
              "from_fold, to_fold, search) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        , insertBody(database.prepare("INSERT INTO bodies (message_id, text, html) VALUES (?, ?, ?)"))
        , insertAttachment(
              database.prepare("INSERT INTO attachments (message_id, idx, filename, content_type, is_inline, "
                               "content_id, data) VALUES (?, ?, ?, ?, ?, ?, ?)"))
    {
        auto read = db.prepare("SELECT next_uid FROM mailboxes WHERE id = ?");
        read.bindAll(mailboxId);
        if (!read.step())
            notFound("Caixa não encontrada.", "mailbox_not_found");
        nextUid = read.integer(0);
    }
};

MailStore::Writer::Writer(Database &db, std::int64_t mailboxId)
    : m_impl(std::make_unique<Impl>(db, mailboxId))
{
}

MailStore::Writer::~Writer() = default;

// Stores one message as a messages row, a bodies row and one attachments row per file, and returns
// the new row id with its uid. It may be called many times before finish. The uid counter is not
// saved here.
MailStore::Stored MailStore::Writer::write(const FolderRow &folder, const NewMessage &message)
{
    Impl &d = *m_impl;
    const std::int64_t uid = d.nextUid++;
    // Inline parts, such as images shown within the HTML, do not count as attachments, so a
    // message holding nothing else is not found by an attachment search.
    const bool hasFiles = std::any_of(message.attachments.begin(), message.attachments.end(),
                                      [](const NewAttachment &a) { return !a.isInline; });
    const std::string subjectFold = foldText(message.subject);
    const std::string fromFold = foldText(message.from.name) + " " + asciiLower(message.from.email);
    // Cc recipients are searched together with To, so a search by recipient matches either.
    std::vector<MailAddress> recipients = message.to;
    recipients.insert(recipients.end(), message.cc.begin(), message.cc.end());
    // The HTML is turned into text only to make the message searchable. The bodies row below keeps
    // the text and HTML as they came, even if the text is empty.
    const std::string bodyText = message.text.empty() ? htmlToText(message.html) : message.text;
    // The newlines keep a word from matching across the end of one field and the start of the
    // next. Recipients are not part of this text; they are reached through to_fold.
    const std::string search = subjectFold + "\n" + fromFold + "\n" + foldText(bodyText);

    Statement &ins = d.insertMessage;
    // The statement is shared by all messages of the batch, so it must be reset before it can take
    // new values.
    ins.reset();
    // Values follow the column order of the prepared insert. The message's own category is kept
    // beside the chosen tab, which lets recomputeTabs decide again when rules change. The tab is
    // set whatever the folder is, so a message moved to the inbox later already has one.
    ins.bindAll(d.mailboxId, folder.id, uid, message.date, message.seen, message.flagged, hasFiles, message.category,
                d.tabs.tabFor(message.from.email, message.category), message.subject, message.from.name,
                message.from.email, dumpJson(addressesJson(message.to)), dumpJson(addressesJson(message.cc)),
                dumpJson(addressesJson(message.replyTo)), message.messageId, message.inReplyTo, subjectFold, fromFold,
                joinedFold(recipients), search);
    ins.run();
    // Must be read before the next insert, because the body and attachment rows would replace it
    // with their own ids.
    const std::int64_t id = d.db.lastInsertId();

    d.insertBody.reset();
    d.insertBody.bindAll(id, message.text, message.html);
    d.insertBody.run();

    // Numbers all parts from 0, inline ones included. This is the index that message lists and
    // attachment looks up.
    int index = 0;
    for (const auto &attachment : message.attachments) {
        d.insertAttachment.reset();
        d.insertAttachment.bindAll(id, index++, attachment.filename, attachment.contentType, attachment.isInline,
                                   attachment.contentId);
        // The content is bound apart, as a blob, into the seventh mark; bindAll has filled the
        // first six.
        d.insertAttachment.bindBlob(7, attachment.data);
        d.insertAttachment.run();
    }
    return {id, uid};
}

// Stores the advanced uid counter and must be called once the batch is written. Without it the
// next writer would start from the old next_uid and hand out the same uids again.
void MailStore::Writer::finish()
{
    auto stmt = m_impl->db.prepare("UPDATE mailboxes SET next_uid = ? WHERE id = ?");
    stmt.bindAll(m_impl->nextUid, m_impl->mailboxId);
    stmt.run();
}

MailStore::MailStore(Database &db)
    : m_db(db)
{
}

// Creates the mailbox together with its folders and built-in tabs and returns its id. Folders are
// shown in the order they are added here, since addFolder puts each one last.
std::int64_t MailStore::createMailbox(const std::string &email, const std::string &name, const std::string &provider,
                                      const std::string &passwordHash, Layout layout)
{
    auto insert = m_db.prepare("INSERT INTO mailboxes (email, name, provider, password_hash) VALUES (?, ?, ?, ?)");
    insert.bindAll(email, name, provider, passwordHash);
    insert.run();
    const std::int64_t id = m_db.lastInsertId();
    // This layout has no folder with the archive role. Its "all" folder is a view over the
    // mailbox, and applyAction uses it as the archive destination instead.
    if (layout == Layout::Gmail) {
        addFolder(id, "INBOX", "inbox");
        addFolder(id, "[Gmail]/Com estrela", "flagged", 2);
        addFolder(id, "[Gmail]/Enviados", "sent");
        addFolder(id, "[Gmail]/Rascunhos", "drafts");
        addFolder(id, "[Gmail]/Todos os e-mails", "all", 1);
        addFolder(id, "[Gmail]/Spam", "junk");
        addFolder(id, "[Gmail]/Lixeira", "trash");
    } else {
        addFolder(id, "INBOX", "inbox");
        addFolder(id, "Enviados", "sent");
        addFolder(id, "Rascunhos", "drafts");
        addFolder(id, "Arquivo", "archive");
        addFolder(id, "Spam", "junk");
        addFolder(id, "Lixeira", "trash");
    }
    // Tabs start in the order of kBuiltinTabs, visible and without a color.
    int position = 0;
    auto tab = m_db.prepare(
        "INSERT INTO tabs (mailbox_id, id, position, name, icon, color, hidden) VALUES (?, ?, ?, ?, ?, NULL, 0)");
    for (const auto &builtin : kBuiltinTabs) {
        tab.reset();
        tab.bindAll(id, builtin.id, position++, builtin.name, builtin.icon);
        tab.run();
    }
    return id;
}

// Appends the folder after the mailbox's existing ones. With no folders MAX is NULL, COALESCE
// turns it into -1 and the position becomes 0; the following ones get 1, 2 and so on.
std::int64_t MailStore::addFolder(std::int64_t mailboxId, const std::string &name, const std::string &role, int view)
{
    auto insert = m_db.prepare("INSERT INTO folders (mailbox_id, name, role, position, view) VALUES (?, ?, ?, "
                               "(SELECT COALESCE(MAX(position), -1) + 1 FROM folders WHERE mailbox_id = ?), ?)");
    insert.bindAll(mailboxId, name, role, mailboxId, view);
    insert.run();
    return m_db.lastInsertId();
}

std::optional<FolderRow> MailStore::folderByName(std::int64_t mailboxId, std::string_view name)
{
    auto stmt = m_db.prepare(std::string(kFolderColumns) + "WHERE mailbox_id = ? AND name = ?");
    stmt.bindAll(mailboxId, name);
    if (!stmt.step())
        return std::nullopt;
    return readFolder(stmt);
}

// Several folders may share a role. Sorting by view first prefers a real folder to a view, and
// position settles the rest.
std::optional<FolderRow> MailStore::folderByRole(std::int64_t mailboxId, std::string_view role)
{
    auto stmt = m_db.prepare(std::string(kFolderColumns)
                             + "WHERE mailbox_id = ? AND role = ? ORDER BY view, position LIMIT 1");
    stmt.bindAll(mailboxId, role);
    if (!stmt.step())
        return std::nullopt;
    return readFolder(stmt);
}

// For callers that cannot go on without the folder. The dereference at the end relies on notFound
// leaving the function.
FolderRow MailStore::requireFolder(std::int64_t mailboxId, std::string_view name)
{
    auto folder = folderByName(mailboxId, name);
    if (!folder)
        notFound("Pasta não encontrada.", "folder_not_found");
    return *folder;
}

Json MailStore::folders(std::int64_t mailboxId)
{
    // Loaded once before the loop, so listing the folders does not need a count query for each of
    // them.
    const MailboxCounts counts(m_db, mailboxId);
    Json list = Json::array();
    auto stmt = m_db.prepare(std::string(kFolderColumns) + "WHERE mailbox_id = ? ORDER BY position");
    stmt.bindAll(mailboxId);
    while (stmt.step()) {
        const FolderRow row = readFolder(stmt);
        const Counts c = counts.of(row);
        list.push_back(Json{{"name", row.name}, {"role", row.role}, {"total", c.total}, {"unseen", c.unseen}});
    }
    return Json{{"folders", list}};
}

// Answers one page of a folder or view, newest first, with the overall total. Without a search the
// total comes from the kept counts and the database cuts the page; with one, the matches are
// counted and cut here. An inbox request that names a category also gets the tabs and their
// counts.
Json MailStore::messages(std::int64_t mailboxId, const FolderRow &folder, const PageRequest &request)
{
    if (request.pageSize < 1 || request.pageSize > kMaxPageSize)
        badRequest("Tamanho de página inválido: use de 1 a 200.", "invalid_page_size");
    // The page is tested before the multiplication, so page - 1 is not negative when it is used.
    // Page 3 with a size of 50 gives offset 100, and a product too large for 64 bits is refused as
    // an invalid page.
    std::int64_t offset = 0;
    if (request.page < 1 || request.page > kMaxPage
        || __builtin_mul_overflow(request.page - 1, request.pageSize, &offset))
        badRequest("Página inválida: use de 1 a " + std::to_string(kMaxPage) + ".", "invalid_page");

    // Tabs apply only to the real inbox. In another folder a requested category is ignored rather
    // than refused.
    const bool tabbed = request.category && folder.role == "inbox" && folder.view == 0;
    std::vector<TabRow> tabs;
    if (tabbed) {
        tabs = loadTabs(m_db, mailboxId);
        // A hidden tab still passes; just an id that is not in the list is refused.
        if (std::none_of(tabs.begin(), tabs.end(), [&](const TabRow &t) { return t.id == *request.category; }))
            notFound("Aba não encontrada.", "tab_not_found");
    }

    Filter filter = folderFilter(m_db, folder);
    if (tabbed)
        filter.add("m.tab = ?", {*request.category});
    if (request.query)
        addSearch(filter, SearchQuery::parse(*request.query));

    constexpr const char *kRowColumns =
        "SELECT m.uid, m.subject, m.from_name, m.from_email, m.date, m.seen, m.flagged, m.folder_id FROM messages m ";
    // The row id breaks ties between equal dates. Without it such messages could change places
    // between two queries and show up on two pages or on none.
    constexpr const char *kNewestFirst = " ORDER BY m.date DESC, m.id DESC";
    std::int64_t total = 0;
    // Filled by one of the two branches below, so the rows can be read by the same loop in both
    // cases.
    std::optional<Statement> rowsQuery;
    if (!request.query) {
        // Totals come from the kept counts; the page itself is one index range.
        const MailboxCounts counts(m_db, mailboxId);
        if (tabbed) {
            auto stmt = m_db.prepare("SELECT total FROM folder_counts WHERE folder_id = ? AND tab = ?");
            stmt.bindAll(folder.id, *request.category);
            // A tab without a count row holds no messages.
            total = stmt.step() ? stmt.integer(0) : 0;
        } else {
            total = counts.of(folder).total;
        }
        rowsQuery.emplace(
            m_db.prepare(kRowColumns + std::string("WHERE ") + filter.sql + kNewestFirst + " LIMIT ? OFFSET ?"));
        // The marks for LIMIT and OFFSET come right after those of the filter, so their positions
        // depend on how many values the filter has.
        const int next = bindParams(*rowsQuery, filter.params);
        rowsQuery->bind(next, request.pageSize);
        rowsQuery->bind(next + 1, offset);
    } else {
        // A search reads every match once: their number is the total, and the page is a slice of them.
        std::vector<std::int64_t> matches;
        // Uses the same order as the page query, since the slice is taken by place in this list.
        auto scan = m_db.prepare("SELECT m.id FROM messages m WHERE " + filter.sql + kNewestFirst);
        bindParams(scan, filter.params);
        while (scan.step())
            matches.push_back(scan.integer(0));
        total = static_cast<std::int64_t>(matches.size());
        std::string list;
        std::vector<Param> ids{mailboxId};
        // Clamping keeps the slice inside the list. With 120 matches and a page size of 50, page 3
        // covers places 100 to 119, while page 4 starts and ends at 120 and is empty.
        const std::size_t first = static_cast<std::size_t>(std::min(offset, total));
        const std::size_t last = std::min(matches.size(), first + static_cast<std::size_t>(request.pageSize));
        for (std::size_t i = first; i < last; ++i) {
            list += list.empty() ? "?" : ", ?";
            ids.emplace_back(matches[i]);
        }
        // Nothing equals NULL, so a page past the end returns no rows while the total is still
        // reported.
        if (list.empty())
            list = "NULL";
        // Ids are matched within the mailbox too, so a slip in the slice can never reach another one.
        rowsQuery.emplace(m_db.prepare(kRowColumns + std::string("WHERE m.mailbox_id = ? AND m.id IN (") + list + ")"
                                       + kNewestFirst));
        // The mailbox id is first in the list, matching the first mark of the query, and the
        // message ids follow.
        bindParams(*rowsQuery, ids);
    }

    const auto names = folderNames(m_db, mailboxId);
    Json rows = Json::array();
    while (rowsQuery->step()) {
        const Statement &stmt = *rowsQuery;
        // Stays an empty list if the message has neither a sender name nor an address.
        Json from = Json::array();
        if (!stmt.text(2).empty() || !stmt.text(3).empty())
            from.push_back(Json{{"name", stmt.text(2)}, {"email", stmt.text(3)}});
        // In a view the rows come from different folders, so each one names its real folder. The
        // requested folder's name is the fallback if the id is unknown.
        const auto folderName = names.find(stmt.integer(7));
        rows.push_back(Json{{"uid", stmt.integer(0)},
                            {"subject", stmt.text(1)},
                            {"from", from},
                            {"date", isoDate(stmt.integer(4))},
                            {"seen", stmt.boolean(5)},
                            {"flagged", stmt.boolean(6)},
                            {"folder", folderName == names.end() ? folder.name : folderName->second}});
    }

    Json answer{{"total", total}, {"page", request.page}, {"page_size", request.pageSize}, {"messages", rows}};
    if (tabbed) {
        // Total and unseen by tab id. Looking up a tab without a count row below creates a pair of
        // zeros, which is the wanted answer.
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> counts;
        auto stmt = m_db.prepare("SELECT tab, total, unseen FROM folder_counts WHERE folder_id = ?");
        stmt.bindAll(folder.id);
        while (stmt.step())
            counts[stmt.text(0)] = {stmt.integer(1), stmt.integer(2)};
        Json categories = Json::object();
        Json tabList = Json::array();
        for (const auto &tab : tabs) {
            tabList.push_back(Json{{"id", tab.id},
                                   {"name", tab.name},
                                   {"icon", tab.icon},
                                   {"color", tab.color ? Json(*tab.color) : Json()},
                                   {"hidden", tab.hidden}});
            // Hidden tabs stay in the "tabs" list, so they can be offered for showing again, but
            // they get no counts.
            if (!tab.hidden)
                categories[tab.id] = Json{{"total", counts[tab.id].first}, {"unseen", counts[tab.id].second}};
        }
        answer["categories"] = categories;
        answer["tabs"] = tabList;
    }
    return answer;
}

// Returns the full message and marks it as seen, so this read also writes and may add to changes.
// The images argument asks for remote images this time, whatever is stored for the sender.
Json MailStore::message(std::int64_t mailboxId, const FolderRow &folder, std::int64_t uid, bool images,
                        FolderChanges &changes)
{
    Filter filter = folderFilter(m_db, folder);
    // Uids come from one counter per mailbox, so a uid is enough to find a message through a view
    // that spans several folders.
    filter.add("m.uid = ?", {uid});
    auto stmt = m_db.prepare(
        "SELECT m.id, m.subject, m.from_name, m.from_email, m.to_json, m.cc_json, m.reply_to_json, m.date, "
        "m.seen, m.flagged, m.folder_id, b.text, b.html FROM messages m JOIN bodies b ON b.message_id = m.id "
        "WHERE "
        + filter.sql);
    bindParams(stmt, filter.params);
    if (!stmt.step())
        notFound("Mensagem não encontrada.", "message_not_found");
    const std::int64_t id = stmt.integer(0);
    const std::string fromEmail = asciiLower(stmt.text(3));
    const auto names = folderNames(m_db, mailboxId);
    const std::string realFolder = names.count(stmt.integer(10)) ? names.at(stmt.integer(10)) : folder.name;

    // The stored senders are asked only if the answer is still open: not when images were
    // requested, and not for a message without a sender address.
    bool trusted = false;
    if (!images && !fromEmail.empty()) {
        auto trust = m_db.prepare("SELECT 1 FROM trusted_senders WHERE mailbox_id = ? AND (sender = ? OR sender = ?)");
        // One query covers both kinds of entry, the full address and the "@" with its domain. The
        // address was lower-cased above, as setTrusted does with its keys.
        trust.bindAll(mailboxId, fromEmail, "@" + domainOf(fromEmail));
        trusted = trust.step();
    }
    const bool shown = images || trusted;

    Json from = Json::array();
    if (!stmt.text(2).empty() || !stmt.text(3).empty())
        from.push_back(Json{{"name", stmt.text(2)}, {"email", stmt.text(3)}});

    Json attachments = Json::array();
    // Selects the length of each file instead of its data; the content is fetched one file at a
    // time through attachment.
    auto files = m_db.prepare(
        "SELECT idx, filename, content_type, length(data), is_inline, content_id FROM attachments WHERE message_id = ? ORDER BY idx");
    files.bindAll(id);
    while (files.step()) {
        attachments.push_back(Json{{"index", files.integer(0)},
                                   {"filename", files.text(1)},
                                   {"content_type", files.text(2)},
                                   {"size", files.integer(3)},
                                   {"inline", files.boolean(4)},
                                   {"content_id", files.text(5)}});
    }

    // "seen" is always true here, even if the row just read says otherwise, because the step below
    // marks the message before the answer is returned.
    Json answer{{"uid", uid},
                {"folder", realFolder},
                {"subject", stmt.text(1)},
                {"from", from},
                {"to", storedAddresses(stmt.text(4))},
                {"cc", storedAddresses(stmt.text(5))},
                {"reply_to", storedAddresses(stmt.text(6))},
                {"date", isoDate(stmt.integer(7))},
                {"text", stmt.text(11)},
                {"html", stmt.text(12)},
                {"remote_images", 0},
                {"images_shown", shown},
                {"attachments", attachments},
                {"seen", true},
                {"flagged", stmt.boolean(9)}};

    // Opening a message that was already seen writes nothing and reports no change.
    if (!stmt.boolean(8)) {
        auto mark = m_db.prepare("UPDATE messages SET seen = 1 WHERE id = ? AND mailbox_id = ?");
        mark.bindAll(id, mailboxId);
        mark.run();
        // Names the folder that holds the message, not the view it was opened through; noteChanged
        // adds the views itself.
        noteChanged(changes, mailboxId, realFolder);
    }
    return answer;
}

// Finds the message through the folder's filter first, so a file can be reached only through a
// folder or view that contains its message. The mailbox id is not needed, as the folder row
// carries its own.
MailStore::AttachmentData MailStore::attachment(std::int64_t, const FolderRow &folder, std::int64_t uid,
                                                std::int64_t index)
{
    Filter filter = folderFilter(m_db, folder);
    filter.add("m.uid = ?", {uid});
    auto find = m_db.prepare("SELECT m.id FROM messages m WHERE " + filter.sql);
    bindParams(find, filter.params);
    if (!find.step())
        notFound("Mensagem não encontrada.", "message_not_found");
    auto stmt = m_db.prepare("SELECT filename, content_type, data FROM attachments WHERE message_id = ? AND idx = ?");
    stmt.bindAll(find.integer(0), index);
    if (!stmt.step())
        notFound("Anexo não encontrado.", "attachment_not_found");
    return {stmt.text(0), stmt.text(1), stmt.text(2)};
}

// Works in three steps: check the action and its destination, collect the affected messages, then
// change them. Flag actions alter rows in place and the others move or delete them. The result
// tells the caller which uids changed or were replaced.
MailStore::ActionResult MailStore::applyAction(std::int64_t mailboxId, const FolderRow &folder, const Json &body,
                                               FolderChanges &changes)
{
    static const std::set<std::string> kActions{"read", "unread", "flag", "unflag", "archive", "trash", "spam", "move"};
    const std::string action = requireString(body, "action");
    if (!kActions.contains(action))
        badRequest("Ação desconhecida: " + action + ".", "unknown_action");
    const bool all = optBool(body, "all").value_or(false);

    // The destination is checked before anything changes, so a refused move changes nothing.
    std::optional<FolderRow> destination;
    if (action == "move") {
        const auto to = optString(body, "to");
        if (!to || to->empty())
            badRequest("Informe a pasta de destino.", "missing_field");
        destination = requireFolder(mailboxId, *to);
        // View 2 only reflects the flagged mark and cannot hold messages. View 1 is accepted: a
        // message that gets its folder id is shown there, as that view spans the mailbox.
        if (destination->view == 2)
            badRequest("Não é possível mover mensagens para esta pasta.", "invalid_destination");
    } else if (action == "archive") {
        // Prefers a real archive folder and falls back to the "all" view, whose id then marks a
        // message as being in no other folder.
        destination = folderByRole(mailboxId, "archive");
        if (!destination)
            destination = folderByRole(mailboxId, "all");
        if (!destination)
            badRequest("Esta caixa não tem pasta de arquivo.", "no_archive_folder");
    } else if (action == "spam") {
        destination = folderByRole(mailboxId, "junk");
        if (!destination)
            badRequest("Esta caixa não tem pasta de spam.", "no_junk_folder");
    } else if (action == "trash") {
        destination = folderByRole(mailboxId, "trash");
        if (!destination)
            badRequest("Esta caixa não tem lixeira.", "no_trash_folder");
    }

    Filter filter = folderFilter(m_db, folder);
    // With "all" the action reaches every message the filter matches, not just one page, so
    // category and search are applied by the same rules as in messages.
    if (all) {
        const auto category = optString(body, "category");
        const auto query = optString(body, "q");
        if (category && folder.role == "inbox" && folder.view == 0)
            filter.add("m.tab = ?", {*category});
        if (query)
            addSearch(filter, SearchQuery::parse(*query));
    } else {
        const Json *uids = optArray(body, "uids");
        if (!uids)
            badRequest("Informe as mensagens (\"uids\") ou \"all\".", "missing_field");
        std::string list;
        std::vector<Param> values;
        // A single value that is not a whole number refuses the whole request before anything is
        // changed. Three uids produce the list "?, ?, ?".
        for (const auto &value : *uids) {
            const auto uid = wholeNumber(value);
            if (!uid)
                badRequest("O campo \"uids\" deve ser uma lista de números inteiros.", "invalid_field");
            list += list.empty() ? "?" : ", ?";
            values.emplace_back(*uid);
        }
        // An empty list is a valid request that affects nothing, unlike a missing one.
        if (values.empty())
            return {};
        filter.add("m.uid IN (" + list + ")", std::move(values));
    }

    // The matches are copied out before anything is updated, and the block ends the reading
    // statement. Changing rows while still stepping through them could make the query skip some or
    // return them twice.
    std::vector<Target> targets;
    {
        auto stmt = m_db.prepare("SELECT m.id, m.folder_id, m.seen, m.flagged, m.uid FROM messages m WHERE "
                                 + filter.sql);
        bindParams(stmt, filter.params);
        while (stmt.step())
            targets.push_back({stmt.integer(0), stmt.integer(1), stmt.boolean(2), stmt.boolean(3), stmt.integer(4)});
    }
    if (targets.empty())
        return {};
    ActionResult result;
    // Counts all matched messages, including those that already were in the wanted state; changed
    // and moved list just the ones really altered.
    result.count = static_cast<std::int64_t>(targets.size());

    const auto names = folderNames(m_db, mailboxId);
    // A set of folder ids, so that many messages from one folder lead to a single change note for
    // it.
    std::set<std::int64_t> touched;
    if (action == "read" || action == "unread" || action == "flag" || action == "unflag") {
        // The four actions come down to a column and a value: "unread" sets seen to false, "flag"
        // sets flagged to true.
        const bool value = action == "read" || action == "flag";
        const bool seenColumn = action == "read" || action == "unread";
        auto update = m_db.prepare(seenColumn ? "UPDATE messages SET seen = ? WHERE id = ? AND mailbox_id = ?"
                                              : "UPDATE messages SET flagged = ? WHERE id = ? AND mailbox_id = ?");
        for (const auto &target : targets) {
            // Skipping rows that already have the value keeps them out of the result and keeps
            // their folder from being reported as changed.
            if ((seenColumn ? target.seen : target.flagged) == value)
                continue;
            update.reset();
            update.bindAll(value, target.id, mailboxId);
            update.run();
            touched.insert(target.folderId);
            if (const auto it = names.find(target.folderId); it != names.end())
                result.changed.push_back({target.uid, it->second});
        }
    } else {
        std::vector<Target> moving;
        auto remove = m_db.prepare("DELETE FROM messages WHERE id = ? AND mailbox_id = ?");
        for (const auto &target : targets) {
            // A message already in the destination is left alone, except in the trash, where it is
            // deleted. When trashing from a view, the message's own folder decides, not the folder
            // that was opened.
            if (target.folderId != destination->id) {
                moving.push_back(target);
            } else if (action == "trash") {
                // Deleting from the trash removes the message for good.
                remove.reset();
                remove.bindAll(target.id, mailboxId);
                remove.run();
                touched.insert(target.folderId);
            }
        }
        if (!moving.empty()) {
            // Each moved message gets a fresh uid, even though uids are unique across the mailbox,
            // so its old uid no longer finds it. The whole run is reserved at once, with one uid
            // per message.
            std::int64_t uid = allocateUids(m_db, mailboxId, static_cast<std::int64_t>(moving.size()));
            auto move = m_db.prepare("UPDATE messages SET folder_id = ?, uid = ? WHERE id = ? AND mailbox_id = ?");
            // Set only if something moves, so an empty name tells the caller that nothing did.
            result.to = destination->name;
            for (const auto &target : moving) {
                move.reset();
                move.bindAll(destination->id, uid, target.id, mailboxId);
                move.run();
                const auto from = names.find(target.folderId);
                // Pairs the old uid with the new one. The counter advances here, after the new
                // value was bound and recorded.
                result.moved.push_back({target.uid, uid++, from != names.end() ? from->second : std::string()});
                touched.insert(target.folderId);
            }
            // The destination gains messages, so it has changed as much as the folders they left.
            touched.insert(destination->id);
        }
    }
    for (const auto id : touched) {
        if (const auto it = names.find(id); it != names.end())
            noteChanged(changes, mailboxId, it->second);
    }
    return result;
}

Json MailStore::tabsConfig(std::int64_t mailboxId)
{
    Json tabs = Json::array();
    for (const auto &tab : loadTabs(m_db, mailboxId)) {
        tabs.push_back(Json{{"id", tab.id},
                            {"name", tab.name},
                            {"icon", tab.icon},
                            {"color", tab.color ? Json(*tab.color) : Json()},
                            {"hidden", tab.hidden}});
    }
    Json rules = Json::array();
    auto stmt = m_db.prepare("SELECT sender, category FROM rules WHERE mailbox_id = ? ORDER BY position");
    stmt.bindAll(mailboxId);
    while (stmt.step())
        rules.push_back(Json{{"sender", stmt.text(0)}, {"category", stmt.text(1)}});
    return Json{{"tabs", tabs}, {"rules", rules}};
}

// Replaces the whole tab list with the given one, whose order becomes the display order. All
// entries are checked before the first write, so a refused list leaves the stored tabs as they
// were. The answer is the new configuration.
Json MailStore::saveTabs(std::int64_t mailboxId, const Json &body, FolderChanges &changes)
{
    const Json *list = optArray(body, "tabs");
    if (!list)
        badRequest("Informe a lista de abas (\"tabs\").", "missing_field");
    // The tabs before the change, used to avoid their ids for new tabs and to remember whether an
    // omitted built-in tab was hidden.
    std::map<std::string, TabRow> existing;
    for (auto &tab : loadTabs(m_db, mailboxId))
        existing.emplace(tab.id, tab);

    std::vector<TabRow> result;
    std::set<std::string> seen;
    for (const auto &item : *list) {
        if (!item.is_object())
            badRequest("Cada aba deve ser um objeto.", "invalid_field");
        TabRow tab;
        const auto id = optString(item, "id");
        const auto name = optString(item, "name");
        const auto icon = optString(item, "icon");
        const auto color = optString(item, "color");
        tab.hidden = optBool(item, "hidden").value_or(false);
        if (id && isBuiltinTab(*id)) {
            // Built-in tabs keep their own name and icon; only their place and visibility change.
            const auto builtin = std::find_if(std::begin(kBuiltinTabs), std::end(kBuiltinTabs),
                                              [&](const BuiltinTab &b) { return *id == b.id; });
            tab.id = builtin->id;
            tab.name = builtin->name;
            tab.icon = builtin->icon;
            // tabFor falls back to "primary" without checking that it is visible, so hiding it
            // would leave messages in a tab that is not shown.
            if (tab.id == "primary" && tab.hidden)
                badRequest("A aba Principal não pode ser ocultada.", "primary_tab");
        } else {
            tab.name = name ? trimmed(*name) : std::string();
            if (tab.name.empty())
                badRequest("Dê um nome à aba.", "missing_field");
            // A tab without an icon gets "label".
            tab.icon = icon && !icon->empty() ? *icon : "label";
            if (color && !color->empty())
                tab.color = *color;
            // A given id is kept, so rules that point to the tab stay valid when it is renamed. A
            // new tab gets a random id, drawn again while it collides with an old tab or one
            // earlier in this list.
            if (id && !id->empty()) {
                tab.id = *id;
            } else {
                do {
                    tab.id = "tab-" + randomHex(4);
                } while (existing.contains(tab.id) || seen.contains(tab.id));
            }
        }
        if (!seen.insert(tab.id).second)
            badRequest("Aba repetida: " + tab.id + ".", "duplicate_tab");
        result.push_back(std::move(tab));
    }
    // Built-in tabs cannot be deleted: those left out of the list are put back at the end, with
    // the hidden state they had.
    for (const auto &builtin : kBuiltinTabs) {
        if (!seen.contains(builtin.id)) {
            const auto old = existing.find(builtin.id);
            result.push_back(
                {builtin.id, builtin.name, builtin.icon, std::nullopt, old != existing.end() && old->second.hidden});
        }
    }

    auto clear = m_db.prepare("DELETE FROM tabs WHERE mailbox_id = ?");
    clear.bindAll(mailboxId);
    clear.run();
    auto insert = m_db.prepare(
        "INSERT INTO tabs (mailbox_id, id, position, name, icon, color, hidden) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int position = 0;
    // Positions are numbered afresh from 0 in list order, which is why the old rows are deleted
    // first instead of being updated.
    for (const auto &tab : result) {
        insert.reset();
        insert.bindAll(mailboxId, tab.id, position++, tab.name, tab.icon, tab.color, tab.hidden);
        insert.run();
    }
    // Rules of deleted tabs go with them.
    auto dropRules = m_db.prepare(
        "DELETE FROM rules WHERE mailbox_id = ? AND category NOT IN (SELECT id FROM tabs WHERE mailbox_id = ?)");
    dropRules.bindAll(mailboxId, mailboxId);
    // Has to run after the new tabs are inserted. Against the emptied table NOT IN would hold for
    // every rule, and all of them would be deleted.
    dropRules.run();
    // Comes last because it reads both tables: messages of a deleted or hidden tab now go to
    // "primary", and those of a tab shown again return to it.
    recomputeTabs(mailboxId);
    if (const auto inbox = folderByRole(mailboxId, "inbox"))
        noteChanged(changes, mailboxId, inbox->name);
    return tabsConfig(mailboxId);
}

// Adds or changes the rule of one sender, or removes it if the category is empty, then sorts the
// mailbox's messages again. Removing a rule that does not exist is not an error.
Json MailStore::setRule(std::int64_t mailboxId, const std::string &sender, const std::string &category,
                        FolderChanges &changes)
{
    // tabFor looks senders up in lower case, so the key has to be stored that way to be found.
    const std::string key = asciiLower(trimmed(sender));
    if (key.empty())
        badRequest("Informe o remetente.", "missing_field");
    if (category.empty()) {
        auto remove = m_db.prepare("DELETE FROM rules WHERE mailbox_id = ? AND sender = ?");
        remove.bindAll(mailboxId, key);
        remove.run();
    } else {
        // The tab must exist but may be hidden; messages then go to "primary" until it is shown.
        auto tab = m_db.prepare("SELECT 1 FROM tabs WHERE mailbox_id = ? AND id = ?");
        tab.bindAll(mailboxId, category);
        if (!tab.step())
            notFound("Aba não encontrada.", "tab_not_found");
        // A new rule goes to the end of the list. For a sender that already has one only the
        // category changes, so the rule keeps its position.
        auto upsert = m_db.prepare("INSERT INTO rules (mailbox_id, sender, category, position) VALUES (?, ?, ?, "
                                   "(SELECT COALESCE(MAX(position), -1) + 1 FROM rules WHERE mailbox_id = ?)) "
                                   "ON CONFLICT (mailbox_id, sender) DO UPDATE SET category = excluded.category");
        upsert.bindAll(mailboxId, key, category, mailboxId);
        upsert.run();
    }
    recomputeTabs(mailboxId);
    if (const auto inbox = folderByRole(mailboxId, "inbox"))
        noteChanged(changes, mailboxId, inbox->name);
    return tabsConfig(mailboxId);
}

// Both directions can be repeated without harm: adding a sender that is already there is ignored,
// and deleting one that is not there removes nothing. The key is lower-cased to match the lookup
// in message.
void MailStore::setTrusted(std::int64_t mailboxId, const std::string &sender, bool allow)
{
    const std::string key = asciiLower(trimmed(sender));
    if (key.empty())
        badRequest("Informe o remetente.", "missing_field");
    auto stmt = m_db.prepare(allow ? "INSERT OR IGNORE INTO trusted_senders (mailbox_id, sender) VALUES (?, ?)"
                                   : "DELETE FROM trusted_senders WHERE mailbox_id = ? AND sender = ?");
    stmt.bindAll(mailboxId, key);
    stmt.run();
}

// Applies the current tabs and rules to all messages of the mailbox, in every folder, so call it
// after either table has changed. It starts from the stored category rather than the old tab, so
// removing a rule brings back the original choice.
void MailStore::recomputeTabs(std::int64_t mailboxId)
{
    const TabContext context(m_db, mailboxId);
    // Collected first and written after the reading statement has ended. Only messages whose tab
    // really differs are in it, which keeps the number of updates small.
    std::vector<std::pair<std::int64_t, std::string>> updates;
    {
        auto stmt = m_db.prepare("SELECT id, from_email, category, tab FROM messages WHERE mailbox_id = ?");
        stmt.bindAll(mailboxId);
        while (stmt.step()) {
            std::string tab = context.tabFor(stmt.text(1), stmt.text(2));
            if (tab != stmt.text(3))
                updates.emplace_back(stmt.integer(0), std::move(tab));
        }
    }
    auto update = m_db.prepare("UPDATE messages SET tab = ? WHERE id = ?");
    for (const auto &[id, tab] : updates) {
        update.reset();
        update.bindAll(tab, id);
        update.run();
    }
}

// The way to store a single message: a writer used for one write and finished at once, with the
// folder noted as changed. For many messages one Writer is cheaper, but then the caller has to
// call finish.
MailStore::Stored MailStore::store(std::int64_t mailboxId, const FolderRow &folder, const NewMessage &message,
                                   FolderChanges &changes)
{
    Writer writer(m_db, mailboxId);
    const Stored stored = writer.write(folder, message);
    writer.finish();
    noteChanged(changes, mailboxId, folder.name);
    return stored;
}

// Fetches what is needed from an existing message: its row id, its Message-ID value and its files
// with their content. Inline parts are left out, so each returned attachment is marked as not
// inline.
MailStore::Original MailStore::original(std::int64_t, const FolderRow &folder, std::int64_t uid)
{
    Filter filter = folderFilter(m_db, folder);
    filter.add("m.uid = ?", {uid});
    auto stmt = m_db.prepare("SELECT m.id, m.message_id FROM messages m WHERE " + filter.sql);
    bindParams(stmt, filter.params);
    if (!stmt.step())
        notFound("Mensagem original não encontrada.", "message_not_found");
    Original original{stmt.integer(0), stmt.text(1), {}};
    auto files = m_db.prepare(
        "SELECT filename, content_type, data FROM attachments WHERE message_id = ? AND is_inline = 0 ORDER BY idx");
    files.bindAll(original.id);
    while (files.step())
        original.attachments.push_back({files.text(0), files.text(1), files.text(2), false, {}});
    return original;
}

// Takes the row id, as returned in Original, not the uid. An id that matches no row changes
// nothing.
void MailStore::markAnswered(std::int64_t messageId)
{
    auto stmt = m_db.prepare("UPDATE messages SET answered = 1 WHERE id = ?");
    stmt.bindAll(messageId);
    stmt.run();
}

// Adds the folder and all views of its mailbox to the list, since a change in a folder may alter
// what a view shows. Pairs already present are skipped, so the list keeps its first-noted order
// and callers may report the same folder repeatedly.
void MailStore::noteChanged(FolderChanges &changes, std::int64_t mailboxId, const std::string &folder)
{
    auto add = [&](const std::string &name) {
        const std::pair<std::int64_t, std::string> change{mailboxId, name};
        if (std::find(changes.begin(), changes.end(), change) == changes.end())
            changes.push_back(change);
    };
    add(folder);
    auto views = m_db.prepare("SELECT name FROM folders WHERE mailbox_id = ? AND view <> 0 ORDER BY position");
    views.bindAll(mailboxId);
    while (views.step())
        add(views.text(0));
}
