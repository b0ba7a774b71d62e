// Eases the human's head toward a point, a transform or a default point
// ahead, through the look-at solver; a point behind the body is not looked
// at. The component switches itself off once the look has faded out.
#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace platform {
class LookAtIK;
class Transform;
}  // namespace platform

namespace game {

class HumanLookAtIKController : public platform::Component {
public:
    // 3 m along the forward and 1.8 m up.
    static constexpr platform::Vector3 ORIGINAL_LOOK_AT_OFFSET{0.0f, 1.8f, 3.0f};

    void SetLookAtPoint(const platform::Vector3& pointOfInterest);
    void SetLookAtTransform(platform::Transform* targetToLookAt);
    // Instant: every weight 0 and off at once; otherwise the look fades out
    // toward the default point.
    void ToggleOff(bool instant);

    platform::LookAtIK* LookAtIk() const;
    void SetLookAtIk(platform::LookAtIK* lookAtIk);
    float CurrentWeight() const { return m_currentWeight; }
    float TargetWeight() const { return m_targetWeight; }
    const platform::Vector3& LookAtPosition() const { return m_lookAtPosition; }
    // What the look eases toward: a fixed point, or a transform it follows.
    const platform::Vector3& DesiredLookAtPosition() const { return m_desiredLookAtPosition; }
    platform::Transform* LookAtTransformTarget() const { return m_lookAtTransformTarget.Get(); }

    // Fields: "m_lookAtIk" (a path below this object; the solver on this
    // object or below when empty), "m_lookAtSpeed", "m_weightChangeSpeed"
    // (smoothing times in seconds).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    platform::Vector3 DefaultPoint() const;

    std::string m_lookAtIkPath;
    platform::Ref<platform::LookAtIK> m_lookAtIk;
    float m_lookAtSpeed = 2.0f;
    float m_weightChangeSpeed = 2.0f;

    platform::Vector3 m_lookAtPosition;
    platform::Vector3 m_desiredLookAtPosition;
    float m_currentWeight = 0.0f;
    float m_targetWeight = 0.0f;
    bool m_lookAtDefaultPosition = true;
    platform::Ref<platform::Transform> m_lookAtTransformTarget;
    platform::Vector3 m_smoothPositionVelocity;
    float m_smoothWeightVelocity = 0.0f;
    float m_currentCorr = 1.0f;
    float m_corrVelocity = 0.0f;
};

}  // namespace game
