/*
 * Keeps the server's accounts, devices, stored objects, notifications, groups and leaderboards in
 * one SQLite database. A typical Store method makes a Statement on the stack, binds its values,
 * steps it and copies the columns out; the Statement borrows its prepared form from the
 * StatementCache and hands it back at scope end. Open has to succeed first: with no cache a
 * Statement fails at Step, so methods report false, zero or an empty list. Changes that need
 * several statements run between Begin and Commit, with Rollback on failure. QueryRows stands
 * apart: it prepares a caller's own read-only text without the cache and returns JSON.
 */
#include "devserver/Store.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include <sqlite3.h>

namespace devserver {

// The prepared statements of one open database, by SQL text. A statement
// is lent to one use at a time; a text asked for while its statement is
// lent (a look-up inside another's loop) gets one of its own for that use.
class StatementCache {
public:
    // The handle is borrowed, not owned: Store::Close closes it, after this cache has gone.
    explicit StatementCache(sqlite3* db) : m_db(db) {}
    // Finalizes the kept statements whether or not they are lent, so no Statement may outlive the
    // cache. Those lent with a null flag are not in the map; Give finalizes them.
    ~StatementCache() {
        for (auto& [sql, entry] : m_entries)
            sqlite3_finalize(entry.stmt);
    }
    // A copy would hold the same statement pointers and finalize them a second time.
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Null when the text does not prepare. lent is what Give takes back:
    // the kept statement's flag, or null for one the cache does not keep.
    sqlite3_stmt* Lend(std::string_view sql, bool*& lent) {
        // Set first, so that the paths which keep nothing (a failed prepare, a text already lent)
        // return with a null flag.
        lent = nullptr;
        auto it = m_entries.find(sql);
        // An entry that is found but lent falls through and prepares a second statement. Sharing
        // the first would reset the outer loop's position and replace its bindings.
        if (it != m_entries.end() && !it->second.lent) {
            it->second.lent = true;
            lent = &it->second.lent;
            return it->second.stmt;
        }
        sqlite3_stmt* stmt = nullptr;
        // The length is passed because a string_view need not end in a zero byte.
        if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        // Keeps the first statement of a text and no later one. If a text is asked for inside a
        // loop over the same text, the entry exists, so the second statement stays out of the map,
        // its flag stays null and Give finalizes it at the end of the inner use.
        if (it == m_entries.end()) {
            // Entries stay where they are as others are added: the flag's
            // address holds until the cache goes.
            lent = &m_entries.emplace(std::string(sql), Entry{stmt, true}).first->second.lent;
        }
        return stmt;
    }

    // Resets the statement, clears its bindings and takes it back, or
    // finalizes one the cache did not keep.
    static void Give(sqlite3_stmt* stmt, bool* lent) {
        // Without a flag no map entry refers to the statement, so this is the last chance to free
        // it.
        if (!lent) {
            sqlite3_finalize(stmt);
            return;
        }
        // Most look-ups stop at their first row. Without the reset such a statement would stay
        // active and hold its read lock on the database between requests.
        sqlite3_reset(stmt);
        // A reset leaves bindings in place, and these point into the caller's strings, which may
        // be gone by the next use.
        sqlite3_clear_bindings(stmt);
        *lent = false;
    }

private:
    // lent is true from Lend to Give and keeps two uses off one statement.
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool lent = false;
    };
    // Together with std::equal_to<> in the map's type this lets find take a string_view, so a hit
    // builds no std::string. The hash must be the same for a string and a view of equal text,
    // which going through string_view ensures.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    sqlite3* m_db;
    // Grows by one entry for each distinct SQL text and drops none before the cache goes. Values
    // therefore belong in bindings, not in the text: a text built with an id in it would add an
    // entry for every id.
    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> m_entries;
};

namespace {

// One use of a prepared statement, given back to the cache when it goes out
// of scope.
class Statement {
public:
    // No cache (the store is not open): every step fails.
    Statement(StatementCache* cache, std::string_view sql) {
        // A text that does not prepare leaves m_stmt null too, so it behaves like a store that is
        // not open.
        if (cache)
            m_stmt = cache->Lend(sql, m_lent);
    }
    // Runs on early returns as well, which is why the methods below can return straight after a
    // failed Step.
    ~Statement() {
        if (m_stmt)
            StatementCache::Give(m_stmt, m_lent);
    }
    // A copy would give the same statement back twice, the second time perhaps while another use
    // has it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    // The text is not copied: it must outlive this use of the statement,
    // whose end clears the bindings (a temporary cannot be bound).
    Statement& Bind(int index, const std::string& text) {
        // Parameter indexes count from 1, while the columns of Text and Int count from 0.
        if (m_stmt)
            sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        // Returned even without a statement, so calls can be chained unchecked; a missing
        // statement shows at Step.
        return *this;
    }
    Statement& Bind(int index, std::string&& text) = delete;
    Statement& Bind(int index, int64_t value) {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // For statements that yield no rows: a row counts as failure. One that has returned
    // SQLITE_DONE has finished its work, so a method can commit while its INSERT is still in
    // scope.
    bool Run() { return Step() == SQLITE_DONE; }
    // Call only after Step returned SQLITE_ROW. The text is copied because SQLite's pointer lasts
    // only until the next step or reset. The text is fetched before its size, since fetching may
    // convert the value and the size must be that of the converted form. NULL gives an empty
    // string.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(m_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                    : std::string();
    }
    // Call only after Step returned SQLITE_ROW; NULL reads as 0.
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    // Stays null for a statement the cache did not keep; the destructor passes it on so that Give
    // can tell the two apart.
    bool* m_lent = nullptr;
};

// Runs at every Open, so each table is created only if missing; editing a table here does not
// change an existing file. A UNIQUE column may hold many NULLs in SQLite, so accounts without a
// custom_id store NULL, not ''. AUTOINCREMENT never reuses a seq, so a position taken from a
// deleted notification still works for paging. The composite primary keys allow one object per
// collection, key and user, and one record per leaderboard and owner.
const char* const SCHEMA = R"(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL DEFAULT '',
  avatar_url TEXT NOT NULL DEFAULT '', lang_tag TEXT NOT NULL DEFAULT 'en',
  location TEXT NOT NULL DEFAULT '', timezone TEXT NOT NULL DEFAULT '',
  metadata TEXT NOT NULL DEFAULT '{}', custom_id TEXT UNIQUE,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_device (
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id));
CREATE TABLE IF NOT EXISTS storage (
  collection TEXT NOT NULL, key TEXT NOT NULL, user_id TEXT NOT NULL, value TEXT NOT NULL,
  version TEXT NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,
  PRIMARY KEY (collection, key, user_id));
