// Blends the left-hand rig of a ranged weapon (the anchor the hand grabs and
// its two parents) between its rest pose and its aiming pose when the holder
// starts or stops aiming, then switches itself off.
#pragma once

#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}

namespace game {

class LeftHandAnchorPositionsController : public platform::Component {
public:
    // Seconds of blending each toggle runs before the component switches off.
    static constexpr float BLEND_TIME = 1.0f;

    // Records the rest local poses of the three transforms and switches off.
    void Awake() override;
    // Moves each transform a share (frame time x m_speed, at most all) of the
    // way to its target pose: the aim pose while aiming, else the rest pose.
    void Update() override;

    // Switches on to blend toward the aim (true) or rest (false) pose.
    void ToggleAim(bool aiming);
    // The three current local poses become the aim poses (an authoring aid).
    void SaveCurrentAimPositionAndRotation();
    bool Aiming() const { return m_aiming; }
    float CurrentTime() const { return m_currentTime; }

    // Fields: "m_speed"; "m_myTransform", "m_verticalAim", "m_anchorAim"
    // (paths below this object, "." or none for this one's own transform);
    // the aim poses "m_parentAimPosition", "m_parentAimRotation",
    // "m_verticalAimPosition", "m_verticalAimRotation", "m_anchorAimPosition",
    // "m_anchorAimRotation" (local).
    void Deserialize(platform::JsonReader& reader) override;

private:
    struct Pose {
        platform::Vector3 position;
        platform::Quaternion rotation = platform::Quaternion::identity();
    };
    static Pose LocalPose(const platform::Transform* t);
    static void BlendToward(platform::Transform* t, const Pose& target, float share);

    float m_speed = 5.0f;
    std::string m_myTransformPath;
    std::string m_verticalAimPath;
    std::string m_anchorAimPath;
    platform::Ref<platform::Transform> m_myTransform;
    platform::Ref<platform::Transform> m_verticalAim;
    platform::Ref<platform::Transform> m_anchorAim;
    Pose m_parentAim;
    Pose m_verticalAimPose;
    Pose m_anchorAimPose;
    Pose m_originalParent;
    Pose m_originalVertical;
    Pose m_originalAnchor;
    bool m_aiming = false;
    float m_currentTime = 0.0f;
};

}  // namespace game
