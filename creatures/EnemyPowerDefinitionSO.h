// Design measures of how strong a level configuration is: a creature's power
// at a level, and the mean power of a set of creatures weighted by how many
// of each there are.
#pragma once

#include <span>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"

namespace game {

class EnemyDifficultyLevelModule;

class EnemyPowerDefinitionSO : public platform::ScriptableObject {
public:
    EnemyPowerDefinitionSO();

    // initial + (max − initial) × clamp(curve(t), 0, 1), t being the level's
    // place in this definition's own [min, max] (0 when they are equal).
    float GetEnemyPowerAtLevel(int level) const;

    // Every field optional: "m_minLevel", "m_maxLevel", "m_powerCurve" (key
    // list), "m_initialPower", "m_maxPower".
    void Deserialize(platform::JsonReader& reader) override;

    int m_minLevel = 0;
    int m_maxLevel = 200;
    platform::AnimationCurve m_powerCurve;
    float m_initialPower = 100.0f;
    float m_maxPower = 100.0f;
};

class LevelPowerCalculator : public platform::Component {
public:
    LevelPowerCalculator();

    // Σ (w_i / Σ w) × p_i with p_i the power of enemy i at level i and
    // w_i = p_i × quantity curve(p_i) × quantity i. Entries past the
    // shortest list, and enemies without a power definition, count for
    // nothing; 0 when nothing weighs.
    float GetLevelConfigPower(std::span<const EnemyDifficultyLevelModule* const> enemies,
                              std::span<const int> quantities, std::span<const int> levels) const;

    // "m_quantityIncreaseByPower" (key list), optional.
    void Deserialize(platform::JsonReader& reader) override;

    platform::AnimationCurve m_quantityIncreaseByPower;
};

}  // namespace game