CREATE TABLE IF NOT EXISTS notification (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, user_id TEXT NOT NULL,
  subject TEXT NOT NULL, content TEXT NOT NULL, code INTEGER NOT NULL,
  sender_id TEXT NOT NULL, create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS group_info (
  id TEXT PRIMARY KEY, creator_id TEXT NOT NULL, name TEXT NOT NULL UNIQUE,
  description TEXT NOT NULL DEFAULT '', lang_tag TEXT NOT NULL DEFAULT 'en',
  metadata TEXT NOT NULL DEFAULT '{}', avatar_url TEXT NOT NULL DEFAULT '',
  open INTEGER NOT NULL, max_count INTEGER NOT NULL,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS group_edge (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, group_id TEXT NOT NULL REFERENCES group_info(id),
  user_id TEXT NOT NULL, state INTEGER NOT NULL, update_time INTEGER NOT NULL,
  UNIQUE (group_id, user_id));
CREATE TABLE IF NOT EXISTS leaderboard (
  id TEXT PRIMARY KEY, authoritative INTEGER NOT NULL, sort_order INTEGER NOT NULL,
  operator TEXT NOT NULL, reset_schedule TEXT NOT NULL DEFAULT '',
  metadata TEXT NOT NULL DEFAULT '{}', create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS leaderboard_record (
  leaderboard_id TEXT NOT NULL REFERENCES leaderboard(id), owner_id TEXT NOT NULL,
  username TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL, subscore INTEGER NOT NULL,
  num_score INTEGER NOT NULL, metadata TEXT NOT NULL DEFAULT '{}',
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL, expiry_time INTEGER NOT NULL,
  PRIMARY KEY (leaderboard_id, owner_id));
)";

// Columns added after the first schema, so that older database files open;
// adding one that is already there fails harmlessly.
const char* const ADDED_COLUMNS[] = {
    "ALTER TABLE users ADD COLUMN google_id TEXT",
    "ALTER TABLE users ADD COLUMN gamecenter_id TEXT",
};

// Indexes added after the first schema; an account's devices are read with
// every account.
const char* const ADDED_INDEXES = R"(
CREATE UNIQUE INDEX IF NOT EXISTS users_google_id ON users(google_id);
CREATE UNIQUE INDEX IF NOT EXISTS users_gamecenter_id ON users(gamecenter_id);
CREATE INDEX IF NOT EXISTS user_device_user_id ON user_device(user_id);
CREATE INDEX IF NOT EXISTS group_edge_user_id ON group_edge(user_id);
)";

// Runs schema statements; on failure error holds SQLite's message.
bool ExecSchema(sqlite3* db, const char* sql, std::string& error) {
    // Allocated by SQLite on failure, hence the sqlite3_free below.
    char* message = nullptr;
    // sqlite3_exec runs all the statements in the text and stops at the first that fails, whereas
    // sqlite3_prepare_v2 would take only the first.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : "schema";
    sqlite3_free(message);
    return false;
}

}  // namespace

// Constructor and destructor are defined here, below StatementCache, because destroying
// m_statements needs the complete type.
Store::Store() = default;

Store::~Store() {
    Close();
}

// Leaves the store as it was before Open. Calling it twice, or without an Open, does nothing:
// resetting an empty pointer and closing a null handle have no effect.
void Store::Close() {
    // SQLite refuses to close a database while statements of it are alive.
    m_statements.reset();
    sqlite3_close(m_db);
    // A second Close and the check in QueryRows both rely on the null.
    m_db = nullptr;
}

// Opens or creates the file and brings its schema up to date: tables first, then added columns,
// then indexes. On false, error holds the reason.
bool Store::Open(const std::string& path, std::string& error) {
    // A store may be opened again; the earlier handle would otherwise be lost when m_db is
    // overwritten.
    Close();
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it
        // before Close frees it; the handle is null only when there was no memory for one.
        error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        Close();
        return false;
    }
    m_statements = std::make_unique<StatementCache>(m_db);
    // Another connection to the same file (a second server, a tool, a test
    // editing between requests) holds its lock only briefly: wait for it
    // rather than fail the request.
    sqlite3_busy_timeout(m_db, 5000);
    if (!ExecSchema(m_db, SCHEMA, error))
        return false;
    // Results are ignored because on a file that already has the columns each ALTER fails as a
    // duplicate. A column that is really missing shows in the next step, where its index cannot be
    // created.
    for (const char* sql : ADDED_COLUMNS)
        sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    // Has to come after the loop: SCHEMA creates users without google_id and gamecenter_id, and
    // two of the indexes name them. Uniqueness is set by index because SQLite's ADD COLUMN does
    // not accept UNIQUE.
    return ExecSchema(m_db, ADDED_INDEXES, error);
}

// For fixed texts without parameters or result rows; the statement is kept in the cache like the
// others.
bool Store::Exec(const char* sql) {
    Statement s(m_statements.get(), sql);
    return s.Run();
}

// IMMEDIATE takes the write lock at once, so waiting for another connection happens here and not
// halfway through the changes. SQLite does not nest transactions: a method that calls Begin
// itself, such as CreateAccount or DeleteGroup, returns false when its caller already has one
// open, and leaves that one as it was.
bool Store::Begin() {
    return Exec("BEGIN IMMEDIATE");
}

// A commit that fails can leave the transaction open, which is why callers roll back after a false
// return too.
bool Store::Commit() {
    return Exec("COMMIT");
}

// The result is dropped: after some errors SQLite has already rolled back by itself, and then this
// statement fails with nothing left to undo.
void Store::Rollback() {
    Exec("ROLLBACK");
}

