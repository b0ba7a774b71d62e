// The session's leaderboards: posting scores to the global board and its
// country partitions (creating a board the server does not have yet),
// reading the top rows with the rows around the player, and the support
// tools' read queries and board removal.
#include <algorithm>
#include <limits>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "online/SessionText.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/log/Debug.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

// Compared with the server's error message as a whole. A different wording there would end a post
// as an ordinary error, without creating the board.
constexpr const char* LEADERBOARD_NOT_FOUND = "Leaderboard not found.";
// Default sizes for the reads that take no counts: up to 50 rows from the top, and 10 around the
// player when the player isn't among them.
constexpr int LEADERBOARD_TOP_ROWS = 50;
constexpr int LEADERBOARD_AROUND_ROWS = 10;
constexpr const char* QUERY_RULE = "------------------------------------";

// "global_lb" with partition "ES" gives "global_lb.es", and an empty partition gives the board
// itself. Posts and reads both build their ids here, so the case in which a country is written
// makes no difference.
std::string LeaderboardId(const std::string& shortCode, const std::string& partition) {
    if (partition.empty())
        return shortCode;
    return shortCode + "." + session_text::Lower(partition);
}

// {"display_name", "custom_data"} in this order: the cached name or null,
// the custom data as JSON text or null.
std::string LeaderboardMetadata(const std::string& displayName,
                                const std::optional<ServerDictionary>& customData) {
    // Written piece by piece to fix the order of the keys; dump() still quotes and escapes the
    // name.
    std::string text = "{\"display_name\":";
    text += displayName.empty() ? "null" : ServerDictionary(displayName).dump();
    text += ",\"custom_data\":";
    // Encoded twice on purpose: {"skin":"red"} is stored as the string "{\"skin\":\"red\"}", and
    // GetLeaderboard parses it a second time to get the object back.
    text += customData ? ServerDictionary(customData->dump()).dump() : "null";
    text += '}';
    return text;
}

// A score as the row's 32-bit width; one outside it reads as 0.
int LeaderboardScore(int64_t value) {
    // Both limits are still valid scores: 2147483647 is kept, while 2147483648 gives 0. The check
    // must come before the cast, which would otherwise change the value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

// Fills what both kinds of row share. The name is left to the caller, because top rows take it
// from the metadata and rows around the player from the user name; custom data is set for top rows
// only.
LeaderboardRowData LeaderboardRow(const platform::LeaderboardRecord& record) {
    LeaderboardRowData row;
    row.id = record.ownerId;
    row.rank = record.rank;
    row.score1 = LeaderboardScore(record.score);
    row.score2 = LeaderboardScore(record.subscore);
    return row;
}

// One value of a logged query row.
std::string QueryCellText(const ServerDictionary& value) {
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return Format("{0}", value.get<bool>());
    // Numbers and nested values are printed as compact JSON. The replace handler swaps invalid
    // UTF-8 for a substitute character, where the default one would throw in the middle of
    // logging.
    return value.dump(-1, ' ', false, ServerDictionary::error_handler_t::replace);
}

}  // namespace

void NakamaSessionManager::PostToLeaderboard(int score, DoneCallback callback) {
    PostToLeaderboard(score, 0, std::move(callback));
}

// Posts to the global board and, when the account's country is known, to that country's partition
// too. The callback is then answered twice, once per board and in no fixed order, so a caller must
// not take the first answer for the whole result.
void NakamaSessionManager::PostToLeaderboard(int score, int subScore, DoneCallback callback) {
    // The callback is copied here, not moved, because the partition post below may still need it.
    PostToLeaderboard(DEFAULT_LEADERBOARD, {}, score, subScore, std::nullopt, callback);
    if (!m_account.m_location.empty())
        PostToPartition(m_account.m_location, score, subScore, std::move(callback));
}

void NakamaSessionManager::PostToLeaderboard(const std::string& shortCode, int score,
                                             DoneCallback callback) {
    PostToLeaderboard(shortCode, {}, score, 0, std::nullopt, std::move(callback));
}

void NakamaSessionManager::PostToLeaderboard(const std::string& shortCode, int score, int subScore,
                                             DoneCallback callback) {
    PostToLeaderboard(shortCode, {}, score, subScore, std::nullopt, std::move(callback));
}

