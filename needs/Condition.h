// The effects a consumable applies to its user's needs: a change of one vital
// need (optionally with a protection level), and a condition with the chance
// that it takes hold and how long it stays, by its condition definition.
#pragma once

#include <string>
#include <vector>

#include "needs/ConditionSO.h"
#include "needs/NeedsTypes.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/time/DateTime.h"

namespace game {

// A request to apply a condition (definition, chance, duration), as needs,
// traps, boosters and developer buttons store it.
struct Condition {
    Condition() = default;
    // A sure request of that type: the definition is the item database's of
    // the type, none while there is no database.
    Condition(ConditionTypes type, float duration);
    // A sure request lasting from the server clock's now to `endTimeUtc`
    // (negative once that time has passed).
    Condition(ConditionTypes type, const platform::DateTime& endTimeUtc);

    const game::ConditionSO* m_conditionSO = nullptr;
    float m_probability = 1.0f;
    float m_activeTime = 0.0f;  // seconds

    // None without a definition.
    ConditionTypes ConditionType() const {
        return m_conditionSO != nullptr ? m_conditionSO->m_conditionType : ConditionTypes::None;
    }
    const game::ConditionSO* ConditionSO() const { return m_conditionSO; }
    float Probability() const { return m_probability; }
    void SetProbability(float probability) { m_probability = probability; }
    float ActiveTime() const { return m_activeTime; }
    void SetActiveTime(float activeTime) { m_activeTime = activeTime; }
    // The definition's settings; empty, false or 0 without a definition.
    const std::string& Icon() const;
    const std::string& ImmunityIcon() const;
    bool CanBeMerged() const { return m_conditionSO != nullptr && m_conditionSO->m_canBeMerged; }
    bool IsOverride() const { return m_conditionSO != nullptr && m_conditionSO->m_isOverride; }
    bool FinishWhenCancelled() const {
        return m_conditionSO != nullptr && m_conditionSO->m_finishWhenCancelled;
    }
    int ConditionOverridePriority() const {
        return m_conditionSO != nullptr ? m_conditionSO->m_conditionOverridePriority : 0;
    }
    ActorStatTypes ResistanceStat() const {
        return m_conditionSO != nullptr ? m_conditionSO->m_resistanceStat : ActorStatTypes{};
    }
    // Null without a definition.
    const std::vector<ActorStatModifierPtr>* StatModifiers() const {
        return m_conditionSO != nullptr ? &m_conditionSO->m_statModifiers : nullptr;
    }
    // "m_conditionSO" (key), "m_probability" (0 to 1), "m_activeTime".
    bool Deserialize(platform::JsonReader& reader);
};

struct VitalStateConsumable {
    VitalStateTypes m_vitalStateType = VitalStateTypes::None;
    game::VitalStateLevel m_vitalStateLevel = game::VitalStateLevel::None;
    float m_value = 0.0f;  // negative to spend

    VitalStateTypes VitalStateType() const { return m_vitalStateType; }
    game::VitalStateLevel VitalStateLevel() const { return m_vitalStateLevel; }
    float Value() const { return m_value; }
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