// The SQL must take one parameter and have the wanted id as its first column. out is written only
// when a row is found. False covers both no match and a failed step.
static bool FindOne(StatementCache* cache, const char* sql, const std::string& arg,
                    std::string& out) {
    Statement s(cache, sql);
    s.Bind(1, arg);
    if (s.Step() != SQLITE_ROW)
        return false;
    out = s.Text(0);
    return true;
}

// An empty id finds no account, because CreateAccount and UpdateLinks store an empty custom id as
// NULL, which equals nothing in SQL.
bool Store::FindUserIdByCustomId(const std::string& customId, std::string& userId) {
    return FindOne(m_statements.get(), "SELECT id FROM users WHERE custom_id = ?", customId,
                   userId);
}

// Devices have a table of their own since an account can have several. The device id is the
// primary key, so it leads to one user at most.
bool Store::FindUserIdByDeviceId(const std::string& deviceId, std::string& userId) {
    return FindOne(m_statements.get(), "SELECT user_id FROM user_device WHERE id = ?", deviceId,
                   userId);
}

// Usernames are UNIQUE, so at most one row matches. The comparison is SQLite's default one, in
// which case matters.
bool Store::FindUserIdByUsername(const std::string& username, std::string& userId) {
    return FindOne(m_statements.get(), "SELECT id FROM users WHERE username = ?", username, userId);
}

// Like the custom id, an empty Google id is stored as NULL and matches nothing.
bool Store::FindUserIdByGoogleId(const std::string& googleId, std::string& userId) {
    return FindOne(m_statements.get(), "SELECT id FROM users WHERE google_id = ?", googleId,
                   userId);
}

bool Store::FindUserIdByGamecenterId(const std::string& gamecenterId, std::string& userId) {
    return FindOne(m_statements.get(), "SELECT id FROM users WHERE gamecenter_id = ?", gamecenterId,
                   userId);
}

// Builds the account in a local and moves it to out at the end, so out is unchanged when the user
// is not found. Columns are read by position: a column added to the SELECT belongs at the end, or
// the numbers below must shift with it.
bool Store::GetAccount(const std::string& userId, Account& out) {
    Statement s(m_statements.get(),
                "SELECT id, username, display_name, avatar_url, lang_tag, location, timezone, "
                "metadata, IFNULL(custom_id, ''), create_time, update_time, IFNULL(google_id, ''), "
                "IFNULL(gamecenter_id, '') FROM users WHERE id = ?");
    s.Bind(1, userId);
    if (s.Step() != SQLITE_ROW)
        return false;
    Account a;
    a.id = s.Text(0);
    a.username = s.Text(1);
    a.displayName = s.Text(2);
    a.avatarUrl = s.Text(3);
    a.langTag = s.Text(4);
    a.location = s.Text(5);
    a.timezone = s.Text(6);
    a.metadata = s.Text(7);
    a.customId = s.Text(8);
    a.createTime = s.Int(9);
    a.updateTime = s.Int(10);
    a.googleId = s.Text(11);
    a.gamecenterId = s.Text(12);
    // Runs while s is still in use, which works because its text, and so its statement, is another
    // one. Ordering by rowid lists devices in the order they were added.
    Statement d(m_statements.get(), "SELECT id FROM user_device WHERE user_id = ? ORDER BY rowid");
    d.Bind(1, userId);
    while (d.Step() == SQLITE_ROW)
        a.devices.push_back(d.Text(0));
    out = std::move(a);
    return true;
}

bool Store::HasAccount(const std::string& userId) {
    Statement s(m_statements.get(), "SELECT 1 FROM users WHERE id = ?");
    s.Bind(1, userId);
    return s.Step() == SQLITE_ROW;
}

// Returns distinct ids, fewer than limit when there are fewer users; SQLite takes a negative limit
// as no limit. The whole table is put in random order first, so the cost grows with the number of
// users.
std::vector<std::string> Store::RandomUserIds(int limit) {
    Statement s(m_statements.get(), "SELECT id FROM users ORDER BY RANDOM() LIMIT ?");
    s.Bind(1, int64_t{limit});
    std::vector<std::string> ids;
    while (s.Step() == SQLITE_ROW)
        ids.push_back(s.Text(0));
    return ids;
}

// Writes the account and, unless deviceId is empty, its first device, both or neither. A username,
// custom id or other linked id already in use breaks a unique constraint and gives false.
// a.devices is not written.
bool Store::CreateAccount(const Account& a, const std::string& deviceId) {
    // No transaction was started, so there is nothing to roll back.
    if (!Begin())
        return false;
    Statement s(m_statements.get(),
                "INSERT INTO users (id, username, display_name, avatar_url, lang_tag, location, "
                "timezone, metadata, custom_id, create_time, update_time, google_id, "
                "gamecenter_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, ''), ?, ?, "
                "NULLIF(?, ''), NULLIF(?, ''))");
    s.Bind(1, a.id).Bind(2, a.username).Bind(3, a.displayName).Bind(4, a.avatarUrl);
    s.Bind(5, a.langTag).Bind(6, a.location).Bind(7, a.timezone).Bind(8, a.metadata);
    s.Bind(9, a.customId).Bind(10, a.createTime).Bind(11, a.updateTime);
    s.Bind(12, a.googleId).Bind(13, a.gamecenterId);
    bool ok = s.Run();
    if (ok && !deviceId.empty()) {
        // Follows the users row because user_device refers to it. If the device already belongs to
        // another account, this insert fails on the primary key and the rollback below removes the
        // new users row again.
        Statement d(m_statements.get(), "INSERT INTO user_device (id, user_id) VALUES (?, ?)");
        d.Bind(1, deviceId).Bind(2, a.id);
        ok = d.Run();
    }
    // Commit is not tried when an insert failed, as that would keep the half that succeeded.
    if (!ok || !Commit()) {
        Rollback();
        return false;
    }
    return true;
}

