/*
 * Forwards movement requests to the actor's AIMovementHelper and moves the rigidbody itself for
 * straight pushes and turns. Create has to run once first, from Awake or at the latest from Start;
 * it seeds the rotation rate and initialises the helper. Rotation requests leave a target, a rate
 * and the m_rotate flag behind, and FixedUpdate works them off one step at a time. The base
 * class's movement lock gates both ends: new destinations are dropped and FixedUpdate does
 * nothing.
 */
#include "creatures/NPCMovementController.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "creatures/AIMovementHelper.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {
namespace {
// Squared length from which an override direction also turns the body.
constexpr float kMinRotationDirectionSqr = 0.01f;
// Absolute quaternion dot above which two rotations count as equal.
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

REGISTER_COMPONENT(NPCMovementController);

NPCMovementController::NPCMovementController() = default;
// Defined here, where AIMovementHelper is a complete type; the header only forward-declares it.
NPCMovementController::~NPCMovementController() = default;

void NPCMovementController::Deserialize(platform::JsonReader& reader) {
    BaseMovementController::Deserialize(reader);
    reader.Optional("m_rotationSpeed", m_rotationSpeed);
}

AIMovementHelper* NPCMovementController::MovementHelper() const {
    return m_movementHelper.Get();
}

// Only stores the reference. Create is what initialises a helper, so one set after creation is not
// initialised by this class.
void NPCMovementController::SetMovementHelper(AIMovementHelper* helper) {
    m_movementHelper = helper;
}

void NPCMovementController::Awake() {
    // Every component of a template is attached before its object wakes; a
    // controller added alone by code finishes its creation at start.
    if (m_movementHelper || GetComponent<AIMovementHelper>() != nullptr)
        Create();
}

void NPCMovementController::Start() {
    if (!m_created)
        Create();
    BaseMovementController::Start();
}

void NPCMovementController::Create() {
    m_created = true;
    m_currentRotationSpeed = m_rotationSpeed;
    FetchSpeedStat();
    if (!m_movementHelper)
        m_movementHelper = GetComponent<AIMovementHelper>();
    if (AIMovementHelper* helper = m_movementHelper.Get()) {
        helper->Initialize(nullptr, this);
        helper->StopMovement();
    }
}

void NPCMovementController::FetchSpeedStat() {
    // The module fills its stats when the actor is set up, which may come
    // after this component's creation; until then there is nothing to hold.
    if (m_speedStatFetched)
        return;
    ActorStatModule* module = GetComponent<ActorStatModule>();
    // No module settles the lookup for good with a null stat, which FixedUpdate reads as factor 1.
    // An uninitialised module leaves the flag false, so the next call tries again.
    if (module == nullptr) {
        m_speedStatFetched = true;
        return;
    }
    if (!module->Initialized())
        return;
    m_speedStat = module->GetActorStat(ActorStatTypes::Speed, true);
    m_speedStatFetched = true;
}

void NPCMovementController::SetDestination(const platform::Vector3& position) {
    // A destination refused here is not remembered; the caller has to ask again after the unlock.
    if (!CanApplyMovement())
        return;
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->SetDestination(position);
}

void NPCMovementController::SetWalk(bool option) {
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->SetWalk(option);
}

void NPCMovementController::StopMovement() {
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->StopMovement();
}

bool NPCMovementController::HasReachedDestination() const {
    const AIMovementHelper* helper = m_movementHelper.Get();
    return helper != nullptr && helper->HasReachedDestination();
}

bool NPCMovementController::IsMoving() const {
    const AIMovementHelper* helper = m_movementHelper.Get();
    return helper != nullptr && helper->IsMoving();
}

void NPCMovementController::SetMovementSpeedModifier(float value) {
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->SetMovementSpeedModifier(value);
}

void NPCMovementController::SetFastestSpeedAnimation() {
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->SetFastestSpeedAnimation();
}

void NPCMovementController::SetOriginalMovementSpeedIndex() {
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->SetOriginalMovementSpeedIndex();
}

void NPCMovementController::SetOverrideRotationTarget(const platform::Quaternion& targetRotation,
                                                      float speed, bool immediate) {
    // The rate is set even for an immediate turn. Any speed other than about -1 is taken as given,
    // 0 included.
    m_currentRotationSpeed =
        platform::Mathf::Approximately(speed, DEFAULT_ROTATION_SPEED) ? m_rotationSpeed : speed;
    m_targetRotation = targetRotation;
    if (immediate) {
        // Set, not queued: a queued move would be overtaken by the running
        // rotation's own step before the body got there.
        if (platform::Rigidbody* body = MyRigidbody())
            body->SetRotation(targetRotation);
    } else {
        m_rotate = true;
    }
}

void NPCMovementController::DisableOverrideRotation(bool snapToLastTargetRotation) {
    m_rotate = false;
    if (snapToLastTargetRotation) {
        if (platform::Rigidbody* body = MyRigidbody())
            body->SetRotation(m_targetRotation);
    }
}

void NPCMovementController::SetOverrideMovementDirection(const platform::Vector3& direction) {
    BaseMovementController::SetOverrideMovementDirection(direction);
    // Compares squares: (0.05, 0, 0.05) gives 0.005 and turns nothing. The limit also keeps a zero
    // vector away from LookRotation.
    if (direction.sqrMagnitude() >= kMinRotationDirectionSqr) {
        SetOverrideRotationTarget(
            platform::Quaternion::LookRotation(direction, platform::Vector3::up()),
            DEFAULT_ROTATION_SPEED, false);
    }
}

void NPCMovementController::StopHelperWhenLocked() {
    if (CanApplyMovement())
        return;
    if (AIMovementHelper* helper = m_movementHelper.Get())
        helper->StopMovement();
}

void NPCMovementController::LockApplyMovement(LockAction lockAction) {
    // The base has to count the lock first, because StopHelperWhenLocked reads the result through
    // CanApplyMovement.
    BaseMovementController::LockApplyMovement(lockAction);
    StopHelperWhenLocked();
}

void NPCMovementController::LockAnimatorMovement(LockAction lockAction) {
    BaseMovementController::LockAnimatorMovement(lockAction);
    // The animator lock alone does not stop the helper; this acts only if movement is locked as
    // well.
    StopHelperWhenLocked();
}

void NPCMovementController::LockOverrideDirection(LockAction lockAction) {
    BaseMovementController::LockOverrideDirection(lockAction);
}

void NPCMovementController::FixedUpdate() {
    // A running rotation pauses here too. m_rotate stays set, so it resumes once the lock is
    // released.
    if (!CanApplyMovement())
        return;
    platform::Rigidbody* body = MyRigidbody();
    if (body != nullptr && IsOverridingMovementDirection()) {
        // Retried here because the stat module may have been initialised after Create ran.
        FetchSpeedStat();
        const float speed = m_speedStat != nullptr ? m_speedStat->TotalValue() : 1.0f;
        // The direction is not normalised, so its length counts: (0, 0, 2) with stat 0.5 and
        // custom speed 1.5 gives (0, 0, 1.5).
        body->SetVelocity(OverrideDirection() * speed * m_customMovementSpeed);
    }
    SnapToGround();
    if (m_rotate)
        StepRotation(platform::Time::fixedDeltaTime());
}

void NPCMovementController::StepRotation(float deltaTime) {
    platform::Rigidbody* body = MyRigidbody();
    if (body == nullptr)
        return;
    // Each step closes a share of the remaining gap, so the turn slows toward its end: rate 3 at
    // 0.02 s is a factor of 0.06.
    const platform::Quaternion next = platform::Quaternion::Lerp(
        body->rotation(), m_targetRotation, m_currentRotationSpeed * deltaTime);
    body->MoveRotation(next);
    // The rotation the body will hold after this step's move.
    const float dot = std::fabs(platform::Quaternion::Dot(m_targetRotation, next));
    // Near 1 the dot may round above acos's domain, hence the cut-off. A dot of 0.999999 is about
    // 0.16 degrees, so anything closer counts as 0 and ends the rotation.
    const float angle =
        dot > kSameRotationDot ? 0.0f : 2.0f * std::acos(dot) * platform::Mathf::Rad2Deg;
    if (angle < ANGLE_TO_STOP)
        m_rotate = false;
}

void NPCMovementController::Recycle(bool recycleAll) {
    BaseMovementController::Recycle(recycleAll);
    m_rotate = false;
    m_customMovementSpeed = 1.0f;
    // Create does not run again after a recycle; the rate stays 0 until the next
    // SetOverrideRotationTarget sets it.
    m_currentRotationSpeed = 0.0f;
    m_targetRotation = platform::Quaternion::identity();
}

}  // namespace game
