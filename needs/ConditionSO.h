// The definition of one kind of condition (bleeding, fire, fear, ...): how it
// shows, whether it takes the actor over, how its time runs, what it does to
// the stats and how much it hurts. The item database finds it by its type.
#pragma once

#include <string>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatTypes.h"
#include "combat/DamageEnums.h"
#include "needs/NeedsTypes.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class ConditionSO : public platform::ScriptableObject {
public:
    // Every field but "m_conditionType" is optional: "m_icon",
    // "m_immunityIcon", "m_resistanceStat", "m_canBeMerged", "m_isOverride",
    // "m_finishWhenCancelled", "m_showFloatingLabel", "m_isIndefinite",
    // "m_startActiveTimeWhenAddCondition", "m_labelKey",
    // "m_conditionOverridePriority", "m_statModifiers" ([{"m_actorStatType",
    // "m_actorStatOperator", "m_value"}]), "m_particleSystem" (template id),
    // "m_damagePerSecond", "m_damageType", "m_minimumHealthNormalized" (0 to 1).
    void Deserialize(platform::JsonReader& reader) override;

    ConditionTypes ConditionType() const { return m_conditionType; }
    const std::string& Icon() const { return m_icon; }
    const std::string& ImmunityIcon() const { return m_immunityIcon; }
    ActorStatTypes ResistanceStat() const { return m_resistanceStat; }
    bool CanBeMerged() const { return m_canBeMerged; }
    bool IsOverride() const { return m_isOverride; }
    bool FinishWhenCancelled() const { return m_finishWhenCancelled; }
    bool ShowFloatingLabel() const { return m_showFloatingLabel; }
    bool IsIndefinite() const { return m_isIndefinite; }
    // True: the time runs from the moment the condition is added. False: it
    // runs only while the entry is the active (playing) condition.
    bool StartActiveTimeWhenAddCondition() const { return m_startActiveTimeWhenAddCondition; }
    const std::string& LabelKey() const { return m_labelKey; }
    int ConditionOverridePriority() const { return m_conditionOverridePriority; }
    // Shared records: the same records go into and come out of the stats.
    const std::vector<ActorStatModifierPtr>& StatModifiers() const { return m_statModifiers; }
    const std::string& ParticleSystem() const { return m_particleSystem; }
    float DamagePerSecond() const { return m_damagePerSecond; }
    DamageTypes DamageType() const { return m_damageType; }
    float MinimumHealthNormalized() const { return m_minimumHealthNormalized; }

    std::string m_icon;
    std::string m_immunityIcon;
    ConditionTypes m_conditionType = ConditionTypes::None;
    ActorStatTypes m_resistanceStat{};
    bool m_canBeMerged = false;
    bool m_isOverride = false;
    bool m_finishWhenCancelled = false;
    bool m_showFloatingLabel = false;
    bool m_isIndefinite = false;
    bool m_startActiveTimeWhenAddCondition = true;
    std::string m_labelKey;
    int m_conditionOverridePriority = 0;
    std::vector<ActorStatModifierPtr> m_statModifiers;
    std::string m_particleSystem;
    float m_damagePerSecond = 0.0f;
    DamageTypes m_damageType = DamageTypes::Default;
    float m_minimumHealthNormalized = 0.0f;
};

}  // namespace game
