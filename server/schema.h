// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Database;

/** @brief The schema version this build writes; older files are upgraded, newer ones refused. */
inline constexpr int kSchemaVersion = 3;

/** @brief Creates or upgrades the tables; throws DatabaseError for a file from a newer build. */
void migrateSchema(Database &db);
