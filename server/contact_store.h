// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "json_input.h"

#include <cstdint>
#include <string>
#include <vector>

class Database;

/** @brief The contacts of each account; the caller holds the database lock. */
class ContactStore
{
public:
    explicit ContactStore(Database &db);

    void add(std::int64_t userId, const std::string &name, const std::vector<std::string> &emails,
             const std::string &company);
    /** @brief {"items": [...]} of the contacts whose name, e-mails or company hold every word of q, by name. */
    [[nodiscard]] Json search(std::int64_t userId, const std::string &q, std::int64_t limit);

private:
    Database &m_db;
};
