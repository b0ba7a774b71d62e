/*
 * Decides by ray casts whether a collider can be seen from a point, and thins a target list down
 * to the visible ones. The visibility test aims a small fan of rays across the collider's bounds
 * and also reports the hit that lies nearest the aim. The list filter runs that test for its
 * targets and throws the reported hit away.
 */
#include "player/AimUtils.h"

#include <algorithm>

#include "combat/DamageTarget.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

namespace {
constexpr int RAY_COUNT = 4;
constexpr float RAY_LENGTH_FACTOR = 1.01f;
}  // namespace

bool AimUtils::IsColliderVisible(const platform::Vector3& origin,
                                 const platform::Vector3& aimDirection,
                                 const platform::Collider* collider, int /*steps*/,
                                 platform::Vector3& nearestHitPosition, int layerMask) {
    using platform::Vector3;
    // Written before the first return, so a caller never reads a stale point after a null collider
    // or a miss.
    nearestHitPosition = Vector3::zero();
    if (collider == nullptr)
        return false;
    const platform::Bounds bounds = collider->bounds();
    const Vector3 toMin = bounds.min() - origin;
    const Vector3 toMax = bounds.max() - origin;
    const Vector3 fromDirection = toMin.normalized();
    const Vector3 toDirection = toMax.normalized();
    // The farther corner sets the length and the factor adds one percent, so a ray does not end
    // just short of it: corners at 4 m and 5 m give 5.05 m.
    const float length =
        RAY_LENGTH_FACTOR * platform::Mathf::Max(toMin.magnitude(), toMax.magnitude());
    // The fan is the spherical interpolation between the two corner
    // directions: turning the first toward the second by a share of the
    // angle between them.
    const float spread = Vector3::Angle(fromDirection, toDirection) * platform::Mathf::Deg2Rad;

    bool visible = false;
    // Angles between directions end at 180 degrees, so the first ray that sees the collider always
    // replaces this start value.
    float bestAngle = 360.0f;
    for (int i = 0; i < RAY_COUNT; ++i) {
        // The shares are 0, 1/3, 2/3 and 1, so corners 30 degrees apart get rays at 0, 10, 20 and
        // 30 degrees.
        const float t = static_cast<float>(i) / static_cast<float>(RAY_COUNT - 1);
        const Vector3 direction =
            Vector3::RotateTowards(fromDirection, toDirection, spread * t, 0.0f);
        platform::RaycastHit hit;
        // Another collider met first blocks this ray alone; the remaining rays may still pass
        // beside it.
        if (!platform::Physics::Raycast(origin, direction, hit, length, layerMask) ||
            hit.collider != collider)
            continue;
        visible = true;
        const float angle = Vector3::Angle(direction, aimDirection);
        if (angle < bestAngle) {
            bestAngle = angle;
            nearestHitPosition = hit.point;
        }
    }
    return visible;
}

void AimUtils::FilterVisibleTargets(const platform::Vector3& origin,
                                    const platform::Vector3& aimDirection,
                                    std::vector<DamageTarget*>& damageTargets, int layerMask) {
    std::erase_if(damageTargets, [&](const DamageTarget* target) {
        const platform::Collider* collider = target != nullptr ? target->Collider() : nullptr;
        platform::Vector3 scratch;
        // The null test must come first to spare the ray casts; the hit point is not needed here.
        return collider == nullptr ||
               !IsColliderVisible(origin, aimDirection, collider, 3, scratch, layerMask);
    });
}

}  // namespace game
