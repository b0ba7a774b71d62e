// A joint that lets the own body turn about `axis` only, as a door on its
// hinges or a limb at its elbow. With useLimits the turn stays within
// [min, max] degrees of the pose it took hold in, positive as
// Quaternion::AngleAxis turns about the axis.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

struct JointLimits {
    float min = 0.0f;  // degrees, within [-180, 180]
    float max = 0.0f;
};

class HingeJoint final : public Joint {
public:
    bool useLimits() const { return m_useLimits; }
    void SetUseLimits(bool use);
    // Each kept within [-180, 180]; max is kept at min or above.
    JointLimits limits() const { return m_limits; }
    void SetLimits(JointLimits limits);
    // Degrees the own body has turned about the axis since the joint took
    // hold; 0 while it does not hold.
    float angle() const;

private:
    friend class physics_detail::World;

    bool m_useLimits = false;
    JointLimits m_limits;
};

}  // namespace platform
