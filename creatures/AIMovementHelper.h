// The driver of a creature's path agent. The agent's automatic search,
// movement and rotation are switched off: the helper turns a destination into
// one path request, steps the agent by hand at every physics step (a subclass
// may alter each next position), feeds the animator a move flag and a
// smoothed forward speed, and tilts the visible model to the floor slope.
#pragma once

#include <cstdint>
#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class RichAI;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class AnimatorHelper;
class BaseMovementController;
class GroundRaycaster;
class StoppingPowerController;

class AIMovementHelper : public platform::Component, public IRecyclable {
public:
    // Seconds between two ground-normal samples of the slope tilt.
    static constexpr float ORIENT_EACH_SECONDS = 0.3f;
    // Squared distance within which a destination counts as the same point.
    static constexpr float MARGIN_DISTANCE = 0.1f;

    // Animator parameters: forward speed, move flag, playback factor.
    static int ZVelocityId();
    static int MovingId();
    static int MovementSpeedMultiplierId();

    AIMovementHelper();
    ~AIMovementHelper() override;

    // Stopped as if it were moving, then every flag and speed cleared, the
    // speed modifier 1 and the ground normal world up.
    void Recycle(bool recycleAll) override;
    // Notes whether a ground raycaster is set; the agent's search stays off.
    void Start() override;
    // The per-frame work: animation from the override direction while
    // locked, else the end-of-path check, the slope tilt and the start of a
    // path that has arrived.
    void Update() override;

    // Called by the owning controller at its creation. Takes the agent and
    // the animator helper from the actor when none is given; without either
    // the helper logs an error and stays disabled.
    virtual void Initialize(platform::RichAI* agent, BaseMovementController* movementController);
    // The gait chosen from `seed`, the same on every device.
    virtual void ChooseRandomMovementAnimation(int32_t seed) = 0;
    virtual void SetFastestSpeedAnimation() = 0;
    // Ignored before initialisation and while the controller overrides the
    // direction.
    virtual void StopMovement();
    // True walks, false runs.
    virtual void SetWalk(bool option) = 0;
    // The path has arrived: the agent moves.
    virtual void StartMoving();
    // The position the body takes this physics step, given the agent's.
    virtual platform::Vector3 ModifyNextPosition(const platform::Vector3& rigidbodyPosition,
                                                 const platform::Vector3& nextPosition) = 0;
    virtual void SetOriginalMovementSpeedIndex() {}

    // Requests a path to `position`, unless the creature stands there or the
    // same destination is being followed (see MARGIN_DISTANCE).
    void SetDestination(const platform::Vector3& position);
    bool HasReachedDestination() const;
    // The physics step of the concrete helpers: steps and commits the agent.
    void MoveRigidBody();
    // forceStop drops "Moving" and the target speed; "ZVelocity" keeps its
    // last value.
    void UpdateAnimator(bool isMoving, const platform::Vector3& velocity, bool forceStop);
    void OrientToFloorSlope();

    bool IsMoving() const { return m_isMoving || m_waitingRichAiToStartMovement; }
    bool IsInitialized() const { return m_isInitialized; }
    bool StopHasBeenCalled() const { return m_stopHasBeenCalled; }
    bool IsWaitingForPath() const { return m_waitingRichAiToStartMovement; }
    // The owning controller overrides the movement direction.
    bool IsMovementLocked() const;
    platform::Vector3 OverrideMovement() const;
    platform::Vector3 GetVelocity() const;
    float SmoothAnimatorSpeed() const { return m_smoothAnimatorSpeed; }
    float TargetAnimatorZSpeed() const { return m_targetAnimatorZSpeed; }
    float MovementSpeedModifier() const { return m_movementSpeedModifier; }
    void SetMovementSpeedModifier(float value) { m_movementSpeedModifier = value; }
    const platform::Vector3& LastTargetOrientationNormal() const {
        return m_lastTargetOrientationNormal;
    }

    platform::Transform* Visual() const;
    void SetVisual(platform::Transform* visual);
    void SetRaycaster(GroundRaycaster* raycaster);
    platform::RichAI* Agent() const;

    // Fields: "m_useAnimationCurveForAnimatorVelocity", "m_animatorVelocityCurve",
    // "m_orientToFloorSlopes", "m_visual" (path of the model below the actor),
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    AnimatorHelper* GetAnimatorHelper() const;
    StoppingPowerController* GetStoppingPowerController() const;
    BaseMovementController* MovementController() const;
    platform::Rigidbody* Body() const;
    // The plain start (the prober on the actor, when none is set), for
    // subclasses that replace Start.
    void NoteRaycaster();

    float m_movementSpeedModifier = 1.0f;
    bool m_isMoving = false;

private:
    void RequestPath(platform::RichAI& agent);

    platform::Ref<platform::RichAI> m_richAI;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    bool m_useAnimationCurveForAnimatorVelocity = false;
    platform::AnimationCurve m_animatorVelocityCurve;
    platform::Ref<platform::Transform> m_visual;
    std::string m_visualPath;
    bool m_orientToFloorSlopes = false;
    platform::Ref<GroundRaycaster> m_raycaster;
    bool m_hasRaycaster = false;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    bool m_waitingRichAiToStartMovement = false;
    bool m_isInitialized = false;
    platform::Ref<StoppingPowerController> m_stoppingPowerController;
    float m_smoothAnimatorSpeed = 0.0f;
    float m_targetAnimatorZSpeed = 0.0f;
    float m_lastTimeOrient = 0.0f;
    bool m_stopHasBeenCalled = false;
    platform::Vector3 m_lastTargetOrientationNormal = platform::Vector3::up();
    platform::Ref<BaseMovementController> m_movementController;
};

}  // namespace game
