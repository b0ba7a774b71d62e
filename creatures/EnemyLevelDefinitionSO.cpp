#include "creatures/EnemyLevelDefinitionSO.h"

namespace game {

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

}  // namespace game
