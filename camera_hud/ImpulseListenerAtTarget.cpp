#include "camera_hud/ImpulseListenerAtTarget.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {
namespace {

// The identity spherically interpolated towards `rotation` at t, without
// clamping t: the rotation's angle times t about its axis, the short way
// round.
platform::Quaternion SlerpFromIdentityUnclamped(platform::Quaternion rotation, float t) {
    if (rotation.w < 0.0f)
        rotation = {-rotation.x, -rotation.y, -rotation.z, -rotation.w};
    float angle = 0.0f;
    platform::Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    return platform::Quaternion::AngleAxis(angle * t, axis);
}

}  // namespace

REGISTER_COMPONENT(ImpulseListenerAtTarget);

void ImpulseListenerAtTarget::SetTarget(platform::Transform* target) {
    m_target = target;
}

platform::Transform* ImpulseListenerAtTarget::Target() const {
    return m_target.Get();
}

void ImpulseListenerAtTarget::PostPipelineStageCallback(platform::VirtualCamera& /*camera*/,
                                                        platform::CameraStage stage,
                                                        platform::CameraState& state,
                                                        float /*deltaTime*/) {
    if (stage != platform::CameraStage::Aim)
        return;
    platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    platform::Vector3 offset;
    platform::Quaternion rotation;
    if (!platform::CameraImpulse::GetImpulseAt(target->position(), m_Use2DDistance, m_ChannelMask,
                                               offset, rotation))
        return;
    state.positionCorrection = state.positionCorrection + offset * -m_Gain;
    state.orientationCorrection =
        state.orientationCorrection * SlerpFromIdentityUnclamped(rotation, -m_Gain);
}

void ImpulseListenerAtTarget::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_ChannelMask", m_ChannelMask);
    reader.Optional("m_Gain", m_Gain);
    reader.Optional("m_Use2DDistance", m_Use2DDistance);
}

}  // namespace game
