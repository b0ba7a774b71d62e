// The development server's persistent data in SQLite: accounts with their
// custom, device, Google and Game Center ids, storage objects, stored
// notifications, groups with their members, and leaderboards with their
// records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace devserver {

class StatementCache;

struct Account {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string langTag = "en";
    std::string location;
    std::string timezone;
    std::string metadata = "{}";  // JSON object text
    std::string customId;
    std::string googleId;
    std::string gamecenterId;
    std::vector<std::string> devices;
    int64_t createTime = 0;  // unix seconds
    int64_t updateTime = 0;
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;  // empty for objects the server owns
    std::string value;   // JSON object text
    std::string version;
    int permissionRead = 1;
    int permissionWrite = 1;
    int64_t createTime = 0;
    int64_t updateTime = 0;
};

struct StoredNotification {
    int64_t sequence = 0;  // listing order; the cursor is built from it
    std::string id;
    std::string userId;
    std::string subject;
    std::string content;  // JSON object text
    int code = 0;
    std::string senderId;
    int64_t createTime = 0;
};

struct GroupRecord {
    std::string id;
    std::string creatorId;
    std::string name;  // unique among all groups
    std::string description;
    std::string langTag = "en";
    std::string metadata = "{}";  // JSON object text
    std::string avatarUrl;
    bool open = false;
    int maxCount = 100;
    int edgeCount = 0;       // members (states 0 to 2), filled by GetGroup
    int64_t createTime = 0;  // unix seconds
    int64_t updateTime = 0;
};

// One user's place in a group: 0 superadmin, 1 admin, 2 member, 3 join request.
struct GroupEdge {
    std::string groupId;
    std::string userId;
    int state = 2;
    int64_t updateTime = 0;
};

// A leaderboard as its creator set it up. Records rank by score, then
// sub-score, in the board's order (descending unless set otherwise); a tie
// goes to the record that reached its score first, then to the lower owner
// id. The reset schedule is kept, but the development server never resets
// a board.
struct LeaderboardInfo {
    std::string id;
    bool authoritative = false;  // only the server writes records
    bool descending = true;
    // How a submission meets the owner's record: "best" keeps the better of
    // the two (score, sub-score) pairs, "set" replaces it, "incr" and "decr"
    // add to and take from both scores.
    std::string op = "best";
    std::string resetSchedule;
    std::string metadata = "{}";  // JSON object text
    int64_t createTime = 0;       // unix seconds
};

// One owner's record on one board; every owner has at most one per board.
struct LeaderboardRecordRow {
    std::string leaderboardId;
    std::string ownerId;
    std::string username;  // the owner's user name at the last submission
    int64_t score = 0;
    int64_t subscore = 0;
    int numScore = 0;             // submissions counted
    std::string metadata = "{}";  // JSON object text
    int64_t createTime = 0;       // unix seconds
    int64_t updateTime = 0;       // when the score last changed
    int64_t expiryTime = 0;       // 0: never
    int64_t rank = 0;             // filled by the reads, 1 for the best record
};

class Store {
public:
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // ":memory:" keeps everything in memory. False, with the reason in error,
    // when the file cannot be opened or the schema cannot be created. A store
    // opened again closes the database it had first.
    bool Open(const std::string& path, std::string& error);

    bool FindUserIdByCustomId(const std::string& customId, std::string& userId);
    bool FindUserIdByDeviceId(const std::string& deviceId, std::string& userId);
    bool FindUserIdByUsername(const std::string& username, std::string& userId);
    bool FindUserIdByGoogleId(const std::string& googleId, std::string& userId);
    bool FindUserIdByGamecenterId(const std::string& gamecenterId, std::string& userId);
    bool GetAccount(const std::string& userId, Account& out);
    // Whether the account is there, without reading it.
    bool HasAccount(const std::string& userId);
    // Up to limit user ids drawn at random from every account.
    std::vector<std::string> RandomUserIds(int limit);
    // Inserts the account and, when given, its first device id.
    bool CreateAccount(const Account& account, const std::string& deviceId);
    // The profile fields and the metadata; the sign-in ids are left alone.
    bool UpdateAccount(const Account& account);
    // Sets the account's custom, Google and Game Center ids as the account
    // holds them (empty clears one). False when another account owns one.
    bool UpdateLinks(const Account& account);
    // False when the device id belongs to another account already.
    bool AddDevice(const std::string& userId, const std::string& deviceId);
    bool RemoveDevice(const std::string& userId, const std::string& deviceId);

