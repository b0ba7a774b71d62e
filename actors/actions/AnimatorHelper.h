// The actor's wrapper of its animator: finds the animation notifier and the
// root-motion forwarding on the animator's object, fades the animator's upper
// layers out over a given time and performs hit stop, the short freeze of the
// animation when a blow lands. Base of the humans' animator helper.
#pragma once

#include <cstdint>

#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace platform {
class Animator;
}  // namespace platform

namespace game {

class AnimationNotifier;
class RootMotionBypass;

class AnimatorHelper : public platform::Component, public IRecyclable {
public:
    AnimatorHelper();
    ~AnimatorHelper() override;

    // The actor's animator: the first one on the actor or below it, looked up
    // as long as none is held.
    platform::Animator* GetAnimator();
    platform::Animator* Animator() { return GetAnimator(); }
    // The notifier on the animator's object, looked up as long as none is held.
    AnimationNotifier* GetAnimationNotifier();
    // Searches the animator's object once for the root-motion forwarding.
    bool HasRootMotionBypass();
    RootMotionBypass* GetRootMotionBypass();

    void ToggleAnimator(bool toggle);
    // Fades every layer above the base one towards weight 0 over
    // `timeToReset` seconds, running one update step at once: with 0 the
    // layers drop to 0 in that step.
    void ResetAnimatorLayers(float timeToReset);
    // After `delay` seconds the animation freezes (speed 0) for `time` seconds.
    void DoHitStop(float time, float delay);

    // Clears and switches off the hit stop, then ResetAnimatorLayers(0).
    void Recycle(bool recycleAll) override;
    // The per-frame step of fades and hit stops, with the frame's scaled time;
    // derived helpers extend it and call it.
    void Update() override;

private:
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<AnimationNotifier> m_animationNotifier;
    int32_t m_numberOfAnimatorLayers = 1;
    float m_currentLayersWeight = 1.0f;
    float m_timeToReset = 0.0f;
    float m_currentLayerWeightTime = 0.0f;
    platform::Ref<RootMotionBypass> m_rootMotionBypass;
    bool m_hasRootMotionBypassChecked = false;
    float m_hitStopTime = 0.0f;
    float m_hitStopDelayTime = 0.0f;
    bool m_doLayerWeightChanges = false;
    bool m_doSpeedChanges = false;
};

}  // namespace game
