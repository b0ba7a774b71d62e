/*
 * Converts stat types, operators and modifier types to text, and parses the names of the first two
 * back into values. Each enum has a table whose positions are the enum's numbers, and two
 * templates do the work in both directions. Stat definitions in JSON are read through the parsers,
 * so the spelling in the tables is also a data format.
 */
#include "actors/stats/ActorStatTypes.h"

#include <array>

namespace game {
namespace {

// Order matters: an entry's position is its enum value, so "Damage" at index 2 names value 2.
// Inserting or dropping an entry shifts the names of all later ones, so retired names keep their
// place. Too many entries do not compile, but too few do and leave empty names at the end.
constexpr std::array<std::string_view, ACTOR_STAT_TYPES_COUNT> kStatNames = {
    "None",
    "AimAmplitude",
    "Damage",
    "Speed",
    "Health",
    "Armor",
    "MeleeAttackSpeed",
    "ReloadTime",
    "HearDistance_Obsolete",
    "Range",
    "Recoil",
    "SpreadDefaultAngle",
    "CriticalDamage",
    "AimTimeForCritic",
    "NumberOfShotsPerMaxSpread",
    "GatheringMiningSpeed",
    "GatheringCutSpeed",
    "GatheringNoToolSpeed",
    "StoppingPower",
    "StoppingPowerResistance",
    "Durability",
    "AmmoQuantity",
    "ShotCount",
    "ProjectilesPerShot",
    "TimeBetweenShotsInABurst",
    "ShakeForce",
    "ShootRatio",
    "ConsecutiveCritics",
    "DegradationPerUse",
    "GatherDamage",
    "DegradationPerHit",
    "HungerMultiplier",
    "ThirstMultiplier",
    "HealingMultiplier",
    "FoodGatherExtraDropChance",
    "WoodGatherExtraDropChance",
    "StoneGatherExtraDropChance",
    "AnimalGatherExtraDropChance",
    "NO_LONGER_USED_01",
    "PointBlankDamageMultiplier",
    "StackSizeBonus",
    "LootBonusChance",
    "ZombieDamageReduction",
    "SneakAttackMultiplier",
    "TimeToReviveAlly",
    "BerserkMultiplier",
    "ProjectilePiercingTargets",
    "MovSpeedWhileAiming",
    "CriticalAimSpeedMultiplierWhileIdle",
    "ThrowableObjectFlyingTime",
    "Timer",
    "DamageArea",
    "ArmorPiercing",
    "ReceivedDamageMultiplierMelee",
    "ReceivedDamageMultiplierBullet",
    "ReceivedDamageMultiplierExplosion",
    "ReceivedDamageMultiplierFire",
    "ExtraSpreadMultiplierByDistance",
    "MaxAdditionalSpread",
    "WeaponSpeedModifier",
    "MoveBackwardSpeedWhileAiming",
    "CrouchSpeed",
    "SprintSpeed",
    "GeneralSpeedModifier",
    "PreparationTime",
    "EffectDuration",
    "Probability",
    "DegradationPerThrow",
    "DamageMultiplierThrow",
    "DistanceThrow",
    "StrengthMultiplier",
    "SneakAttackHitDegradation",
    "ContextualUnlockMultiplier",
    "ContextualFindMultiplier",
    "ContextualFixMultiplier",
    "ContextualHackMultiplier",
    "StaminaVitalModifier",
};

constexpr std::array<std::string_view, 4> kOperatorNames = {"None", "Add", "BaseMultiplication",
                                                            "TotalMultiplication"};

constexpr std::array<std::string_view, 6> kModifierTypeNames = {
    "Default", "Skill", "EquipableItem", "Clothes", "Merged", "DifficultySystem"};

// A number outside the table is returned as digits, so 4 with the operator table gives "4". The
// negative check comes first because the cast to an unsigned size would turn -1 into a huge value.
template <size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int32_t value) {
    if (value < 0 || static_cast<size_t>(value) >= N)
        return std::to_string(value);
    return std::string(names[static_cast<size_t>(value)]);
}

// Exact, case-sensitive search: "Damage" gives value 2, "damage" gives nothing. The enum must be
// named at the call, since it appears only in the return type.
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string ToString(ActorStatTypes type) {
    return NameOf(kStatNames, static_cast<int32_t>(type));
}

std::string ToString(ActorStatOperators op) {
    return NameOf(kOperatorNames, static_cast<int32_t>(op));
}

std::string ToString(ActorStatModifierType type) {
    return NameOf(kModifierTypeNames, static_cast<int32_t>(type));
}

// "None" is in the table, so it parses successfully to the value 0; only an unlisted name gives an
// empty result.
std::optional<ActorStatTypes> ParseActorStatType(std::string_view name) {
    return ValueOf<ActorStatTypes>(kStatNames, name);
}

std::optional<ActorStatOperators> ParseActorStatOperator(std::string_view name) {
    return ValueOf<ActorStatOperators>(kOperatorNames, name);
}

}  // namespace game
