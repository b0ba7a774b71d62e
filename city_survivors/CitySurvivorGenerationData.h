// How a radio generates a city survivor: either one of its fixed survivors or
// a new one whose rarity lies between the two bounds and whose points are
// spread by the attribute preset.
#pragma once

#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/DistributionPointPreset.h"
#include "items/definitions/ItemEnums.h"

namespace platform {
class JsonReader;
}

namespace game {

struct CitySurvivorGenerationData {
    std::vector<CitySurvivorData> m_citySurvivorsFixed;
    Rarity m_minRarity = Rarity::None;
    Rarity m_maxRarity = Rarity::None;
    DistributionPointPreset m_distributionPointPreset;

    bool HasFixedCitySurvivors() const { return !m_citySurvivorsFixed.empty(); }
    // One fixed survivor at a uniform index of the general random stream;
    // null without any.
    const CitySurvivorData* GetRandomFixedCitySurvivorData() const;

    // "m_citySurvivorsFixed", "m_minRarity", "m_maxRarity" and
    // "m_distributionPointPreset", all optional. A minimum above the maximum
    // is an error of m_maxRarity.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
