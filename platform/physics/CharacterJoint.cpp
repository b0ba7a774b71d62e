// CharacterJoint's limits; the world makes its Bullet cone-twist constraint
// (Joint.cpp).
#include "platform/physics/CharacterJoint.h"

namespace platform {

namespace {

constexpr float kMaxLimit = 177.0f;

// Negative values and NaN both fail the first comparison and become 0; 200 becomes 177.
float Limit(float degrees) {
    return degrees > 0.0f ? (degrees < kMaxLimit ? degrees : kMaxLimit) : 0.0f;
}

}  // namespace

// The axis is stored as given, without normalizing, and Changed runs even if the value is the
// same.
void CharacterJoint::SetSwingAxis(Vector3 axis) {
    m_swingAxis = axis;
    Changed();
}
void CharacterJoint::SetTwistLimit(float degrees) {
    m_twistLimit = Limit(degrees);
    Changed();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
    m_swing1Limit = Limit(degrees);
    Changed();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
    m_swing2Limit = Limit(degrees);
    Changed();
}

}  // namespace platform
