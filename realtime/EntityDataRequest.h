// A request for the server's current record of one networked entity, by its
// server id, its local id, or both (-1 and the empty text mean unknown).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct EntityDataRequest {
    int serverId = -1;
    std::string localId;

    EntityDataRequest() = default;
    EntityDataRequest(int serverId_, std::string localId_)
        : serverId(serverId_), localId(std::move(localId_)) {}

    // {"serverId": ..., "localId": ...}
    nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["serverId"] = serverId;
        json["localId"] = localId;
        return json;
    }
};

}  // namespace game
