// One networked entity's record as the match and the saved level state keep
// it: its ids, its kind and the state its owner gives it.
#pragma once

#include <string>

#include "items/definitions/ItemIds.h"
#include "platform/core/Format.h"

namespace game {

struct MatchEntityData {
    // The state of a record nothing has been stored for yet.
    static constexpr int DEFAULT_STATE = -1;
    // The health of a record nothing has been written to: no death.
    static constexpr float DEFAULT_HEALTH = -1.0f;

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

    // The fields by name, for log lines.
    std::string ToString() const {
        return platform::Format(
            "id: {0}, localId: {1}, state: {2}, type: {3}, health: {4}, x: {5}, y: {6}, z: {7}, "
            "th: {8}, base64: {9}",
            id, localId, state, game::ToString(type), health, x, y, z, th, base64);
    }
};

}  // namespace game
