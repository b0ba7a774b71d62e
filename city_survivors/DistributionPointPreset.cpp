#include "city_survivors/DistributionPointPreset.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

bool DistributionPoint::Deserialize(platform::JsonReader& reader) {
    if (ReadEnumField(reader, "m_citySurvivorAttributeType", m_citySurvivorAttributeType, true) &&
        m_citySurvivorAttributeType == CitySurvivorAttributeTypes::None)
        reader.Error("m_citySurvivorAttributeType", "must name an attribute");
    ReadWeightField(reader, "m_weight", m_weight);
    ReadWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

bool DistributionPointPreset::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_distributionPoints", m_distributionPoints, true);
    return reader.Ok();
}

}  // namespace game
