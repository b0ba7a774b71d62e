#include "needs/Condition.h"

#include <cmath>
#include <string>

#include "items/definitions/ItemDatabase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ConditionSO);

void ConditionSO::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_conditionType", m_conditionType, kConditionTypesNames);
}

Condition::Condition(ConditionTypes type, float duration) : m_activeTime(duration) {
    if (const ItemDatabase* database = ItemDatabase::Instance())
        m_conditionSO = database->Get(type);
}

bool Condition::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Required("m_conditionSO", key)) {
        m_conditionSO = platform::AssetDatabase::Load<ConditionSO>(key, &reader.Errors());
        if (m_conditionSO == nullptr)
            reader.Error("m_conditionSO", "'" + key + "' couldn't be loaded");
    }
    if (reader.Optional("m_probability", m_probability) &&
        !(m_probability >= 0.0f && m_probability <= 1.0f))
        reader.Error("m_probability", "must lie between 0 and 1");
    if (reader.Optional("m_activeTime", m_activeTime) &&
        (!std::isfinite(m_activeTime) || m_activeTime < 0.0f))
        reader.Error("m_activeTime", "must be a finite number of seconds, not negative");
    return reader.Ok();
}

bool VitalStateConsumable::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_vitalStateType", m_vitalStateType, kVitalStateTypesNames);
    reader.OptionalEnum("m_vitalStateLevel", m_vitalStateLevel, kVitalStateLevelNames);
    if (reader.Required("m_value", m_value) && !std::isfinite(m_value))
        reader.Error("m_value", "must be a finite number");
    return reader.Ok();
}

}  // namespace game