void NakamaSessionManager::PostToPartition(const std::string& partition, int score,
                                           DoneCallback callback) {
    PostToPartition(partition, score, 0, std::move(callback));
}

void NakamaSessionManager::PostToPartition(const std::string& partition, int score, int subScore,
                                           DoneCallback callback) {
    PostToLeaderboard(DEFAULT_LEADERBOARD, partition, score, subScore, std::nullopt,
                      std::move(callback));
}

// The other post overloads end up here. While the session isn't ready the callback gets false
// before this call returns, so a caller must be prepared for an immediate answer.
void NakamaSessionManager::PostToLeaderboard(const std::string& shortCode,
                                             const std::string& partition, int score, int subScore,
                                             const std::optional<ServerDictionary>& customData,
                                             DoneCallback callback) {
    if (!IsReady() || !m_client) {
        LogServerNotReadyError();
        if (callback)
            callback(false);
        return;
    }
    // The last argument says that no board has been created for this post yet, which allows one
    // creation.
    WriteLeaderboardScore(LeaderboardId(shortCode, partition), score, subScore,
                          LeaderboardMetadata(m_account.m_displayName, customData),
                          std::move(callback), false);
}

// Writes the score and, if the board is missing, creates it and calls itself once more with
// created set. A second "not found" then ends the post, so a server that reports success without
// making the board can't cause an endless loop.
void NakamaSessionManager::WriteLeaderboardScore(const std::string& id, int score, int subScore,
                                                 const std::string& metadata, DoneCallback callback,
                                                 bool created) {
    // The callbacks hold this reference rather than a bare pointer, and ask it again each time:
    // the manager may be gone when an answer arrives.
    platform::Ref<NakamaSessionManager> self = this;
    m_client->WriteLeaderboardRecord(
        m_session, id, score, subScore, metadata,
        [self, id, score, subScore, metadata, created, callback = std::move(callback)](
            const GameServerError& error, const platform::LeaderboardRecord& record) mutable {
            auto answer = [&callback](bool success) {
                if (callback)
                    callback(success);
            };
            NakamaSessionManager* me = self.Get();
            if (error.Ok()) {
                // Success needs a record that names its board or its owner; an empty record counts
                // as a failed post even without an error.
                answer(!record.leaderboardId.empty() || !record.ownerId.empty());
                return;
            }
            // Checked after the success case, which needs no manager. From here on the manager is
            // used, so a missing one or one shutting down just answers false, with no error
            // logged.
            if (me == nullptr || me->m_shuttingDown) {
                answer(false);
                return;
            }
            if (error.message != LEADERBOARD_NOT_FOUND || created) {
                me->ProcessStandardErrors(error, "PostToLeaderboard");
                answer(false);
                return;
            }
            // The callback moves on into the creation step, so answer must not be used after this
            // point; the inner lambda does the answering from here.
            me->CreateLeaderboard(id, [self, id, score, subScore, metadata,
                                       callback = std::move(callback)](bool made) mutable {
                NakamaSessionManager* again = self.Get();
                // Everything is checked again because the creation was another round trip, during
                // which the manager or its client may have gone.
                if (!made || again == nullptr || !again->m_client) {
                    if (callback)
                        callback(false);
                    return;
                }
                again->WriteLeaderboardScore(id, score, subScore, metadata, std::move(callback),
                                             true);
            });
        });
}

// The argument is the full board id including any partition, such as "global_lb.es". The reply's
// content is ignored and only success is passed on. The server decides which ids it accepts, so
// false is a normal answer.
void NakamaSessionManager::CreateLeaderboard(const std::string& shortCode, DoneCallback callback) {
    RPC("create_leaderboard", shortCode,
        [callback = std::move(callback)](bool success, const ServerDictionary&) {
            if (callback)
                callback(success);
        });
}

// Works like the creation: the server decides whether this account may remove the board, and a
// refusal comes back as false.
void NakamaSessionManager::DropLeaderboard(const std::string& shortCode, DoneCallback callback) {
    RPC("drop_leaderboard", shortCode,
        [callback = std::move(callback)](bool success, const ServerDictionary&) {
            if (callback)
                callback(success);
        });
}

