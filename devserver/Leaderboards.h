// Leaderboards as the game server keeps them: boards the server module
// creates and deletes, one record per owner per board that its owner's
// submissions change as the board's operator says, and the listings from the
// top and around an owner, in the JSON shape of the REST API. Shared by
// HttpApi and the nk functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/ServerCore.h"

namespace devserver {

class Leaderboards {
public:
    // The most records one listing answers.
    static constexpr int MAX_LIST_LIMIT = 100;
    static constexpr size_t MAX_ID_BYTES = 128;
    // What every refusal of a board that is not there says; clients match it.
    static constexpr const char* NOT_FOUND_MESSAGE = "Leaderboard not found.";

    explicit Leaderboards(ServerCore& core) : m_core(core) {}

    // Creates the board unless it exists (then nothing changes). The
    // operator is "best", "set", "incr" or "decr".
    bool Create(const LeaderboardInfo& board, ApiError& error);
    // The board and its records; a board that is not there is no error.
    bool Delete(const std::string& id, ApiError& error);
    // A submission to the owner's own record. fromClient: the owner's
    // session, refused on an authoritative board. metadata is JSON object
    // text or empty (the record keeps what it had). record is the written
    // record with its rank.
    bool Submit(const std::string& id, const std::string& ownerId, int64_t score, int64_t subscore,
                const std::string& metadata, bool fromClient, nlohmann::json& record,
                ApiError& error);
    // {"records", "owner_records", "next_cursor", "prev_cursor"}: limit
    // records from the cursor (empty: the top), and the records of the owners
    // named, wherever they rank.
    bool List(const std::string& id, const std::vector<std::string>& ownerIds, int limit,
              const std::string& cursor, nlohmann::json& reply, ApiError& error);
    // {"records"}: up to limit records in rank order with the owner's among
    // them, as near the middle as the board allows; none when the owner has
    // no record.
    bool ListAroundOwner(const std::string& id, const std::string& ownerId, int limit,
                         nlohmann::json& reply, ApiError& error);

    // The REST shape: 64-bit numbers and the rank as decimal text, metadata
    // as JSON text, times as ISO text.
    static nlohmann::json RecordJson(const LeaderboardRecordRow& record);

private:
    bool FindBoard(const std::string& id, LeaderboardInfo& board, ApiError& error);

    ServerCore& m_core;
};

}  // namespace devserver