    bool ReadObject(const std::string& collection, const std::string& key,
                    const std::string& userId, StorageObject& out);
    bool WriteObject(const StorageObject& object);  // insert or replace
    bool DeleteObject(const std::string& collection, const std::string& key,
                      const std::string& userId);
    // The objects of one collection in key order, those after the key
    // afterKey, at most limit of them. With allUsers, every owner's objects,
    // in key and then owner order, after (afterKey, afterUser); otherwise
    // userId's only.
    std::vector<StorageObject> ListObjects(const std::string& collection, bool allUsers,
                                           const std::string& userId, const std::string& afterKey,
                                           const std::string& afterUser, int limit);

    bool AddNotification(StoredNotification& notification);  // fills sequence
    std::vector<StoredNotification> ListNotifications(const std::string& userId,
                                                      int64_t afterSequence, int limit);
    bool DeleteNotifications(const std::string& userId, const std::vector<std::string>& ids);

    // Inserts the group with superadminId as its first member (state 0).
    // False when its id or its name is taken.
    bool CreateGroup(const GroupRecord& group, const std::string& superadminId);
    bool GetGroup(const std::string& groupId, GroupRecord& out);
    // The group and all its edges.
    bool DeleteGroup(const std::string& groupId);
    // False when the user has no edge in the group.
    bool GroupUserState(const std::string& groupId, const std::string& userId, int& state);
    // Inserts the edge or changes its state.
    bool SetGroupUser(const GroupEdge& edge);
    // Removes the users' edges, all or none of them.
    bool RemoveGroupUsers(const std::string& groupId, const std::vector<std::string>& userIds);
    // Edges of one group, by state and then in the order they came (state -1:
    // every state), skipping the first offset ones, at most limit of them.
    std::vector<GroupEdge> ListGroupEdges(const std::string& groupId, int state, int offset,
                                          int limit);
    // Edges of one user, in the order the user came into the groups.
    std::vector<GroupEdge> ListUserEdges(const std::string& userId, int state, int offset,
                                         int limit);
    int CountGroupState(const std::string& groupId, int state);
    // Groups in name order: those named name, or with prefix those whose
    // name starts with it (every group for an empty prefix).
    std::vector<GroupRecord> ListGroups(const std::string& name, bool prefix, int offset,
                                        int limit);

    // Leaderboards. Creating a board that exists leaves it as it is (true);
    // deleting one takes its records with it.
    bool CreateLeaderboard(const LeaderboardInfo& board);
    bool GetLeaderboard(const std::string& id, LeaderboardInfo& out);
    bool DeleteLeaderboard(const std::string& id);
    // The owner's record with its rank; false when there is none.
    bool GetLeaderboardRecord(const LeaderboardInfo& board, const std::string& ownerId,
                              LeaderboardRecordRow& out);
    // Inserts the record or replaces the owner's one.
    bool WriteLeaderboardRecord(const LeaderboardRecordRow& record);
    // The board's records in rank order, skipping the first offset ones, at
    // most limit of them, their ranks filled.
    std::vector<LeaderboardRecordRow> ListLeaderboardRecords(const LeaderboardInfo& board,
                                                             int offset, int limit);
    int64_t CountLeaderboardRecords(const std::string& id);

    // Runs one read-only statement of the server module with its parameters
    // bound ("$1", "$2", ... or "?" in order; params a JSON array of texts,
    // numbers, booleans or nulls) and answers its rows as JSON objects by
    // column name. Anything that would write, more than one statement, or a
    // parameter count that does not match is refused with the reason.
    bool QueryRows(const std::string& sql, const nlohmann::json& params, nlohmann::json& rows,
                   std::string& error);

    // Groups several writes so that all or none of them land.
    bool Begin();
    bool Commit();
    void Rollback();

private:
    bool Exec(const char* sql);
    void Close();
    sqlite3* m_db = nullptr;
    // Each SQL text is prepared once per open database and kept until it
    // closes.
    std::unique_ptr<StatementCache> m_statements;
};

}  // namespace devserver
