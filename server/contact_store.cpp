// SPDX-License-Identifier: GPL-3.0-or-later
#include "contact_store.h"

#include "database.h"
#include "text_utils.h"

#include <sstream>

// Stores each user's contacts with a prepared search text and finds them by words. add joins the
// folded name and company with the lower-cased addresses in one column, and search folds the query
// and tests its words against that column. The addresses themselves are kept as JSON text.
ContactStore::ContactStore(Database &db)
    : m_db(db)
{
}

void ContactStore::add(std::int64_t userId, const std::string &name, const std::vector<std::string> &emails,
                       const std::string &company)
{
    std::string search = foldText(name) + " " + foldText(company);
    for (const auto &email : emails)
        search += " " + asciiLower(email);
    auto insert = m_db.prepare("INSERT INTO contacts (user_id, name, emails, company, search) VALUES (?, ?, ?, ?, ?)");
    insert.bindAll(userId, name, dumpJson(Json(emails)), company, search);
    insert.run();
}

Json ContactStore::search(std::int64_t userId, const std::string &q, std::int64_t limit)
{
    std::string sql = "SELECT id, name, emails, company, search FROM contacts WHERE user_id = ?";
    std::vector<std::string> words;
    std::istringstream split(foldText(q));
    for (std::string word; split >> word;) {
        words.push_back(word);
        // Only placeholders are added to the SQL. Two words give two conditions that must both
        // hold; an empty q gives none and lists the user's contacts up to the limit.
        sql += " AND instr(search, ?) > 0";
    }
    sql += " ORDER BY search, id LIMIT ?";
    auto stmt = m_db.prepare(sql);
    // Binding follows the order of the placeholders: user, words, limit.
    int index = 1;
    stmt.bind(index++, userId);
    for (const auto &word : words)
        stmt.bind(index++, word);
    stmt.bind(index, limit);
    Json items = Json::array();
    while (stmt.step()) {
        // Parsing without exceptions turns bad JSON into a value that is no array, so the contact
        // is still listed, with no addresses.
        Json emails = Json::parse(stmt.text(2), nullptr, false);
        items.push_back(Json{{"id", std::to_string(stmt.integer(0))},
                             {"nome", stmt.text(1)},
                             {"emails", emails.is_array() ? emails : Json::array()},
                             {"empresa", stmt.text(3)}});
    }
    return Json{{"items", items}};
}