void NakamaSessionManager::GetLeaderboard(LeaderboardCallback callback) {
    GetLeaderboard(DEFAULT_LEADERBOARD, std::nullopt, LEADERBOARD_TOP_ROWS, LEADERBOARD_AROUND_ROWS,
                   std::move(callback));
}

void NakamaSessionManager::GetPartition(const std::string& partition,
                                        LeaderboardCallback callback) {
    GetLeaderboard(DEFAULT_LEADERBOARD, partition, LEADERBOARD_TOP_ROWS, LEADERBOARD_AROUND_ROWS,
                   std::move(callback));
}

void NakamaSessionManager::GetCountryLeaderboard(LeaderboardCallback callback) {
    // Without a country there is no partition to read. Falling through with an empty one would
    // return the global board as if it were the country's.
    if (m_account.m_location.empty()) {
        Debug::LogError("[ERROR] Country not known!");
        if (callback)
            callback(false, std::nullopt);
        return;
    }
    GetPartition(m_account.m_location, std::move(callback));
}

// Reads the top rows first and asks for the rows around the player only if the player isn't among
// them and the top list came back full. The callback gets either a complete list or false with no
// rows.
void NakamaSessionManager::GetLeaderboard(const std::string& shortCode,
                                          const std::optional<std::string>& partition,
                                          int entryCount, int aroundMeCount,
                                          LeaderboardCallback callback) {
    // Unlike a post, a read that comes too early fails without logging an error.
    if (!IsReady() || !m_client) {
        if (callback)
            callback(false, std::nullopt);
        return;
    }
    // No partition and an empty one mean the same here: the board itself.
    const std::string id = LeaderboardId(shortCode, partition.value_or(std::string()));
    platform::Ref<NakamaSessionManager> self = this;
    m_client->ListLeaderboardRecords(
        m_session, id, {}, entryCount, {},
        [self, id, entryCount, aroundMeCount, callback = std::move(callback)](
            const GameServerError& error, const platform::LeaderboardRecordList& top) mutable {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                if (me != nullptr && !me->m_shuttingDown)
                    me->ProcessStandardErrors(error, "GetLeaderboard");
                if (callback)
                    callback(false, std::nullopt);
                return;
            }
            std::vector<LeaderboardRowData> rows;
            // Negative counts are taken as 0, since a negative sum cast to size_t would ask for an
            // enormous reservation.
            rows.reserve(static_cast<size_t>(std::max(0, entryCount) + std::max(0, aroundMeCount)));
            int64_t highestRank = 0;
            bool playerFound = false;
            // Left empty when the manager is gone; the search below then matches no row.
            const std::string userId = me != nullptr ? me->m_session.UserId() : std::string();
            for (const platform::LeaderboardRecord& record : top.records) {
                LeaderboardRowData row = LeaderboardRow(record);
                // Parsing without exceptions: malformed metadata gives a discarded value, which
                // isn't an object, so the row stays in the list without a name or custom data.
                const ServerDictionary metadata =
                    ServerDictionary::parse(record.metadata, nullptr, false);
                if (metadata.is_object()) {
                    // A post without a display name stores null here, which fails the string test
                    // and leaves the row's name unset.
                    if (auto name = metadata.find("display_name");
                        name != metadata.end() && name->is_string())
                        row.name = name->get<std::string>();
                    if (auto custom = metadata.find("custom_data");
                        custom != metadata.end() && custom->is_string()) {
                        ServerDictionary data = ServerDictionary::parse(
                            custom->get_ref<const std::string&>(), nullptr, false);
                        if (data.is_object())
                            row.customData = std::move(data);
                    }
                }
                // The highest rank on the top list marks where the rows around the player may
                // begin.
                highestRank = std::max(highestRank, row.rank);
                playerFound = playerFound || (!userId.empty() && record.ownerId == userId);
                rows.push_back(std::move(row));
            }
            // Fewer rows than asked for means that the whole board is already listed: 6 records
            // for a top of 10 need no second request. If the manager has gone meanwhile, the top
            // rows are still delivered as a success.
            if (playerFound || aroundMeCount < 1 || rows.size() < static_cast<size_t>(entryCount) ||
                me == nullptr || !me->m_client) {
                if (callback)
                    callback(true, std::move(rows));
                return;
            }
            me->m_client->ListLeaderboardRecordsAroundOwner(
                me->m_session, id, userId, aroundMeCount,
                [self, highestRank, rows = std::move(rows), callback = std::move(callback)](
                    const GameServerError& aroundError,
                    const platform::LeaderboardRecordList& around) mutable {
                    if (!aroundError.Ok()) {
                        NakamaSessionManager* again = self.Get();
                        if (again != nullptr && !again->m_shuttingDown)
                            again->ProcessStandardErrors(aroundError, "GetLeaderboard");
                        // A failed second request fails the whole read; the top rows already
                        // received are not handed over.
                        if (callback)
                            callback(false, std::nullopt);
                        return;
                    }
                    // With a top of 5 and the ranks 4, 5 and 6 around the player, the first two
                    // are skipped and just 6 is added. With a top of 3 and the ranks 5 and 6, both
                    // are added and the list reads 1, 2, 3, 5, 6.
                    for (const platform::LeaderboardRecord& record : around.records) {
                        // Ranks up to the top's last are on the list already.
                        if (record.rank <= highestRank)
                            continue;
                        LeaderboardRowData row = LeaderboardRow(record);
                        row.name = record.username;
                        rows.push_back(std::move(row));
                    }
                    if (callback)
                        callback(true, std::move(rows));
                });
        });
}

