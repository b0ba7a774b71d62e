/*
 * Applies one record's random scale and rotation rules to a transform, scale first and then
 * rotation, drawing from the shared random generator. The number of draws depends on the flags, so
 * changing a flag or the order shifts later results for the same seed.
 */
#include "presentation/world/ScatterRoot.h"

#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ScatterRoot);

void ScatteredObject::ApplyRS(platform::Transform& transform, const ScatteredObject& rules) {
    using platform::Random;
    if (rules.isScale) {
        if (rules.uniformScale) {
            // A single draw serves all three axes; the y and z ranges are ignored in this case.
            const float s = Random::Range(rules.xMinScale, rules.xmaxScale);
            transform.SetLocalScale(platform::Vector3(s, s, s));
        } else {
            const float x = Random::Range(rules.xMinScale, rules.xmaxScale);
            const float y = Random::Range(rules.yMinScale, rules.yMaxScale);
            const float z = Random::Range(rules.zMinScale, rules.zMaxScale);
            transform.SetLocalScale(platform::Vector3(x, y, z));
        }
    }
    if (!rules.isRotationX && !rules.isRotationY && !rules.isRotationZ)
        return;
    // Starts from the current angles so that axes without a rule are written back as they were.
    platform::Vector3 euler = transform.eulerAngles();
    if (rules.isRotationX)
        euler.x = Random::Range(rules.xMinRot, rules.xMaxRot);
    if (rules.isRotationY)
        euler.y = Random::Range(rules.yMinRot, rules.yMaxRot);
    if (rules.isRotationZ)
        euler.z = Random::Range(rules.zMinRot, rules.zMaxRot);
    transform.SetEulerAngles(euler);
}

}  // namespace game
