// The attacker-side description of one shot or blast, before it meets a
// target: who did it, from where, how it looks and how hard it hits. A plain
// value.
#pragma once

#include <cstdint>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/HitForceTypes.h"
#include "platform/math/Vector3.h"

namespace game {

struct PartialDamage {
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
    float RandomValue = 0.0f;
};

}  // namespace game
