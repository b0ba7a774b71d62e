/*
 * Finds footsteps in a stream of heights. SetStepHeight keeps the highest lift and the previous
 * height; a falling height near the ground leads to CheckFootstep, whose tests of spacing, bone
 * and lift decide whether listeners are told.
 */
#include "presentation/render/BlobShadowFoot.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

using platform::Vector3;

REGISTER_COMPONENT(BlobShadowFoot);

void BlobShadowFoot::Deserialize(platform::JsonReader& reader) {
    BlobShadow::Deserialize(reader);
    reader.Optional("m_normalThreshold", m_normalThreshold);
    reader.Optional("m_minStepHeight", m_minStepHeight);
    reader.Optional("m_checkBoneRotation", m_checkBoneRotation);
    reader.Optional("m_inverseKinematics", m_inverseKinematics);
    reader.Optional("m_boneUpIsForward", m_boneUpIsForward);
    reader.Optional("m_boneOverride", m_boneOverridePath);
}

void BlobShadowFoot::Awake() {
    BlobShadow::Awake();
    if (m_boneOverridePath.empty())
        return;
    m_boneOverride = transform()->root()->Find(m_boneOverridePath);
    if (!m_boneOverride)
        platform::Debug::LogError("[ERROR] " + gameObject()->name() + ": no bone at '" +
                                  m_boneOverridePath + "'");
}

void BlobShadowFoot::SetStepHeight(float height) {
    // Strictly lower than last time, so a resting foot does not check. With heights 0.1 then 0.04
    // the check runs while the peak is still 0.1.
    if (height < GROUND_THRESHOLD && height < m_lastStepHeight)
        CheckFootstep();
    m_stepHeight = std::max(m_stepHeight, height);
    m_lastStepHeight = height;
}

void BlobShadowFoot::CheckFootstep() {
    const double now = platform::Time::timeAsDouble();
    if (now < m_nextFootstep)
        return;
    if (m_checkBoneRotation) {
        const platform::Transform* bone =
            m_boneOverride ? m_boneOverride.Get() : transform()->parent();
        if (bone != nullptr) {
            const Vector3 axis = m_boneUpIsForward ? bone->forward() : bone->up();
            // The manager sets the normal just before it passes the height, so this is the current
            // frame's slope.
            const Vector3 reference = m_inverseKinematics ? Normal() : Vector3::up();
            // With the default 0.05 the dot product must reach 0.95, about 18 degrees of tilt.
            if (Vector3::Dot(axis, reference) < 1.0f - m_normalThreshold)
                return;
        }
    }
    // Failed tests leave the peak standing, so a later check can still use this lift.
    if (m_stepHeight < m_minStepHeight)
        return;
    m_nextFootstep = now + FOOTSTEP_SPACING;
    OnFootstep(m_stepHeight);
    m_stepHeight = 0.0f;
}

}  // namespace game
