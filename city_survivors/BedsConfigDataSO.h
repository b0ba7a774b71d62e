// How many survivors a city can keep: beds per bunkhouse at each bunkhouse
// technology level, and the most survivors the survivor windows show for a
// city beside its survivor count.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace game {

class BedsConfigDataSO : public platform::ScriptableObject {
public:
    struct TechnologyLevelAndBeds {
        int32_t m_technologyLevel = 1;
        int32_t m_bedsPerBunkHouse = 6;

        bool Deserialize(platform::JsonReader& reader);
    };

    // "m_maxCitySurvivorsInCity" (optional, not below 0) and
    // "m_technologyLevelAndBeds" (levels from 1, beds not below 0).
    void Deserialize(platform::JsonReader& reader) override;

    int32_t MaxCitySurvivorsInCity() const { return m_maxCitySurvivorsInCity; }
    const std::vector<TechnologyLevelAndBeds>& TechnologyLevelsAndBeds() const {
        return m_technologyLevelAndBeds;
    }
    void SetTechnologyLevelsAndBeds(std::vector<TechnologyLevelAndBeds> entries) {
        m_technologyLevelAndBeds = std::move(entries);
    }

    // The beds of the first entry for exactly that level; 0 when the list
    // has none, whatever lower or higher levels it lists.
    int32_t GetBedsPerBunkHouse(int32_t technologyLevel) const;

private:
    int32_t m_maxCitySurvivorsInCity = 99;
    std::vector<TechnologyLevelAndBeds> m_technologyLevelAndBeds;
};

}  // namespace game
