#include <cmath>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/BehaviorTasks.h"
#include "creatures/NPCBrain.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

namespace game {

using platform::TaskStatus;
using platform::Vector3;

REGISTER_TASK(BehaviorActionHasFoundTarget);
REGISTER_TASK(BehaviorActionUpdateTargetPosition);
REGISTER_TASK(BehaviorActionMeleeAttack);
REGISTER_TASK(BehaviorActionNPCMove);
REGISTER_TASK(BehaviorActionChooseWanderPosition);
REGISTER_TASK(BehaviorActionSetReturnState);
REGISTER_TASK(BehaviorActionReachedOriginalPosition);
REGISTER_TASK(BehaviorActionRotateTowards);
REGISTER_TASK(BehaviorActionRotationToBeforeEngage);
REGISTER_TASK(BehaviorActionClearSensesAndTargets);
REGISTER_TASK(BehaviorActionToggleEngageMode);
REGISTER_TASK(BehaviorActionToggleHearing);
REGISTER_TASK(BehaviorActionToggleVision);
REGISTER_TASK(BehaviorActionForceThink);
REGISTER_TASK(BehaviorActionForceTaskResult);
REGISTER_TASK(BehaviorActionSimpleAnimation);
REGISTER_TASK(BehaviorDecoratorGate);
REGISTER_TASK(BehaviorActionToggleGate);

namespace {

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void BehaviorActionHasFoundTarget::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->TargetFound();
}

void BehaviorActionUpdateTargetPosition::OnStart() {
    // Cleared at every start: a target that is gone must not keep the
    // creature walking to where it last stood.
    m_hasTarget = false;
    NPCBrain* brain = Brain();
    const BasicDamageTarget* target = brain != nullptr ? brain->CurrentDamageTarget() : nullptr;
    if (target != nullptr) {
        brain->DesiredPosition = target->transform()->position();
        m_hasTarget = true;
    }
}

TaskStatus BehaviorActionUpdateTargetPosition::OnUpdate() {
    return m_hasTarget ? TaskStatus::Success : TaskStatus::Failure;
}

void BehaviorActionMeleeAttack::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->Attack(brain->CurrentDamageTarget());
}

TaskStatus BehaviorActionMeleeAttack::OnUpdate() {
    const NPCBrain* brain = Brain();
    const ActorStateSwitcher* switcher = brain != nullptr ? brain->ActorStateSwitcher() : nullptr;
    return switcher != nullptr && switcher->GetCurrentStateType() == SequenceTypes::MeleeWeapon
               ? TaskStatus::Running
               : TaskStatus::Success;
}

void BehaviorActionNPCMove::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_snapToPosition", m_snapToPosition);
    reader.Json().Optional("m_walking", m_walking);
    reader.Json().Optional("m_stopMovement", m_stopMovement);
}

void BehaviorActionNPCMove::OnStart() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return;
    if (m_stopMovement) {
        brain->StopMovement();
        return;
    }
    m_canUsePathfinding = NPCBrain::CheckCanUsePathfinding();
    if (!m_canUsePathfinding)
        return;
    brain->MoveToPoint(brain->DesiredPosition, m_walking);
    m_firstUpdate = true;
    m_lastPosition = brain->transform()->position();
    m_idleTimer = 0.0f;
    m_arrivedTimer = 0.0f;
    m_lastTickTime = platform::Time::timeAsDouble();
}

TaskStatus BehaviorActionNPCMove::OnUpdate() {
    if (m_stopMovement)
        return TaskStatus::Success;
    NPCBrain* brain = Brain();
    if (!m_canUsePathfinding || brain == nullptr)
        return TaskStatus::Failure;
    const double now = platform::Time::timeAsDouble();
    const float elapsed = static_cast<float>(now - m_lastTickTime);
    m_lastTickTime = now;
    const Vector3 position = brain->transform()->position();

    if (HorizontalDistance(position, m_lastPosition) < MIN_MOVED_DISTANCE) {
        m_idleTimer += elapsed;
        if (m_idleTimer >= MAX_IDLE_TIME)
            return TaskStatus::Success;
    } else {
        m_idleTimer = 0.0f;
    }
    m_lastPosition = position;

    if (brain->HasReachedDestination()) {
        if (m_snapToPosition)
            brain->transform()->SetPosition(brain->DesiredPosition);
        return TaskStatus::Success;
    }
    if (HorizontalDistance(position, brain->DesiredPosition) < ARRIVED_DISTANCE) {
        m_arrivedTimer += elapsed;
        if (m_arrivedTimer >= MAX_IDLE_TIME)
            return TaskStatus::Success;
    } else {
        m_arrivedTimer = 0.0f;
    }
    if (!brain->IsMoving())
        return TaskStatus::Failure;
    if (m_firstUpdate)
        m_firstUpdate = false;
    else
        brain->MoveToPoint(brain->DesiredPosition, m_walking);
    return TaskStatus::Running;
}

void BehaviorActionChooseWanderPosition::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_maxWanderingDistance", m_maxWanderingDistance);
    reader.Json().Optional("m_arcSize", m_arcSize);
    reader.Json().Optional("m_arcAttempts", m_arcAttempts);
    reader.Json().Optional("m_raycast", m_raycast);
}

