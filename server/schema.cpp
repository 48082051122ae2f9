// SPDX-License-Identifier: GPL-3.0-or-later
#include "schema.h"

#include "database.h"

#include <string>

namespace {

// Version 1. Times are Unix seconds (UTC). Uids are unique per mailbox, never reused, and grow with
// every delivery or move, as an IMAP server's would within a folder.
constexpr const char *kSchemaV1 = R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL
);
CREATE TABLE mailboxes (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  provider TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  next_uid INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE spaces (
  id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  color TEXT NOT NULL,
  icon TEXT NOT NULL,
  notify TEXT
);
CREATE INDEX spaces_user ON spaces(user_id, position);
CREATE TABLE links (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  space_id TEXT NOT NULL REFERENCES spaces(id),
  position INTEGER NOT NULL,
  is_primary INTEGER NOT NULL DEFAULT 0,
  provider TEXT NOT NULL DEFAULT '',
  broken INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, mailbox_id)
);
CREATE INDEX links_mailbox ON links(mailbox_id);
CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  refresh_hash TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL,
  revoked_at INTEGER
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE access_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX access_tokens_session ON access_tokens(session_id);
CREATE TABLE folders (
  id INTEGER PRIMARY KEY,
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  role TEXT NOT NULL DEFAULT 'other',
  position INTEGER NOT NULL,
  view INTEGER NOT NULL DEFAULT 0,
  UNIQUE (mailbox_id, name)
);
CREATE TABLE messages (
  id INTEGER PRIMARY KEY,
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  folder_id INTEGER NOT NULL REFERENCES folders(id),
  uid INTEGER NOT NULL,
  date INTEGER NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0,
  flagged INTEGER NOT NULL DEFAULT 0,
  answered INTEGER NOT NULL DEFAULT 0,
  has_attachments INTEGER NOT NULL DEFAULT 0,
  category TEXT NOT NULL DEFAULT 'primary',
  tab TEXT NOT NULL DEFAULT 'primary',
  subject TEXT NOT NULL DEFAULT '',
  from_name TEXT NOT NULL DEFAULT '',
  from_email TEXT NOT NULL DEFAULT '',
  to_json TEXT NOT NULL DEFAULT '[]',
  cc_json TEXT NOT NULL DEFAULT '[]',
  reply_to_json TEXT NOT NULL DEFAULT '[]',
  message_id TEXT NOT NULL DEFAULT '',
  in_reply_to TEXT NOT NULL DEFAULT '',
  subject_fold TEXT NOT NULL DEFAULT '',
  from_fold TEXT NOT NULL DEFAULT '',
  to_fold TEXT NOT NULL DEFAULT '',
  search TEXT NOT NULL DEFAULT '',
  UNIQUE (mailbox_id, uid)
);
CREATE INDEX messages_folder_date ON messages(folder_id, date, id);
CREATE INDEX messages_folder_tab_date ON messages(folder_id, tab, date, id);
CREATE INDEX messages_folder_tab_seen ON messages(folder_id, tab, seen);
CREATE INDEX messages_mailbox_date ON messages(mailbox_id, date, id);
CREATE INDEX messages_mailbox_flagged ON messages(mailbox_id, flagged, date);
CREATE TABLE bodies (
  message_id INTEGER PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
  text TEXT NOT NULL DEFAULT '',
  html TEXT NOT NULL DEFAULT ''
);
CREATE TABLE attachments (
  id INTEGER PRIMARY KEY,
  message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  is_inline INTEGER NOT NULL DEFAULT 0,
  content_id TEXT NOT NULL DEFAULT '',
  data BLOB NOT NULL,
  UNIQUE (message_id, idx)
);
CREATE TABLE tabs (
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  id TEXT NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  icon TEXT NOT NULL,
  color TEXT,
  hidden INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (mailbox_id, id)
);
CREATE TABLE rules (
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  sender TEXT NOT NULL,
  category TEXT NOT NULL,
  position INTEGER NOT NULL,
  PRIMARY KEY (mailbox_id, sender)
);
CREATE TABLE trusted_senders (
  mailbox_id INTEGER NOT NULL REFERENCES mailboxes(id) ON DELETE CASCADE,
  sender TEXT NOT NULL,
  PRIMARY KEY (mailbox_id, sender)
);
CREATE TABLE contacts (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL DEFAULT '',
  emails TEXT NOT NULL DEFAULT '[]',
  company TEXT NOT NULL DEFAULT '',
  search TEXT NOT NULL DEFAULT ''
);
CREATE INDEX contacts_user ON contacts(user_id);
)sql";

// Version 2: counts kept by triggers instead of counted on every request.
constexpr const char *kSchemaV2 = R"sql(
-- Per folder and tab: how many messages, unread, starred and starred unread. Kept by triggers so
-- that folder lists and page totals never count rows.
CREATE TABLE folder_counts (
  folder_id INTEGER NOT NULL,
  tab TEXT NOT NULL,
  total INTEGER NOT NULL DEFAULT 0,
  unseen INTEGER NOT NULL DEFAULT 0,
  flagged INTEGER NOT NULL DEFAULT 0,
  flagged_unseen INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (folder_id, tab)
) WITHOUT ROWID;
CREATE TRIGGER messages_count_insert AFTER INSERT ON messages BEGIN
  INSERT INTO folder_counts (folder_id, tab, total, unseen, flagged, flagged_unseen)
  VALUES (NEW.folder_id, NEW.tab, 1, NEW.seen = 0, NEW.flagged <> 0, NEW.flagged <> 0 AND NEW.seen = 0)
  ON CONFLICT (folder_id, tab) DO UPDATE SET total = total + 1, unseen = unseen + excluded.unseen,
    flagged = flagged + excluded.flagged, flagged_unseen = flagged_unseen + excluded.flagged_unseen;
