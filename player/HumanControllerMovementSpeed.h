// Decides, frame by frame, how fast the survivor moves: the speed stats with
// the walk, aim, crouch and sprint rules, acceleration toward that target,
// the slow-down after hits and the overall speed stat, under a cap. Named
// speed modifiers scale all speed stats at once (deep water, for one), and
// actions that need the survivor at a fixed speed set a custom speed.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "actors/stats/ActorStatModifier.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStat;
class ActorStatModule;
class FeetController;
class HumanController;
class StoppingPowerController;

class HumanControllerMovementSpeed : public platform::Component {
public:
    // One named modifier: the same multiplier on Speed, CrouchSpeed,
    // MovSpeedWhileAiming, MoveBackwardSpeedWhileAiming and SprintSpeed, in
    // that order.
    struct SpeedActorStatModifier {
        bool InUse = false;
        std::array<ActorStatModifierPtr, 5> modifiers;
    };

    HumanControllerMovementSpeed();
    ~HumanControllerMovementSpeed() override;

    // Called by the controller's own Initialize: takes the feet, the six
    // speed stats (all required) and the stopping-power controller of the
    // object.
    void Initialize(HumanController* humanController);

    // The speed of this frame for the stick's (unnormalised) direction;
    // advances acceleration and the sprint by the frame time.
    float GetMovementSpeed(const platform::Vector3& movementDirection);
    // At or below the walk threshold.
    bool IsWalking(const platform::Vector3& movementDirection) const;

    // From now on the survivor moves at `movementSpeed`, without acceleration.
    void SetCustomMovementSpeed(float movementSpeed) {
        m_hasCustomMovementSpeed = true;
        m_customMovementSpeed = movementSpeed;
    }
    // Back to the normal speed; the stored custom value returns to 1.
    void CancelCustomMovementSpeed() {
        m_hasCustomMovementSpeed = false;
        m_customMovementSpeed = 1.0f;
    }
    bool HasCustomMovementSpeed() const { return m_hasCustomMovementSpeed; }
    float CustomMovementSpeed() const { return m_customMovementSpeed; }

    // Applying an identifier already in use does nothing; one applied
    // before and removed is applied again with its first multiplier.
    void ApplySpeedModifier(const std::string& identifier, float multiplier);
    // Nothing for an identifier never applied.
    void RemoveSpeedModifiers(const std::string& identifier);
    static SpeedActorStatModifier CreateSpeedModifiersForAllSpeeds(float multiplier);
    // True while the identifier's modifiers sit on the stats.
    bool IsSpeedModifierInUse(const std::string& identifier) const;

    // The cap is `clampSpeed` when on, 9999 when off.
    void ToggleClampSpeed(bool option, float clampSpeed);
    float ClampSpeed() const { return m_clampSpeed; }

    // Current, target and animator reference speeds back to 0.
    void ResetAccumulatedSpeed();
    // Total of the Speed stat (0 without it).
    float OrignalMovementSpeed() const;
    // The stopping-power speed factor, 1 without a controller.
    float GetAnimatorMovement() const;
    float AnimatorSpeedReference() const { return m_animatorSpeedReference; }
    float CurrentSpeed() const { return m_currentSpeed; }
    float TargetSpeed() const { return m_targetSpeed; }
    float CurrentSprintTime() const { return m_currentSprintTime; }

    void SetActorStatModule(ActorStatModule* module);

    // Optional fields: "m_accelerationModifierBySpeed",
    // "m_backMovementModifierCurve", "m_sprintAccelerationCurve" (curves),
    // "m_deceleration", "m_walkSpeed", "m_aimingWalkForWardSpeed",
    // "m_aimingWalkBackwardSpeed", "m_crouchWalkSpeed", "m_enableSprint",
    // "m_timeToStartSprinting", "m_sprintAccelerationTime",
    // "m_inputWalkThreshold".
    void Deserialize(platform::JsonReader& reader) override;

    // The settings, for a template or a test.
    platform::AnimationCurve m_accelerationModifierBySpeed;
    float m_deceleration = 15.0f;
    platform::AnimationCurve m_backMovementModifierCurve;
    float m_walkSpeed = 1.5f;
    float m_aimingWalkForWardSpeed = 1.0f;
    float m_aimingWalkBackwardSpeed = 0.5f;
    float m_crouchWalkSpeed = 0.5f;
    bool m_enableSprint = true;
    float m_timeToStartSprinting = 3.0f;
    float m_sprintAccelerationTime = 0.7f;
    platform::AnimationCurve m_sprintAccelerationCurve;
    float m_inputWalkThreshold = 0.7f;

private:
    void TargetFromStats(const platform::Vector3& movementDirection, bool aiming, bool crouching,
                         bool walking);

    platform::Ref<ActorStatModule> m_actorStatModule;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<FeetController> m_feetController;
    platform::Ref<StoppingPowerController> m_stoppingPowerController;
    // Stats of the module on the same object, which outlives this component.
    ActorStat* m_actorStatMovementSpeed = nullptr;
    ActorStat* m_moveSpeedWhileAiming = nullptr;
    ActorStat* m_moveBackwardSpeedWhileAiming = nullptr;
    ActorStat* m_crouchSpeed = nullptr;
    ActorStat* m_sprintSpeed = nullptr;
    ActorStat* m_generalSpeedModifier = nullptr;

    bool m_hasCustomMovementSpeed = false;
    float m_customMovementSpeed = 1.0f;
    float m_currentSprintTime = 0.0f;
    float m_targetSpeed = 0.0f;
    float m_currentSpeed = 0.0f;
    float m_animatorSpeedReference = 0.0f;
    std::unordered_map<std::string, SpeedActorStatModifier> m_speedModifiers;
    float m_clampSpeed = 99999.0f;
};

}  // namespace game
