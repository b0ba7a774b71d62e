#include "combat/Damage.h"

#include "combat/DamageTarget.h"
#include "combat/IDamageSource.h"

namespace game {

Damage::Damage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
               const IDamageSource& damageSource, game::DamageTarget* damageTarget,
               const platform::Vector3& hitPoint, const platform::Vector3& direction,
               float damageReducedByArmor, float rawDamageQuantity,
               AttackDirections attackDirection, HitForceTypes hitForce,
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
      m_damageGroups(damageSource.GetDamageGroup()),
      m_weaponDamageOrigin(damageSource.GetDamageOrigin()),
      m_weaponType(damageSource.GetDamageSourceType()),
      m_fxMaterial(damageSource.GetFXMaterial()),
      m_fxHitType(damageSource.GetFxHitType()),
      m_weaponDeathType(damageSource.GetDeathType()),
      m_weaponAmputableOptionTypes(damageSource.GetAmputableOption()) {}

game::DamageTarget* Damage::DamageTarget() const {
    return m_damageTarget.Get();
}

void Damage::SetDamageTarget(game::DamageTarget* target) {
    m_damageTarget = target;
}

}  // namespace game
