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
    reader.Array(
        "m_vitalsConsumable",
        [this](platform::JsonReader& element, size_t) {
            VitalStateConsumable vital;
            if (vital.Deserialize(element))
                m_vitalsConsumable.push_back(vital);
        },
        false);
    reader.Array(
        "m_conditions",
        [this](platform::JsonReader& element, size_t) {
            Condition condition;
            if (condition.Deserialize(element))
                m_conditions.push_back(condition);
        },
        false);
    reader.Array(
        "m_boosters",
        [this](platform::JsonReader& element, size_t) {
            SerializableBooster booster;
            const bool ok = ReadDefinitionField(element, "m_boosterSO", booster.m_boosterSO, true);
            element.Required("m_effectDuration", booster.m_effectDuration);
            element.Optional("m_totalEffectValue", booster.m_totalEffectValue);
            if (booster.m_effectDuration <= 0.0f || !std::isfinite(booster.m_effectDuration))
                element.Error("m_effectDuration", "must be a finite number of seconds above 0");
            if (ok && element.Ok())
                m_boosters.push_back(booster);
        },
        false);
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
