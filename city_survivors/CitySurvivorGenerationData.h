// How a radio generates a city survivor: either one of its fixed survivors or
// a new one whose rarity lies between the two bounds.
#pragma once

#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "items/definitions/ItemEnums.h"

namespace platform {
class JsonReader;
}

namespace game {

struct CitySurvivorGenerationData {
    std::vector<CitySurvivorData> m_fixedSurvivors;
    Rarity m_minRarity = Rarity::None;
    Rarity m_maxRarity = Rarity::None;

    // A minimum above the maximum is an error of m_maxRarity.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
