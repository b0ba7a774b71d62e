// The movement controller of an animal whose path agent walks it by itself:
// the brain hands it destinations and target rotations, an attack or a flight
// pushes the body in a straight line through the override direction, and the
// animator's "movementSpeed" follows the agent's velocity.
#pragma once

#include "actors/actions/BaseMovementController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class Animator;
class RichAI;
}  // namespace platform

namespace game {

class AnimalBaseMovementController : public BaseMovementController {
public:
    // Compared with a squared distance: a destination this close to the
    // agent's own starts no new search.
    static constexpr float MARGIN_DISTANCE = 0.1f;
    // Below this angle (degrees) a rotation toward the target ends.
    static constexpr float ANGLE_TO_STOP = 1.0f;
    static int MovementSpeedId();

    AnimalBaseMovementController();
    ~AnimalBaseMovementController() override;

    // The base's start, the agent and animator taken from the object when
    // none is set, then a stop.
    void Start() override;
    // The override run or the ground snap with one rotation step, then the
    // animator's speed; nothing at all while the movement lock is held.
    void FixedUpdate() override;

    // Always stored as the target position; a position at least
    // √MARGIN_DISTANCE from the agent's destination becomes the agent's
    // destination, releases a stop and starts a path search.
    void SetDestination(const platform::Vector3& position);
    // Body velocity and angular velocity zero, the agent stopped.
    void StopMovement();
    // Immediate turns the body at once and leaves m_rotate as it was;
    // otherwise a rotation toward the target starts.
    void SetTargetRotation(const platform::Quaternion& rotation, bool immediate);
    // One step of the body toward `rotation` at m_rotationSpeed; the rotation
    // ends within ANGLE_TO_STOP of it.
    void UpdateRotation(const platform::Quaternion& rotation);

    // The base's counted locks, then a stop while the movement lock is held.
    void LockApplyMovement(LockAction lockAction) override;
    void LockAnimatorMovement(LockAction lockAction) override;
    void LockOverrideDirection(LockAction lockAction) override;

    platform::RichAI* RichAI() const { return m_richAI.Get(); }
    void SetRichAI(platform::RichAI* agent) { m_richAI = agent; }
    platform::Animator* Animator() const { return m_animator.Get(); }
    void SetAnimator(platform::Animator* animator) { m_animator = animator; }
    const platform::Vector3& TargetPosition() const { return m_targetPosition; }
    const platform::Quaternion& TargetRotation() const { return m_targetRotation; }
    bool IsRotating() const { return m_rotate; }
    float MovementSpeed() const { return m_movementSpeed; }
    float RotationSpeed() const { return m_rotationSpeed; }
    float SpeedToRunAnimation() const { return m_speedToRunAnimation; }

    // Fields: the base's, "m_movementSpeed" (10), "m_rotationSpeed" (3),
    // "m_speedToRunAnimation" (10), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void StopWhenLocked();
    void UpdateAnimator();

    float m_movementSpeed = 10.0f;
    float m_rotationSpeed = 3.0f;
    float m_speedToRunAnimation = 10.0f;
    platform::Ref<platform::RichAI> m_richAI;
    platform::Ref<platform::Animator> m_animator;
    platform::Quaternion m_targetRotation = platform::Quaternion::identity();
    bool m_rotate = false;
    platform::Vector3 m_targetPosition;
};

}  // namespace game
