/*
 * Builds condition requests from a type and a time, and reads requests and vital changes from
 * JSON. Requests hold a pointer to a shared definition, which the icon getters read through. Both
 * readers record every problem on the reader and report one combined result at the end.
 */
#include "needs/Condition.h"

#include <cmath>
#include <string>

#include "items/definitions/ItemDatabase.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

Condition::Condition(ConditionTypes type, float duration) : m_activeTime(duration) {
    if (const ItemDatabase* database = ItemDatabase::Instance())
        m_conditionSO = database->Get(type);
}

// An end time 30 s ahead of the server clock gives an active time of 30; one 5 s in the past gives
// -5, which is not clamped here.
Condition::Condition(ConditionTypes type, const platform::DateTime& endTimeUtc)
    : Condition(type,
                static_cast<float>((endTimeUtc - NakamaSessionManager::UtcNow()).TotalSeconds())) {}

const std::string& Condition::Icon() const {
    // The getter returns a reference, so the empty fallback must outlive the call.
    static const std::string kNone;
    return m_conditionSO != nullptr ? m_conditionSO->m_icon : kNone;
}

const std::string& Condition::ImmunityIcon() const {
    static const std::string kNone;
    return m_conditionSO != nullptr ? m_conditionSO->m_immunityIcon : kNone;
}

bool Condition::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Required("m_conditionSO", key)) {
        m_conditionSO = platform::AssetDatabase::Load<game::ConditionSO>(key, &reader.Errors());
        if (m_conditionSO == nullptr)
            reader.Error("m_conditionSO", "'" + key + "' couldn't be loaded");
    }
    // The range test is negated as a whole so that NaN, which fails both comparisons, is rejected
    // too.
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
    // Only finiteness is checked, because a negative value is a legal way to spend a need.
    if (reader.Required("m_value", m_value) && !std::isfinite(m_value))
        reader.Error("m_value", "must be a finite number");
    return reader.Ok();
}

}  // namespace game
