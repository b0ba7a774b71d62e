#include "needs/VitalStateSO.h"

#include <cmath>

#include "actors/stats/ActorStatUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(VitalStateSO);

namespace {

bool ReadFinite(platform::JsonReader& reader, std::string_view key, float& out) {
    if (reader.Optional(key, out) && !std::isfinite(out)) {
        reader.Error(key, "must be a finite number");
        return false;
    }
    return true;
}

}  // namespace

bool VitalStateStatus::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_vitalStateStatusType", m_vitalStateStatusType,
                        kVitalStateStatusTypesNames);
    ReadFinite(reader, "m_threshold", m_threshold);
    ReadFinite(reader, "m_ratioPerSecond", m_ratioPerSecond);
    ActorStatUtils::ReadModifiers(reader, "m_modifiers", m_modifiers);
    reader.Object(
        "m_condition", [this](platform::JsonReader& child) { m_condition.Deserialize(child); },
        false);
    return reader.Ok();
}

void VitalStateSO::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_vitalStateType", m_vitalStateType, kVitalStateTypesNames);
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_npcVital", m_npcVital);
    ReadFinite(reader, "m_min", m_min);
    ReadFinite(reader, "m_max", m_max);
    if (!(m_max > m_min))
        reader.Error("m_max", "must be greater than m_min");
    reader.Records("m_vitalStatesStatusThreshold", m_vitalStatesStatusThreshold, false);
    reader.Object(
        "m_vitalStateStatusMaxLimit",
        [this](platform::JsonReader& child) { m_vitalStateStatusMaxLimit.Deserialize(child); },
        true);
    reader.Object(
        "m_vitalStateStatusMinLimit",
        [this](platform::JsonReader& child) { m_vitalStateStatusMinLimit.Deserialize(child); },
        true);
}

float VitalStateSO::GetNormalizedValue(float value) const {
    return m_max > m_min ? (value - m_min) / (m_max - m_min) : 0.0f;
}

VitalStateStatusTypes VitalStateSO::GetPhysiologicStatus(float value) const {
    if (value <= m_min)
        return m_vitalStateStatusMinLimit.m_vitalStateStatusType;
    if (value >= m_max)
        return m_vitalStateStatusMaxLimit.m_vitalStateStatusType;
    VitalStateStatusTypes status = VitalStateStatusTypes::Normal;
    for (const VitalStateStatus& rung : m_vitalStatesStatusThreshold) {
        if (rung.m_threshold > value)
            status = rung.m_vitalStateStatusType;
    }
    return status;
}

float VitalStateSO::GetRatioPerSecond(float value) const {
    float rate = m_vitalStateStatusMaxLimit.m_ratioPerSecond;
    for (const VitalStateStatus& rung : m_vitalStatesStatusThreshold) {
        if (rung.m_threshold >= value)
            rate += rung.m_ratioPerSecond;
    }
    return rate;
}

const std::vector<ActorStatModifierPtr>* VitalStateSO::GetModifiersLimit(float value) const {
    if (value <= m_min)
        return &m_vitalStateStatusMinLimit.m_modifiers;
    if (value >= m_max)
        return &m_vitalStateStatusMaxLimit.m_modifiers;
    return nullptr;
}

const game::Condition* VitalStateSO::GetConditionLimit(float value) const {
    if (value <= m_min)
        return &m_vitalStateStatusMinLimit.m_condition;
    if (value >= m_max)
        return &m_vitalStateStatusMaxLimit.m_condition;
    return nullptr;
}

const std::vector<ActorStatModifierPtr>* VitalStateSO::GetModifiersThreshold(
    VitalStateStatusTypes status) const {
    for (const VitalStateStatus& rung : m_vitalStatesStatusThreshold) {
        if (rung.m_vitalStateStatusType == status)
            return &rung.m_modifiers;
    }
    return nullptr;
}

const game::Condition* VitalStateSO::GetConditionThreshold(VitalStateStatusTypes status) const {
    for (const VitalStateStatus& rung : m_vitalStatesStatusThreshold) {
        if (rung.m_vitalStateStatusType == status)
            return &rung.m_condition;
    }
    return nullptr;
}

}  // namespace game