// Changes the profile fields only; the custom, Google and Game Center ids go through UpdateLinks,
// and the creation time stays.
bool Store::UpdateAccount(const Account& a) {
    Statement s(m_statements.get(),
                "UPDATE users SET username = ?, display_name = ?, avatar_url = ?, lang_tag = ?, "
                "location = ?, timezone = ?, metadata = ?, update_time = ? WHERE id = ?");
    s.Bind(1, a.username).Bind(2, a.displayName).Bind(3, a.avatarUrl).Bind(4, a.langTag);
    s.Bind(5, a.location).Bind(6, a.timezone).Bind(7, a.metadata).Bind(8, a.updateTime);
    s.Bind(9, a.id);
    // An UPDATE that matches no row still runs to SQLITE_DONE, so the change count is what reveals
    // an unknown id. It belongs to the latest write on this connection and must be read before
    // another one.
    return s.Run() && sqlite3_changes(m_db) == 1;
}

// Sets all three links at once: an empty string clears a link, so the caller passes the current
// values of those it means to keep. An id linked to another account fails on its unique index.
bool Store::UpdateLinks(const Account& a) {
    Statement s(m_statements.get(),
                "UPDATE users SET custom_id = NULLIF(?, ''), google_id = NULLIF(?, ''), "
                "gamecenter_id = NULLIF(?, ''), update_time = ? WHERE id = ?");
    s.Bind(1, a.customId).Bind(2, a.googleId).Bind(3, a.gamecenterId).Bind(4, a.updateTime);
    s.Bind(5, a.id);
    return s.Run() && sqlite3_changes(m_db) == 1;
}

// Adding a device twice to one account succeeds. With d1 linked to user A, adding it for A returns
// true and for B returns false, and neither writes a row.
bool Store::AddDevice(const std::string& userId, const std::string& deviceId) {
    std::string owner;
    if (FindUserIdByDeviceId(deviceId, owner))
        return owner == userId;
    Statement d(m_statements.get(), "INSERT INTO user_device (id, user_id) VALUES (?, ?)");
    d.Bind(1, deviceId).Bind(2, userId);
    return d.Run();
}

// The user is part of the condition, so a device of another account is left alone, and the change
// count of 0 gives false.
bool Store::RemoveDevice(const std::string& userId, const std::string& deviceId) {
    Statement d(m_statements.get(), "DELETE FROM user_device WHERE id = ? AND user_id = ?");
    d.Bind(1, deviceId).Bind(2, userId);
    return d.Run() && sqlite3_changes(m_db) == 1;
}

// Fills out only when the object exists. The read and write permissions are handed back as stored
// and not applied here.
bool Store::ReadObject(const std::string& collection, const std::string& key,
                       const std::string& userId, StorageObject& out) {
    Statement s(m_statements.get(),
                "SELECT value, version, read, write, create_time, update_time FROM storage "
                "WHERE collection = ? AND key = ? AND user_id = ?");
    s.Bind(1, collection).Bind(2, key).Bind(3, userId);
    if (s.Step() != SQLITE_ROW)
        return false;
    out.collection = collection;
    out.key = key;
    out.userId = userId;
    out.value = s.Text(0);
    out.version = s.Text(1);
    out.permissionRead = static_cast<int>(s.Int(2));
    out.permissionWrite = static_cast<int>(s.Int(3));
    out.createTime = s.Int(4);
    out.updateTime = s.Int(5);
    return true;
}

// Inserts the object or overwrites the one with the same collection, key and user. create_time is
// missing from the update list on purpose: an object first written at 100 and again at 200 keeps
// create_time 100 and gets update_time 200. The version is stored as given.
bool Store::WriteObject(const StorageObject& o) {
    Statement s(m_statements.get(),
                "INSERT INTO storage (collection, key, user_id, value, version, read, write, "
                "create_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (collection, key, user_id) DO UPDATE SET value = excluded.value, "
                "version = excluded.version, read = excluded.read, write = excluded.write, "
                "update_time = excluded.update_time");
    s.Bind(1, o.collection).Bind(2, o.key).Bind(3, o.userId).Bind(4, o.value).Bind(5, o.version);
    s.Bind(6, int64_t{o.permissionRead}).Bind(7, int64_t{o.permissionWrite});
    s.Bind(8, o.createTime).Bind(9, o.updateTime);
    return s.Run();
}

// Returns true even if there was no such object, unlike RemoveDevice, which looks at the change
// count.
bool Store::DeleteObject(const std::string& collection, const std::string& key,
                         const std::string& userId) {
    Statement s(m_statements.get(),
                "DELETE FROM storage WHERE collection = ? AND key = ? AND user_id = ?");
    s.Bind(1, collection).Bind(2, key).Bind(3, userId);
    return s.Run();
}

// Pages by position in the key order rather than by offset, so rows added or removed before the
// cursor do not shift the next page. For all users the pair is compared key first: after (a, u2)
// come (a, u3) and (b, u1), but not (a, u1). Empty cursor strings start at the beginning. userId
// is ignored when allUsers is true, afterUser when it is false.
std::vector<StorageObject> Store::ListObjects(const std::string& collection, bool allUsers,
                                              const std::string& userId,
                                              const std::string& afterKey,
                                              const std::string& afterUser, int limit) {
    Statement s(m_statements.get(),
                allUsers ? "SELECT key, user_id, value, version, read, write, create_time, "
                           "update_time FROM storage WHERE collection = ? AND (key, user_id) > "
                           "(?, ?) ORDER BY key, user_id LIMIT ?"
                         : "SELECT key, user_id, value, version, read, write, create_time, "
                           "update_time FROM storage WHERE collection = ? AND user_id = ? AND "
                           "key > ? ORDER BY key LIMIT ?");
    // Both texts take four parameters but with different meanings: the second is the key cursor in
    // one and the user in the other. The binding must follow the same choice as the text.
    if (allUsers)
        s.Bind(1, collection).Bind(2, afterKey).Bind(3, afterUser).Bind(4, int64_t{limit});
    else
        s.Bind(1, collection).Bind(2, userId).Bind(3, afterKey).Bind(4, int64_t{limit});
    std::vector<StorageObject> list;
    while (s.Step() == SQLITE_ROW) {
        StorageObject o;
        o.collection = collection;
        o.key = s.Text(0);
        o.userId = s.Text(1);
        o.value = s.Text(2);
        o.version = s.Text(3);
        o.permissionRead = static_cast<int>(s.Int(4));
        o.permissionWrite = static_cast<int>(s.Int(5));
        o.createTime = s.Int(6);
        o.updateTime = s.Int(7);
        list.push_back(std::move(o));
    }
    return list;
}

