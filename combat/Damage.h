// One hit, whatever its origin: built by the attacker for one target, queued
// on that target, merged with the other hits of the same attack and applied
// once. A plain value, copied whole on every assignment and call.
#pragma once

#include <cstdint>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/HitForceTypes.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class DamageTarget;
class IDamageSource;
struct PartialDamage;

class Damage {
public:
    Damage() = default;
    // Every field given, as a damage packet is read back.
    Damage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
           game::DamageGroups damageGroups, const platform::Vector3& weaponDamageOrigin,
           DamageSourceTypes weaponType, FXMaterials fxMaterial, FXHitTypes fxHitType,
           DeathType weaponDeathType, AmputableOptionTypes weaponAmputableOptionTypes,
           game::DamageTarget* damageTarget, const platform::Vector3& hitPoint,
           const platform::Vector3& direction, float damageReducedByArmor, float rawDamageQuantity,
           AttackDirections attackDirection, HitForceTypes hitForce,
           FXHitIntensities fxHitIntensity, game::DamageTypes damageType,
           DeathHitPresetTypes deathHitPresetType, bool isCritic, float stoppingPowerQuantity,
           float randomValue);
    // From the attacker's half: every other field is copied from it (its
    // origin becomes WeaponDamageOrigin, its source type WeaponType). Its
    // point-blank multiplier must have been applied already.
    Damage(const PartialDamage& partialDamage, game::DamageTarget* damageTarget,
           float damageReducedByArmor, const platform::Vector3& hitPoint,
           const platform::Vector3& direction, AttackDirections attackDirection);
    // From a weapon: the groups, weapon origin, source type, FX material, FX
    // hit type, death type and amputation option are asked from the source.
    Damage(int32_t attackId, int32_t damageDoerId, DamageDoerTypes damageDoerType,
           const IDamageSource& damageSource, game::DamageTarget* damageTarget,
           const platform::Vector3& hitPoint, const platform::Vector3& direction,
           float damageReducedByArmor, float rawDamageQuantity, AttackDirections attackDirection,
           HitForceTypes hitForce, FXHitIntensities fxHitIntensity, game::DamageTypes damageType,
           DeathHitPresetTypes deathHitPresetType, bool isCritic, float stoppingPowerQuantity,
           float randomValue);

    bool Sealed() const { return m_sealed; }
    // Applying a damage to a target seals it.
    void Seal() { m_sealed = true; }
    // Replaces DamageReducedByArmor; a sealed damage keeps it (error log).
    void OverrideDamage(float newDamage);
    // Adds the other's raw and reduced quantities and stopping power and
    // keeps the smaller delay; every other field stays this one's.
    void Merge(const Damage& other);

    int32_t AttackId() const { return m_attackId; }
    int32_t DamageDoerId() const { return m_damageDoerId; }
    DamageDoerTypes DamageDoerType() const { return m_damageDoerType; }
    // Empty once the target is destroyed.
    game::DamageTarget* DamageTarget() const;
    void SetDamageTarget(game::DamageTarget* target);
    float RawDamageQuantity() const { return m_rawDamageQuantity; }
    void SetRawDamageQuantity(float v) { m_rawDamageQuantity = v; }
    // The amount removed from health and shown.
    float DamageReducedByArmor() const { return m_damageReducedByArmor; }
    void SetDamageReducedByArmor(float v) { m_damageReducedByArmor = v; }
    const platform::Vector3& HitPoint() const { return m_hitPoint; }
    const platform::Vector3& Direction() const { return m_direction; }
    AttackDirections AttackDirection() const { return m_attackDirection; }
    HitForceTypes HitForce() const { return m_hitForce; }
    void SetHitForce(HitForceTypes v) { m_hitForce = v; }
    FXHitIntensities FXHitIntensity() const { return m_fxHitIntensity; }
    game::DamageTypes DamageType() const { return m_damageType; }
    void SetDamageType(game::DamageTypes v) { m_damageType = v; }
    DeathHitPresetTypes DeathDeathHitPresetType() const { return m_deathDeathHitPresetType; }
    bool IsCritic() const { return m_isCritic; }
    float StoppingPowerQuantity() const { return m_stoppingPowerQuantity; }
    void SetStoppingPowerQuantity(float v) { m_stoppingPowerQuantity = v; }
    float RandomValue() const { return m_randomValue; }
    void SetRandomValue(float v) { m_randomValue = v; }
    game::DamageGroups DamageGroups() const { return m_damageGroups; }
    void SetDamageGroups(game::DamageGroups v) { m_damageGroups = v; }
    const platform::Vector3& WeaponDamageOrigin() const { return m_weaponDamageOrigin; }
    void SetWeaponDamageOrigin(const platform::Vector3& v) { m_weaponDamageOrigin = v; }
    DamageSourceTypes WeaponType() const { return m_weaponType; }
    void SetWeaponType(DamageSourceTypes v) { m_weaponType = v; }
    FXMaterials FXMaterial() const { return m_fxMaterial; }
    void SetFXMaterial(FXMaterials v) { m_fxMaterial = v; }
    FXHitTypes FXHitType() const { return m_fxHitType; }
    void SetFXHitType(FXHitTypes v) { m_fxHitType = v; }
    DeathType WeaponDeathType() const { return m_weaponDeathType; }
    void SetWeaponDeathType(DeathType v) { m_weaponDeathType = v; }
    AmputableOptionTypes WeaponAmputableOptionTypes() const { return m_weaponAmputableOptionTypes; }
    void SetWeaponAmputableOptionTypes(AmputableOptionTypes v) { m_weaponAmputableOptionTypes = v; }
    bool HealthRemoved() const { return m_healthRemoved; }
    void SetHealthRemoved(bool v) { m_healthRemoved = v; }
    float Delay() const { return m_delay; }
    void SetDelay(float v) { m_delay = v; }

private:
    bool m_sealed = false;
    int32_t m_attackId = 0;
    int32_t m_damageDoerId = 0;
    DamageDoerTypes m_damageDoerType = DamageDoerTypes::None;
    platform::Ref<game::DamageTarget> m_damageTarget;
    float m_rawDamageQuantity = 0.0f;
    float m_damageReducedByArmor = 0.0f;
    platform::Vector3 m_hitPoint;
    platform::Vector3 m_direction;
    AttackDirections m_attackDirection = AttackDirections::None;
    HitForceTypes m_hitForce = HitForceTypes::None;
    FXHitIntensities m_fxHitIntensity = FXHitIntensities::None;
    game::DamageTypes m_damageType = game::DamageTypes::None;
    DeathHitPresetTypes m_deathDeathHitPresetType = DeathHitPresetTypes::None;
    bool m_isCritic = false;
    float m_stoppingPowerQuantity = 0.0f;
    float m_randomValue = 0.0f;
    game::DamageGroups m_damageGroups = game::DamageGroups::None;
    platform::Vector3 m_weaponDamageOrigin;
    DamageSourceTypes m_weaponType = DamageSourceTypes::None;
    FXMaterials m_fxMaterial = FXMaterials::None;
    FXHitTypes m_fxHitType = FXHitTypes::None;
    DeathType m_weaponDeathType = DeathType::None;
    AmputableOptionTypes m_weaponAmputableOptionTypes = AmputableOptionTypes::Separate;
    bool m_healthRemoved = false;
    float m_delay = 0.0f;
};

}  // namespace game
