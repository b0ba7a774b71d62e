// One ballistic arc of a thrown object: where it starts, how fast it leaves,
// the gravity it falls under and when it peaks and reaches its target. A
// plain value; the thrown object is moved along it (or launched with it).
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace game {

class ProjectileData {
public:
    ProjectileData() = default;
    ProjectileData(const platform::Vector3& origin, const platform::Vector3& launchVelocity,
                   float gravity, float peakTime, float targetTime)
        : m_origin(origin),
          m_launchVelocity(launchVelocity),
          m_gravity(gravity),
          m_peakTime(peakTime),
          m_targetTime(targetTime) {}

    const platform::Vector3& Origin() const { return m_origin; }
    const platform::Vector3& LaunchVelocity() const { return m_launchVelocity; }
    // Vertical, negative.
    float Gravity() const { return m_gravity; }
    float PeakTime() const { return m_peakTime; }
    // When the arc reaches the target it was computed for.
    float TargetTime() const { return m_targetTime; }

    platform::Vector3 GetPositionAtTime(float t) const;
    float GetHeightAtTime(float t) const { return GetPositionAtTime(t).y; }
    float GetInitialSpeed() const { return m_launchVelocity.magnitude(); }
    // The position at t, and the direction from it to the point a little
    // further on (orientationPrecision / |v|² later); zero when the two are
    // within 1e-5.
    void GetPositionAndOrientationAtTime(float t, float orientationPrecision,
                                         platform::Vector3& position,
                                         platform::Vector3& forward) const;
    // Turns the arc horizontally: the vertical speed stays and the
    // horizontal part becomes `direction`'s x and z times the former full speed.
    void SetNewOrientation(const platform::Vector3& direction);
    void SetRotation(const platform::Quaternion& rotation) {
        m_launchVelocity = rotation * m_launchVelocity;
    }
    // An arc has no look target of its own: nothing changes.
    void LookAt(const platform::Vector3& /*position*/) {}

private:
    platform::Vector3 m_origin;
    platform::Vector3 m_launchVelocity;
    float m_gravity = 0.0f;
    float m_peakTime = 0.0f;
    float m_targetTime = 0.0f;
};

}  // namespace game