// On success n.sequence receives the row's number, for use as a cursor in ListNotifications; on
// failure n is unchanged.
bool Store::AddNotification(StoredNotification& n) {
    Statement s(m_statements.get(),
                "INSERT INTO notification (id, user_id, subject, content, code, sender_id, "
                "create_time) VALUES (?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, n.id).Bind(2, n.userId).Bind(3, n.subject).Bind(4, n.content);
    s.Bind(5, int64_t{n.code}).Bind(6, n.senderId).Bind(7, n.createTime);
    if (!s.Run())
        return false;
    // seq is an INTEGER PRIMARY KEY and so the rowid itself. It must be read before the next
    // insert on this connection.
    n.sequence = sqlite3_last_insert_rowid(m_db);
    return true;
}

// afterSequence is exclusive, and 0 starts at the beginning since numbering starts at 1. To go on,
// pass the sequence of the last entry received; deleted entries leave gaps, which do no harm.
std::vector<StoredNotification> Store::ListNotifications(const std::string& userId,
                                                         int64_t afterSequence, int limit) {
    Statement s(m_statements.get(),
                "SELECT seq, id, subject, content, code, sender_id, create_time FROM notification "
                "WHERE user_id = ? AND seq > ? ORDER BY seq LIMIT ?");
    s.Bind(1, userId).Bind(2, afterSequence).Bind(3, int64_t{limit});
    std::vector<StoredNotification> list;
    while (s.Step() == SQLITE_ROW) {
        StoredNotification n;
        n.sequence = s.Int(0);
        n.id = s.Text(1);
        n.userId = userId;
        n.subject = s.Text(2);
        n.content = s.Text(3);
        n.code = static_cast<int>(s.Int(4));
        n.senderId = s.Text(5);
        n.createTime = s.Int(6);
        list.push_back(std::move(n));
    }
    return list;
}

// Ids that do not exist or belong to another user are passed over and count as success. There is
// no transaction here: after a failure the earlier deletions stand, unless the caller has one open
// to roll back.
bool Store::DeleteNotifications(const std::string& userId, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // Given back at the end of each turn, so the whole list is served by one prepared
        // statement.
        Statement s(m_statements.get(), "DELETE FROM notification WHERE user_id = ? AND id = ?");
        s.Bind(1, userId).Bind(2, id);
        if (!s.Run())
            return false;
    }
    return true;
}

namespace {

// Steps the statement to its end, so it must arrive bound but not yet stepped, and its query must
// select group_id, user_id, state and update_time in that order.
std::vector<GroupEdge> ReadEdges(Statement& s) {
    std::vector<GroupEdge> list;
    while (s.Step() == SQLITE_ROW) {
        GroupEdge e;
        e.groupId = s.Text(0);
        e.userId = s.Text(1);
        e.state = static_cast<int>(s.Int(2));
        e.updateTime = s.Int(3);
        list.push_back(std::move(e));
    }
    return list;
}

}  // namespace

// Writes the group and its first edge together, so that no group is stored without its superadmin.
// A name already taken fails on the UNIQUE column. g.edgeCount is not stored; it is counted on
// each read.
bool Store::CreateGroup(const GroupRecord& g, const std::string& superadminId) {
    if (!Begin())
        return false;
    Statement s(m_statements.get(),
                "INSERT INTO group_info (id, creator_id, name, description, lang_tag, metadata, "
                "avatar_url, open, max_count, create_time, update_time) VALUES (?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?)");
    s.Bind(1, g.id).Bind(2, g.creatorId).Bind(3, g.name).Bind(4, g.description);
    s.Bind(5, g.langTag).Bind(6, g.metadata).Bind(7, g.avatarUrl);
    s.Bind(8, int64_t{g.open ? 1 : 0}).Bind(9, int64_t{g.maxCount});
    s.Bind(10, g.createTime).Bind(11, g.updateTime);
    bool ok = s.Run();
    if (ok) {
        // State 0 is within the range the member count covers, so a new group reads back with an
        // edgeCount of 1.
        Statement e(m_statements.get(),
                    "INSERT INTO group_edge (group_id, user_id, state, update_time) "
                    "VALUES (?, ?, 0, ?)");
        e.Bind(1, g.id).Bind(2, superadminId).Bind(3, g.createTime);
        ok = e.Run();
    }
    if (!ok || !Commit()) {
        Rollback();
        return false;
    }
    return true;
}

namespace {

// The columns ReadGroupColumns reads, in order.
#define SURVIVOR_GROUP_COLUMNS                                                                   \
    "id, creator_id, name, description, lang_tag, metadata, avatar_url, open, max_count, "       \
    "create_time, update_time, (SELECT COUNT(*) FROM group_edge WHERE group_id = group_info.id " \
    "AND state BETWEEN 0 AND 2)"

// The statement must stand on a row of a query that selects the macro's columns, since they are
// read by position. The last one counts edges in states 0 to 2: a group with edges in states 0, 2
// and 3 gets an edgeCount of 2.
GroupRecord ReadGroupColumns(const Statement& s) {
    GroupRecord g;
    g.id = s.Text(0);
    g.creatorId = s.Text(1);
    g.name = s.Text(2);
    g.description = s.Text(3);
    g.langTag = s.Text(4);
    g.metadata = s.Text(5);
    g.avatarUrl = s.Text(6);
    g.open = s.Int(7) != 0;
    g.maxCount = static_cast<int>(s.Int(8));
    g.createTime = s.Int(9);
    g.updateTime = s.Int(10);
    g.edgeCount = static_cast<int>(s.Int(11));
    return g;
}

}  // namespace

bool Store::GetGroup(const std::string& groupId, GroupRecord& out) {
    Statement s(m_statements.get(),
                "SELECT " SURVIVOR_GROUP_COLUMNS " FROM group_info WHERE id = ?");
    s.Bind(1, groupId);
    if (s.Step() != SQLITE_ROW)
        return false;
    out = ReadGroupColumns(s);
    return true;
}

