// A joint as a ragdoll's bones hang together: the own body may twist about
// `axis` within ±twistLimit degrees and swing away from it within
// swing1Limit (about the swing axis) and swing2Limit (about the third axis)
// degrees.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Joint.h"

namespace platform {

class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis() const { return m_swingAxis; }
    void SetSwingAxis(Vector3 axis);
    // Degrees, kept within [0, 177].
    float twistLimit() const { return m_twistLimit; }
    void SetTwistLimit(float degrees);
    float swing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(float degrees);

private:
    friend class physics_detail::World;

    Vector3 m_swingAxis{0, 1, 0};
    float m_twistLimit = 20.0f;
    float m_swing1Limit = 40.0f;
    float m_swing2Limit = 40.0f;
};

}  // namespace platform
