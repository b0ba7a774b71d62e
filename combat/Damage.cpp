#include "combat/Damage.h"

#include <algorithm>

#include "combat/DamageTarget.h"
#include "combat/IDamageSource.h"
#include "combat/PartialDamage.h"
#include "platform/log/Debug.h"

namespace game {

Damage::Damage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
               const IDamageSource& damageSource, game::DamageTarget* damageTarget,
               const platform::Vector3& hitPoint, const platform::Vector3& direction,
               float damageReducedByArmor, float rawDamageQuantity,
               AttackDirections attackDirection, HitForceTypes hitForce,
               FXHitIntensities fxHitIntensity, game::DamageTypes damageType,
               DeathHitPresetTypes deathHitPresetType, bool isCritic, float stoppingPowerQuantity,
               float randomValue)
    : Damage(attackId, damageDoerId, damageDoerType, damageSource.GetDamageGroup(),
             damageSource.GetDamageOrigin(), damageSource.GetDamageSourceType(),
             damageSource.GetFXMaterial(), damageSource.GetFxHitType(), damageSource.GetDeathType(),
             damageSource.GetAmputableOption(), damageTarget, hitPoint, direction,
             damageReducedByArmor, rawDamageQuantity, attackDirection, hitForce, fxHitIntensity,
             damageType, deathHitPresetType, isCritic, stoppingPowerQuantity, randomValue) {}

Damage::Damage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
               game::DamageGroups damageGroups, const platform::Vector3& weaponDamageOrigin,
               DamageSourceTypes weaponType, FXMaterials fxMaterial, FXHitTypes fxHitType,
               DeathType weaponDeathType, AmputableOptionTypes weaponAmputableOptionTypes,
               game::DamageTarget* damageTarget, const platform::Vector3& hitPoint,
               const platform::Vector3& direction, float damageReducedByArmor,
               float rawDamageQuantity, AttackDirections attackDirection, HitForceTypes hitForce,
               FXHitIntensities fxHitIntensity, game::DamageTypes damageType,
               DeathHitPresetTypes deathHitPresetType, bool isCritic, float stoppingPowerQuantity,
               float randomValue)
    : m_attackId(attackId),
      m_damageDoerId(damageDoerId),
      m_damageDoerType(damageDoerType),
      m_damageTarget(damageTarget),
      m_rawDamageQuantity(rawDamageQuantity),
      m_damageReducedByArmor(damageReducedByArmor),
      m_hitPoint(hitPoint),
      m_direction(direction),
      m_attackDirection(attackDirection),
      m_hitForce(hitForce),
      m_fxHitIntensity(fxHitIntensity),
      m_damageType(damageType),
      m_deathDeathHitPresetType(deathHitPresetType),
      m_isCritic(isCritic),
      m_stoppingPowerQuantity(stoppingPowerQuantity),
      m_randomValue(randomValue),
      m_damageGroups(damageGroups),
      m_weaponDamageOrigin(weaponDamageOrigin),
      m_weaponType(weaponType),
      m_fxMaterial(fxMaterial),
      m_fxHitType(fxHitType),
      m_weaponDeathType(weaponDeathType),
      m_weaponAmputableOptionTypes(weaponAmputableOptionTypes) {}

Damage::Damage(const PartialDamage& partialDamage, game::DamageTarget* damageTarget,
               float damageReducedByArmor, const platform::Vector3& hitPoint,
               const platform::Vector3& direction, AttackDirections attackDirection)
    : Damage(partialDamage.AttackId, partialDamage.DamageDoerId, partialDamage.DamageDoerType,
             partialDamage.DamageGroup, partialDamage.DamageOrigin, partialDamage.DamageSourceType,
             partialDamage.FXMaterial, partialDamage.FXHitType, partialDamage.DeathType,
             partialDamage.AmputableOptionType, damageTarget, hitPoint, direction,
             damageReducedByArmor, partialDamage.RawDamageQuantity, attackDirection,
             partialDamage.HitForce, partialDamage.FXHitIntensity, partialDamage.DamageType,
             partialDamage.DeathHitPresetType, partialDamage.IsCritic,
             partialDamage.StoppingPowerQuantity, partialDamage.RandomValue) {}

void Damage::OverrideDamage(float newDamage) {
    if (m_sealed) {
        platform::Debug::LogError("[ERROR] The damage quantity is sealed. You can't modify it");
        return;
    }
    m_damageReducedByArmor = newDamage;
}

void Damage::Merge(const Damage& other) {
    m_rawDamageQuantity += other.m_rawDamageQuantity;
    m_damageReducedByArmor += other.m_damageReducedByArmor;
    m_stoppingPowerQuantity += other.m_stoppingPowerQuantity;
    m_delay = std::min(m_delay, other.m_delay);
}

game::DamageTarget* Damage::DamageTarget() const {
    return m_damageTarget.Get();
}

void Damage::SetDamageTarget(game::DamageTarget* target) {
    m_damageTarget = target;
}

}  // namespace game
