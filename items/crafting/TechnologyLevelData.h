// One technology and the level it has reached (or that a technology item
// unlocks): the record the city keeps per technology and crafting checks.
#pragma once

#include "items/definitions/ItemEnums.h"

namespace game {

struct TechnologyLevelData {
    TechnologyLevelData() = default;
    TechnologyLevelData(TechnologyTypes technologyType, int level)
        : m_technologyType(technologyType), m_level(level) {}

    TechnologyTypes TechnologyType() const { return m_technologyType; }
    int Level() const { return m_level; }
    // Levels only rise: a value not above the current level is refused with
    // an error log and the level stays.
    void SetLevel(int level);

    TechnologyTypes m_technologyType = TechnologyTypes::None;
    int m_level = 1;
};

}  // namespace game
