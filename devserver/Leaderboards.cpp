#include "devserver/Leaderboards.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "devserver/JsonText.h"
#include "devserver/Tokens.h"

namespace devserver {

namespace {

bool LeaderboardsFail(ApiError& error, ErrorCode code, const char* message) {
    error.code = code;
    error.message = message;
    return false;
}

bool IsOperator(const std::string& op) {
    return op == "best" || op == "set" || op == "incr" || op == "decr";
}

// a + b, held at the ends of the range instead of overflowing.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Whether (score, subscore) ranks above the record's pair on the board.
bool Beats(const LeaderboardInfo& board, int64_t score, int64_t subscore,
           const LeaderboardRecordRow& record) {
    if (score != record.score)
        return board.descending ? score > record.score : score < record.score;
    return board.descending ? subscore > record.subscore : subscore < record.subscore;
}

}  // namespace

bool Leaderboards::FindBoard(const std::string& id, LeaderboardInfo& board, ApiError& error) {
    if (id.empty())
        return LeaderboardsFail(error, ErrorCode::InvalidArgument, "Invalid leaderboard ID.");
    if (!m_core.Data().GetLeaderboard(id, board))
        return LeaderboardsFail(error, ErrorCode::NotFound, NOT_FOUND_MESSAGE);
    return true;
}

bool Leaderboards::Create(const LeaderboardInfo& board, ApiError& error) {
    if (board.id.empty() || board.id.size() > MAX_ID_BYTES)
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Leaderboard ID must be 1 to 128 bytes.");
    if (!IsOperator(board.op))
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Leaderboard operator must be best, set, incr or decr.");
    const nlohmann::json metadata = nlohmann::json::parse(board.metadata, nullptr, false);
    if (!metadata.is_object())
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Leaderboard metadata must be a JSON object.");
    LeaderboardInfo stored = board;
    stored.createTime = m_core.NowSeconds();
    if (!m_core.Data().CreateLeaderboard(stored))
        return LeaderboardsFail(error, ErrorCode::Internal, "Error creating leaderboard.");
    return true;
}

bool Leaderboards::Delete(const std::string& id, ApiError& error) {
    if (id.empty())
        return LeaderboardsFail(error, ErrorCode::InvalidArgument, "Invalid leaderboard ID.");
    if (!m_core.Data().DeleteLeaderboard(id))
        return LeaderboardsFail(error, ErrorCode::Internal, "Error deleting leaderboard.");
    return true;
}

bool Leaderboards::Submit(const std::string& id, const std::string& ownerId, int64_t score,
                          int64_t subscore, const std::string& metadata, bool fromClient,
                          nlohmann::json& record, ApiError& error) {
    LeaderboardInfo board;
    if (!FindBoard(id, board, error))
        return false;
    if (fromClient && board.authoritative)
        return LeaderboardsFail(error, ErrorCode::PermissionDenied,
                                "Leaderboard only allows authoritative submissions.");
    if (!metadata.empty() &&
        (NestedTooDeeply(metadata) || !nlohmann::json::parse(metadata, nullptr, false).is_object()))
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Metadata value must be JSON, if provided.");
    Account owner;
    if (!m_core.Data().GetAccount(ownerId, owner))
        return LeaderboardsFail(error, ErrorCode::NotFound, "User not found.");
    const int64_t now = m_core.NowSeconds();
    LeaderboardRecordRow row;
    const bool existed = m_core.Data().GetLeaderboardRecord(board, ownerId, row);
    if (!existed) {
        row.leaderboardId = id;
        row.ownerId = ownerId;
        row.score = score;
        row.subscore = subscore;
        row.createTime = now;
        row.updateTime = now;
    } else if (board.op == "set" || (board.op == "best" && Beats(board, score, subscore, row))) {
        row.score = score;
        row.subscore = subscore;
        row.updateTime = now;
    } else if (board.op == "incr" || board.op == "decr") {
        const bool up = board.op == "incr";
        // Negation of the lowest value would overflow: it stays what it is.
        const auto signedBy = [up](int64_t v) {
            return up || v == std::numeric_limits<int64_t>::min() ? v : -v;
        };
        row.score = SaturatingAdd(row.score, signedBy(score));
        row.subscore = SaturatingAdd(row.subscore, signedBy(subscore));
        row.updateTime = now;
    }
    // A submission that does not beat the record still counts, and brings
    // the owner's current name and metadata.
    row.numScore = existed ? row.numScore + 1 : 1;
    row.username = owner.username;
    if (!metadata.empty())
        row.metadata = metadata;
    if (!m_core.Data().WriteLeaderboardRecord(row) ||
        !m_core.Data().GetLeaderboardRecord(board, ownerId, row))
        return LeaderboardsFail(error, ErrorCode::Internal, "Error writing leaderboard record.");
    record = RecordJson(row);
    return true;
}

bool Leaderboards::List(const std::string& id, const std::vector<std::string>& ownerIds, int limit,
                        const std::string& cursor, nlohmann::json& reply, ApiError& error) {
    LeaderboardInfo board;
    if (!FindBoard(id, board, error))
        return false;
    if (limit < 1 || limit > MAX_LIST_LIMIT)
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Invalid limit - limit must be between 1 and 100.");
    if (ownerIds.size() > static_cast<size_t>(MAX_LIST_LIMIT))
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Too many owner IDs - at most 100.");
    int offset = 0;
    if (!cursor.empty()) {
        std::string decoded;
        try {
            size_t used = 0;
            if (!Tokens::Base64UrlDecode(cursor, decoded))
                throw std::invalid_argument("cursor");
            offset = std::stoi(decoded, &used);
            if (used != decoded.size() || offset < 0)
                throw std::invalid_argument("cursor");
        } catch (const std::exception&) {
            return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                    "Malformed cursor was used.");
        }
    }
    // One record more than the page: it tells whether a page follows.
    const std::vector<LeaderboardRecordRow> rows =
        m_core.Data().ListLeaderboardRecords(board, offset, limit + 1);
    nlohmann::json records = nlohmann::json::array();
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(limit); ++i)
        records.push_back(RecordJson(rows[i]));
    nlohmann::json owners = nlohmann::json::array();
    for (const std::string& owner : ownerIds) {
        LeaderboardRecordRow row;
        if (m_core.Data().GetLeaderboardRecord(board, owner, row))
            owners.push_back(RecordJson(row));
    }
    reply = {{"records", std::move(records)}, {"owner_records", std::move(owners)}};
    if (rows.size() > static_cast<size_t>(limit))
        reply["next_cursor"] = Tokens::Base64UrlEncode(std::to_string(offset + limit));
    if (offset > 0)
        reply["prev_cursor"] = Tokens::Base64UrlEncode(std::to_string(std::max(0, offset - limit)));
    return true;
}

