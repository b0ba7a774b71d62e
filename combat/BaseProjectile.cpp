/*
 * Carries one pooled projectile through its cycle: Shoot places and arms it, Hit settles what it
 * struck, and recycling hides it until the next Shoot. m_active marks the time in between and also
 * tells ReturnToPool whether the manager has already recycled the projectile. The weapon is held
 * through a reference that can turn empty in flight, so the hit code checks it before each use and
 * falls back on the damage record copied at launch. Movement is left to derived classes.
 */
#include "combat/BaseProjectile.h"

#include "combat/DamageTarget.h"
#include "combat/FXHitColliderMaterial.h"
#include "combat/FXHitLibrary.h"
#include "combat/IDamageDoer.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;
// Impact effects sit just off the surface so they are not buried in it.
constexpr float FX_SURFACE_OFFSET = 0.01f;
}  // namespace

void BaseProjectile::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_poolQuantity", m_poolQuantity);
}

RangedWeapon* BaseProjectile::Weapon() const {
    return m_weapon.Get();
}

void BaseProjectile::Recycle(bool /*recycleAll*/) {
    RecycleProjectile(true);
}

// Overwrites what the previous flight left in weapon, origin, direction and damage, since
// recycling does not clear those. The follow target is not touched here; recycling has already
// dropped it.
void BaseProjectile::Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                           platform::Vector3 direction, const game::PartialDamage& damage) {
    m_active = true;
    transform()->SetPosition(origin);
    // A zero vector gives no heading to look along, so the old rotation is kept in that case. The
    // object is activated only after this, so it does not appear at the place where its last
    // flight ended.
    if (direction.sqrMagnitude() > 0.0f)
        transform()->SetRotation(platform::Quaternion::LookRotation(direction));
    gameObject()->SetActive(true);
    m_weapon = sourceWeapon;
    m_origin = origin;
    // Normalizing divides by the length, so a tiny vector is stored as zero instead. A direction
    // of (0, 0, 4) is stored as (0, 0, 1).
    m_normalizedDirection = direction.magnitude() < MIN_DIRECTION_LENGTH ? platform::Vector3::zero()
                                                                         : direction.normalized();
    m_partialDamage = damage;
}

void BaseProjectile::Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                           platform::Vector3 direction, platform::Vector3 /*aimDirection*/,
                           const game::PartialDamage& damage) {
    // A virtual call: a derived class that overrides only the four-argument form is reached
    // through this one too.
    Shoot(sourceWeapon, origin, direction, damage);
}

void BaseProjectile::RecycleProjectile(bool resetParent) {
    m_active = false;
    // A projectile without a parent is not moved under the manager; only one attached to something
    // is taken off it, so it no longer depends on that object.
    if (resetParent && transform()->parent() != nullptr) {
        ProjectileManager* manager = ProjectileManager::Instance();
        transform()->SetParent(manager != nullptr ? manager->transform() : nullptr);
    }
    ClearFollowTarget();
    gameObject()->SetActive(false);
}

void BaseProjectile::ReturnToPool() {
    if (ProjectileManager* manager = ProjectileManager::Instance())
        manager->RecycleProjectile(this);
    // Still active means the manager did not recycle it, or there is none. The check keeps a
    // projectile the manager already handled from being recycled twice.
    if (m_active)
        RecycleProjectile(true);
}

void BaseProjectile::ClearFollowTarget() {
    m_followTarget.Reset();
    m_followTargetMode = false;
    m_followTargetPositionOffset = platform::Vector3::zero();
}

void BaseProjectile::SetFollowTarget(DamageTarget* followTarget,
                                     platform::Vector3 hitPositionOffset) {
    m_followTargetMode = true;
    m_followTarget = followTarget;
    m_followTargetPositionOffset = hitPositionOffset;
}

void BaseProjectile::Hit(platform::Vector3 position, platform::Vector3 direction,
                         platform::Vector3 hitNormal, platform::Collider* collision,
                         DamageTarget* damageTarget) {
    DoDamageAndPlayFX(position, direction, hitNormal, collision, damageTarget);
}

void BaseProjectile::DoDamageAndPlayFX(platform::Vector3 position, platform::Vector3 direction,
                                       platform::Vector3 hitNormal, platform::Collider* collision,
                                       DamageTarget* damageTarget) {
    RangedWeapon* weapon = m_weapon.Get();
    if (damageTarget != nullptr) {
        // A weapon gone while its shot flew takes its hit rule with it: the
        // shot then deals nothing rather than damage of unknown origin.
        if (weapon != nullptr)
            weapon->DoDamage(m_partialDamage, position, direction, damageTarget);
        // A struck target never reaches the obstacle effect below, even when the weapon is gone.
        return;
    }
    FXHitLibrary* library = FXHitLibrary::Instance();
    if (library == nullptr)
        return;
    // A hit without a collider still plays an effect, with no hit object and the Default surface.
    platform::GameObject* hitObject = collision != nullptr ? collision->gameObject() : nullptr;
    const FXHitColliderMaterial* colliderMaterial =
        hitObject != nullptr ? hitObject->GetComponent<FXHitColliderMaterial>() : nullptr;
    const FXMaterials surface =
        colliderMaterial != nullptr ? colliderMaterial->FXMaterial() : FXMaterials::Default;
    // Stays None when the weapon is gone or has no owner.
    DamageGroups group = DamageGroups::None;
    if (weapon != nullptr)
        if (const IDamageDoer* owner = weapon->Owner())
            group = owner->GetMyDamageGroup();
    // Without the weapon the effect comes from what the damage record copied
    // of it when the shot was made.
    const FXHitTypes hitType =
        weapon != nullptr ? weapon->GetFxHitType() : m_partialDamage.FXHitType;
    const FXMaterials material =
        weapon != nullptr ? weapon->GetFXMaterial() : m_partialDamage.FXMaterial;
    // The intensity comes from the damage record in both cases. For a floor hit at height 0 with
    // normal (0, 1, 0) the effect is placed at height 0.01.
    library->PlayFX(hitObject, hitType, m_partialDamage.FXHitIntensity, material, surface,
                    position + hitNormal * FX_SURFACE_OFFSET, hitNormal, group);
}

}  // namespace game
