// The definition of one vital need: its range and the ladder of statuses
// (Normal, Critical, Critical2, Critical3) that decides, by where the value
// stands, how fast the need falls, which stat modifiers the actor carries and
// which condition it suffers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

// One rung of a need's status ladder.
struct VitalStateStatus {
    VitalStateStatusTypes m_vitalStateStatusType = VitalStateStatusTypes::None;
    // The rung applies while the value is below this threshold.
    float m_threshold = 0.0f;
    std::vector<ActorStatModifierPtr> m_modifiers;
    // A condition without a definition counts as none.
    game::Condition m_condition;
    // This rung's part of the rate at which the value falls, per second.
    float m_ratioPerSecond = 0.0f;

    VitalStateStatusTypes VitalStateStatusType() const { return m_vitalStateStatusType; }
    float Threshold() const { return m_threshold; }
    const std::vector<ActorStatModifierPtr>& Modifiers() const { return m_modifiers; }
    const game::Condition& Condition() const { return m_condition; }
    float RatioPerSecond() const { return m_ratioPerSecond; }

    // "m_vitalStateStatusType" (required), "m_threshold", "m_modifiers",
    // "m_condition", "m_ratioPerSecond"; false when a field is broken.
    bool Deserialize(platform::JsonReader& reader);
};

class VitalStateSO : public platform::ScriptableObject {
public:
    // A definition needs a type and a maximum above its minimum; a broken one
    // is reported with its field.
    void Deserialize(platform::JsonReader& reader) override;

    const std::string& Icon() const { return m_icon; }
    VitalStateTypes VitalStateType() const { return m_vitalStateType; }
    bool NPCVital() const { return m_npcVital; }
    float Min() const { return m_min; }
    float Max() const { return m_max; }
    const std::vector<VitalStateStatus>& VitalStatesStatusThreshold() const {
        return m_vitalStatesStatusThreshold;
    }

    // (value - min) / (max - min).
    float GetNormalizedValue(float value) const;
    // The status at a value: the min-limit rung's at or below the minimum,
    // the max-limit rung's at or above the maximum, otherwise Normal replaced
    // by every threshold rung whose threshold is strictly above the value.
    VitalStateStatusTypes GetPhysiologicStatus(float value) const;
    // The fall rate at a value before any multiplier: the max-limit rung's
    // rate plus that of every threshold rung at or above the value (a value
    // equal to a threshold adds the rung's rate without taking its status).
    float GetRatioPerSecond(float value) const;
    // The limit rung's modifiers or condition at a limit (min-limit at or
    // below the minimum, max-limit at or above the maximum); null otherwise.
    const std::vector<ActorStatModifierPtr>* GetModifiersLimit(float value) const;
    const game::Condition* GetConditionLimit(float value) const;
    // The first threshold rung of that status; null when none has it.
    const std::vector<ActorStatModifierPtr>* GetModifiersThreshold(
        VitalStateStatusTypes status) const;
    const game::Condition* GetConditionThreshold(VitalStateStatusTypes status) const;

    // Sprite key; "" for none.
    std::string m_icon;
    VitalStateTypes m_vitalStateType = VitalStateTypes::None;
    bool m_npcVital = false;
    float m_min = 0.0f;
    float m_max = 1.0f;
    // From the highest threshold to the lowest, as the asset lists them.
    std::vector<VitalStateStatus> m_vitalStatesStatusThreshold;
    // Applies at or above the maximum; its rate is the need's base rate.
    VitalStateStatus m_vitalStateStatusMaxLimit;
    // Applies at or below the minimum.
    VitalStateStatus m_vitalStateStatusMinLimit;
};

}  // namespace game
