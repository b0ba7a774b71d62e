#include "city_survivors/CitySurvivorGenerationData.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

bool CitySurvivorGenerationData::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_fixedSurvivors", m_fixedSurvivors, false);
    ReadEnumField(reader, "m_minRarity", m_minRarity, false);
    ReadEnumField(reader, "m_maxRarity", m_maxRarity, false);
    if (m_minRarity != Rarity::None && m_maxRarity != Rarity::None && m_minRarity > m_maxRarity)
        reader.Error("m_maxRarity", "is below m_minRarity");
    return reader.Ok();
}

}  // namespace game