// Sends the query's text to the server, which decides whether the account may run it. The callback
// can tell three results apart: false for a failed call, true without rows when the reply has no
// "rows" array, and true with a list that may be empty.
void NakamaSessionManager::Query(const game::Query& query, QueryCallback callback) {
    const std::string text = query.ToString();
    if (m_settings.m_verboseLogging)
        Debug::Log(Format("Query = {0}", text));
    RPC("custom_query", text,
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            if (!callback)
                return;
            if (!success) {
                callback(false, std::nullopt);
                return;
            }
            // find is called only on an object; for any other reply the end iterator stands in,
            // and the test below turns it away.
            auto found = reply.is_object() ? reply.find("rows") : reply.end();
            if (!reply.is_object() || found == reply.end() || !found->is_array()) {
                callback(true, std::nullopt);
                return;
            }
            std::vector<ServerDictionary> rows;
            rows.reserve(found->size());
            // An element that isn't an object becomes a null entry instead of being dropped, so
            // row numbers still match the server's.
            for (const ServerDictionary& element : *found)
                rows.push_back(element.is_object() ? element : ServerDictionary());
            callback(true, std::move(rows));
        });
}

// The columns come from the first row alone. A later row that lacks one shows an empty cell, and a
// key found only in later rows isn't printed.
void NakamaSessionManager::LogQueryResult(const QueryRows& rows) {
    if (!rows || rows->empty()) {
        Debug::Log(Format("Query Result Rows: 0\n{0}", QUERY_RULE));
        return;
    }
    const ServerDictionary& first = rows->front();
    std::vector<std::string> columns;
    if (first.is_object()) {
        for (auto it = first.begin(); it != first.end(); ++it)
            columns.push_back(it.key());
    }
    Debug::Log(Format("Query Result Rows: {0}, Columns: {1}\n{2}", static_cast<int>(rows->size()),
                      static_cast<int>(columns.size()), QUERY_RULE));
    std::string names = "Column Names: ";
    for (size_t i = 0; i < columns.size(); ++i)
        names += (i > 0 ? ", " : "") + columns[i];
    Debug::Log(names + "\n");
    for (size_t index = 0; index < rows->size(); ++index) {
        const ServerDictionary& row = (*rows)[index];
        std::string line = Format("Row[{0}]: ", static_cast<int>(index));
        for (size_t i = 0; i < columns.size(); ++i) {
            // The separator is added before looking at the value, so a missing cell keeps its
            // place: columns a, b, c without b give "1, , 3".
            if (i > 0)
                line += ", ";
            if (row.is_object()) {
                if (auto it = row.find(columns[i]); it != row.end())
                    line += QueryCellText(*it);
            }
        }
        Debug::Log(line + "\n");
    }
}

}  // namespace game
