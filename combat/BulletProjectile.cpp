#include "combat/BulletProjectile.h"

#include <algorithm>
#include <cmath>

#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageDoer.h"
#include "combat/IDamageTarget.h"
#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SpreadController.h"

namespace game {

REGISTER_COMPONENT(BulletProjectile);

namespace {
constexpr float NEAR_ZERO = 1e-5f;
// A homing bullet whose target died is spent this close (squared metres) to
// the aim point.
constexpr float DEAD_TARGET_REACHED_SQR = 0.1f;

void Face(platform::Transform* transform, platform::Vector3 direction) {
    if (direction.sqrMagnitude() > 0.0f)
        transform->SetRotation(platform::Quaternion::LookRotation(direction));
}

// Whether the curve reads 0 at every distance: every key at 0 and every
// tangent flat or a step. The weapons whose spread does not grow with
// distance have such a curve, and their bullets then skip its evaluation.
bool ReadsZeroEverywhere(const platform::AnimationCurve& curve) {
    for (const platform::Keyframe& key : curve.keys()) {
        const bool inFlat = key.inTangent == 0.0f || !std::isfinite(key.inTangent);
        const bool outFlat = key.outTangent == 0.0f || !std::isfinite(key.outTangent);
        if (key.value != 0.0f || !inFlat || !outFlat)
            return false;
    }
    return true;
}

// Exactly the same, unlike Vector3's ==, which forgives a small difference:
// a bullet keeps the facing of a direction only while it flies that one.
bool SameDirection(platform::Vector3 a, platform::Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

void BulletProjectile::Deserialize(platform::JsonReader& reader) {
    BaseProjectile::Deserialize(reader);
    reader.Optional("m_speedMetersPerSecond", m_speedMetersPerSecond);
    reader.Optional("m_useSecurityTimer", m_useSecurityTimer);
}

void BulletProjectile::Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                             platform::Vector3 direction, platform::Vector3 aimDirection,
                             const game::PartialDamage& damage) {
    Shoot(sourceWeapon, origin, direction, damage);
    m_originalAimDirection = aimDirection;
    m_facedDirection = m_normalizedDirection;
    // The curve is the weapon's spread asset's, the same for the whole
    // flight: one that reads 0 everywhere is found so once, not each step.
    const SpreadController* spread = sourceWeapon != nullptr ? sourceWeapon->Spread() : nullptr;
    const platform::AnimationCurve* curve =
        spread != nullptr ? spread->GetSpreadByDistanceCurve() : nullptr;
    m_spreadMayBend = curve != nullptr && !ReadsZeroEverywhere(*curve);

    const float range = sourceWeapon != nullptr ? sourceWeapon->MaxBulletDistance() : 0.0f;
    const float life = m_speedMetersPerSecond > 0.0f ? range / m_speedMetersPerSecond : 0.0f;
    m_timer.SetTime(life + platform::Random::Range(0.0f, LIFE_RANDOM_EXTRA));

    m_hitLayerMask = 0;
    if (const DamageManager* manager = DamageManager::Instance()) {
        const platform::GameObject* shooter = nullptr;
        if (sourceWeapon != nullptr) {
            const IDamageDoer* owner = sourceWeapon->Owner();
            shooter = owner != nullptr ? owner->GetGameObject() : sourceWeapon->gameObject();
        }
        m_hitLayerMask = manager->GetHitLayerMask(shooter != nullptr ? shooter->layer() : -1);
    }

    // From one metre behind the muzzle: whatever stands between the holder
    // and the muzzle is hit too.
    HitTest(origin - m_normalizedDirection, m_normalizedDirection, 1.0f, m_raycastHit);
}

platform::Vector3 BulletProjectile::ApplySpreadByDistance(platform::Vector3 d) const {
    if (!m_spreadMayBend)
        return d;
    const RangedWeapon* weapon = m_weapon.Get();
    const SpreadController* spread = weapon != nullptr ? weapon->Spread() : nullptr;
    const platform::AnimationCurve* curve =
        spread != nullptr ? spread->GetSpreadByDistanceCurve() : nullptr;
    if (curve == nullptr || ReadsZeroEverywhere(*curve))
        return d;
    const float e = curve->Evaluate(m_currentDistanceTravelled);
    // No bend: d + (t - d) * 0 is d again.
    if (e == 0.0f)
        return d;
    platform::Vector3 t = m_originalAimDirection;
    if (e > 0.0f) {
        const bool degenerate = m_originalAimDirection.sqrMagnitude() < NEAR_ZERO * NEAR_ZERO ||
                                d.sqrMagnitude() < NEAR_ZERO * NEAR_ZERO;
        const float angle = degenerate ? 0.0f : platform::Vector3::Angle(m_originalAimDirection, d);
        const platform::Vector3 axis = platform::Vector3::Cross(m_originalAimDirection, d);
        t = axis.sqrMagnitude() > 0.0f ? platform::Quaternion::AngleAxis(
                                             angle * spread->SpreadMultiplierByDistance(), axis) *
                                             d
                                       : d;
    }
    return d + (t - d) * std::min(std::fabs(e), 1.0f);
}

void BulletProjectile::CustomFixedUpdate(float deltaTime) {
    if (m_timer.Update(deltaTime) && m_useSecurityTimer) {
        ReturnToPool();
        return;
    }
    const platform::Vector3 p = transform()->position();
    const float step = m_speedMetersPerSecond * deltaTime;
    m_currentDistanceTravelled += step;
    platform::Vector3 d = m_normalizedDirection;

    if (m_followTargetMode) {
        const DamageTarget* target = m_followTarget.Get();
        if (target == nullptr) {
            ReturnToPool();
            return;
        }
        const platform::Vector3 aimPoint =
            target->transform()->position() + m_followTargetPositionOffset;
        const platform::Vector3 toAim = aimPoint - p;
        d = toAim.magnitude() < NEAR_ZERO ? platform::Vector3::zero() : toAim.normalized();
        Face(transform(), d);
        m_facedDirection = d;
        if (target->IsDead() && toAim.sqrMagnitude() < DEAD_TARGET_REACHED_SQR) {
            ReturnToPool();
            return;
        }
    } else {
        d = ApplySpreadByDistance(d);
    }

    // A bullet flying straight keeps its facing: turning it again each step
    // would only cost the rotation.
    if (!SameDirection(d, m_facedDirection)) {
        Face(transform(), d);
        m_facedDirection = d;
    }
    if (!HitTest(p, d, step, m_raycastHit))
        transform()->SetPosition(p + d * step);
}

bool BulletProjectile::HitTest(platform::Vector3 position, platform::Vector3 direction,
                               float meters, std::array<platform::RaycastHit, RAYCAST_HITS>& hits) {
    if (direction.sqrMagnitude() <= 0.0f || meters <= 0.0f)
        return false;
    // Only the nearest hit counts (of equal distances the one a full cast
    // lists first), so the cast keeps no other.
    if (!platform::Physics::Raycast(position, direction, hits[0], meters, m_hitLayerMask))
        return false;
    return HitTestFoundTarget(0, direction);
}

bool BulletProjectile::HitTestFoundTarget(int index, platform::Vector3 direction) {
    const platform::RaycastHit& hit = m_raycastHit[index];
    platform::Collider* collider = hit.collider;
    if (collider == nullptr)
        return false;
    IDamageTarget* resolver = collider->gameObject()->GetComponent<IDamageTarget>();
    DamageTarget* target = resolver != nullptr ? resolver->GetDamageTarget() : nullptr;
    // The collider being pierced is passed through, not hit twice.
    if (m_hitsCounter > 0 && m_lastEnemyHit.Get() == collider)
        return false;
    Hit(hit.point, direction, hit.normal, collider, target);
    return true;
}

void BulletProjectile::Hit(platform::Vector3 position, platform::Vector3 direction,
                           platform::Vector3 hitNormal, platform::Collider* collision,
                           DamageTarget* damageTarget) {
    BaseProjectile::Hit(position, direction, hitNormal, collision, damageTarget);
    ClearFollowTarget();
    if (!SameDirection(m_normalizedDirection, m_facedDirection)) {
        Face(transform(), m_normalizedDirection);
        m_facedDirection = m_normalizedDirection;
    }
    m_lastEnemyHit = collision;
    ++m_hitsCounter;
    if (m_hitsCounter >= m_numOfEnemiesToPierce)
        ReturnToPool();
}

void BulletProjectile::RecycleProjectile(bool resetParent) {
    BaseProjectile::RecycleProjectile(resetParent);
    m_lastEnemyHit.Reset();
    m_hitsCounter = 0;
    m_currentDistanceTravelled = 0.0f;
    m_numOfEnemiesToPierce = 1;
    m_spreadMayBend = true;
}

}  // namespace game
