#include "creatures/EnemyLevelDefinitionSO.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_ASSET(EnemyLevelDefinitionSO);

EnemyLevelDefinitionSO::EnemyLevelDefinitionSO()
    : m_damageModifierByLevelCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      m_healthModifierByLevelCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      m_levelInCreaseByNumberOfPlayersCurve(
          platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f)) {}

float EnemyLevelDefinitionSO::GetValueFromCurve(int level,
                                                const platform::AnimationCurve& curve) const {
    float t = 0.0f;
    if (m_minLevel != m_maxLevel) {
        t = static_cast<float>(level - m_minLevel) / static_cast<float>(m_maxLevel - m_minLevel);
        t = std::clamp(t, 0.0f, 1.0f);
    }
    return curve.Evaluate(t);
}

float EnemyLevelDefinitionSO::GetDamageModifierByLevel(int level) const {
    return GetValueFromCurve(level, m_damageModifierByLevelCurve) * m_maxDamageModifier + 1.0f;
}

float EnemyLevelDefinitionSO::GetHealthModifierByLevel(int level) const {
    return GetValueFromCurve(level, m_healthModifierByLevelCurve) * m_maxHealthModifier + 1.0f;
}

DifficultyTypes EnemyLevelDefinitionSO::GetRelativeDifficulty(float playerLevel,
                                                              float levelToCompare) {
    if (levelToCompare <= 0.0f)
        return playerLevel > 0.0f ? DifficultyTypes::Easy : DifficultyTypes::Impossible;
    const float ratio = playerLevel / levelToCompare;
    if (ratio > 1.5f)
        return DifficultyTypes::Easy;
    if (ratio > 0.7f)
        return DifficultyTypes::Normal;
    if (ratio > 0.5f)
        return DifficultyTypes::Hard;
    return DifficultyTypes::Impossible;
}

int EnemyLevelDefinitionSO::GetFakeLevelIncreaseByNumberOfPlayers(int numberOfPlayers) const {
    const float s = std::clamp(static_cast<float>(numberOfPlayers - 1) /
                                   static_cast<float>(MAX_NUMBER_OF_PLAYERS_FOR_DIFFICULTY - 1),
                               0.0f, 1.0f);
    return static_cast<int>(std::nearbyint(m_levelInCreaseByNumberOfPlayersCurve.Evaluate(s) *
                                           static_cast<float>(m_maxLevelIncreaseForMaxPlayers)));
}

void EnemyLevelDefinitionSO::GetFinalHealthAndDamageForCurrentLevel() const {
    const int increase = GetFakeLevelIncreaseByNumberOfPlayers(m_testNumberOfPlayers);
    const int level = m_testLevel + increase;
    const float damage = GetDamageModifierByLevel(level);
    const float health = GetHealthModifierByLevel(level);
    platform::Debug::Log(platform::Format(
        "Damage Modifier: {0}  Final Damage {1}  Health Modifier {2}  Final Health {3} Level "
        "increase by numberOfPlayers: {4}",
        damage, damage * m_baseDamage, health, health * m_baseHealth, increase));
}

void EnemyLevelDefinitionSO::PlotModfiersForAllLevels() {
    const int increase = GetFakeLevelIncreaseByNumberOfPlayers(m_testNumberOfPlayers);
    m_plottedDamageValuePerLevel = platform::AnimationCurve();
    m_plottedHealthValuePerLevel = platform::AnimationCurve();
    for (int level = 0; level <= m_maxLevel; ++level) {
        const auto time = static_cast<float>(level);
        m_plottedDamageValuePerLevel.AddKey(
            platform::Keyframe(time, GetDamageModifierByLevel(level + increase)));
        m_plottedHealthValuePerLevel.AddKey(
            platform::Keyframe(time, GetHealthModifierByLevel(level + increase)));
    }
}

void EnemyLevelDefinitionSO::PlotFinalValuesAllLevels() {
    const int increase = GetFakeLevelIncreaseByNumberOfPlayers(m_testNumberOfPlayers);
    m_plottedDamageValuePerLevel = platform::AnimationCurve();
    m_plottedHealthValuePerLevel = platform::AnimationCurve();
    for (int level = 0; level <= m_maxLevel; ++level) {
        const auto time = static_cast<float>(level);
        m_plottedDamageValuePerLevel.AddKey(
            platform::Keyframe(time, GetDamageModifierByLevel(level + increase) * m_baseDamage));
        m_plottedHealthValuePerLevel.AddKey(
            platform::Keyframe(time, GetHealthModifierByLevel(level + increase) * m_baseHealth));
    }
}

void EnemyLevelDefinitionSO::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_damageModifierByLevelCurve",
                                 m_damageModifierByLevelCurve);
    reader.Optional("m_maxDamageModifier", m_maxDamageModifier);
    platform::ReadAnimationCurve(reader, "m_healthModifierByLevelCurve",
                                 m_healthModifierByLevelCurve);
    reader.Optional("m_maxHealthModifier", m_maxHealthModifier);
    reader.Optional("m_minLevel", m_minLevel);
    reader.Optional("m_maxLevel", m_maxLevel);
    if (m_maxLevel < m_minLevel)
        reader.Error("m_maxLevel", "must not be below m_minLevel");
    platform::ReadAnimationCurve(reader, "m_levelInCreaseByNumberOfPlayersCurve",
                                 m_levelInCreaseByNumberOfPlayersCurve);
    reader.Optional("m_maxLevelIncreaseForMaxPlayers", m_maxLevelIncreaseForMaxPlayers);
    reader.Optional("m_testLevel", m_testLevel);
    reader.Optional("m_baseHealth", m_baseHealth);
    reader.Optional("m_baseDamage", m_baseDamage);
    reader.Optional("m_testNumberOfPlayers", m_testNumberOfPlayers);
    if (!std::isfinite(m_maxDamageModifier))
        reader.Error("m_maxDamageModifier", "must be finite");
    if (!std::isfinite(m_maxHealthModifier))
        reader.Error("m_maxHealthModifier", "must be finite");
}

}  // namespace game
