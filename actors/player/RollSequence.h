// The survivor's dodge roll: a short dash in a chosen world direction whose
// speed and invulnerability follow curves over the roll's progress, steerable
// a little with the stick. It runs without steps, from play until its timer
// finishes or another sequence overrides it.
#pragma once

#include <memory>

#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace game {

class BasicDamageTarget;
class HumanAnimatorHelper;
class HumanController;
class InputController;
class ServerEntity;
class SurvivorPlayer;
class ToggleGrabWeaponIK;

class RollSequenceParam : public SequenceParam {
public:
    explicit RollSequenceParam(SequenceTypes sequenceType) : SequenceParam(sequenceType) {}

    // Normalised and horizontal.
    const platform::Vector3& WorldDirection() const { return m_worldDirection; }
    void SetWorldDirection(const platform::Vector3& direction) { m_worldDirection = direction; }

    void Recycle(bool recycleAll) override;

private:
    platform::Vector3 m_worldDirection;
};

// State block after the generic bytes: the world direction as three floats
// x, y, z.
class RollSequence : public Sequence<RollSequenceParam> {
public:
    static constexpr float CROSS_FADE_TIME = 0.2f;
    static int AnimatorParameterRoll();

    void SetOwner(platform::GameObject* owner) override;
    void Play(int sequencePlayId, std::shared_ptr<RollSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void Update() override;
    // Restores aiming, direction, speed, vulnerability, IK and the
    // inventory refresh, whichever way the roll ends.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override {}

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The generic settings, then "m_animationCurve" and
    // "m_invulnerabilityCurve" (keys [time, value] or [time, value, in,
    // out]), "m_rollSound" (a cue key), "m_animationTime",
    // "m_movementSpeed", "m_airControl", "m_cooldown", "m_disableIK".
    void Deserialize(platform::JsonReader& reader) override;

    // Speed factor over the progress 0..1.
    void SetAnimationCurve(platform::AnimationCurve curve) { m_animationCurve = std::move(curve); }
    // Invulnerable while the value is at least 1.
    void SetInvulnerabilityCurve(platform::AnimationCurve curve) {
        m_invulnerabilityCurve = std::move(curve);
    }
    AudioCue& RollSound() { return m_rollSound; }
    float AnimationTime() const { return m_animationTime; }
    void SetAnimationTime(float seconds) { m_animationTime = seconds; }
    float MovementSpeed() const { return m_movementSpeed; }
    void SetMovementSpeed(float speed) { m_movementSpeed = speed; }
    // Steering in degrees per second.
    float AirControl() const { return m_airControl; }
    void SetAirControl(float degreesPerSecond) { m_airControl = degreesPerSecond; }
    float Cooldown() const { return m_cooldown; }
    void SetCooldown(float seconds) { m_cooldown = seconds; }
    bool DisableIK() const { return m_disableIK; }
    void SetDisableIK(bool disableIK) { m_disableIK = disableIK; }

    // The current roll direction.
    const platform::Vector3& Direction() const { return m_direction; }

private:
    bool IsLocalPlayer() const;
    void SetAsVulnerableUnlessSwitchIsOn();

    platform::AnimationCurve m_animationCurve;
    platform::AnimationCurve m_invulnerabilityCurve;
    AudioCue m_rollSound;
    float m_animationTime = 1.0f;
    float m_movementSpeed = 2.0f;
    float m_airControl = 0.2f;
    float m_cooldown = 2.0f;
    bool m_disableIK = false;

    bool m_hasIK = false;
    platform::Vector3 m_direction;
    platform::Vector3 m_up;
    Timer m_timer;

    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    platform::Ref<BasicDamageTarget> m_basicDamageTarget;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIK;
    platform::Ref<InputController> m_inputController;
    platform::Ref<ServerEntity> m_serverEntity;
};

}  // namespace game
