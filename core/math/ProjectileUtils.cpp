#include "core/math/ProjectileUtils.h"

#include <limits>
#include <vector>

#include "core/math/IPierceBones.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"

namespace game {

void ProjectileUtils::PierceObstacle(platform::Transform* transformToPierce,
                                     platform::Vector3 position, platform::Vector3 direction,
                                     const platform::RaycastHit& collision,
                                     float offsetWhenEnemyPierced, float offsetWhenObstaclePierced,
                                     bool useConfiguredBonesToPierce) {
    if (transformToPierce == nullptr)
        return;
    platform::GameObject* hitObject = collision.gameObject();
    const IPierceBones* module =
        hitObject != nullptr ? hitObject->GetComponent<IPierceBones>() : nullptr;
    if (module == nullptr) {
        transformToPierce->SetPosition(position + direction * offsetWhenObstaclePierced);
        return;
    }
    const std::vector<platform::Transform*>& bones =
        useConfiguredBonesToPierce ? module->ActorBonesToPierceObjects() : module->ActorBones();
    const platform::Vector3 piercePoint = position + direction * offsetWhenEnemyPierced;
    platform::Transform* nearest = nullptr;
    float nearestSq = std::numeric_limits<float>::max();
    for (platform::Transform* bone : bones) {
        if (bone == nullptr)
            continue;
        const float distanceSq = (bone->position() - piercePoint).sqrMagnitude();
        if (nearest == nullptr || distanceSq < nearestSq) {
            nearest = bone;
            nearestSq = distanceSq;
        }
    }
    if (nearest == nullptr)
        return;
    transformToPierce->SetPosition(piercePoint);
    transformToPierce->SetParent(nearest, true);
}

}  // namespace game
