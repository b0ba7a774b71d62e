#include "creatures/AIMovementHelper.h"

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "platform/animation/Animator.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "player/StoppingPowerController.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {
namespace {
// The slope probe: from this high above the actor, this far down.
constexpr float kSlopeRayLift = 10.0f;
constexpr float kSlopeRayLength = 11.0f;
// Fraction per second of the animator-speed and model-tilt blends.
constexpr float kBlendRate = 5.0f;
// Squared length of an override direction that counts as moving.
constexpr float kOverrideMovingSqr = 0.05f;
}  // namespace

int AIMovementHelper::ZVelocityId() {
    static const int id = platform::Animator::StringToHash("ZVelocity");
    return id;
}
int AIMovementHelper::MovingId() {
    static const int id = platform::Animator::StringToHash("Moving");
    return id;
}
int AIMovementHelper::MovementSpeedMultiplierId() {
    static const int id = platform::Animator::StringToHash("MovementSpeedMultiplier");
    return id;
}

AIMovementHelper::AIMovementHelper() = default;
AIMovementHelper::~AIMovementHelper() = default;

void AIMovementHelper::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_useAnimationCurveForAnimatorVelocity",
                    m_useAnimationCurveForAnimatorVelocity);
    if (reader.Has("m_animatorVelocityCurve"))
        platform::ReadAnimationCurve(reader, "m_animatorVelocityCurve", m_animatorVelocityCurve);
    reader.Optional("m_orientToFloorSlopes", m_orientToFloorSlopes);
    reader.Optional("m_visual", m_visualPath);
}

platform::RichAI* AIMovementHelper::Agent() const {
    return m_richAI.Get();
}
AnimatorHelper* AIMovementHelper::GetAnimatorHelper() const {
    return m_animatorHelper.Get();
}
StoppingPowerController* AIMovementHelper::GetStoppingPowerController() const {
    return m_stoppingPowerController.Get();
}
BaseMovementController* AIMovementHelper::MovementController() const {
    return m_movementController.Get();
}
platform::Rigidbody* AIMovementHelper::Body() const {
    return m_rigidbody.Get();
}
platform::Transform* AIMovementHelper::Visual() const {
    return m_visual.Get();
}
void AIMovementHelper::SetVisual(platform::Transform* visual) {
    m_visual = visual;
}

void AIMovementHelper::SetRaycaster(GroundRaycaster* raycaster) {
    m_raycaster = raycaster;
    m_hasRaycaster = raycaster != nullptr;
}

void AIMovementHelper::NoteRaycaster() {
    // A template assigns the prober by putting one on the actor.
    if (!m_raycaster)
        m_raycaster = GetComponent<GroundRaycaster>();
    m_hasRaycaster = static_cast<bool>(m_raycaster);
}

void AIMovementHelper::Start() {
    NoteRaycaster();
    if (platform::RichAI* agent = m_richAI.Get())
        agent->SetCanSearch(false);
}

void AIMovementHelper::Initialize(platform::RichAI* agent,
                                  BaseMovementController* movementController) {
    if (agent != nullptr)
        m_richAI = agent;
    if (!m_richAI)
        m_richAI = GetComponent<platform::RichAI>();
    if (!m_richAI) {
        platform::Debug::LogError(
            "[ERROR] You need to assign a RichAI component to this script in order to work");
        SetEnabled(false);
        return;
    }
    m_richAI->SetCanSearch(false);
    m_richAI->SetCanMove(false);
    m_richAI->SetEnableRotation(false);

    if (!m_animatorHelper)
        m_animatorHelper = GetComponent<AnimatorHelper>();
    if (!m_animatorHelper) {
        platform::Debug::LogError(
            "[ERROR] You need to assign a AnimatorHelper component to this script in order to "
            "work");
        SetEnabled(false);
        return;
    }

    m_rigidbody = GetComponent<platform::Rigidbody>();
    m_stoppingPowerController = GetComponent<StoppingPowerController>();
    if (!m_visual && !m_visualPath.empty())
        m_visual = transform()->Find(m_visualPath);
    // Spreads the ground samples of many creatures over frames.
    m_lastTimeOrient = platform::Random::Range(0.0f, ORIENT_EACH_SECONDS);
    m_movementController = movementController;
    m_isInitialized = true;
}

