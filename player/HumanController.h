// The survivors' movement component: turns the stick (or a direction that a
// sequence or the realtime sync imposes) into the body's velocity and
// rotation, decides whether the survivor aims and where, turns it in place
// while aiming, slides it along slopes too steep to climb and feeds the
// animator's locomotion parameters. Sequences lock parts of it through the
// counted locks of the movement base and override its velocity or rotation.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "actors/actions/BaseMovementController.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/physics/Collision.h"
#include "player/HumanMoveIK.h"
#include "presentation/AudioCue.h"

namespace platform {
class AimIK;
class Animator;
class Rigidbody;
}  // namespace platform

namespace game {

class AimController;
class HumanAnimatorHelper;
class HumanControllerMovementSpeed;
class InputController;
class SoftEvasionModule;
class Survivor;
class ToggleAimIK;
class VisualTarget;

class HumanController : public BaseMovementController {
public:
    static constexpr float TIME_TO_CROUCH = 0.1f;
    static constexpr float MIN_TIME_TO_KEEP_AIM = 0.75f;
    static constexpr float MAX_TIME_TO_KEEP_AIM = 1.35f;
    static constexpr float CROUCH_VALUE = 1.0f;
    static constexpr float STRAIGHT_VALUE = 0.0f;
    static constexpr float ROTATION_ANIM_TIME_THRESHOLD = 0.7f;
    static constexpr float ANIMATOR_VELOCITY_MAGIC_NUMBER = 40.0f / 37.0f;

    HumanController();
    ~HumanController() override;

    // Once the survivor is built. The controller stays switched off when the
    // rigid body, the animator or the aim solver is missing (logged).
    // The aim IK toggle is the one on the aim solver's object unless given;
    // it is initialised again and switched off at once.
    // Aiming asks the aim controller for its direction; without one the
    // direction comes straight from the sticks and is reached at once.
    void Initialize(InputController* inputController, ToggleAimIK* aimIk,
                    platform::Rigidbody* rigidbody, AimController* aimController);
    bool Initialized() const { return m_initialized; }

    // (aiming, aim input held). Aiming goes on for a keep window after the
    // input is released once it was held long enough; the held time grows
    // once per frame however many callers ask in that frame.
    std::pair<bool, bool> IsAiming();

    void ToggleAutoAim(bool toggle) { m_autoAim = toggle; }
    void ToggleCalculateAimDirection(bool toggle) { m_calculateAimDirection = toggle; }
    // Sets the aim direction; warns (and sets it anyway) while the
    // direction is still computed from the sticks.
    void OverrideAimDirection(const platform::Vector3& direction);

    // The base's counted locks, each with its effect on the body or the
    // animator once locked.
    void LockApplyMovement(LockAction lockAction) override;
    void LockAnimatorMovement(LockAction lockAction) override;
    void LockApplyRotation(LockAction lockAction) override;
    void LockAiming(LockAction lockAction) override;

    // While on, the per-frame rotation step is skipped and the target
    // rotation is the sequence's.
    void ToggleRigidbodyRotationOverride(bool toggle) { m_rotationBeingOverride = toggle; }
    void SetRigidbodyRotationOverride(const platform::Quaternion& rotation) {
        m_targetRotation = rotation;
    }
    void OverrideTargetRotation(const platform::Quaternion& rotation) {
        m_targetRotation = rotation;
    }
    // While on, the per-frame move step is skipped and the desired velocity
    // is the sequence's.
    void ToggleRigidbodyVelocityOverride(bool toggle) { m_rigidbodyVelocityBeingOverride = toggle; }
    void SetRigidbodyVelocityOverride(const platform::Vector3& velocity) {
        m_myRigidbodyVelocity = velocity;
    }
    void ResetAccumulatedSpeed();

    // The speed module on the same object; actions set custom speeds on it.
    HumanControllerMovementSpeed* MovementSpeedModule() const;
    InputController* MyInputController() const;
    const platform::Vector3& AimDirection() const { return m_aimDirection; }
    const platform::Vector3& MovementDirection() const { return m_movementDirection; }
    bool Moving() const { return m_moving; }
    const platform::Vector3& LastMovementDirection() const { return m_lastMovementDirection; }
    bool AimOverrideLock() const { return m_aimOverrideLock; }
    void SetAimOverrideLock(bool value) { m_aimOverrideLock = value; }
    const platform::Quaternion& TargetRotation() const { return m_targetRotation; }
    const platform::Vector3& DesiredVelocity() const { return m_myRigidbodyVelocity; }
    float CurrentMoveSpeed() const { return m_currentMoveSpeed; }
    float NearestObstacle() const { return m_nearestObstacle; }
    float TotalAimingTime() const { return m_totalAimingTime; }
    bool OverSlopeLimit() const { return m_overSlopeLimit; }
    float AccumulatedMovingTime() const { return m_accumulatedMovingTime; }
    // The lean of chest and neck, run after animation in the late update; its
    // bones are set by whoever builds the body.
    HumanMoveIK& MoveIK() { return m_moveIk; }