// With prefix, a name matches when its first characters equal the argument: for a_b the first
// three are compared, so a_bc matches and axb1 does not. An empty prefix matches every group.
// Without prefix there is at most one result, as names are unique.
std::vector<GroupRecord> Store::ListGroups(const std::string& name, bool prefix, int offset,
                                           int limit) {
    // substr rather than LIKE: names hold '_', which LIKE takes as a wildcard.
    Statement s(m_statements.get(),
                prefix ? "SELECT " SURVIVOR_GROUP_COLUMNS
                         " FROM group_info WHERE "
                         "substr(name, 1, length(?)) = ? ORDER BY name LIMIT ? OFFSET ?"
                       : "SELECT " SURVIVOR_GROUP_COLUMNS
                         " FROM group_info WHERE name = ? "
                         "AND name = ? ORDER BY name LIMIT ? OFFSET ?");
    // The name is bound twice because the prefix text needs it twice; the exact text repeats its
    // condition so that one set of bindings fits both. The SQL takes limit before offset, the
    // reverse of this method's arguments.
    s.Bind(1, name).Bind(2, name).Bind(3, int64_t{limit}).Bind(4, int64_t{offset});
    std::vector<GroupRecord> list;
    while (s.Step() == SQLITE_ROW)
        list.push_back(ReadGroupColumns(s));
    return list;
}

#undef SURVIVOR_GROUP_COLUMNS

// Deletes the edges before the group they refer to, which holds whether or not foreign keys are
// enforced. An unknown id deletes nothing and still returns true.
bool Store::DeleteGroup(const std::string& groupId) {
    if (!Begin())
        return false;
    Statement e(m_statements.get(), "DELETE FROM group_edge WHERE group_id = ?");
    e.Bind(1, groupId);
    bool ok = e.Run();
    if (ok) {
        Statement g(m_statements.get(), "DELETE FROM group_info WHERE id = ?");
        g.Bind(1, groupId);
        ok = g.Run();
    }
    if (!ok || !Commit()) {
        Rollback();
        return false;
    }
    return true;
}

// False means there is no edge between the two, or the step failed; state is then unchanged.
bool Store::GroupUserState(const std::string& groupId, const std::string& userId, int& state) {
    Statement s(m_statements.get(),
                "SELECT state FROM group_edge WHERE group_id = ? AND user_id = ?");
    s.Bind(1, groupId).Bind(2, userId);
    if (s.Step() != SQLITE_ROW)
        return false;
    state = static_cast<int>(s.Int(0));
    return true;
}

// Adds the edge or changes the state of the existing one. Updating in place keeps the row's seq,
// and with it the place in ListUserEdges; replacing the row would give it a new seq and move it to
// the end.
bool Store::SetGroupUser(const GroupEdge& edge) {
    Statement s(
        m_statements.get(),
        "INSERT INTO group_edge (group_id, user_id, state, update_time) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (group_id, user_id) DO UPDATE SET state = excluded.state, "
        "update_time = excluded.update_time");
    s.Bind(1, edge.groupId).Bind(2, edge.userId).Bind(3, int64_t{edge.state});
    s.Bind(4, edge.updateTime);
    return s.Run();
}

// Removes all the given users or none. A user without an edge in the group is no error.
bool Store::RemoveGroupUsers(const std::string& groupId, const std::vector<std::string>& userIds) {
    if (!Begin())
        return false;
    for (const std::string& id : userIds) {
        Statement s(m_statements.get(),
                    "DELETE FROM group_edge WHERE group_id = ? AND user_id = ?");
        s.Bind(1, groupId).Bind(2, id);
        if (!s.Run()) {
            Rollback();
            return false;
        }
    }
    if (!Commit()) {
        Rollback();
        return false;
    }
    return true;
}

// A negative state lists every edge: with -1 the test ? < 0 is true for all rows, with 2 it is
// false and only state = 2 remains. The state is bound twice for that reason. Edges are sorted by
// state, and within one state by when they were first added.
std::vector<GroupEdge> Store::ListGroupEdges(const std::string& groupId, int state, int offset,
                                             int limit) {
    Statement s(m_statements.get(),
                "SELECT group_id, user_id, state, update_time FROM group_edge WHERE group_id = ? "
                "AND (? < 0 OR state = ?) ORDER BY state, seq LIMIT ? OFFSET ?");
    s.Bind(1, groupId).Bind(2, int64_t{state}).Bind(3, int64_t{state});
    s.Bind(4, int64_t{limit}).Bind(5, int64_t{offset});
    return ReadEdges(s);
}

// The same state filter as in ListGroupEdges, but sorted by seq alone, so a change of state does
// not move a group in the user's list.
std::vector<GroupEdge> Store::ListUserEdges(const std::string& userId, int state, int offset,
                                            int limit) {
    Statement s(m_statements.get(),
                "SELECT group_id, user_id, state, update_time FROM group_edge WHERE user_id = ? "
                "AND (? < 0 OR state = ?) ORDER BY seq LIMIT ? OFFSET ?");
    s.Bind(1, userId).Bind(2, int64_t{state}).Bind(3, int64_t{state});
    s.Bind(4, int64_t{limit}).Bind(5, int64_t{offset});
    return ReadEdges(s);
}

