/*
 * Casts a ray from the weapon's muzzle on each fixed step, sizes the drawn line to what the ray
 * reached and, when the tick timer is due, hits the collider it met. Awake finds the line, Shoot
 * readies the timer and CustomFixedUpdate does the rest. One raycast result serves both the
 * drawing and the damage of a step, so the two agree on where the beam ends.
 */
#include "combat/LaserProjectile.h"

#include <array>

#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageTarget.h"
#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LaserProjectile);

void LaserProjectile::Deserialize(platform::JsonReader& reader) {
    BaseProjectile::Deserialize(reader);
    reader.Optional("m_damageRateSeconds", m_damageRateSeconds);
    reader.Optional("m_lineRenderer", m_lineRendererPath);
}

// A laser without a line still works: a failed search leaves the reference null, and each use of
// it checks for that.
void LaserProjectile::Awake() {
    if (m_lineRendererPath.empty()) {
        m_lineRenderer = gameObject()->GetComponentInChildren<platform::LineRenderer>(true);
        return;
    }
    platform::Transform* found = transform()->Find(m_lineRendererPath);
    if (found == nullptr)
        platform::Debug::LogError("[ERROR] " + gameObject()->name() + " can't find " +
                                  m_lineRendererPath);
    else
        m_lineRenderer = found->gameObject()->GetComponent<platform::LineRenderer>();
}

void LaserProjectile::Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                            platform::Vector3 direction, const game::PartialDamage& damage) {
    BaseProjectile::Shoot(sourceWeapon, origin, direction, damage);
    // Clears what is left from an earlier use of this pooled object, which could otherwise delay
    // the first tick.
    m_timer.SetTime(0.0f);
    // The beam is drawn from the projectile's own origin along its forward.
    if (platform::LineRenderer* line = m_lineRenderer.Get())
        line->SetPositionCount(2);
}

// The ray follows the muzzle as it is now, not the origin and direction given to Shoot, so the
// beam turns with the weapon.
void LaserProjectile::CustomFixedUpdate(float deltaTime) {
    RangedWeapon* weapon = m_weapon.Get();
    const platform::Transform* muzzle = weapon != nullptr ? weapon->BulletSpawnPoint() : nullptr;
    if (muzzle == nullptr) {
        ReturnToPool();
        return;
    }
    const platform::Vector3 origin = muzzle->position();
    const platform::Vector3 forward = muzzle->forward();
    const float range = weapon->MaxBulletDistance();
    const DamageManager* manager = DamageManager::Instance();
    const int mask = manager != nullptr ? manager->HitAllLayerMask() : 0;

    const bool hasHit = platform::Physics::Raycast(origin, forward, m_raycastHit, range, mask) &&
                        m_raycastHit.collider != nullptr;
    // With a range of 50 and a hit at 12 the beam is 12 long; with no hit it is the full 50.
    m_beamLength = hasHit ? m_raycastHit.distance : range;
    if (platform::LineRenderer* line = m_lineRenderer.Get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, platform::Vector3::zero());
        line->SetPosition(1, platform::Vector3::forward() * m_beamLength);
    }

    // The timer is updated first in the condition, so time also counts in steps where the beam
    // meets nothing. Such a step returns before the restart below, which leaves the next tick
    // unspent.
    if (!m_timer.Update(deltaTime) || !hasHit)
        return;
    platform::Collider* collider = m_raycastHit.collider;
    IDamageTarget* resolver = collider->gameObject()->GetComponent<IDamageTarget>();
    // The target stays null for a collider without a damage target, such as plain scenery, and the
    // hit is still made.
    DamageTarget* target = resolver != nullptr ? resolver->GetDamageTarget() : nullptr;
    game::PartialDamage damage = weapon->GeneratePartialDamage();
    // Scales damage per second down to one tick: at the default 0.2 seconds, 50 becomes 10, dealt
    // five times a second. It must be stored before Hit, which is not given the damage as an
    // argument.
    damage.ModifyDamage(m_damageRateSeconds);
    SetPartialDamage(damage);
    Hit(m_raycastHit.point, forward, m_raycastHit.normal, collider, target);
    m_timer.SetTime(m_damageRateSeconds);
}

}  // namespace game
