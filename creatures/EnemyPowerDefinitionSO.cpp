/*
 * Rates creatures for level design: a definition maps a level to a power along a curve, and the
 * calculator combines the powers of a group into one weighted mean. The calculator reaches each
 * definition through the enemy's difficulty module and asks it for the power at that enemy's
 * level. Neither calculation changes any state, so results depend on the loaded fields and the
 * arguments alone.
 */
#include "creatures/EnemyPowerDefinitionSO.h"

#include <algorithm>
#include <vector>

#include "creatures/EnemyDifficultyLevelModule.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_ASSET(EnemyPowerDefinitionSO);
REGISTER_COMPONENT(LevelPowerCalculator);

EnemyPowerDefinitionSO::EnemyPowerDefinitionSO()
    : m_powerCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

float EnemyPowerDefinitionSO::GetEnemyPowerAtLevel(int level) const {
    float t = 0.0f;
    // Equal bounds would divide by zero, so t stays 0. With bounds 0 and 200, level 50 gives t =
    // 0.25, and level 300 is held at 1.
    if (m_minLevel != m_maxLevel)
        t = std::clamp(
            static_cast<float>(level - m_minLevel) / static_cast<float>(m_maxLevel - m_minLevel),
            0.0f, 1.0f);
    return m_initialPower +
           (m_maxPower - m_initialPower) * std::clamp(m_powerCurve.Evaluate(t), 0.0f, 1.0f);
}

void EnemyPowerDefinitionSO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minLevel", m_minLevel);
    reader.Optional("m_maxLevel", m_maxLevel);
    platform::ReadAnimationCurve(reader, "m_powerCurve", m_powerCurve);
    reader.Optional("m_initialPower", m_initialPower);
    reader.Optional("m_maxPower", m_maxPower);
}

LevelPowerCalculator::LevelPowerCalculator()
    : m_quantityIncreaseByPower(platform::AnimationCurve::Linear(100.0f, 1.0f, 1000.0f, 100.0f)) {}

float LevelPowerCalculator::GetLevelConfigPower(
    std::span<const EnemyDifficultyLevelModule* const> enemies, std::span<const int> quantities,
    std::span<const int> levels) const {
    const size_t count = std::min({enemies.size(), quantities.size(), levels.size()});
    std::vector<float> powers(count, 0.0f);
    std::vector<float> weights(count, 0.0f);
    float totalWeight = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const EnemyPowerDefinitionSO* power =
            enemies[i] != nullptr ? enemies[i]->PowerDefinition() : nullptr;
        if (power == nullptr)
            continue;
        powers[i] = power->GetEnemyPowerAtLevel(levels[i]);
        // Power counts in the weight as well as in the mean, so strong enemies dominate. With the
        // default curve, ten of power 100 weigh 100 x 1 x 10 = 1000 and one of power 1000 weighs
        // 100000, giving about 991.
        weights[i] = powers[i] * m_quantityIncreaseByPower.Evaluate(powers[i]) *
                     static_cast<float>(quantities[i]);
        totalWeight += weights[i];
    }
    // Covers empty lists and groups without definitions or quantities, where the division below
    // would have no total.
    if (totalWeight == 0.0f)
        return 0.0f;
    float result = 0.0f;
    for (size_t i = 0; i < count; ++i)
        result += weights[i] / totalWeight * powers[i];
    return result;
}

void LevelPowerCalculator::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_quantityIncreaseByPower", m_quantityIncreaseByPower);
}

}  // namespace game