    // The desired velocity bent around the soft colliders near the survivor
    // (when a soft evasion module is assigned), the bend discarded while the
    // stick is released; a velocity that is not a number is logged and
    // replaced.
    platform::Vector3 CalcRigidbodySpeedAndSoftEvasion();
    const platform::Vector3& LastCorrectedVelocity() const { return m_lastCorrectedVelocity; }
    // Null when the template assigns none.
    SoftEvasionModule* GetSoftEvasionModule() const { return m_softEvasionModule.get(); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionStay(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;

    // Optional fields: "m_rotationSpeed", "m_rotationStationarySpeed",
    // "m_keepAimingTime", "m_skipMovementSound", "m_movementAudioCue" (a
    // definition key), "m_maxSlopeAngle" (degrees),
    // "m_animatorMoveParameterSpeed" (a curve), "m_animatorSpeedDampTime",
    // "m_maxAnimatorSpeedMultiplier", "m_useRotationAnimations",
    // "m_softEvasionModule" (an object of the module's settings), and the
    // base's "floorLayerMask".
    void Deserialize(platform::JsonReader& reader) override;

    // The settings, for a template or a test.
    float m_rotationSpeed = 100.0f;
    float m_rotationStationarySpeed = 5.0f;
    float m_keepAimingTime = 0.6f;
    bool m_skipMovementSound = false;
    // Played while moving; its cooldown and probability decide how often.
    AudioCue m_movementAudioCue;
    float m_maxSlopeAngle = 45.0f;
    platform::AnimationCurve m_animatorMoveParameterSpeed;
    float m_animatorSpeedDampTime = 0.2f;
    float m_maxAnimatorSpeedMultiplier = 1.5f;
    bool m_useRotationAnimations = true;

private:
    void Move();
    void Rotate();
    void Aim();
    void SetAnimatorMovement();
    void CastObstacleRay();
    // After the frame's updates: the periodic collider refresh, and a
    // shoulder roll while brushing past a tall obstacle at a run.
    void SoftEvasionShoulderRoll();
    void TurnInPlace(float deltaTime);
    void CheckSlopeLimit(const platform::Collision& collision);
    // The movement stick's length, or the override direction's while a
    // direction is imposed.
    float MovementInputMagnitude() const;
    // The player's option: the movement stick aims as well.
    bool UseSimpleControllers() const;
    float AnimatorFloat(int id) const;
    void DampAnimatorFloat(int id, float target, float& velocity, float dampTime, float deltaTime);

    bool m_initialized = false;
    platform::Ref<InputController> m_inputController;
    platform::Ref<platform::Animator> m_myAnimator;
    platform::Ref<platform::AimIK> m_aimIK;
    platform::Ref<ToggleAimIK> m_toggleAimIK;
    platform::Ref<AimController> m_aimController;
    platform::Ref<HumanControllerMovementSpeed> m_movementSpeedModule;
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    platform::Ref<Survivor> m_survivor;
    // The survivor's own visual-perception target; Small while crouching.
    platform::Ref<VisualTarget> m_visualTarget;

    platform::Quaternion m_targetRotation = platform::Quaternion::identity();
    float m_turningSpeed = 0.0f;
    float m_currentMoveSpeed = 0.0f;
    bool m_moving = false;
    platform::Vector3 m_movementDirection;
    platform::Vector3 m_aimDirection;
    platform::Vector3 m_myRigidbodyVelocity;
    platform::Vector3 m_lastCorrectedVelocity;
    platform::Vector3 m_lastMovementDirection;
    bool m_keepAiming = false;
    float m_totalAimingTime = 0.0f;
    float m_lastTimeWhenAiming = 0.0f;
    // The frame whose aiming time was last counted: later queries in that
    // frame only refresh the time of the last query.
    int m_lastAimingFrame = -1;
    bool m_aimOverrideLock = false;
    bool m_autoAim = false;
    bool m_calculateAimDirection = false;
    bool m_inputWasAiming = false;
    bool m_hasToReachAimingDirection = false;
    platform::Vector2 m_lastKnownAimAxis;
    float m_nearestObstacle = 100.0f;
    float m_nextRaycast = 0.0f;
    float m_raycastDeltaTime = 0.25f;
    bool m_rotationBeingOverride = false;
    bool m_rigidbodyVelocityBeingOverride = false;
    float m_timeSinceLastAnimation = 1.0f;
    float m_timeSinceLastTargetRotationChange = 1.0f;
    float m_accumulatedMovingTime = 0.0f;
    HumanMoveIK m_moveIk;
    std::unique_ptr<SoftEvasionModule> m_softEvasionModule;
    float m_nextSoftEvasionGridCheck = 0.0f;
    float m_nextShoulderRoll = 0.0f;
    bool m_overSlopeLimit = false;
    platform::Vector3 m_velocityBecauseOfSlopeLimit;
    float m_desiredMaximumDotProduct = 0.0f;
    std::array<platform::ContactPoint, 10> m_contactsPoints{};
    // Spring states of the damped animator parameters.
    float m_zVelocityDamp = 0.0f;
    float m_xVelocityDamp = 0.0f;
    float m_crouchingDamp = 0.0f;
};

}  // namespace game
