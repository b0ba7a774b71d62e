// A pooled shot in flight: launched by a ranged weapon with the damage it
// carries, moved at each physics step by the projectile manager, and on a hit
// either queues damage through the weapon's hit rule or plays the impact
// effect of the obstacle it struck.
#pragma once

#include <string>

#include "combat/PartialDamage.h"
#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
}

namespace game {

class DamageTarget;
class RangedWeapon;

class BaseProjectile : public platform::Component, public IRecyclable {
public:
    // Instances the manager creates for this template.
    int PoolQuantity() const { return m_poolQuantity; }
    void SetPoolQuantity(int quantity) { m_poolQuantity = quantity; }
    const game::PartialDamage& PartialDamage() const { return m_partialDamage; }
    int PoolIndex() const { return m_poolIndex; }
    void SetPoolIndex(int index) { m_poolIndex = index; }
    // In flight: set by Shoot, cleared by recycling.
    bool Active() const { return m_active; }
    const std::string& OriginalPrefabName() const { return m_originalPrefabName; }
    void SetOriginalPrefabName(const std::string& name) { m_originalPrefabName = name; }
    // Empty once the weapon that fired it is gone.
    RangedWeapon* Weapon() const;
    platform::Vector3 NormalizedDirection() const { return m_normalizedDirection; }
    platform::Vector3 Origin() const { return m_origin; }
    bool FollowTargetMode() const { return m_followTargetMode; }

    // RecycleProjectile(true).
    void Recycle(bool recycleAll) override;
    // Activates the projectile at origin facing the direction, with the
    // damage it carries; a direction shorter than 1e-5 is kept as zero.
    virtual void Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                       platform::Vector3 direction, const game::PartialDamage& damage);
    // The aim direction (before spread) is dropped here; bullets keep it.
    virtual void Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                       platform::Vector3 direction, platform::Vector3 aimDirection,
                       const game::PartialDamage& damage);
    // Inactive and hidden, no follow target. With resetParent a projectile
    // that has a parent goes back under the manager (unparented without one).
    virtual void RecycleProjectile(bool resetParent);
    // Damage through the weapon when a target was struck, else the
    // obstacle's impact effect.
    virtual void Hit(platform::Vector3 position, platform::Vector3 direction,
                     platform::Vector3 hitNormal, platform::Collider* collision,
                     DamageTarget* damageTarget);
    // One physics step, driven by the manager while Active.
    virtual void CustomFixedUpdate(float deltaTime) = 0;

    // Homing on the target's position plus the offset.
    void SetFollowTarget(DamageTarget* followTarget, platform::Vector3 hitPositionOffset);

    // Fields: "m_poolQuantity".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void DoDamageAndPlayFX(platform::Vector3 position, platform::Vector3 direction,
                           platform::Vector3 hitNormal, platform::Collider* collision,
                           DamageTarget* damageTarget);
    // Hands the projectile back to the manager (which recycles it and
    // counts it out); recycles it itself when the scene has no manager.
    void ReturnToPool();
    void ClearFollowTarget();
    void SetPartialDamage(const game::PartialDamage& damage) { m_partialDamage = damage; }

    int m_poolQuantity = 10;
    platform::Ref<RangedWeapon> m_weapon;
    platform::Vector3 m_normalizedDirection;
    game::PartialDamage m_partialDamage;
    bool m_followTargetMode = false;
    platform::Ref<DamageTarget> m_followTarget;
    platform::Vector3 m_followTargetPositionOffset;
    platform::Vector3 m_origin;
    int m_poolIndex = 0;
    bool m_active = false;
    std::string m_originalPrefabName;
};

}  // namespace game
