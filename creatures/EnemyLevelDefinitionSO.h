// The creatures' level definitions; so far the comparison of a player's level
// with a creature's that every difficulty display uses.
#pragma once

#include "creatures/DifficultyTypes.h"

namespace game {

// TODO: the per-level stat and experience scaling of the definition asset,
// with the creatures' stats (EnemyDifficultyLevelModule, creatures/).
class EnemyLevelDefinitionSO {
public:
    // By playerLevel / levelToCompare: above 1.5 Easy, above 0.7 Normal, above
    // 0.5 Hard, else Impossible. A creature of level 0 or below is Easy for a
    // player of a positive level and Impossible otherwise, never a division
    // by zero.
    static DifficultyTypes GetRelativeDifficulty(float playerLevel, float levelToCompare);
};

}  // namespace game
