// The tasks through which a city survivor's tree looks after its needs at
// the vital charging stations.
#include "creatures/BehaviorTasks.h"
#include "creatures/SurvivorNPCBrain.h"
#include "needs/VitalCharger.h"
#include "needs/VitalChargerManager.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_TASK(BehaviorConditionHighlightedVitalCharger);
REGISTER_TASK(BehaviorConditionCityUnderAttack);
REGISTER_TASK(BehaviorConditionGetWorstVital);
REGISTER_TASK(BehaviorConditionHasVitalCharger);
REGISTER_TASK(BehaviorConditionVitalChargerInRange);
REGISTER_TASK(BehaviorActionSetTargetPositionToVitalCharger);
REGISTER_TASK(BehaviorActionRotationTargetToVitalCharger);
REGISTER_TASK(BehaviorActionUseVitalCharger);

// Takes no brain, since the answer lies with the manager and is the same for whichever creature
// asks; a scene without a manager gives Failure.
platform::TaskStatus BehaviorConditionHighlightedVitalCharger::OnUpdate() {
    const VitalChargerManager* manager = VitalChargerManager::InstanceIfAny();
    return manager != nullptr && manager->IsFreeHighlightedVitalChargers()
               ? platform::TaskStatus::Success
               : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorConditionCityUnderAttack::OnUpdate() {
    const SurvivorNPCBrain* brain = Brain();
    return brain != nullptr && brain->CityUnderAttack() ? platform::TaskStatus::Success
                                                        : platform::TaskStatus::Failure;
}

// Not a plain query. GetVitalCharger is called on a non-const brain and may choose and lock a
// station during the tick, whereas BehaviorConditionHasVitalCharger only reads what is already
// held.
platform::TaskStatus BehaviorConditionGetWorstVital::OnUpdate() {
    SurvivorNPCBrain* brain = Brain();
    return brain != nullptr && brain->GetVitalCharger() != nullptr ? platform::TaskStatus::Success
                                                                   : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorConditionHasVitalCharger::OnUpdate() {
    const SurvivorNPCBrain* brain = Brain();
    return brain != nullptr && brain->HasVitalCharger() ? platform::TaskStatus::Success
                                                        : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorConditionVitalChargerInRange::OnUpdate() {
    const SurvivorNPCBrain* brain = Brain();
    const VitalCharger* charger = brain != nullptr ? brain->CurrentVitalCharger() : nullptr;
    if (charger == nullptr)
        return platform::TaskStatus::Failure;
    // The height difference counts as well. IN_RANGE is compared with the squared distance, so the
    // reach is about 0.316 m: 0.3 m off gives 0.09 and Success, 0.32 m gives 0.1024 and Failure.
    const float distance =
        (brain->transform()->position() - charger->transform()->position()).sqrMagnitude();
    return distance < IN_RANGE ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

platform::TaskStatus BehaviorActionSetTargetPositionToVitalCharger::OnUpdate() {
    SurvivorNPCBrain* brain = Brain();
    return brain != nullptr && brain->SetDestinationToVitalCharger()
               ? platform::TaskStatus::Success
               : platform::TaskStatus::Failure;
}

void BehaviorActionRotationTargetToVitalCharger::Deserialize(platform::TaskReader& reader) {
    // The base reads m_brain; without this call a tree's own brain field would be ignored.
    NPCSurvivorBrainAction::Deserialize(reader);
    reader.Json().Optional("m_speed", m_speed);
}

void BehaviorActionRotationTargetToVitalCharger::OnStart() {
    SurvivorNPCBrain* brain = Brain();
    const VitalCharger* charger = brain != nullptr ? brain->CurrentVitalCharger() : nullptr;
    if (charger == nullptr)
        return;
    // The station's forward is the direction to face, so the survivor ends up parallel to the
    // station rather than looking at it.
    brain->Rotate(platform::Quaternion::LookRotation(charger->transform()->forward()), m_speed,
                  false);
}

void BehaviorActionUseVitalCharger::OnStart() {
    // The flags are cleared before the charger is looked up, so a start without a station leaves
    // m_use false and OnUpdate answers Failure instead of carrying on from an earlier run.
    m_use = false;
    m_finishing = false;
    m_hasAlreadyStoppedAnimation = false;
    SurvivorNPCBrain* brain = Brain();
    VitalCharger* charger = brain != nullptr ? brain->CurrentVitalCharger() : nullptr;
    m_charger = charger;
    if (charger == nullptr)
        return;
    float actionTime = 0.0f;
    std::tie(m_use, actionTime) = brain->UseVitalCharger();
    const float now = platform::Time::time();
    // Both deadlines are scaled times. Started at 100 s with an action time of 5 and an additional
    // time of 2, the use finishes at 105 and the task ends at 107.
    m_finishTime = now + actionTime;
    m_additionalWaitingTime = m_finishTime + charger->AdditionalAnimationTime();
    // Fixed at the start, so a mark set later does not turn a timed use into an open-ended one.
    m_wasHighLighted = charger->IsHighlighted();
}

platform::TaskStatus BehaviorActionUseVitalCharger::OnUpdate() {
    if (!m_use)
        return platform::TaskStatus::Failure;
    SurvivorNPCBrain* brain = Brain();
    const float now = platform::Time::time();
    // The second phase only waits, which keeps FinishVitalAction to one call per run.
    if (m_finishing)
        return now >= m_additionalWaitingTime ? platform::TaskStatus::Success
                                              : platform::TaskStatus::Running;
    const VitalCharger* charger = m_charger.Get();
    if (m_wasHighLighted) {
        // A work place is used while its bench's task runs.
        if (charger != nullptr && charger->IsHighlighted())
            return platform::TaskStatus::Running;
        // The deadline from OnStart was built on the action time, which does not apply here, so
        // the wait is counted from the moment the mark went. A station that no longer exists adds
        // no wait, and Success follows in this same tick.
        m_additionalWaitingTime =
            now + (charger != nullptr ? charger->AdditionalAnimationTime() : 0.0f);
    } else if (now < m_finishTime) {
        // In the timed case the deadline from OnStart stands. With the times 105 and 107, a tick
        // arriving at 105.4 finishes the use and leaves 1.6 s to wait.
        return platform::TaskStatus::Running;
    }
    m_finishing = true;
    m_hasAlreadyStoppedAnimation = true;
    if (brain != nullptr)
        brain->FinishVitalAction(true);
    return now >= m_additionalWaitingTime ? platform::TaskStatus::Success
                                          : platform::TaskStatus::Running;
}

}  // namespace game
