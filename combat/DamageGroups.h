// The sides of a fight as a flag set: which groups an attack may hit and which
// group a target belongs to. All (bit 0) stands for every group.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "core/util/FlagEnum.h"

namespace game {

enum class DamageGroups : int {
    None = 0,
    All = 1,
    Scenario = 2,
    Player = 4,
    SurvivorEnemy = 8,
    PlayerFriendly = 16,
    Enemy = 32,
    Zombie = 64,
    Military = 128,
    Animal = 256,
    Scavengers = 512,
    Destroyable = 1024,
};
GAME_FLAG_ENUM_OPERATORS(DamageGroups)

inline constexpr std::pair<std::string_view, DamageGroups> kDamageGroupsNames[] = {
    {"None", DamageGroups::None},
    {"All", DamageGroups::All},
    {"Scenario", DamageGroups::Scenario},
    {"Player", DamageGroups::Player},
    {"SurvivorEnemy", DamageGroups::SurvivorEnemy},
    {"PlayerFriendly", DamageGroups::PlayerFriendly},
    {"Enemy", DamageGroups::Enemy},
    {"Zombie", DamageGroups::Zombie},
    {"Military", DamageGroups::Military},
    {"Animal", DamageGroups::Animal},
    {"Scavengers", DamageGroups::Scavengers},
    {"Destroyable", DamageGroups::Destroyable},
};
constexpr std::span<const std::pair<std::string_view, DamageGroups>> EnumNames(DamageGroups) {
    return kDamageGroupsNames;
}

}  // namespace game
