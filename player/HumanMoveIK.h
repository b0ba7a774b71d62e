// The human's own procedural layer after animation: the chest and neck lean
// into turns, tilt when the survivor speeds up or brakes, and roll a
// shoulder when the survivor brushes past another actor. Held by the
// HumanController and run in its late update.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

// What the controller hands in every late frame.
struct MovementData {
    bool isCrouching = false;
    float movingTime = 0.0f;  // 0..1, rises while moving
    float speed = 0.0f;       // m/s
};

class HumanMoveIK {
public:
    static constexpr float LEAN_LIMIT = 45.0f;

    void SetBones(platform::Transform* root, platform::Transform* chest,
                  platform::Transform* neck) {
        m_root = root;
        m_chest = chest;
        m_neck = neck;
    }

    // Applies this frame's lean, tilt and roll to the bones; true when the
    // chest turned by more than 0.25 degrees. False and nothing applied
    // while disabled or without weight.
    bool LateUpdateIK(const MovementData& data);

    // True while enabled and not fading out. Setting it switches at once and
    // cancels any fade.
    bool Enabled() const { return m_enabled && !m_isFadingOut; }
    void SetEnabled(bool enabled);
    // Only a change of state counts; a fadeTime of 0 or less switches at once.
    void Toggle(bool enabled, float fadeTime);
    float Weight() const { return m_weight; }
    void SetWeight(float weight);
    // +1 rolls the left shoulder, -1 the right.
    void ShoulderRoll(bool isLeft);

    // Settings.
    platform::Vector3 m_chestLean{45, 15, -30};
    platform::Vector3 m_neckLean{0, 7, 30};
    float m_leanGain = 2.0f;
    float m_leanDamping = 6.0f;
    float m_leanMaxTime = 0.75f;
    float m_leanFade = 0.5f;
    float m_leanFadeAmount = 0.75f;
    float m_crouchFac = 0.65f;
    float m_chestAccelerating = 65.0f;
    float m_neckAccelerating = -25.0f;
    float m_accelerateGain = 0.25f;
    float m_accelerateDamping = 3.5f;
    float m_decelerateGain = 0.2f;
    float m_decelerateDamping = 3.0f;
    platform::Vector3 m_shoulderRoll{110, 25, 0};
    float m_shoulderRollDuration = 0.75f;
    float m_shoulderRollNeckCorrection = 0.5f;
    float m_maxDeltaAnglePerFrame = 3.0f;

    // State, readable for the controller and tests.
    float Lean() const { return m_lean; }
    float TiltForward() const { return m_tiltForward; }
    float FadeAmount() const { return m_fadeAmount; }

private:
    bool m_enabled = true;
    float m_weight = 1.0f;
    platform::Ref<platform::Transform> m_root;
    platform::Ref<platform::Transform> m_chest;
    platform::Ref<platform::Transform> m_neck;

    float m_runFactor = 0.0f;
    float m_lastEulerY = 0.0f;
    float m_lean = 0.0f;
    float m_leanTimer = 0.0f;
    float m_lastSpeed = 0.0f;
    float m_tiltForward = 0.0f;
    float m_shoulderRollTimer = 0.0f;
    float m_shoulderRollSign = 1.0f;
    float m_fadeTimer = 0.0f;
    float m_fadeAmount = 0.0f;
    int m_lastLeanSign = 1;
    bool m_isFadingIn = false;
    bool m_isFadingOut = false;
};

}  // namespace game
