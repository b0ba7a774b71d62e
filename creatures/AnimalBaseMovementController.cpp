/*
 * Drives an animal in two ways: its path agent walks it to a destination, or an override direction
 * pushes the rigidbody straight ahead. SetDestination and SetTargetRotation only record a request
 * and start it; FixedUpdate then picks the override or the ground snap with a gradual turn, and
 * finally updates the animator. The movement lock gates all of this: taking it stops body and
 * agent, and FixedUpdate does nothing until it is free.
 */
#include "creatures/AnimalBaseMovementController.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {
namespace {
// Absolute quaternion dot above which two rotations count as equal.
constexpr float kAnimalSameRotationDot = 0.999999f;
}  // namespace

REGISTER_COMPONENT(AnimalBaseMovementController);

int AnimalBaseMovementController::MovementSpeedId() {
    static const int id = platform::Animator::StringToHash("movementSpeed");
    return id;
}

AnimalBaseMovementController::AnimalBaseMovementController() = default;
AnimalBaseMovementController::~AnimalBaseMovementController() = default;

void AnimalBaseMovementController::Deserialize(platform::JsonReader& reader) {
    BaseMovementController::Deserialize(reader);
    reader.Optional("m_movementSpeed", m_movementSpeed);
    reader.Optional("m_rotationSpeed", m_rotationSpeed);
    reader.Optional("m_speedToRunAnimation", m_speedToRunAnimation);
}

void AnimalBaseMovementController::Start() {
    BaseMovementController::Start();
    // References set beforehand are kept. The lookups come before the stop below, so that it
    // reaches the agent and the animal stands until it gets a destination.
    if (!m_richAI)
        m_richAI = GetComponent<platform::RichAI>();
    if (!m_animator)
        m_animator = gameObject()->GetComponentInChildren<platform::Animator>();
    StopMovement();
}

void AnimalBaseMovementController::SetDestination(const platform::Vector3& position) {
    m_targetPosition = position;
    platform::RichAI* agent = m_richAI.Get();
    // The margin is compared with a squared length, so it means about 0.32 m: a shift of 0.3 m
    // gives 0.09 and is ignored, 0.4 m gives 0.16 and starts a search. This spares a path search
    // for each small change of a followed target.
    if (agent == nullptr || (position - agent->Destination()).sqrMagnitude() < MARGIN_DISTANCE)
        return;
    agent->SetDestination(position);
    // The agent is stopped at start and by every stop: a new destination is
    // a request to walk, or the animal would never leave its first place.
    agent->SetIsStopped(false);
    agent->SearchPath();
}

void AnimalBaseMovementController::StopMovement() {
    // An override run leaves its velocity on the body, so stopping the agent alone would let the
    // animal slide on.
    if (platform::Rigidbody* body = MyRigidbody()) {
        body->SetVelocity(platform::Vector3::zero());
        body->SetAngularVelocity(platform::Vector3::zero());
    }
    if (platform::RichAI* agent = m_richAI.Get())
        agent->SetIsStopped(true);
}

void AnimalBaseMovementController::SetTargetRotation(const platform::Quaternion& rotation,
                                                     bool immediate) {
    // Stored for an immediate turn too, so a gradual turn still under way heads for this rotation
    // and not back to the older one.
    m_targetRotation = rotation;
    if (immediate) {
        if (platform::Rigidbody* body = MyRigidbody())
            body->SetRotation(rotation);
        else
            transform()->SetRotation(rotation);
        return;
    }
    m_rotate = true;
}

void AnimalBaseMovementController::UpdateRotation(const platform::Quaternion& rotation) {
    platform::Rigidbody* body = MyRigidbody();
    const platform::Quaternion current =
        body != nullptr ? body->rotation() : transform()->rotation();
    // Each step covers a share of what is left, so the turn slows as it nears the target. With a
    // speed of 3 and a physics step of 0.02 s the share is 0.06, about 5.4 degrees of the first
    // 90.
    const platform::Quaternion next = platform::Quaternion::Lerp(
        current, rotation, m_rotationSpeed * platform::Time::fixedDeltaTime());
    if (body != nullptr)
        body->SetRotation(next);
    else
        transform()->SetRotation(next);
    // A quaternion and its negative are the same rotation, hence the absolute value. Dots near 1
    // skip acos, because rounding could push them above 1 and give NaN; the cut lies at about 0.16
    // degrees, well under ANGLE_TO_STOP, so it does not change when the turn ends.
    const float dot = std::fabs(platform::Quaternion::Dot(rotation, next));
    const float angle =
        dot > kAnimalSameRotationDot ? 0.0f : 2.0f * std::acos(dot) * platform::Mathf::Rad2Deg;
    if (angle < ANGLE_TO_STOP)
        m_rotate = false;
}

// Called after the base has changed its locks, so it sees the new state. Releasing a lock does not
// restart the agent here; SetDestination does that.
void AnimalBaseMovementController::StopWhenLocked() {
    if (!CanApplyMovement())
        StopMovement();
}

void AnimalBaseMovementController::LockApplyMovement(LockAction lockAction) {
    BaseMovementController::LockApplyMovement(lockAction);
    StopWhenLocked();
}

void AnimalBaseMovementController::LockAnimatorMovement(LockAction lockAction) {
    BaseMovementController::LockAnimatorMovement(lockAction);
    StopWhenLocked();
}

void AnimalBaseMovementController::LockOverrideDirection(LockAction lockAction) {
    BaseMovementController::LockOverrideDirection(lockAction);
}

void AnimalBaseMovementController::FixedUpdate() {
    if (!CanApplyMovement())
        return;
    platform::Rigidbody* body = MyRigidbody();
    if (IsOverridingMovementDirection()) {
        const platform::Vector3 direction = OverrideDirection();
        if (body != nullptr) {
            // The direction's length scales the speed: a unit vector gives m_movementSpeed, half a
            // unit gives half of it. The whole velocity is replaced, its vertical part included.
            body->SetVelocity(direction * m_movementSpeed);
            // A zero direction has no heading: the body keeps its own.
            if (direction.sqrMagnitude() > 0.0f)
                body->SetRotation(
                    platform::Quaternion::LookRotation(direction, platform::Vector3::up()));
        }
    } else {
        SnapToGround();
        // A gradual turn waits while the override is active and goes on afterwards, since m_rotate
        // stays set.
        if (m_rotate)
            UpdateRotation(m_targetRotation);
    }
    UpdateAnimator();
}

void AnimalBaseMovementController::UpdateAnimator() {
    platform::Animator* animator = m_animator.Get();
    if (animator == nullptr)
        return;
    float speed = 0.0f;
    // The squared velocity is divided, so m_speedToRunAnimation is a squared speed too: at 10, 2
    // m/s gives 0.4 and about 3.2 m/s or more gives 1. Zero would divide by zero, so it keeps the
    // parameter at 0.
    if (m_speedToRunAnimation != 0.0f) {
        const platform::RichAI* agent = m_richAI.Get();
        const float sqrVelocity = agent != nullptr ? agent->Velocity().sqrMagnitude() : 0.0f;
        speed = platform::Mathf::Clamp01(sqrVelocity / m_speedToRunAnimation);
    }
    animator->SetFloat(MovementSpeedId(), speed);
}

}  // namespace game
