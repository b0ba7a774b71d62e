// The attacker's half of a hit: everything known about a blow, shot, blast or
// condition tick before it is known whom it strikes. A plain value, copied
// whole wherever it goes; nothing in it refers to a live object.
#pragma once

#include <cstdint>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/HitForceTypes.h"
#include "platform/math/Vector3.h"

namespace game {

struct PartialDamage {
    PartialDamage() = default;
    PartialDamage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
                  const platform::Vector3& damageOrigin, DamageSourceTypes damageSourceType,
                  FXMaterials fxMaterial, FXHitTypes fxHitType, game::DeathType deathType,
                  AmputableOptionTypes amputableOptionType, float rawDamageQuantity,
                  HitForceTypes hitForce, FXHitIntensities fxHitIntensity, DamageTypes damageType,
                  DamageGroups damageGroup, DeathHitPresetTypes deathHitPresetType, bool isCritic,
                  float stoppingPowerQuantity, float randomValue)
        : AttackId(attackId),
          DamageDoerId(damageDoerId),
          DamageDoerType(damageDoerType),
          DamageOrigin(damageOrigin),
          DamageSourceType(damageSourceType),
          FXMaterial(fxMaterial),
          FXHitType(fxHitType),
          DeathType(deathType),
          AmputableOptionType(amputableOptionType),
          RawDamageQuantity(rawDamageQuantity),
          HitForce(hitForce),
          FXHitIntensity(fxHitIntensity),
          DamageType(damageType),
          DamageGroup(damageGroup),
          IsCritic(isCritic),
          DeathHitPresetType(deathHitPresetType),
          StoppingPowerQuantity(stoppingPowerQuantity),
          RandomValue(randomValue) {}

    // Scales the raw quantity only.
    void ModifyDamage(float multiplier) { RawDamageQuantity *= multiplier; }

    int32_t AttackId = 0;
    int32_t DamageDoerId = 0;
    DamageDoerTypes DamageDoerType = DamageDoerTypes::None;
    platform::Vector3 DamageOrigin;
    DamageSourceTypes DamageSourceType = DamageSourceTypes::None;
    FXMaterials FXMaterial = FXMaterials::None;
    FXHitTypes FXHitType = FXHitTypes::None;
    game::DeathType DeathType = game::DeathType::None;
    AmputableOptionTypes AmputableOptionType = AmputableOptionTypes::Separate;
    float RawDamageQuantity = 0.0f;
    HitForceTypes HitForce = HitForceTypes::None;
    FXHitIntensities FXHitIntensity = FXHitIntensities::None;
    DamageTypes DamageType = DamageTypes::None;
    DamageGroups DamageGroup = DamageGroups::None;
    bool IsCritic = false;
    DeathHitPresetTypes DeathHitPresetType = DeathHitPresetTypes::None;
    float StoppingPowerQuantity = 0.0f;
    // Drawn in [0, 1] when the record is made; every device that replays the
    // hit compares its chances against it, so they all choose alike.
    float RandomValue = 0.0f;
    // Applied by the ranged weapon's hit to the raw quantity before the
    // record becomes a Damage; never carried into it.
    float PointBlankMultiplier = 1.0f;
};

}  // namespace game
