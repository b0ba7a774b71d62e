// The kinds of number that describe how an actor or an item performs, how a
// modifier combines with a stat, and who owns a modifier. Definition assets
// store the stat kinds by these numbers, so retired kinds keep their places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class ActorStatTypes : int32_t {
    None = 0,
    AimAmplitude = 1,
    Damage = 2,
    Speed = 3,
    Health = 4,
    Armor = 5,
    MeleeAttackSpeed = 6,
    ReloadTime = 7,
    HearDistance_Obsolete = 8,
    Range = 9,
    Recoil = 10,
    SpreadDefaultAngle = 11,
    CriticalDamage = 12,
    AimTimeForCritic = 13,
    NumberOfShotsPerMaxSpread = 14,
    GatheringMiningSpeed = 15,
    GatheringCutSpeed = 16,
    GatheringNoToolSpeed = 17,
    StoppingPower = 18,
    StoppingPowerResistance = 19,
    Durability = 20,
    AmmoQuantity = 21,
    ShotCount = 22,
    ProjectilesPerShot = 23,
    TimeBetweenShotsInABurst = 24,
    ShakeForce = 25,
    ShootRatio = 26,
    ConsecutiveCritics = 27,
    DegradationPerUse = 28,
    GatherDamage = 29,
    DegradationPerHit = 30,
    HungerMultiplier = 31,
    ThirstMultiplier = 32,
    HealingMultiplier = 33,
    FoodGatherExtraDropChance = 34,
    WoodGatherExtraDropChance = 35,
    StoneGatherExtraDropChance = 36,
    AnimalGatherExtraDropChance = 37,
    NO_LONGER_USED_01 = 38,
    PointBlankDamageMultiplier = 39,
    StackSizeBonus = 40,
    LootBonusChance = 41,
    ZombieDamageReduction = 42,
    SneakAttackMultiplier = 43,
    TimeToReviveAlly = 44,
    BerserkMultiplier = 45,
    ProjectilePiercingTargets = 46,
    MovSpeedWhileAiming = 47,
    CriticalAimSpeedMultiplierWhileIdle = 48,
    ThrowableObjectFlyingTime = 49,
    Timer = 50,
    DamageArea = 51,
    ArmorPiercing = 52,
    ReceivedDamageMultiplierMelee = 53,
    ReceivedDamageMultiplierBullet = 54,
    ReceivedDamageMultiplierExplosion = 55,
    ReceivedDamageMultiplierFire = 56,
    ExtraSpreadMultiplierByDistance = 57,
    MaxAdditionalSpread = 58,
    WeaponSpeedModifier = 59,
    MoveBackwardSpeedWhileAiming = 60,
    CrouchSpeed = 61,
    SprintSpeed = 62,
    GeneralSpeedModifier = 63,
    PreparationTime = 64,
    EffectDuration = 65,
    Probability = 66,
    DegradationPerThrow = 67,
    DamageMultiplierThrow = 68,
    DistanceThrow = 69,
    StrengthMultiplier = 70,
    SneakAttackHitDegradation = 71,
    ContextualUnlockMultiplier = 72,
    ContextualFindMultiplier = 73,
    ContextualFixMultiplier = 74,
    ContextualHackMultiplier = 75,
    StaminaVitalModifier = 76,
};

inline constexpr int ACTOR_STAT_TYPES_COUNT = 77;

// Folded in this order: None, Add, BaseMultiplication, TotalMultiplication.
enum class ActorStatOperators : int32_t {
    None = 0,
    Add = 1,
    BaseMultiplication = 2,
    TotalMultiplication = 3,
};

// Who owns a modifier, so a whole group can be removed at once.
enum class ActorStatModifierType : int32_t {
    Default = 0,
    Skill = 1,
    EquipableItem = 2,
    Clothes = 3,
    Merged = 4,
    DifficultySystem = 5,
};

// Member names; a value outside the enumeration gives its number.
std::string ToString(ActorStatTypes type);
std::string ToString(ActorStatOperators op);
std::string ToString(ActorStatModifierType type);

// The value of a member name, as definition files write them.
std::optional<ActorStatTypes> ParseActorStatType(std::string_view name);
std::optional<ActorStatOperators> ParseActorStatOperator(std::string_view name);

}  // namespace game
