/*
 * Answers the yes-or-no questions of the creature behavior trees: Success means the condition
 * holds, Failure that it does not or that something needed to judge it is absent. Most answers
 * come straight from the creature's NPCBrain, but the view and hearing conditions ask a sense
 * component on the same object and store what it found in the brain, where actions such as
 * BehaviorActionFleeFromNoise pick it up. Some conditions therefore change state and are not pure
 * tests.
 */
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

// Gives an empty name when the task has no object, so the error messages below can be built even
// then.
std::string OwnerName(const platform::Task& task) {
    const platform::GameObject* object = task.gameObject();
    return object != nullptr ? object->name() : std::string();
}

}  // namespace

void BehaviorConditionView::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("forceToggleViewOn", forceToggleViewOn);
}

// A sense that is already set is kept; otherwise it is looked up on the creature itself. A missing
// one is only logged, and the condition then behaves as if nothing were seen.
void BehaviorConditionView::OnAwake() {
    NPCBrainConditional::OnAwake();
    if (!m_visualSense && gameObject() != nullptr)
        m_visualSense = gameObject()->GetComponent<VisualTarget>();
    if (!m_visualSense)
        platform::Debug::LogError("[ERROR] Can't find visual target in " + OwnerName(*this));
}

// Turns vision back on for this check, for instance after BehaviorActionToggleEngageMode has
// switched it off.
void BehaviorConditionView::OnStart() {
    if (NPCBrain* brain = Brain(); brain && forceToggleViewOn)
        brain->ToggleVision(true);
}

platform::TaskStatus BehaviorConditionView::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return platform::TaskStatus::Failure;
    // While vision is ignored, a target chosen earlier stays selected and counts as seen without
    // asking the sense.
    if (brain->IgnoreVision && brain->SelectedVisualTarget() != nullptr)
        return platform::TaskStatus::Success;
    VisualTarget* sense = m_visualSense.Get();
    VisualTarget* seen =
        sense != nullptr && sense->HasTarget() ? sense->GetClosestTarget() : nullptr;
    // Null is written too, so a target that has gone out of sight does not stay selected.
    brain->SetSelectedVisualTarget(seen);
    return seen != nullptr ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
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

// Unlike the view condition, hearing nothing leaves the sound selected earlier in the brain, so it
// can still be used after this Failure.
platform::TaskStatus BehaviorConditionHear::OnUpdate() {
    NPCBrain* brain = Brain();
    HearingListener* listener = m_hearingListener.Get();
    if (brain == nullptr || listener == nullptr || !listener->HasHeardASound())
        return platform::TaskStatus::Failure;
    const NPCBrain::HearingSound* sound = listener->GetClosestSound();
    if (sound == nullptr)
        return platform::TaskStatus::Failure;
    brain->SetSelectedHearedSound(sound);
    return platform::TaskStatus::Success;
}

platform::TaskStatus BehaviorConfitionHasTarget::OnUpdate() {
    const NPCBrain* brain = Brain();
    return brain && brain->HasTarget() ? platform::TaskStatus::Success
                                       : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorConfitionHasReceivedDamage::OnUpdate() {
    const NPCBrain* brain = Brain();
    return brain && brain->HasReceivedDamageRecently() ? platform::TaskStatus::Success
                                                       : platform::TaskStatus::Failure;
}

// Reading the flag consumes it: one death gives one Success, and the next check fails until the
// brain raises the flag again.
platform::TaskStatus BehaviorConditionTargetDiedRecently::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->TargetDiedRecently())
        return platform::TaskStatus::Failure;
    brain->SetTargetDiedRecently(false);
    return platform::TaskStatus::Success;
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

// Needs a target, a weapon with an owner, enough closeness and a clear view, with the cheap
// distance test ahead of the visibility query. The target is used without a null check, which
// relies on HasTarget meaning that there is one.
platform::TaskStatus BehaviorConditionInAttackRange::OnUpdate() {
    const NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->HasTarget())
        return platform::TaskStatus::Failure;
    const MeleeWeapon* weapon = brain->GetWeapon();
    IDamageDoer* owner = nullptr;
    if (weapon == nullptr || !weapon->GetDamageDoer(owner) || owner == nullptr)
        return platform::TaskStatus::Failure;
    const BasicDamageTarget* target = brain->CurrentDamageTarget();
    const Vector3 position = brain->transform()->position();
    const Vector3 toTarget = target->transform()->position() - position;
    // The distance includes height, so a target straight above can be out of range.
    if (toTarget.sqrMagnitude() > m_attackDistance)
        return platform::TaskStatus::Failure;
    Vector3 hit;
    return AimUtils::IsColliderVisible(brain->GetDamageOrigin(), toTarget.normalized(),
                                       target->Collider(), 1, hit, brain->AimHelperLayerMask())
               ? platform::TaskStatus::Success
               : platform::TaskStatus::Failure;
}

void BehaviorConditionFarFromOrigin::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("m_maxDistanceToReturn", m_maxDistanceToReturn);
}

// Applies only while the brain reports the creature off its normal path. Either distance is
// enough: a destination too far from the origin triggers the return before the creature has walked
// there. Both are squared, so a limit of 100 is reached 10 units from the origin.
platform::TaskStatus BehaviorConditionFarFromOrigin::OnUpdate() {
    const NPCBrain* brain = Brain();
    if (brain == nullptr || !brain->OutOfNormalPath())
        return platform::TaskStatus::Failure;
    const Vector3& origin = brain->LastPositionBeforeEngage();
    const float toDestination = (origin - brain->MoveToPosition()).sqrMagnitude();
    const float toCreature = (origin - brain->transform()->position()).sqrMagnitude();
    return m_maxDistanceToReturn <= toDestination || m_maxDistanceToReturn <= toCreature
               ? platform::TaskStatus::Success
               : platform::TaskStatus::Failure;
}

void BehaviorConditionForceCondition::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Shared("m_conditionToForce", m_conditionToForce);
}

// The shared variable is read at every update, so a change made by another task takes effect at
// the next check.
platform::TaskStatus BehaviorConditionForceCondition::OnUpdate() {
    return m_conditionToForce.Value() ? platform::TaskStatus::Success
                                      : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorActionGetEnemyTargets::OnUpdate() {
    NPCBrain* brain = Brain();
    return brain && brain->GetClosestEnemyTarget() ? platform::TaskStatus::Success
                                                   : platform::TaskStatus::Failure;
}

}  // namespace game
