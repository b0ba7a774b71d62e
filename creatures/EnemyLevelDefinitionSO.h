// The creatures' level table: how an enemy level scales a creature's Damage
// and Health, and how a player's level compares with a creature's (the enemy
// panel's danger colour, the mission bars). The editor measures of one test
// level and the per-level plots are the designers' view of the same curves.
#pragma once

#include "creatures/DifficultyTypes.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class EnemyLevelDefinitionSO : public platform::ScriptableObject {
public:
    static constexpr int MAX_NUMBER_OF_PLAYERS_FOR_DIFFICULTY = 4;

    EnemyLevelDefinitionSO();

    int MaxLevel() const { return m_maxLevel; }
    int MinLevel() const { return m_minLevel; }

    // curve(t) × maximum + 1, t being the level's place in [min, max].
    float GetDamageModifierByLevel(int level) const;
    float GetHealthModifierByLevel(int level) const;
    // The curve at the level's place in [min, max]: 0 when min equals max,
    // else (level − min) / (max − min) clamped to [0, 1].
    float GetValueFromCurve(int level, const platform::AnimationCurve& curve) const;

    // By playerLevel / levelToCompare, each comparison strict: above 1.5
    // Easy, above 0.7 Normal, above 0.5 Hard, else Impossible. A creature of
    // level 0 or below is Easy for a player of a positive level and
    // Impossible otherwise, never a division by zero.
    static DifficultyTypes GetRelativeDifficulty(float playerLevel, float levelToCompare);

    // Design-time only: the extra levels the player count stands for, the
    // level-increase curve at (n − 1) / 3 clamped to [0, 1] times the
    // increase for the most players, rounded half to even.
    int GetFakeLevelIncreaseByNumberOfPlayers(int numberOfPlayers) const;
    // Design-time only: logs the multipliers and final values of the test
    // level (plus the test player count's increase) against the base values.
    void GetFinalHealthAndDamageForCurrentLevel() const;
    // Design-time only: one key per level 0..max in the plot curves, at the
    // level plus the test increase: the multipliers, resp. the multipliers
    // times the base damage and health.
    void PlotModfiersForAllLevels();
    void PlotFinalValuesAllLevels();

    const platform::AnimationCurve& PlottedDamageValuePerLevel() const {
        return m_plottedDamageValuePerLevel;
    }
    const platform::AnimationCurve& PlottedHealthValuePerLevel() const {
        return m_plottedHealthValuePerLevel;
    }

    // Every field optional: "m_damageModifierByLevelCurve",
    // "m_maxDamageModifier", "m_healthModifierByLevelCurve",
    // "m_maxHealthModifier", "m_minLevel", "m_maxLevel" (not below the
    // minimum), "m_levelInCreaseByNumberOfPlayersCurve",
    // "m_maxLevelIncreaseForMaxPlayers", "m_testLevel", "m_baseHealth",
    // "m_baseDamage", "m_testNumberOfPlayers". Curves are key lists.
    void Deserialize(platform::JsonReader& reader) override;

    platform::AnimationCurve m_damageModifierByLevelCurve;
    float m_maxDamageModifier = 10.0f;
    platform::AnimationCurve m_healthModifierByLevelCurve;
    float m_maxHealthModifier = 10.0f;
    int m_minLevel = 0;
    int m_maxLevel = 200;
    platform::AnimationCurve m_levelInCreaseByNumberOfPlayersCurve;
    int m_maxLevelIncreaseForMaxPlayers = 8;
    int m_testLevel = 0;
    float m_baseHealth = 50.0f;
    float m_baseDamage = 5.0f;
    int m_testNumberOfPlayers = 1;

private:
    platform::AnimationCurve m_plottedDamageValuePerLevel;
    platform::AnimationCurve m_plottedHealthValuePerLevel;
};

}  // namespace game
