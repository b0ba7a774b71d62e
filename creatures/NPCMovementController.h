// The movement controller of every creature that walks on the path-finding
// graph. The brain asks it for a destination, a gait, a stop or a rotation;
// the actor's AIMovementHelper drives the path agent. The controller itself
// owns the body's rotation toward a target and the override-direction mode in
// which an attack step pushes the body in a straight line past the agent.
#pragma once

#include "actors/actions/BaseMovementController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace game {

class ActorStat;
class AIMovementHelper;

class NPCMovementController : public BaseMovementController {
public:
    // Below this angle (degrees) a rotation toward the target ends.
    static constexpr float ANGLE_TO_STOP = 0.1f;
    // A rotation speed equal to this asks for the default rate.
    static constexpr float DEFAULT_ROTATION_SPEED = -1.0f;

    NPCMovementController();
    ~NPCMovementController() override;

    // Copies the rotation rate, looks the Speed stat up, then initialises
    // and stops the helper (the actor's AIMovementHelper unless one was set).
    void Awake() override;
    void Start() override;
    // The override-direction velocity, the ground snap and one rotation step.
    void FixedUpdate() override;

    // Dropped while the movement lock is held.
    void SetDestination(const platform::Vector3& position);
    // True walks, false runs.
    void SetWalk(bool option);
    void StopMovement();
    // Not waiting for a path and at the end of the path.
    bool HasReachedDestination() const;
    // Following a path or waiting for one.
    bool IsMoving() const;

    // speed DEFAULT_ROTATION_SPEED (-1) uses RotationSpeed(). Immediate turns
    // the body at once and leaves a rotation in progress running.
    void SetOverrideRotationTarget(const platform::Quaternion& targetRotation, float speed,
                                   bool immediate);
    void DisableOverrideRotation(bool snapToLastTargetRotation);
    // Stores the direction; one of at least 0.1 m also starts a rotation
    // toward it at the default rate.
    void SetOverrideMovementDirection(const platform::Vector3& direction) override;
    // Extra factor of the override-direction velocity (an attack's lunge).
    void SetCustomMovementSpeed(float speed) { m_customMovementSpeed = speed; }
    // Stored in the helper (the root-motion gait's scale).
    void SetMovementSpeedModifier(float value);
    void SetFastestSpeedAnimation();
    void SetOriginalMovementSpeedIndex();

    // The base's counted locks; once the movement lock is held the helper
    // stops at once.
    void LockApplyMovement(LockAction lockAction) override;
    void LockAnimatorMovement(LockAction lockAction) override;
    void LockOverrideDirection(LockAction lockAction) override;

    // Every lock cleared, rotation ended, custom speed 1, current rate 0,
    // target identity. The helper and the stat are kept.
    void Recycle(bool recycleAll) override;

    AIMovementHelper* MovementHelper() const;
    void SetMovementHelper(AIMovementHelper* helper);
    float RotationSpeed() const { return m_rotationSpeed; }
    float CurrentRotationSpeed() const { return m_currentRotationSpeed; }
    float CustomMovementSpeed() const { return m_customMovementSpeed; }
    const platform::Quaternion& TargetRotation() const { return m_targetRotation; }
    bool IsRotating() const { return m_rotate; }
    ActorStat* SpeedStat() const { return m_speedStat; }

    // Fields: the base's, and "m_rotationSpeed" (optional, 3).
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The creation: rate copied, stat looked up, helper initialised and stopped.
    void Create();
    void FetchSpeedStat();
    void StepRotation(float deltaTime);
    void StopHelperWhenLocked();

    float m_rotationSpeed = 3.0f;
    platform::Ref<AIMovementHelper> m_movementHelper;
    platform::Quaternion m_targetRotation = platform::Quaternion::identity();
    bool m_rotate = false;
    float m_customMovementSpeed = 1.0f;
    float m_currentRotationSpeed = 0.0f;
    // The same object's stat module outlives the component's use.
    ActorStat* m_speedStat = nullptr;
    bool m_speedStatFetched = false;
    bool m_created = false;
};

}  // namespace game
