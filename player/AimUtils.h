// Aiming helpers shared by the aim controller, the damage manager's
// closest-to-aim choice and the melee throw aiming. Stateless.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {
class Collider;
}  // namespace platform

namespace game {

class DamageTarget;

class AimUtils {
public:
    AimUtils() = delete;

    // Whether the collider can be seen from `origin`: four rays fanned evenly
    // between the directions to the two opposite corners of its bounds, each
    // 1.01 times the distance to the farther corner, are cast against
    // `layerMask`; one whose first hit is the collider makes it visible.
    // `nearestHitPosition` is the hit point of the seeing ray closest in
    // direction to `aimDirection`, zero when none sees it. `steps` is
    // accepted for callers that pass it and does not change the fan.
    static bool IsColliderVisible(const platform::Vector3& origin,
                                  const platform::Vector3& aimDirection,
                                  const platform::Collider* collider, int steps,
                                  platform::Vector3& nearestHitPosition, int layerMask);
    // Drops from the list every target without a collider or whose collider
    // is not visible from `origin`, keeping the order of the others.
    static void FilterVisibleTargets(const platform::Vector3& origin,
                                     const platform::Vector3& aimDirection,
                                     std::vector<DamageTarget*>& damageTargets, int layerMask);
};

}  // namespace game
