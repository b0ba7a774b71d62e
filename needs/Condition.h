// The effects a consumable applies to its user's needs: a change of one vital
// need (optionally with a protection level), and a condition with the chance
// that it takes hold and how long it stays, by its condition definition.
#pragma once

#include "needs/NeedsTypes.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

// The definition of one kind of condition; the item database lists them.
class ConditionSO : public platform::ScriptableObject {
public:
    void Deserialize(platform::JsonReader& reader) override;

    ConditionTypes ConditionType() const { return m_conditionType; }

    ConditionTypes m_conditionType = ConditionTypes::None;
};

// A configured condition entry.
struct Condition {
    Condition() = default;
    // A sure request of that type: the definition is the item database's of
    // the type, none while there is no database.
    Condition(ConditionTypes type, float duration);

    const ConditionSO* m_conditionSO = nullptr;
    float m_probability = 1.0f;
    float m_activeTime = 0.0f;  // seconds

    // None without a definition.
    ConditionTypes ConditionType() const {
        return m_conditionSO != nullptr ? m_conditionSO->m_conditionType : ConditionTypes::None;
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