// A failed step counts as 0, the same as no edges.
int Store::CountGroupState(const std::string& groupId, int state) {
    Statement s(m_statements.get(),
                "SELECT COUNT(*) FROM group_edge WHERE group_id = ? AND state = ?");
    s.Bind(1, groupId).Bind(2, int64_t{state});
    return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

// Leaderboards.

bool Store::CreateLeaderboard(const LeaderboardInfo& b) {
    // Creating an id that already exists returns true and keeps the stored settings, so a true
    // result does not mean that b's settings are in force; GetLeaderboard shows those that are.
    Statement s(m_statements.get(),
                "INSERT INTO leaderboard (id, authoritative, sort_order, operator, reset_schedule, "
                "metadata, create_time) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");
    // sort_order holds 1 for descending and 0 for ascending; GetLeaderboard reads it back the same
    // way.
    s.Bind(1, b.id)
        .Bind(2, int64_t{b.authoritative ? 1 : 0})
        .Bind(3, int64_t{b.descending ? 1 : 0});
    s.Bind(4, b.op).Bind(5, b.resetSchedule).Bind(6, b.metadata).Bind(7, b.createTime);
    return s.Run();
}

// The result is what the record queries below take as their board: they use its id, and its
// descending flag to choose the rank order.
bool Store::GetLeaderboard(const std::string& id, LeaderboardInfo& out) {
    Statement s(m_statements.get(),
                "SELECT id, authoritative, sort_order, operator, reset_schedule, metadata, "
                "create_time FROM leaderboard WHERE id = ?");
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW)
        return false;
    out.id = s.Text(0);
    out.authoritative = s.Int(1) != 0;
    out.descending = s.Int(2) != 0;
    out.op = s.Text(3);
    out.resetSchedule = s.Text(4);
    out.metadata = s.Text(5);
    out.createTime = s.Int(6);
    return true;
}

// Removes the records first, as they refer to the leaderboard, and both in one transaction. An
// unknown id still returns true.
bool Store::DeleteLeaderboard(const std::string& id) {
    if (!Begin())
        return false;
    Statement r(m_statements.get(), "DELETE FROM leaderboard_record WHERE leaderboard_id = ?");
    r.Bind(1, id);
    bool ok = r.Run();
    if (ok) {
        Statement b(m_statements.get(), "DELETE FROM leaderboard WHERE id = ?");
        b.Bind(1, id);
        ok = b.Run();
    }
    if (!ok || !Commit()) {
        Rollback();
        return false;
    }
    return true;
}

namespace {

// The columns ReadRecordColumns reads, in order, then the rank.
#define SURVIVOR_RECORD_COLUMNS                                                               \
    "leaderboard_id, owner_id, username, score, subscore, num_score, metadata, create_time, " \
    "update_time, expiry_time"
// The rank order of each sort order: the better pair first, then the
// earlier one, then the lower owner id, so that ranks never tie.
#define SURVIVOR_RANK_DESC "score DESC, subscore DESC, update_time ASC, owner_id ASC"
// Only score and subscore change direction. Of two equal pairs, one updated at 100 and one at 200,
// the one from 100 ranks first in either order. owner_id is unique within a leaderboard and
// settles what is left.
#define SURVIVOR_RANK_ASC "score ASC, subscore ASC, update_time ASC, owner_id ASC"

// Reads the macro's ten columns as 0 to 9 and the rank as 10, so a query must add ROW_NUMBER
// straight after them.
LeaderboardRecordRow ReadRecordColumns(const Statement& s) {
    LeaderboardRecordRow r;
    r.leaderboardId = s.Text(0);
    r.ownerId = s.Text(1);
    r.username = s.Text(2);
    r.score = s.Int(3);
    r.subscore = s.Int(4);
    r.numScore = static_cast<int>(s.Int(5));
    r.metadata = s.Text(6);
    r.createTime = s.Int(7);
    r.updateTime = s.Int(8);
    r.expiryTime = s.Int(9);
    r.rank = s.Int(10);
    return r;
}

}  // namespace

// Numbers the whole leaderboard in the inner query and picks the owner outside. With scores 30, 20
// and 10 in descending order, the owner of 20 gets rank 2; were the owner filtered inside, the
// single remaining row would always be number 1. The cost therefore grows with the size of the
// leaderboard.
bool Store::GetLeaderboardRecord(const LeaderboardInfo& board, const std::string& ownerId,
                                 LeaderboardRecordRow& out) {
    Statement s(m_statements.get(),
                board.descending
                    ? "SELECT * FROM (SELECT " SURVIVOR_RECORD_COLUMNS
                      ", ROW_NUMBER() OVER (ORDER BY " SURVIVOR_RANK_DESC
                      ") FROM leaderboard_record WHERE leaderboard_id = ?) WHERE owner_id = ?"
                    : "SELECT * FROM (SELECT " SURVIVOR_RECORD_COLUMNS
                      ", ROW_NUMBER() OVER (ORDER BY " SURVIVOR_RANK_ASC
                      ") FROM leaderboard_record WHERE leaderboard_id = ?) WHERE owner_id = ?");
    s.Bind(1, board.id).Bind(2, ownerId);
    if (s.Step() != SQLITE_ROW)
        return false;
    out = ReadRecordColumns(s);
    return true;
}

// Replaces the whole row, unlike WriteObject: the caller must pass on the create_time to keep, and
// the final score, subscore and num_score, since no operator is applied here. r.rank is not
// stored, as ranks are worked out on reading.
bool Store::WriteLeaderboardRecord(const LeaderboardRecordRow& r) {
    Statement s(m_statements.get(),
                "INSERT OR REPLACE INTO leaderboard_record (" SURVIVOR_RECORD_COLUMNS
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, r.leaderboardId).Bind(2, r.ownerId).Bind(3, r.username).Bind(4, r.score);
    s.Bind(5, r.subscore).Bind(6, int64_t{r.numScore}).Bind(7, r.metadata).Bind(8, r.createTime);
    s.Bind(9, r.updateTime).Bind(10, r.expiryTime);
    return s.Run();
}

// Rows are numbered before LIMIT and OFFSET cut the page, so ranks count from the top of the
// leaderboard: offset 10 with limit 5 gives ranks 11 to 15. The outer ORDER BY repeats the rank
// order so that the page follows it. expiry_time is returned but filters nothing.
std::vector<LeaderboardRecordRow> Store::ListLeaderboardRecords(const LeaderboardInfo& board,
                                                                int offset, int limit) {
    Statement s(
        m_statements.get(),
        board.descending
            ? "SELECT " SURVIVOR_RECORD_COLUMNS ", ROW_NUMBER() OVER (ORDER BY " SURVIVOR_RANK_DESC
              ") FROM leaderboard_record WHERE leaderboard_id = ? ORDER BY " SURVIVOR_RANK_DESC
              " LIMIT ? OFFSET ?"
            : "SELECT " SURVIVOR_RECORD_COLUMNS ", ROW_NUMBER() OVER (ORDER BY " SURVIVOR_RANK_ASC
              ") FROM leaderboard_record WHERE leaderboard_id = ? ORDER BY " SURVIVOR_RANK_ASC
              " LIMIT ? OFFSET ?");
    s.Bind(1, board.id).Bind(2, int64_t{limit}).Bind(3, int64_t{offset});
    std::vector<LeaderboardRecordRow> list;
    while (s.Step() == SQLITE_ROW)
        list.push_back(ReadRecordColumns(s));
    return list;
}

