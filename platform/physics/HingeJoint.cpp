// HingeJoint's limits and angle; the world makes its Bullet hinge (Joint.cpp).
#include "platform/physics/HingeJoint.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform {

void HingeJoint::SetUseLimits(bool use) {
    m_useLimits = use;
    Changed();
}

void HingeJoint::SetLimits(JointLimits limits) {
    m_limits.min = std::clamp(limits.min, -180.0f, 180.0f);
    m_limits.max = std::clamp(limits.max, m_limits.min, 180.0f);
    Changed();
}

float HingeJoint::angle() const {
    if (!IsHolding())
        return 0.0f;
    auto* hinge = static_cast<btHingeConstraint*>(m_state->constraint.get());
    return hinge->getHingeAngle() * Mathf::Rad2Deg;
}

}  // namespace platform