void BehaviorActionChooseWanderPosition::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->DesiredPosition = brain->GetWanderingPoint(m_maxWanderingDistance, m_arcSize,
                                                          m_arcAttempts, m_raycast, false);
}

void BehaviorActionSetReturnState::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_engageMode", m_engageMode);
}

void BehaviorActionSetReturnState::OnStart() {
    if (NPCBrain* brain = Brain()) {
        brain->StopMovement();
        brain->ReturnToNormalPath();
    }
    m_engageMode.SetValue(false);
}

void BehaviorActionReachedOriginalPosition::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ReachedNormalPathStartPoint();
}

void BehaviorActionRotateTowards::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_rotationSpeed", m_rotationSpeed);
}

TaskStatus BehaviorActionRotateTowards::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return TaskStatus::Failure;
    platform::Transform* body = brain->transform();
    if (platform::Quaternion::Angle(body->rotation(), brain->DesiredRotation) <= SNAP_ANGLE) {
        body->SetRotation(brain->DesiredRotation);
        return TaskStatus::Success;
    }
    brain->Rotate(brain->DesiredRotation, m_rotationSpeed, false);
    return TaskStatus::Running;
}

void BehaviorActionRotationToBeforeEngage::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->SetDesiredRotationToPreEngage();
}

void BehaviorActionClearSensesAndTargets::OnStart() {
    if (NPCBrain* brain = Brain()) {
        brain->SetCurrentDamageTarget(nullptr);
        brain->SetSelectedHearedSound(nullptr);
        brain->SetSelectedVisualTarget(nullptr);
    }
}

void BehaviorActionToggleEngageMode::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_engageMode", m_engageMode);
    reader.Json().Optional("m_engageModeState", m_engageModeState);
}

TaskStatus BehaviorActionToggleEngageMode::OnUpdate() {
    m_engageMode.SetValue(m_engageModeState);
    if (NPCBrain* brain = Brain()) {
        brain->ToggleHearing(!m_engageMode.Value());
        brain->ToggleVision(!m_engageMode.Value());
    }
    return TaskStatus::Success;
}

void BehaviorActionToggleHearing::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("toggleOption", toggleOption);
}

void BehaviorActionToggleHearing::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ToggleHearing(toggleOption);
}

void BehaviorActionToggleVision::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("toggleOption", toggleOption);
}

void BehaviorActionToggleVision::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ToggleVision(toggleOption);
}

TaskStatus BehaviorActionForceThink::OnUpdate() {
    if (NPCBrain* brain = Brain())
        brain->ForceThink();
    return TaskStatus::Success;
}

void BehaviorActionForceTaskResult::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_forceSuccess", m_forceSuccess);
}

TaskStatus BehaviorActionForceTaskResult::OnUpdate() {
    return m_forceSuccess ? TaskStatus::Success : TaskStatus::Failure;
}

void BehaviorActionSimpleAnimation::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_animationState", m_animationState);
    reader.Json().Optional("m_waitForFinish", m_waitForFinish);
}

void BehaviorActionSimpleAnimation::OnStart() {
    NPCBrain* brain = Brain();
    BaseSequence* playing = nullptr;
    m_playSimpleAnimSucceeded =
        brain != nullptr &&
        brain->TryPlaySimpleAnimation(m_animationState.Value(), playing, false, std::string());
    m_simpleAnimSequence = m_playSimpleAnimSucceeded ? playing : nullptr;
}

TaskStatus BehaviorActionSimpleAnimation::OnUpdate() {
    if (!m_waitForFinish)
        return TaskStatus::Success;
    if (!m_playSimpleAnimSucceeded)
        return TaskStatus::Failure;
    const BaseSequence* sequence = m_simpleAnimSequence.Get();
    return sequence != nullptr && sequence->RunningMode() == SequenceRunningModes::Running
               ? TaskStatus::Running
               : TaskStatus::Success;
}

void BehaviorActionSimpleAnimation::OnReset() {
    m_simpleAnimSequence = nullptr;
    m_playSimpleAnimSucceeded = false;
}

void BehaviorDecoratorGate::Deserialize(platform::TaskReader& reader) {
    reader.Shared("toggle", toggle);
    reader.Json().Optional("negateCondition", negateCondition);
}

bool BehaviorDecoratorGate::CanExecute() const {
    return IsOpen() &&
           (executionStatus == TaskStatus::Inactive || executionStatus == TaskStatus::Running);
}

void BehaviorDecoratorGate::OnChildExecuted(TaskStatus status) {
    executionStatus = status;
    Decorator::OnChildExecuted(status);
}

TaskStatus BehaviorDecoratorGate::OverrideStatus(TaskStatus status) const {
    return IsOpen() ? status : TaskStatus::Failure;
}

void BehaviorDecoratorGate::OnEnd() {
    executionStatus = TaskStatus::Inactive;
    Decorator::OnEnd();
}

void BehaviorActionToggleGate::Deserialize(platform::TaskReader& reader) {
    reader.TaskReferences("m_toggleGate", m_toggleGate);
    reader.Json().Optional("m_toggleOption", m_toggleOption);
}

TaskStatus BehaviorActionToggleGate::OnUpdate() {
    for (BehaviorDecoratorGate* gate : m_toggleGate)
        gate->Toggle(m_toggleOption);
    return TaskStatus::Success;
}

}  // namespace game
