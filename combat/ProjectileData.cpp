/*
 * Evaluates the arc in closed form from its launch state, so times can be asked for in any order
 * and no error builds up between calls. Position, facing and height all come from the same
 * formula, and turning the arc replaces only the velocity it reads.
 */
#include "combat/ProjectileData.h"

namespace game {

platform::Vector3 ProjectileData::GetPositionAtTime(float t) const {
    const platform::Vector3& v = m_launchVelocity;
    return m_origin + platform::Vector3(v.x * t, v.y * t + 0.5f * m_gravity * t * t, v.z * t);
}

void ProjectileData::GetPositionAndOrientationAtTime(float t, float orientationPrecision,
                                                     platform::Vector3& position,
                                                     platform::Vector3& forward) const {
    position = GetPositionAtTime(t);
    const float speedSq = m_launchVelocity.sqrMagnitude();
    // A still arc has no way ahead to look along.
    if (speedSq <= 0.0f) {
        forward = platform::Vector3::zero();
        return;
    }
    // At 10 m/s and a precision of 1 the look-ahead is 1 / 100 = 0.01 s, about 0.1 m along the
    // arc.
    const platform::Vector3 ahead = GetPositionAtTime(t + orientationPrecision / speedSq);
    const platform::Vector3 delta = ahead - position;
    forward = delta.magnitude() <= 1e-5f ? platform::Vector3::zero() : delta.normalized();
}

void ProjectileData::SetNewOrientation(const platform::Vector3& direction) {
    const float speed = m_launchVelocity.magnitude();
    m_launchVelocity =
        platform::Vector3(direction.x * speed, m_launchVelocity.y, direction.z * speed);
}

}  // namespace game