#undef SURVIVOR_RECORD_COLUMNS
#undef SURVIVOR_RANK_DESC
#undef SURVIVOR_RANK_ASC

// Counts all records of the leaderboard; 0 also stands for an unknown id or a failed step.
int64_t Store::CountLeaderboardRecords(const std::string& id) {
    Statement s(m_statements.get(),
                "SELECT COUNT(*) FROM leaderboard_record WHERE leaderboard_id = ?");
    s.Bind(1, id);
    return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

// Runs one read-only statement with a JSON list of parameters and returns a list of objects keyed
// by column name. The text, its kind and its parameters are checked before the first step. On
// false, error holds the reason.
bool Store::QueryRows(const std::string& sql, const nlohmann::json& params, nlohmann::json& rows,
                      std::string& error) {
    if (!m_db) {
        error = "the database is not open";
        return false;
    }
    if (!params.is_array()) {
        error = "the parameters must be a list";
        return false;
    }
    // Prepared afresh: the module's texts vary with its queries, and the
    // statement cache keeps what it prepares.
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // A text that is empty or only a comment prepares without error but yields no statement, hence
    // the test for null. tail is set to what follows the first statement.
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail) !=
            SQLITE_OK ||
        stmt == nullptr) {
        error = std::string("the query does not prepare: ") + sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        return false;
    }
    // Finalizes the statement on each of the returns below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(stmt, sqlite3_finalize);
    // SQLite compiles only the first statement and would silently ignore the rest. Blanks and
    // semicolons may follow, so "SELECT 1; " passes, while "SELECT 1; SELECT 2" stops at the
    // second S. A comment after the statement is refused as well.
    for (const char* c = tail; c != nullptr && *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != ';') {
            error = "only one statement may run";
            return false;
        }
    }
    // SQLite answers this from the compiled statement, not from its first word, so a DELETE that
    // begins with WITH is refused too.
    if (sqlite3_stmt_readonly(stmt) == 0) {
        error = "only read-only statements may run";
        return false;
    }
    // A parameter named twice counts once: a query with $1, $1 and $2 takes 2.
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count != static_cast<int>(params.size())) {
        error = "the query takes " + std::to_string(count) + " parameters, " +
                std::to_string(params.size()) + " were given";
        return false;
    }
    // Kept alive until the statement is done: texts are bound without a copy.
    std::vector<std::string> texts;
    // The reserve is needed, not just faster: a short string keeps its bytes inside the object, so
    // growing the vector would move bytes that SQLite already points to.
    texts.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        // SQLite numbers named parameters by first appearance, not by the digits in their names.
        // In "a = $2 AND b = $1" the name $2 has index 1 and $1 index 2, so the first value is
        // bound to index 2 by way of its name.
        int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        // No parameter has that name, as in a query written with plain question marks: the value
        // goes by its place in the list.
        if (index == 0)
            index = static_cast<int>(i) + 1;
        const nlohmann::json& p = params[i];
        int rc = SQLITE_OK;
        if (p.is_null()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (p.is_boolean()) {
            // SQLite has no boolean type; true and false become 1 and 0, and come back as
            // integers.
            rc = sqlite3_bind_int64(stmt, index, p.get<bool>() ? 1 : 0);
        } else if (p.is_number_integer()) {
            // Tested before is_number, which is true for integers too: as a double, an integer
            // above 2^53 could lose its last digits.
            rc = sqlite3_bind_int64(stmt, index, p.get<int64_t>());
        } else if (p.is_number()) {
            rc = sqlite3_bind_double(stmt, index, p.get<double>());
        } else if (p.is_string()) {
            texts.push_back(p.get<std::string>());
            rc = sqlite3_bind_text(stmt, index, texts.back().data(),
                                   static_cast<int>(texts.back().size()), SQLITE_STATIC);
        } else {
            // Lists and objects end up here.
            error = "parameter " + std::to_string(i + 1) + " must be a text, number or boolean";
            return false;
        }
        if (rc != SQLITE_OK) {
            error = "parameter " + std::to_string(i + 1) + " does not bind";
            return false;
        }
    }
    // rows keeps its old content until all parameters are bound.
    rows = nlohmann::json::array();
    const int columns = sqlite3_column_count(stmt);
    int rc;
    // rc outlives the loop so that the check after it can tell the end of the rows from an error.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        nlohmann::json row = nlohmann::json::object();
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(stmt, c);
            // Columns with the same name share one entry and the last one wins: "SELECT 1 AS n, 2
            // AS n" gives a single n of 2. An alias keeps them apart.
            nlohmann::json& value = row[name != nullptr ? name : ""];
            // The type is asked for before the value is read, because reading a value as text may
            // convert it. It is the type of this row's value, so it can differ between rows of one
            // column.
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    value = static_cast<int64_t>(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    value = sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_NULL:
                    value = nullptr;
                    break;
                // Text and blobs both become strings, with the length taken from SQLite so that
                // zero bytes inside do not cut them short.
                default: {
                    const auto* text = sqlite3_column_text(stmt, c);
                    value = text ? std::string(reinterpret_cast<const char*>(text),
                                               static_cast<size_t>(sqlite3_column_bytes(stmt, c)))
                                 : std::string();
                    break;
                }
            }
        }
        rows.push_back(std::move(row));
    }
    // The query can fail after some rows were read; rows then holds those, and the false return
    // tells the caller that they are incomplete.
    if (rc != SQLITE_DONE) {
        error = std::string("the query failed: ") + sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

}  // namespace devserver
