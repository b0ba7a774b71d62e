#include <algorithm>

#include "combat/BasicDamageTarget.h"
#include "combat/MeleeWeapon.h"
#include "creatures/BehaviorTasks.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualTarget.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "player/AimUtils.h"

namespace game {

using platform::TaskStatus;
using platform::Vector3;

REGISTER_TASK(BehaviorConditionView);
REGISTER_TASK(BehaviorConditionHear);
REGISTER_TASK(BehaviorConfitionHasTarget);
REGISTER_TASK(BehaviorConfitionHasReceivedDamage);
REGISTER_TASK(BehaviorConditionTargetDiedRecently);
REGISTER_TASK(BehaviorConditionInAttackRange);
REGISTER_TASK(BehaviorConditionFarFromOrigin);
REGISTER_TASK(BehaviorConditionForceCondition);
REGISTER_TASK(BehaviorActionGetEnemyTargets);

namespace {

std::string OwnerName(const platform::Task& task) {
    const platform::GameObject* object = task.gameObject();
    return object != nullptr ? object->name() : std::string();
}

}  // namespace

void BehaviorConditionView::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("forceToggleViewOn", forceToggleViewOn);
}

void BehaviorConditionView::OnAwake() {
    NPCBrainConditional::OnAwake();
    if (!m_visualSense && gameObject() != nullptr)
        m_visualSense = gameObject()->GetComponent<VisualTarget>();
    if (!m_visualSense)
        platform::Debug::LogError("[ERROR] Can't find visual target in " + OwnerName(*this));
}

void BehaviorConditionView::OnStart() {
    if (NPCBrain* brain = Brain(); brain && forceToggleViewOn)
        brain->ToggleVision(true);
}

TaskStatus BehaviorConditionView::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return TaskStatus::Failure;
    if (brain->IgnoreVision && brain->SelectedVisualTarget() != nullptr)
        return TaskStatus::Success;
    VisualTarget* sense = m_visualSense.Get();
    VisualTarget* seen =
        sense != nullptr && sense->HasTarget() ? sense->GetClosestTarget() : nullptr;
    brain->SetSelectedVisualTarget(seen);
    return seen != nullptr ? TaskStatus::Success : TaskStatus::Failure;
}

void BehaviorConditionHear::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("forceToggleHearing", forceToggleHearing);
}

void BehaviorConditionHear::OnAwake() {
    NPCBrainConditional::OnAwake();
    if (!m_hearingListener && gameObject() != nullptr)
        m_hearingListener = gameObject()->GetComponent<HearingListener>();
    if (!m_hearingListener)
        platform::Debug::LogError("[ERROR] Can't find hearing listener in " + OwnerName(*this));
}

void BehaviorConditionHear::OnStart() {
    if (NPCBrain* brain = Brain(); brain && forceToggleHearing)
        brain->ToggleHearing(true);
}

TaskStatus BehaviorConditionHear::OnUpdate() {
    NPCBrain* brain = Brain();
    HearingListener* listener = m_hearingListener.Get();
    if (brain == nullptr || listener == nullptr || !listener->HasHeardASound())
        return TaskStatus::Failure;
    const NPCBrain::HearingSound* sound = listener->GetClosestSound();
    if (sound == nullptr)
        return TaskStatus::Failure;
    brain->SetSelectedHearedSound(sound);
    return TaskStatus::Success;
}

TaskStatus BehaviorConfitionHasTarget::OnUpdate() {
    const NPCBrain* brain = Brain();
    return brain && brain->HasTarget() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus BehaviorConfitionHasReceivedDamage::OnUpdate() {
    const NPCBrain* brain = Brain();
    return brain && brain->HasReceivedDamageRecently() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus BehaviorConditionTargetDiedRecently::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->TargetDiedRecently())
        return TaskStatus::Failure;
    brain->SetTargetDiedRecently(false);
    return TaskStatus::Success;
}

void BehaviorConditionInAttackRange::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("m_attackDistance", m_attackDistance);
}

void BehaviorConditionInAttackRange::OnStart() {
    const NPCBrain* brain = Brain();
    const MeleeWeapon* weapon = brain != nullptr ? brain->GetWeapon() : nullptr;
    if (weapon == nullptr) {
        m_attackDistance = 0.0f;
        return;
    }
    const float reach =
        std::max(weapon->GetAttackDistance() * ATTACK_RANGE_MULTIPLIER, ATTACK_RANGE_MULTIPLIER);
    m_attackDistance = reach * reach;
}

TaskStatus BehaviorConditionInAttackRange::OnUpdate() {
    const NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->HasTarget())
        return TaskStatus::Failure;
    const MeleeWeapon* weapon = brain->GetWeapon();
    IDamageDoer* owner = nullptr;
    if (weapon == nullptr || !weapon->GetDamageDoer(owner) || owner == nullptr)
        return TaskStatus::Failure;
    const BasicDamageTarget* target = brain->CurrentDamageTarget();
    const Vector3 position = brain->transform()->position();
    const Vector3 toTarget = target->transform()->position() - position;
    if (toTarget.sqrMagnitude() > m_attackDistance)
        return TaskStatus::Failure;
    Vector3 hit;
    return AimUtils::IsColliderVisible(brain->GetDamageOrigin(), toTarget.normalized(),
                                       target->Collider(), 1, hit, brain->AimHelperLayerMask())
               ? TaskStatus::Success
               : TaskStatus::Failure;
}

void BehaviorConditionFarFromOrigin::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("m_maxDistanceToReturn", m_maxDistanceToReturn);
}

TaskStatus BehaviorConditionFarFromOrigin::OnUpdate() {
    const NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->OutOfNormalPath())
        return TaskStatus::Failure;
    const Vector3& origin = brain->LastPositionBeforeEngage();
    const float toDestination = (origin - brain->MoveToPosition()).sqrMagnitude();
    const float toCreature = (origin - brain->transform()->position()).sqrMagnitude();
    return m_maxDistanceToReturn <= toDestination || m_maxDistanceToReturn <= toCreature
               ? TaskStatus::Success
               : TaskStatus::Failure;
}

void BehaviorConditionForceCondition::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Shared("m_conditionToForce", m_conditionToForce);
}

TaskStatus BehaviorConditionForceCondition::OnUpdate() {
    return m_conditionToForce.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus BehaviorActionGetEnemyTargets::OnUpdate() {
    NPCBrain* brain = Brain();
    return brain && brain->GetClosestEnemyTarget() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace game
