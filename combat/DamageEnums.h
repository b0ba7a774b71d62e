// The enumerations that a damage record carries from the attacker to the
// target (and, in a realtime match, to the peers: their values travel in the
// packets). Damage groups and hit forces have their own headers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "core/util/FlagEnum.h"

namespace game {

enum class DamageDoerTypes : int32_t { None = 0, LocalDamageDoer = 1, RemoteDamageDoer = 2 };

enum class DamageTypes : int32_t {
    None = 0,
    Default = 1,
    Bullet = 2,
    Melee = 3,
    Explosion = 4,
    Fire = 5,
    Poison = 6,
    Vital = 7,
};

enum class DamageSourceTypes : int32_t {
    None = 0,
    NoWeapon = 1,
    RangeWeapon = 2,
    MeleeWeapon = 3,
    ThrowableWeapon = 4,
    Trap = 5,
    Scenario = 6,
};

// The side the blow comes from, as seen by the target.
enum class AttackDirections : int32_t { None = 0, Left = 1, Right = 2, Center = 3 };

enum class FXHitIntensities : int32_t { None = 0, Normal = 1, Heavy = 2 };

enum class FXHitTypes : int32_t {
    None = 0,
    Blunt = 1,
    Slash = 2,
    Bullet = 3,
    Arrow = 4,
    Explosion = 5,
    NoEffects = 6,
    _End = 7,
};

enum class FXMaterials : int32_t {
    None = 0,
    Default = 1,
    Wood = 2,
    Metal = 3,
    Flesh = 4,
    Concrete = 5,
    _End = 6,
};

// The death types a weapon allows, as a flag set.
enum class DeathType : int32_t {
    None = 0,
    Normal = 1,
    Ragdoll = 2,
    Ragdoll_Amputations = 4,
    Explode = 8,
    KnockDown = 16,
    Execution = 32,
};
GAME_FLAG_ENUM_OPERATORS(DeathType)

enum class DeathHitPresetTypes : int32_t {
    None = 0,
    Generic = 1,
    Explosion = 2,
    CenterDown = 3,
    CenterUp = 4,
    LeftToRight = 5,
    RightToLeft = 6,
};

// How limbs may come off when a hit kills, as a flag set.
enum class AmputableOptionTypes : int32_t { Separate = 1, Explode = 2 };
GAME_FLAG_ENUM_OPERATORS(AmputableOptionTypes)

// The names definition files use.
inline constexpr std::pair<std::string_view, DamageTypes> kDamageTypesNames[] = {
    {"None", DamageTypes::None},           {"Default", DamageTypes::Default},
    {"Bullet", DamageTypes::Bullet},       {"Melee", DamageTypes::Melee},
    {"Explosion", DamageTypes::Explosion}, {"Fire", DamageTypes::Fire},
    {"Poison", DamageTypes::Poison},       {"Vital", DamageTypes::Vital},
};
inline constexpr std::pair<std::string_view, DamageSourceTypes> kDamageSourceTypesNames[] = {
    {"None", DamageSourceTypes::None},
    {"NoWeapon", DamageSourceTypes::NoWeapon},
    {"RangeWeapon", DamageSourceTypes::RangeWeapon},
    {"MeleeWeapon", DamageSourceTypes::MeleeWeapon},
    {"ThrowableWeapon", DamageSourceTypes::ThrowableWeapon},
    {"Trap", DamageSourceTypes::Trap},
    {"Scenario", DamageSourceTypes::Scenario},
};
inline constexpr std::pair<std::string_view, AttackDirections> kAttackDirectionsNames[] = {
    {"None", AttackDirections::None},
    {"Left", AttackDirections::Left},
    {"Right", AttackDirections::Right},
    {"Center", AttackDirections::Center},
};
inline constexpr std::pair<std::string_view, FXHitIntensities> kFXHitIntensitiesNames[] = {
    {"None", FXHitIntensities::None},
    {"Normal", FXHitIntensities::Normal},
    {"Heavy", FXHitIntensities::Heavy},
};
inline constexpr std::pair<std::string_view, FXHitTypes> kFXHitTypesNames[] = {
    {"None", FXHitTypes::None},           {"Blunt", FXHitTypes::Blunt},
    {"Slash", FXHitTypes::Slash},         {"Bullet", FXHitTypes::Bullet},
    {"Arrow", FXHitTypes::Arrow},         {"Explosion", FXHitTypes::Explosion},
    {"NoEffects", FXHitTypes::NoEffects},
};
inline constexpr std::pair<std::string_view, FXMaterials> kFXMaterialsNames[] = {
    {"None", FXMaterials::None},   {"Default", FXMaterials::Default},
    {"Wood", FXMaterials::Wood},   {"Metal", FXMaterials::Metal},
    {"Flesh", FXMaterials::Flesh}, {"Concrete", FXMaterials::Concrete},
};
inline constexpr std::pair<std::string_view, DeathHitPresetTypes> kDeathHitPresetTypesNames[] = {
    {"None", DeathHitPresetTypes::None},
    {"Generic", DeathHitPresetTypes::Generic},
    {"Explosion", DeathHitPresetTypes::Explosion},
    {"CenterDown", DeathHitPresetTypes::CenterDown},
    {"CenterUp", DeathHitPresetTypes::CenterUp},
    {"LeftToRight", DeathHitPresetTypes::LeftToRight},
    {"RightToLeft", DeathHitPresetTypes::RightToLeft},
};
inline constexpr std::pair<std::string_view, DeathType> kDeathTypeNames[] = {
    {"None", DeathType::None},           {"Normal", DeathType::Normal},
    {"Ragdoll", DeathType::Ragdoll},     {"Ragdoll_Amputations", DeathType::Ragdoll_Amputations},
    {"Explode", DeathType::Explode},     {"KnockDown", DeathType::KnockDown},
    {"Execution", DeathType::Execution},
};
inline constexpr std::pair<std::string_view, AmputableOptionTypes> kAmputableOptionTypesNames[] = {
    {"Separate", AmputableOptionTypes::Separate},
    {"Explode", AmputableOptionTypes::Explode},
};

constexpr std::span<const std::pair<std::string_view, DamageTypes>> EnumNames(DamageTypes) {
    return kDamageTypesNames;
}
constexpr std::span<const std::pair<std::string_view, DamageSourceTypes>> EnumNames(
    DamageSourceTypes) {
    return kDamageSourceTypesNames;
}
constexpr std::span<const std::pair<std::string_view, AttackDirections>> EnumNames(
    AttackDirections) {
    return kAttackDirectionsNames;
}
constexpr std::span<const std::pair<std::string_view, FXHitIntensities>> EnumNames(
    FXHitIntensities) {
    return kFXHitIntensitiesNames;
}
constexpr std::span<const std::pair<std::string_view, FXHitTypes>> EnumNames(FXHitTypes) {
    return kFXHitTypesNames;
}
constexpr std::span<const std::pair<std::string_view, FXMaterials>> EnumNames(FXMaterials) {
    return kFXMaterialsNames;
}
constexpr std::span<const std::pair<std::string_view, DeathHitPresetTypes>> EnumNames(
    DeathHitPresetTypes) {
    return kDeathHitPresetTypesNames;
}
constexpr std::span<const std::pair<std::string_view, DeathType>> EnumNames(DeathType) {
    return kDeathTypeNames;
}
constexpr std::span<const std::pair<std::string_view, AmputableOptionTypes>> EnumNames(
    AmputableOptionTypes) {
    return kAmputableOptionTypesNames;
}

}  // namespace game
