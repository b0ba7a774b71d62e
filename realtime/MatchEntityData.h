// One networked entity's record as the match and the saved level state keep
// it: its ids, its kind and the state its owner gives it.
#pragma once

#include <string>

#include "items/definitions/ItemIds.h"

namespace game {

struct MatchEntityData {
    // The state of a record nothing has been stored for yet.
    static constexpr int DEFAULT_STATE = -1;

    int id = -1;
    std::string localId;
    int state = DEFAULT_STATE;
    ItemIds type = ItemIds::None;
};

}  // namespace game
