// One foot's blob shadow. Besides the shadow it tells the steps: when the
// foot comes down near the ground after lifting far enough, it reports a
// step (with the lift) to its human's feet controller.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/object/Object.h"
#include "presentation/render/BlobShadow.h"

namespace game {

class BlobShadowFoot : public BlobShadow {
public:
    static constexpr float FOOTSTEP_SPACING = 0.15f;
    // Below this height above the ground a lowering foot may step.
    static constexpr float GROUND_THRESHOLD = 0.05f;

    // Raised on each step with the step's lift and the foot.
    platform::Event<float, BlobShadowFoot*> FootstepCallback;

    bool AnimOffScreen() const override { return true; }
    // The foot's height above the ground this frame: a lowering foot near
    // the ground checks for a step, and the highest lift is kept.
    void SetStepHeight(float height) override;
    // A step when the spacing has passed, the bone (when checked) is
    // aligned and the foot lifted high enough since the last one.
    void CheckFootstep();
    // Reports a step of this foot to the listeners.
    void OnFootstep(float stepHeight) { FootstepCallback.Invoke(stepHeight, this); }

    // Fields: those of the shadow, and (all optional) "m_normalThreshold",
    // "m_minStepHeight", "m_checkBoneRotation", "m_inverseKinematics",
    // "m_boneUpIsForward", "m_boneOverride" (a path from the object's root).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

    float m_normalThreshold = 0.05f;
    float m_minStepHeight = 0.035f;
    bool m_checkBoneRotation = false;
    bool m_inverseKinematics = false;
    bool m_boneUpIsForward = true;
    platform::Ref<platform::Transform> m_boneOverride;

private:
    double m_nextFootstep = 0.0;
    float m_stepHeight = 0.0f;
    float m_lastStepHeight = 0.0f;
    std::string m_boneOverridePath;
};

}  // namespace game
