// Internal to platform/gameserver: reading the server's JSON objects into the
// client's records. Every reader throws std::runtime_error for a field of
// the wrong type; absent and null fields keep their defaults.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gameserver/GameServerTypes.h"

namespace platform::gameserver_json {

using nlohmann::json;

std::string Str(const json& object, const char* key);
// A whole number, as a JSON number or as the decimal text that the server
// uses for 64-bit fields.
int64_t Int(const json& object, const char* key, int64_t fallback = 0);
bool Bool(const json& object, const char* key);
// The member object or array, or null when absent; throws for another kind.
const json& Object(const json& object, const char* key);
const json& Array(const json& object, const char* key);

ApiUser ReadUser(const json& j);
ApiAccount ReadAccount(const json& j);
StorageObject ReadStorageObject(const json& j);
StorageObjectAck ReadStorageAck(const json& j);
ApiNotification ReadNotification(const json& j);
ApiGroup ReadGroup(const json& j);
LeaderboardRecord ReadLeaderboardRecord(const json& j);
LeaderboardRecordList ReadLeaderboardRecordList(const json& j);
UserPresence ReadPresence(const json& j);
std::vector<UserPresence> ReadPresences(const json& object, const char* key);
Match ReadMatch(const json& j);
MatchData ReadMatchData(const json& j);
MatchPresenceEvent ReadMatchPresenceEvent(const json& j);
MatchmakerMatched ReadMatchmakerMatched(const json& j);
Channel ReadChannel(const json& j);
ChannelMessage ReadChannelMessage(const json& j);
ChannelMessageAck ReadChannelMessageAck(const json& j);

// An error of the kind with its message, HTTP status and server code.
GameServerError MakeError(GameServerErrorKind kind, std::string message, int status = 0,
                          int code = 0);

}  // namespace platform::gameserver_json