bool Leaderboards::ListAroundOwner(const std::string& id, const std::string& ownerId, int limit,
                                   nlohmann::json& reply, ApiError& error) {
    LeaderboardInfo board;
    if (!FindBoard(id, board, error))
        return false;
    if (limit < 1 || limit > MAX_LIST_LIMIT)
        return LeaderboardsFail(error, ErrorCode::InvalidArgument,
                                "Invalid limit - limit must be between 1 and 100.");
    nlohmann::json records = nlohmann::json::array();
    LeaderboardRecordRow own;
    if (m_core.Data().GetLeaderboardRecord(board, ownerId, own)) {
        // The owner in the middle; near either end of the board the window
        // moves inwards so that it stays full.
        const int64_t total = m_core.Data().CountLeaderboardRecords(id);
        int64_t first = std::max<int64_t>(0, own.rank - 1 - (limit - 1) / 2);
        first = std::max<int64_t>(0, std::min<int64_t>(first, total - limit));
        for (const LeaderboardRecordRow& row :
             m_core.Data().ListLeaderboardRecords(board, static_cast<int>(first), limit))
            records.push_back(RecordJson(row));
    }
    reply = {{"records", std::move(records)}};
    return true;
}

nlohmann::json Leaderboards::RecordJson(const LeaderboardRecordRow& r) {
    nlohmann::json record = {{"leaderboard_id", r.leaderboardId},
                             {"owner_id", r.ownerId},
                             {"username", r.username},
                             {"score", std::to_string(r.score)},
                             {"subscore", std::to_string(r.subscore)},
                             {"num_score", r.numScore},
                             {"metadata", r.metadata},
                             {"create_time", ServerCore::IsoTime(r.createTime)},
                             {"update_time", ServerCore::IsoTime(r.updateTime)},
                             {"rank", std::to_string(r.rank)}};
    if (r.expiryTime > 0)
        record["expiry_time"] = ServerCore::IsoTime(r.expiryTime);
    return record;
}

}  // namespace devserver
