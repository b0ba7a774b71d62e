// One technology and the level it has reached (or that a technology item
// unlocks): the record the city keeps per technology and crafting checks.
#pragma once

#include "items/definitions/ItemEnums.h"

namespace game {

struct TechnologyLevelData {
    TechnologyTypes m_technologyType = TechnologyTypes::None;
    int m_level = 0;
};

}  // namespace game
