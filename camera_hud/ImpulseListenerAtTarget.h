// The extension on the game's virtual cameras that decides what shake is
// felt: it samples the rig's impulses at the player's position instead of the
// camera's, so a blast shakes the view by its distance from the survivor,
// however high above it the camera stands.
#pragma once

#include "platform/object/Object.h"
#include "platform/render/CameraRig.h"

namespace game {

class ImpulseListenerAtTarget : public platform::CameraExtension {
public:
    // Where impulses are sampled; without one the camera is never shaken.
    void SetTarget(platform::Transform* target);
    platform::Transform* Target() const;

    int ChannelMask() const { return m_ChannelMask; }
    void SetChannelMask(int mask) { m_ChannelMask = mask; }
    float Gain() const { return m_Gain; }
    void SetGain(float gain) { m_Gain = gain; }
    bool Use2DDistance() const { return m_Use2DDistance; }
    void SetUse2DDistance(bool use2D) { m_Use2DDistance = use2D; }

    // After the aim stage only: the summed impulse at the target, scaled by
    // minus the gain, is added to the state's position correction and
    // composed onto the right of its orientation correction.
    void PostPipelineStageCallback(platform::VirtualCamera& camera, platform::CameraStage stage,
                                   platform::CameraState& state, float deltaTime) override;

    // Fields "m_ChannelMask", "m_Gain", "m_Use2DDistance", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Ref<platform::Transform> m_target;
    int m_ChannelMask = 1;
    float m_Gain = 1.0f;
    bool m_Use2DDistance = false;
};

}  // namespace game
