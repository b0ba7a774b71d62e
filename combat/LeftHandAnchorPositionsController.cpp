/*
 * Eases three transforms between two sets of local poses: rest poses captured in Awake, and aim
 * poses read from content or captured on request. ToggleAim picks the set and switches the
 * component on; Update then moves the transforms and counts down until it switches the component
 * off. Awake has to come before the first toggle, as it finds the transforms and records where
 * rest is.
 */
#include "combat/LeftHandAnchorPositionsController.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(LeftHandAnchorPositionsController);

void LeftHandAnchorPositionsController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_speed", m_speed);
    reader.Optional("m_myTransform", m_myTransformPath);
    reader.Optional("m_verticalAim", m_verticalAimPath);
    reader.Optional("m_anchorAim", m_anchorAimPath);
    reader.Optional("m_parentAimPosition", m_parentAim.position);
    reader.Optional("m_parentAimRotation", m_parentAim.rotation);
    reader.Optional("m_verticalAimPosition", m_verticalAimPose.position);
    reader.Optional("m_verticalAimRotation", m_verticalAimPose.rotation);
    reader.Optional("m_anchorAimPosition", m_anchorAimPose.position);
    reader.Optional("m_anchorAimRotation", m_anchorAimPose.rotation);
}

// A missing transform gives the default pose, zero position and identity rotation. That pose is
// not applied to anything, since BlendToward skips a null transform.
LeftHandAnchorPositionsController::Pose LeftHandAnchorPositionsController::LocalPose(
    const platform::Transform* t) {
    Pose pose;
    if (t != nullptr) {
        pose.position = t->localPosition();
        pose.rotation = t->localRotation();
    }
    return pose;
}

void LeftHandAnchorPositionsController::Awake() {
    const auto resolve = [this](const std::string& path) -> platform::Transform* {
        if (path.empty() || path == ".")
            return transform();
        platform::Transform* found = transform()->Find(path);
        if (found == nullptr)
            platform::Debug::LogError("[ERROR] Nothing at " + path + " below " + name());
        return found;
    };
    m_myTransform = resolve(m_myTransformPath);
    m_verticalAim = resolve(m_verticalAimPath);
    m_anchorAim = resolve(m_anchorAimPath);
    // Must be read before any blend moves the transforms, or a half-aimed pose would be kept as
    // rest.
    m_originalParent = LocalPose(m_myTransform.Get());
    m_originalVertical = LocalPose(m_verticalAim.Get());
    m_originalAnchor = LocalPose(m_anchorAim.Get());
    SetEnabled(false);
}

void LeftHandAnchorPositionsController::ToggleAim(bool aiming) {
    SetEnabled(true);
    m_aiming = aiming;
    // Every toggle restarts the full time, even in mid-blend. There is no jump, because Update
    // starts from wherever the transforms are now.
    m_currentTime = BLEND_TIME;
}

void LeftHandAnchorPositionsController::BlendToward(platform::Transform* t, const Pose& target,
                                                    float share) {
    if (t == nullptr)
        return;
    t->SetLocalPosition(platform::Vector3::Lerp(t->localPosition(), target.position, share));
    t->SetLocalRotation(platform::Quaternion::Slerp(t->localRotation(), target.rotation, share));
}

void LeftHandAnchorPositionsController::Update() {
    const float dt = platform::Time::deltaTime();
    // This is a share of the distance still left, so the motion slows toward its end. At speed 5
    // and a 0.02 second frame it is 0.1, leaving about half a percent after 50 frames. A 0.3
    // second frame gives 1.5, which the clamp cuts to 1 so that the target is not overshot.
    const float share = std::clamp(dt * m_speed, 0.0f, 1.0f);
    BlendToward(m_myTransform.Get(), m_aiming ? m_parentAim : m_originalParent, share);
    BlendToward(m_verticalAim.Get(), m_aiming ? m_verticalAimPose : m_originalVertical, share);
    BlendToward(m_anchorAim.Get(), m_aiming ? m_anchorAimPose : m_originalAnchor, share);
    m_currentTime -= dt;
    // Checked after the blending, so the frame that uses up the time still moves the transforms.
    if (m_currentTime <= 0.0f)
        SetEnabled(false);
}

// Changes the poses in memory only. The rig has to stand in its aiming pose when this is called.
void LeftHandAnchorPositionsController::SaveCurrentAimPositionAndRotation() {
    m_parentAim = LocalPose(m_myTransform.Get());
    m_verticalAimPose = LocalPose(m_verticalAim.Get());
    m_anchorAimPose = LocalPose(m_anchorAim.Get());
}

}  // namespace game
