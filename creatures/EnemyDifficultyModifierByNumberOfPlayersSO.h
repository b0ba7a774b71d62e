// How much harder creatures get with more players in the game: multipliers
// on their Damage and Health by the number of players when they appeared.
#pragma once

#include <utility>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class EnemyDifficultyModifierByNumberOfPlayersSO : public platform::ScriptableObject {
public:
    static constexpr int MAX_NUMBER_OF_PLAYERS = 4;

    EnemyDifficultyModifierByNumberOfPlayersSO();

    // (damage, health). Exactly (1, 1) for one player whatever the curves;
    // otherwise (maximum − 1) × clamp(curve(n / 4), 0, 1) + 1 each.
    std::pair<float, float> GetDamageAndHealthModifier(int numberOfPlayers) const;

    // Every field optional: "m_damageModifierByNumberOfPlayers",
    // "m_maxDamageModifier", "m_healthModifierByNumberOfPlayers",
    // "m_maxHealthModifier"; curves are key lists.
    void Deserialize(platform::JsonReader& reader) override;

    platform::AnimationCurve m_damageModifierByNumberOfPlayers;
    float m_maxDamageModifier = 2.0f;
    platform::AnimationCurve m_healthModifierByNumberOfPlayers;
    float m_maxHealthModifier = 2.0f;
};

}  // namespace game