void AIMovementHelper::SetDestination(const platform::Vector3& position) {
    if (!m_isInitialized) {
        platform::Debug::LogWarning("AIWithRootMotionMovementHelper " + name() +
                                    " not initialized");
        return;
    }
    platform::RichAI* agent = m_richAI.Get();
    if (agent == nullptr)
        return;
    if ((agent->Position() - position).sqrMagnitude() < MARGIN_DISTANCE)
        return;
    if (!m_stopHasBeenCalled && (agent->Destination() - position).sqrMagnitude() < MARGIN_DISTANCE)
        return;
    m_waitingRichAiToStartMovement = true;
    m_stopHasBeenCalled = false;
    agent->SetDestination(position);
    agent->SetEnableRotation(true);
    RequestPath(*agent);
}

void AIMovementHelper::RequestPath(platform::RichAI& agent) {
    agent.SearchPath();
}

bool AIMovementHelper::HasReachedDestination() const {
    const platform::RichAI* agent = m_richAI.Get();
    return agent != nullptr && !agent->PathPending() && agent->ReachedEndOfPath();
}

bool AIMovementHelper::IsMovementLocked() const {
    const BaseMovementController* controller = m_movementController.Get();
    return controller != nullptr && controller->IsOverridingMovementDirection();
}

platform::Vector3 AIMovementHelper::OverrideMovement() const {
    if (!IsMovementLocked())
        return platform::Vector3::zero();
    return m_movementController->OverrideDirection();
}

platform::Vector3 AIMovementHelper::GetVelocity() const {
    const platform::RichAI* agent = m_richAI.Get();
    return agent != nullptr ? agent->Velocity() : platform::Vector3::zero();
}

void AIMovementHelper::Update() {
    platform::RichAI* agent = m_richAI.Get();
    if (agent == nullptr)
        return;
    if (IsMovementLocked()) {
        const platform::Vector3 direction = OverrideMovement();
        UpdateAnimator(direction.sqrMagnitude() > kOverrideMovingSqr, direction, false);
        return;
    }
    if (m_isMoving) {
        UpdateAnimator(true, agent->Velocity(), false);
        if (!agent->PathPending() && agent->ReachedEndOfPath()) {
            StopMovement();
        } else if (!agent->PathPending() && !agent->HasPath()) {
            // The graph changed under the path and the agent dropped it:
            // search the same destination again rather than stand still
            // while reporting a walk.
            m_isMoving = false;
            m_waitingRichAiToStartMovement = true;
            RequestPath(*agent);
        }
        if (m_orientToFloorSlopes)
            OrientToFloorSlope();
    }
    if (m_waitingRichAiToStartMovement && !agent->PathPending()) {
        m_waitingRichAiToStartMovement = false;
        StartMoving();
        // A search that found no way leaves nothing to follow: a creature
        // that stands still must not report that it is walking there.
        if (!agent->HasPath())
            StopMovement();
    }
}

void AIMovementHelper::StartMoving() {
    m_isMoving = true;
    if (platform::RichAI* agent = m_richAI.Get())
        agent->SetIsStopped(false);
}

void AIMovementHelper::StopMovement() {
    if (!m_isInitialized || IsMovementLocked())
        return;
    // A stop while the path is still being searched counts too: otherwise
    // the same destination asked again afterwards would be taken for the one
    // being followed and dropped, leaving the creature standing.
    if (m_isMoving || m_waitingRichAiToStartMovement)
        m_stopHasBeenCalled = true;
    m_isMoving = false;
    if (platform::Rigidbody* body = m_rigidbody.Get()) {
        body->SetVelocity(platform::Vector3::zero());
        body->SetAngularVelocity(platform::Vector3::zero());
    }
    if (platform::RichAI* agent = m_richAI.Get()) {
        agent->SetIsStopped(true);
        agent->SetEnableRotation(false);
    }
    m_waitingRichAiToStartMovement = false;
    UpdateAnimator(false, platform::Vector3::zero(), true);
}

