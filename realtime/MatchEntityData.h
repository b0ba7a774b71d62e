// One networked entity's record as the match and the saved level state keep
// it: its ids, its kind and the state its owner gives it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "items/definitions/ItemIds.h"
#include "platform/core/Format.h"

namespace game {

struct MatchEntityData {
    // The state of a record nothing has been stored for yet.
    static constexpr int DEFAULT_STATE = -1;
    // The health of a record nothing has been written to: no death.
    static constexpr float DEFAULT_HEALTH = -1.0f;

    MatchEntityData() = default;
    explicit MatchEntityData(uint16_t serverId) : id(serverId) {}

    int id = -1;
    std::string localId;
    int state = DEFAULT_STATE;
    ItemIds type = ItemIds::None;
    float health = DEFAULT_HEALTH;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The record says the entity died. Only a written health counts: a
    // record whose health was never written stands for a living entity, and
    // taking it for a dead one would lose the entity for good.
    bool DiedInRecord() const { return health <= 0.0f && health != DEFAULT_HEALTH; }
    // Heading in degrees.
    float th = -1.0f;
    // The owner's own state bytes, as Base64 text.
    std::string base64;
    // Set on the registration record of the local player's own entity: the
    // server then takes this device's record over its own. Only the server
    // reads it.
    bool overrideData = false;
    // The user the match granted an interaction with an entity whose base64
    // holds the entity's own bytes (a placed trap), where base64 cannot name
    // it; -1 for none. Only the match's records carry it: a device never
    // sends it, and the level state does not keep it.
    int user = -1;

    // The record with every default; what the comparisons below measure against.
    static const MatchEntityData DEFAULT_ENTITY;

    void CopyFrom(const MatchEntityData& source) { *this = source; }
    // Copies only what the source carries: the fields that differ from the
    // defaults (floats by more than 0.01; the position as one). overrideData
    // is never copied.
    void CopyFromIgnoringDefaultFields(const MatchEntityData& source) {
        constexpr float epsilon = 0.01f;
        if (source.id != DEFAULT_ENTITY.id)
            id = source.id;
        if (!source.localId.empty())
            localId = source.localId;
        if (source.state != DEFAULT_ENTITY.state)
            state = source.state;
        if (source.type != DEFAULT_ENTITY.type)
            type = source.type;
        if (std::fabs(source.health - DEFAULT_ENTITY.health) > epsilon)
            health = source.health;
        if (std::fabs(source.x - DEFAULT_ENTITY.x) > epsilon ||
            std::fabs(source.y - DEFAULT_ENTITY.y) > epsilon ||
            std::fabs(source.z - DEFAULT_ENTITY.z) > epsilon) {
            x = source.x;
            y = source.y;
            z = source.z;
        }
        if (std::fabs(source.th - DEFAULT_ENTITY.th) > epsilon)
            th = source.th;
        if (!source.base64.empty())
            base64 = source.base64;
    }
    // The record names an entity: a server id or a local id.
    bool HasDataSet() const { return id != DEFAULT_ENTITY.id || !localId.empty(); }

    // The fields by name, for log lines.
    std::string ToString() const {
        return platform::Format(
            "id: {0}, localId: {1}, state: {2}, type: {3}, health: {4}, x: {5}, y: {6}, z: {7}, "
            "th: {8}, base64: {9}",
            id, localId, state, game::ToString(type), health, x, y, z, th, base64);
    }
};

inline const MatchEntityData MatchEntityData::DEFAULT_ENTITY{};

}  // namespace game
