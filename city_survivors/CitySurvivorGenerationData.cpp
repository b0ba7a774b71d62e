#include "city_survivors/CitySurvivorGenerationData.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

bool AttributePoints::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_attributeType", m_attributeType, true);
    if (reader.Required("m_points", m_points) && m_points < 0)
        reader.Error("m_points", "must not be negative");
    return reader.Ok();
}

bool CitySurvivorData::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_rarity", m_rarity, false);
    reader.Records("m_attributePoints", m_attributePoints, false);
    return reader.Ok();
}

bool CitySurvivorGenerationData::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_fixedSurvivors", m_fixedSurvivors, false);
    ReadEnumField(reader, "m_minRarity", m_minRarity, false);
    ReadEnumField(reader, "m_maxRarity", m_maxRarity, false);
    if (m_minRarity != Rarity::None && m_maxRarity != Rarity::None && m_minRarity > m_maxRarity)
        reader.Error("m_maxRarity", "is below m_minRarity");
    return reader.Ok();
}

}  // namespace game
