#include "items/definitions/ConsumableSO.h"

#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ConsumableSO);
REGISTER_ASSET(TechnologyItemSO);
REGISTER_ASSET(WalkieSO);

void ConsumableSO::Deserialize(platform::JsonReader& reader) {
    InventoryItemSO::Deserialize(reader);
    ReadItemIdField(reader, "m_wasteItem", m_wasteItem, false);
    reader.Records("m_vitalsConsumable", m_vitalsConsumable, false);
    reader.Records("m_conditions", m_conditions, false);
    reader.Records("m_boosters", m_boosters, false);
    reader.Optional("m_lifeToAdd", m_lifeToAdd);
    reader.Optional("m_stopsBleeding", m_stopsBleeding);
    reader.Optional("m_animName", m_animName);
    reader.Optional("m_waitForAnimation", m_waitForAnimation);
    reader.Optional("m_showProgressGizmo", m_showProgressGizmo);
    if (reader.Optional("m_animDuration", m_animDuration) &&
        (m_animDuration < 0.0f || !std::isfinite(m_animDuration)))
        reader.Error("m_animDuration", "must be a finite number of seconds, not negative");
}

void TechnologyItemSO::Deserialize(platform::JsonReader& reader) {
    InventoryItemSO::Deserialize(reader);
    reader.Object(
        "m_technologyLevelData",
        [this](platform::JsonReader& data) {
            ReadEnumField(data, "m_technologyType", m_technologyLevelData.m_technologyType, true);
            if (data.Required("m_level", m_technologyLevelData.m_level) &&
                m_technologyLevelData.m_level < 0)
                data.Error("m_level", "must not be negative");
        },
        false);
}

void WalkieSO::Deserialize(platform::JsonReader& reader) {
    InventoryItemSO::Deserialize(reader);
    reader.Object(
        "m_citySurvivorGenerationData",
        [this](platform::JsonReader& data) { m_citySurvivorGenerationData.Deserialize(data); },
        false);
}

}  // namespace game
