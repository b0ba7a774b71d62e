/*
 * Finds the actor's animator and its companions on demand and changes its layer weights and speed
 * over time. ResetAnimatorLayers and DoHitStop store timers, raise a flag and wake the component;
 * Update counts the timers down, writes to the animator and, in a plain helper, goes back to sleep
 * once both flags are down. Fade and hit stop share that one step, so a fade also touches the
 * speed.
 */
#include "actors/actions/AnimatorHelper.h"

#include <algorithm>
#include <typeinfo>

#include "actors/actions/AnimationNotifier.h"
#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/RootMotionBypass.h"

namespace game {

REGISTER_COMPONENT(AnimatorHelper);

AnimatorHelper::AnimatorHelper() = default;
AnimatorHelper::~AnimatorHelper() = default;

platform::Animator* AnimatorHelper::GetAnimator() {
    if (!m_animator && gameObject() != nullptr)
        m_animator = gameObject()->GetComponentInChildren<platform::Animator>(true);
    return m_animator.Get();
}

AnimationNotifier* AnimatorHelper::GetAnimationNotifier() {
    if (!m_animationNotifier) {
        if (platform::Animator* animator = GetAnimator())
            m_animationNotifier = animator->GetComponent<AnimationNotifier>();
    }
    return m_animationNotifier.Get();
}

bool AnimatorHelper::HasRootMotionBypass() {
    // The flag is set only once there was an animator to search, so asking before the model exists
    // does not fix the answer to false. After that no new search is made, not even after Recycle.
    if (!m_hasRootMotionBypassChecked) {
        if (platform::Animator* animator = GetAnimator()) {
            m_rootMotionBypass = animator->GetComponent<RootMotionBypass>();
            m_hasRootMotionBypassChecked = true;
        }
    }
    return static_cast<bool>(m_rootMotionBypass);
}

RootMotionBypass* AnimatorHelper::GetRootMotionBypass() {
    HasRootMotionBypass();
    return m_rootMotionBypass.Get();
}

void AnimatorHelper::ToggleAnimator(bool toggle) {
    if (platform::Animator* animator = GetAnimator())
        animator->SetEnabled(toggle);
}

void AnimatorHelper::ResetAnimatorLayers(float timeToReset) {
    m_currentLayersWeight = 1.0f;
    if (platform::Animator* animator = GetAnimator())
        m_numberOfAnimatorLayers = animator->layerCount();
    m_timeToReset = timeToReset;
    m_currentLayerWeightTime = timeToReset;
    m_doLayerWeightChanges = true;
    SetUpdateSleeping(false);
    // Runs a step now, so the layers are already capped on return; a pending hit stop moves on by
    // this frame's time as well.
    Update();
}

// Replaces the times of a hit stop in progress and acts from the next Update on.
void AnimatorHelper::DoHitStop(float time, float delay) {
    m_hitStopTime = time;
    m_hitStopDelayTime = delay;
    m_doSpeedChanges = true;
    SetUpdateSleeping(false);
}

void AnimatorHelper::Recycle(bool /*recycleAll*/) {
    // Cleared before the layer reset, whose Update then sets the speed back to 1. In the other
    // order that Update could take the freeze branch, and with both flags down nothing here would
    // lift the speed from 0 again.
    m_hitStopTime = 0.0f;
    m_hitStopDelayTime = 0.0f;
    m_doSpeedChanges = false;
    ResetAnimatorLayers(0.0f);
}

void AnimatorHelper::Update() {
    if (!m_doLayerWeightChanges && !m_doSpeedChanges) {
        // A plain helper has nothing more to do until the next fade or hit
        // stop wakes it; a helper that extends the update is never put to
        // sleep by its base.
        if (typeid(*this) == typeid(AnimatorHelper))
            SetUpdateSleeping(true);
        return;
    }
    const float dt = platform::Time::deltaTime();
    platform::Animator* animator = GetAnimator();

    if (m_doLayerWeightChanges) {
        m_currentLayerWeightTime -= dt;
        // A fade of no length caps the layers at 0 at once (the ratio would
        // be a division by zero).
        m_currentLayersWeight =
            m_timeToReset > 0.0f
                ? platform::Mathf::Clamp01(m_currentLayerWeightTime / m_timeToReset)
                : 0.0f;
        if (animator != nullptr) {
            // The stored count dates from the start of the fade; the animator may have fewer
            // layers by now.
            const int layers = std::min(m_numberOfAnimatorLayers, animator->layerCount());
            for (int layer = 1; layer < layers; ++layer) {
                // The weight is a cap, not a target: with a cap of 0.5 a layer at 0.2 stays at
                // 0.2.
                if (animator->GetLayerWeight(layer) > m_currentLayersWeight)
                    animator->SetLayerWeight(layer, m_currentLayersWeight);
            }
        }
        if (m_currentLayerWeightTime <= 0.0f)
            m_doLayerWeightChanges = false;
    }

    // Reached during a fade too: without a hit stop, each step of the fade sets the speed to 1.
    if (m_hitStopTime <= 0.0f) {
        m_doSpeedChanges = false;
        if (animator != nullptr)
            animator->SetSpeed(1.0f);
    } else if (m_hitStopDelayTime > 0.0f) {
        // The frame that uses up the delay does not freeze yet. With delay 0.125, time 0.25 and
        // frames of 0.125 s, frame 1 ends the delay, frames 2 and 3 run at speed 0 and frame 4
        // restores 1.
        m_hitStopDelayTime -= dt;
    } else {
        m_hitStopTime -= dt;
        if (animator != nullptr)
            animator->SetSpeed(0.0f);
    }
}

}  // namespace game
