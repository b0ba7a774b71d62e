// How hard a creature is for the player, from its level against the player's
// equipment level: the danger colour of the enemy panel and the mission bars.
#pragma once

#include <cstdint>

namespace game {

enum class DifficultyTypes : int32_t { Easy = 0, Normal = 1, Hard = 2, Impossible = 3 };

}  // namespace game