void AIMovementHelper::MoveRigidBody() {
    const BaseMovementController* controller = m_movementController.Get();
    if (IsMovementLocked() || (controller != nullptr && !controller->CanApplyMovement()))
        return;
    platform::RichAI* agent = m_richAI.Get();
    if (agent == nullptr)
        return;
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body != nullptr) {
        const platform::Vector3 velocity = body->velocity();
        body->SetVelocity(platform::Vector3(0.0f, velocity.y, 0.0f));
    }
    if (!m_isMoving)
        return;
    platform::Vector3 nextPosition;
    platform::Quaternion nextRotation;
    agent->MovementUpdate(platform::Time::deltaTime(), nextPosition, nextRotation);
    const platform::Vector3 bodyPosition =
        body != nullptr ? body->position() : transform()->position();
    nextPosition = ModifyNextPosition(bodyPosition, nextPosition);
    agent->FinalizeMovement(nextPosition, nextRotation);
}

void AIMovementHelper::UpdateAnimator(bool isMoving, const platform::Vector3& velocity,
                                      bool forceStop) {
    platform::Animator* animator = m_animatorHelper ? m_animatorHelper->GetAnimator() : nullptr;
    if (forceStop) {
        m_targetAnimatorZSpeed = 0.0f;
        if (animator != nullptr)
            animator->SetBool(MovingId(), false);
        return;
    }
    float forward = transform()->InverseTransformDirection(velocity).z;
    if (m_useAnimationCurveForAnimatorVelocity)
        forward = m_animatorVelocityCurve.Evaluate(forward);
    m_targetAnimatorZSpeed = forward;
    m_smoothAnimatorSpeed += (m_targetAnimatorZSpeed - m_smoothAnimatorSpeed) *
                             platform::Mathf::Clamp01(kBlendRate * platform::Time::deltaTime());
    if (animator != nullptr) {
        animator->SetBool(MovingId(), isMoving);
        animator->SetFloat(ZVelocityId(), m_smoothAnimatorSpeed);
    }
}

void AIMovementHelper::OrientToFloorSlope() {
    const float deltaTime = platform::Time::deltaTime();
    m_lastTimeOrient += deltaTime;
    platform::Transform* self = transform();
    if (m_lastTimeOrient > ORIENT_EACH_SECONDS) {
        m_lastTimeOrient = 0.0f;
        if (GroundRaycaster* raycaster = m_hasRaycaster ? m_raycaster.Get() : nullptr) {
            m_lastTargetOrientationNormal = raycaster->m_currentNormal;
        } else {
            platform::RaycastHit hit;
            if (platform::Physics::Raycast(
                    self->position() + platform::Vector3::up() * kSlopeRayLift,
                    platform::Vector3::down(), hit, kSlopeRayLength,
                    platform::LayerMask::GetMask("Terrain"))) {
                m_lastTargetOrientationNormal = hit.normal;
            } else {
                m_lastTargetOrientationNormal = platform::Vector3::up();
            }
        }
    }
    platform::Transform* visual = m_visual.Get();
    if (visual == nullptr)
        return;
    const platform::Quaternion target =
        platform::Quaternion::FromToRotation(self->up(), m_lastTargetOrientationNormal) *
        self->rotation();
    visual->SetRotation(
        platform::Quaternion::Lerp(visual->rotation(), target, kBlendRate * deltaTime));
}

void AIMovementHelper::Recycle(bool /*recycleAll*/) {
    m_isMoving = true;
    StopMovement();
    m_waitingRichAiToStartMovement = false;
    m_stopHasBeenCalled = false;
    m_isMoving = false;
    m_smoothAnimatorSpeed = 0.0f;
    m_targetAnimatorZSpeed = 0.0f;
    m_movementSpeedModifier = 1.0f;
    m_lastTargetOrientationNormal = platform::Vector3::up();
}

}  // namespace game
