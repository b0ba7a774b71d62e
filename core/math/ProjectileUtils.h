// Sticks an arrow-like object into what it hit: on the nearest bone of an
// actor, or at a fixed depth in an obstacle.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {
class Transform;
struct RaycastHit;
}  // namespace platform

namespace game {

class ProjectileUtils {
public:
    // Without IPierceBones (an actor's ActorAnchorModule) on the hit
    // collider's object: moves transformToPierce to
    // position + direction·offsetWhenObstaclePierced. Otherwise moves it to
    // position + direction·offsetWhenEnemyPierced and parents it, keeping its
    // world placement, to the bone nearest that point (the first on ties)
    // among the configured pierce bones or all bones; nothing changes when
    // that list is empty.
    static void PierceObstacle(platform::Transform* transformToPierce, platform::Vector3 position,
                               platform::Vector3 direction, const platform::RaycastHit& collision,
                               float offsetWhenEnemyPierced, float offsetWhenObstaclePierced,
                               bool useConfiguredBonesToPierce = false);
};

}  // namespace game