END;
CREATE TRIGGER messages_count_delete AFTER DELETE ON messages BEGIN
  UPDATE folder_counts SET total = total - 1, unseen = unseen - (OLD.seen = 0), flagged = flagged - (OLD.flagged <> 0),
    flagged_unseen = flagged_unseen - (OLD.flagged <> 0 AND OLD.seen = 0)
  WHERE folder_id = OLD.folder_id AND tab = OLD.tab;
END;
CREATE TRIGGER messages_count_update AFTER UPDATE OF folder_id, tab, seen, flagged ON messages BEGIN
  UPDATE folder_counts SET total = total - 1, unseen = unseen - (OLD.seen = 0), flagged = flagged - (OLD.flagged <> 0),
    flagged_unseen = flagged_unseen - (OLD.flagged <> 0 AND OLD.seen = 0)
  WHERE folder_id = OLD.folder_id AND tab = OLD.tab;
  INSERT INTO folder_counts (folder_id, tab, total, unseen, flagged, flagged_unseen)
  VALUES (NEW.folder_id, NEW.tab, 1, NEW.seen = 0, NEW.flagged <> 0, NEW.flagged <> 0 AND NEW.seen = 0)
  ON CONFLICT (folder_id, tab) DO UPDATE SET total = total + 1, unseen = unseen + excluded.unseen,
    flagged = flagged + excluded.flagged, flagged_unseen = flagged_unseen + excluded.flagged_unseen;
END;
INSERT INTO folder_counts (folder_id, tab, total, unseen, flagged, flagged_unseen)
  SELECT folder_id, tab, COUNT(*), SUM(seen = 0), SUM(flagged <> 0), SUM(flagged <> 0 AND seen = 0) FROM messages GROUP BY folder_id, tab;
DROP INDEX messages_folder_tab_seen;
)sql";

// Version 3: when a session's refresh token was last used, so that idle sessions expire. Sessions of
// older files count as used at the upgrade.
constexpr const char *kSchemaV3 = R"sql(
ALTER TABLE sessions ADD COLUMN used_at INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET used_at = CAST(strftime('%s', 'now') AS INTEGER);
)sql";

// Reads the schema number that SQLite keeps in the database file itself, outside any table. A new
// database reports 0, which is how migrateSchema recognises a file that needs every step.
int userVersion(Database &db)
{
    auto stmt = db.prepare("PRAGMA user_version");
    // A query without a row is treated like a new database.
    return stmt.step() ? static_cast<int>(stmt.integer(0)) : 0;
}

} // namespace

// Brings a database of any known version up to kSchemaVersion. The steps add up: version 0 runs
// all three scripts, version 1 runs the second and third, and version 2 just the third. To change
// the schema, add a script with its own version test and raise kSchemaVersion. Leave the existing
// scripts alone, because files that have passed a step never run it again and would differ from
// new ones.
void migrateSchema(Database &db)
{
    // SQLite keeps this setting per connection, not in the file, and ignores it inside a
    // transaction. So it comes before the transaction and before the early return, and applies to
    // a current database too. Where enforcement is off, ON DELETE CASCADE does nothing, and
    // deleting a mailbox would leave its folders and messages behind.
    db.exec("PRAGMA foreign_keys = ON");
    const int version = userVersion(db);
    // Refused before anything in the schema is touched, since this program cannot know what a
    // later version changed.
    if (version > kSchemaVersion)
        throw DatabaseError("database file was written by a newer kestrim-server (schema " + std::to_string(version)
                            + ")");
    // The usual case on a normal start: no transaction is opened and nothing is written.
    if (version == kSchemaVersion)
        return;
    // SQLite can roll back table changes like any other write. With the scripts and the new
    // version number in one transaction, a failure partway leaves the file at its old version, and
    // the next start begins again from the same step.
    Database::Transaction tx(db);
    // The script uses plain CREATE TABLE, which fails if the table exists, so this test is what
    // keeps it from running twice.
    if (version < 1)
        db.exec(kSchemaV1);
    // Fills folder_counts from the messages already stored; in a new database there are none, and
    // the triggers count from the first insert. The update trigger takes the old row out and adds
    // the new one. Marking an unread, unstarred message as read subtracts 1 from total and unseen,
    // then adds 1 to total and 0 to unseen, so just unseen drops. It fires for folder_id, tab,
    // seen and flagged alone, so a new counted column must be added to its list.
    if (version < 2)
        db.exec(kSchemaV2);
    // SQLite accepts a new NOT NULL column just with a default, hence the 0. The update then
    // replaces it with the current time, because 0 would read as last used in 1970. Sessions
    // inserted later must set used_at themselves or they keep that 0.
    if (version < 3)
        db.exec(kSchemaV3);
    db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    // Until this line nothing is permanent, neither the tables nor the version number.
    tx.commit();
}
