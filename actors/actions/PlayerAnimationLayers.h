// The layers of the human animator, by index: what an equipable item plays
// its states on, and what the actions that animate a human name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace game {

// The values are the animator's own layer indices, so they can't be reordered without also
// changing the animator: an item on MeleeOneHand plays on layer 6. None is -1, which is no valid
// index.
enum class PlayerAnimationLayers : int32_t {
    None = -1,
    Base = 0,
    RifleMovement = 1,
    PistolMovement = 2,
    BowMovement = 3,
    ThrowableMovement = 4,
    UpperBodyRangedWeapons = 5,
    MeleeOneHand = 6,
    MeleeTwoHanded = 7,
    MeleeSpear = 8,
    HitLightAdditive = 9,
    HitLight = 10,
    HitKnockBack = 11,
    LeftHand = 12,
    UpperBodyAllBones = 13,
};

// Pairs each enumerator with its spelling as text. Nothing ties the two lists together at compile
// time, so a new layer needs a row here as well.
inline constexpr std::pair<std::string_view, PlayerAnimationLayers> kPlayerAnimationLayersNames[] =
    {
        {"None", PlayerAnimationLayers::None},
        {"Base", PlayerAnimationLayers::Base},
        {"RifleMovement", PlayerAnimationLayers::RifleMovement},
        {"PistolMovement", PlayerAnimationLayers::PistolMovement},
        {"BowMovement", PlayerAnimationLayers::BowMovement},
        {"ThrowableMovement", PlayerAnimationLayers::ThrowableMovement},
        {"UpperBodyRangedWeapons", PlayerAnimationLayers::UpperBodyRangedWeapons},
        {"MeleeOneHand", PlayerAnimationLayers::MeleeOneHand},
        {"MeleeTwoHanded", PlayerAnimationLayers::MeleeTwoHanded},
        {"MeleeSpear", PlayerAnimationLayers::MeleeSpear},
        {"HitLightAdditive", PlayerAnimationLayers::HitLightAdditive},
        {"HitLight", PlayerAnimationLayers::HitLight},
        {"HitKnockBack", PlayerAnimationLayers::HitKnockBack},
        {"LeftHand", PlayerAnimationLayers::LeftHand},
        {"UpperBodyAllBones", PlayerAnimationLayers::UpperBodyAllBones},
};
// The argument's value is ignored; its type alone selects this overload. Whatever layer is passed,
// the span covers the whole table, which has static storage and so never dangles.
constexpr std::span<const std::pair<std::string_view, PlayerAnimationLayers>> EnumNames(
    PlayerAnimationLayers) {
    return kPlayerAnimationLayersNames;
}

}  // namespace game
