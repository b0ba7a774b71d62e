// The timing of one melee attack animation, shareable by several attacks:
// its length, damage window, combo window, trail and hit stop, in seconds of
// the attack at speed 1. The getters scale every time by the animation's own
// speed and the weapon's attack speed.
#pragma once

#include <string>

#include "combat/DamageEnums.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class MeleeAttackAnimationSO : public platform::ScriptableObject {
public:
    // Each: the stored time / m_speedMultiplayer / customMultiplier.
    float GetAttackDurationSecs(float customMultiplier) const;
    float GetDamageStartSecs(float customMultiplier) const;
    float GetDamageEndSecs(float customMultiplier) const;
    float GetComboWindowStartTime(float customMultiplier) const;
    float GetComboWindowEndTime(float customMultiplier) const;
    float GetNextComboStartTime(float customMultiplier) const;
    float GetTrailStartTime(float customMultiplier) const;
    // The factor of the attacker's speed at `time` seconds into the swing.
    float GetMovementSpeedMult(float time) const { return m_movementSpeedMultCurve.Evaluate(time); }
    // The editor's tool: the clip's length becomes the attack's duration.
    void EditorSetAnimationLength(float seconds) { m_attackDurationSecs = seconds; }

    // Fields under their own names.
    void Deserialize(platform::JsonReader& reader) override;

    float m_speedMultiplayer = 1.0f;
    float m_attackDurationSecs = 1.0f;
    float m_damageStartSecs = 0.0f;
    float m_damageEndSecs = 0.0f;
    float m_comboWindowStartTime = 0.0f;
    float m_comboWindowEndTime = 0.0f;
    float m_nextComboStartTime = 0.0f;
    std::string m_animatorStateName;
    // The side the blow comes from, which bends the hit direction.
    AttackDirections m_attackDir = AttackDirections::None;
    bool m_useTrail = false;
    float m_trailStartTime = 0.1f;
    float m_hitStopTime = 0.0875f;
    float m_hitStopTimeDelay = 0.1f;
    // A fully charged hit also makes a close-up camera shake.
    bool m_useCameraEffect = false;
    // The attacker's speed factor over the swing's seconds; 1 throughout
    // unless set.
    platform::AnimationCurve m_movementSpeedMultCurve =
        platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

private:
    float Scaled(float time, float customMultiplier) const {
        return time / m_speedMultiplayer / customMultiplier;
    }
};

}  // namespace game
