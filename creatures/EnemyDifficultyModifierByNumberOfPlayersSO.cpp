/*
 * Maps a player count to a Damage and a Health multiplier by reading a curve for each at count / 4
 * and scaling the result between 1 and that stat's maximum. The curves and maximums can be
 * replaced from content, and EnemyDifficultyLevelModule multiplies the results with its level
 * factors.
 */
#include "creatures/EnemyDifficultyModifierByNumberOfPlayersSO.h"

#include <algorithm>

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(EnemyDifficultyModifierByNumberOfPlayersSO);

// With these straight lines and the default maximum of 2, two players give 1.5 and four give 2.
EnemyDifficultyModifierByNumberOfPlayersSO::EnemyDifficultyModifierByNumberOfPlayersSO()
    : m_damageModifierByNumberOfPlayers(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      m_healthModifierByNumberOfPlayers(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

std::pair<float, float> EnemyDifficultyModifierByNumberOfPlayersSO::GetDamageAndHealthModifier(
    int numberOfPlayers) const {
    // Needed because a curve need not be 0 at 1 / 4: the default line would give a lone player
    // 1.25.
    if (numberOfPlayers == 1)
        return {1.0f, 1.0f};
    // The casts prevent integer division, which would give 0 for two players. More than four
    // players put s above 1; the clamps below bound the result.
    const float s = static_cast<float>(numberOfPlayers) / static_cast<float>(MAX_NUMBER_OF_PLAYERS);
    const float damage = (m_maxDamageModifier - 1.0f) *
                             std::clamp(m_damageModifierByNumberOfPlayers.Evaluate(s), 0.0f, 1.0f) +
                         1.0f;
    const float health = (m_maxHealthModifier - 1.0f) *
                             std::clamp(m_healthModifierByNumberOfPlayers.Evaluate(s), 0.0f, 1.0f) +
                         1.0f;
    return {damage, health};
}

void EnemyDifficultyModifierByNumberOfPlayersSO::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_damageModifierByNumberOfPlayers",
                                 m_damageModifierByNumberOfPlayers);
    reader.Optional("m_maxDamageModifier", m_maxDamageModifier);
    platform::ReadAnimationCurve(reader, "m_healthModifierByNumberOfPlayers",
                                 m_healthModifierByNumberOfPlayers);
    reader.Optional("m_maxHealthModifier", m_maxHealthModifier);
}

}  // namespace game
