/*
 * Loads the survivor limit and the bed table from JSON and answers bed look-ups by level. A range
 * check runs only when its optional field was read, so the defaults are never checked.
 */
#include "city_survivors/BedsConfigDataSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(BedsConfigDataSO);

bool BedsConfigDataSO::TechnologyLevelAndBeds::Deserialize(platform::JsonReader& reader) {
    if (reader.Optional("m_technologyLevel", m_technologyLevel) && m_technologyLevel < 1)
        reader.Error("m_technologyLevel", "must be at least 1");
    if (reader.Optional("m_bedsPerBunkHouse", m_bedsPerBunkHouse) && m_bedsPerBunkHouse < 0)
        reader.Error("m_bedsPerBunkHouse", "must not be negative");
    return reader.Ok();
}

void BedsConfigDataSO::Deserialize(platform::JsonReader& reader) {
    if (reader.Optional("m_maxCitySurvivorsInCity", m_maxCitySurvivorsInCity) &&
        m_maxCitySurvivorsInCity < 0)
        reader.Error("m_maxCitySurvivorsInCity", "must not be negative");
    reader.Records("m_technologyLevelAndBeds", m_technologyLevelAndBeds, false);
}

int32_t BedsConfigDataSO::GetBedsPerBunkHouse(int32_t technologyLevel) const {
    // Entries need no sorting. With 6 beds at level 1 and 10 at level 3, level 3 gives 10 and
    // level 2 gives 0.
    for (const TechnologyLevelAndBeds& entry : m_technologyLevelAndBeds) {
        if (entry.m_technologyLevel == technologyLevel)
            return entry.m_bedsPerBunkHouse;
    }
    return 0;
}

}  // namespace game
