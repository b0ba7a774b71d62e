#include "city_survivors/CitySurvivorGenerationData.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"

namespace game {

const CitySurvivorData* CitySurvivorGenerationData::GetRandomFixedCitySurvivorData() const {
    if (m_citySurvivorsFixed.empty())
        return nullptr;
    const int index = platform::Random::Range(0, static_cast<int>(m_citySurvivorsFixed.size()));
    return &m_citySurvivorsFixed[static_cast<size_t>(index)];
}

bool CitySurvivorGenerationData::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_citySurvivorsFixed", m_citySurvivorsFixed, false);
    ReadEnumField(reader, "m_minRarity", m_minRarity, false);
    ReadEnumField(reader, "m_maxRarity", m_maxRarity, false);
    if (m_minRarity != Rarity::None && m_maxRarity != Rarity::None && m_minRarity > m_maxRarity)
        reader.Error("m_maxRarity", "is below m_minRarity");
    reader.Object(
        "m_distributionPointPreset",
        [this](platform::JsonReader& preset) { m_distributionPointPreset.Deserialize(preset); },
        false);
    return reader.Ok();
}

}  // namespace game
