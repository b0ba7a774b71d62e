/*
 * Holds up to one selected enemy for the main survivor and shows its info panel. Callers go
 * through static functions that forward to the registered instance, while Update ages and checks
 * the selection. A priority target and an automatic one have separate references and flags, and
 * setting the first drops the second. The flags are kept beside the references because a reference
 * can turn null when its object is destroyed, and the checks then bring the flag back in line.
 */
#include "player/AutoTargetSelector.h"

#include <limits>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"

namespace game {

REGISTER_COMPONENT(AutoTargetSelector);

namespace {

// The slack beyond MAX_DISTANCE² before a selected target is let go, so that
// a target on the edge of the pick range does not flicker.
constexpr float SQR_DISTANCE_TOLERANCE = 5.0f;

// Looked up at the moment of use, so a target without the panel component can be selected and
// simply shows nothing.
EnemyEntityInfoController* InfoOf(const DamageTarget* target) {
    return target != nullptr ? target->GetComponent<EnemyEntityInfoController>() : nullptr;
}

}  // namespace

void AutoTargetSelector::Awake() {
    // A later selector stays unregistered; the static calls do not reach it, so it gets no main
    // survivor and its Update returns at once.
    if (m_instance)
        return;
    m_instance = this;
    m_sqrMaxDistance = MAX_DISTANCE * MAX_DISTANCE;
}

void AutoTargetSelector::OnDestroy() {
    // A selector that was never registered must not take the registered one down with it.
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

Survivor* AutoTargetSelector::MainPlayer() const {
    return m_mainPlayer.Get();
}

DamageTarget* AutoTargetSelector::PriorityTarget() const {
    return m_priorityTarget.Get();
}

DamageTarget* AutoTargetSelector::AutoSelectedTarget() const {
    return m_autoSelectedTarget.Get();
}

void AutoTargetSelector::SetMainPlayer(Survivor* survivor) {
    if (AutoTargetSelector* selector = m_instance.Get())
        selector->m_mainPlayer = survivor;
}

void AutoTargetSelector::SetPriorityTarget(DamageTarget* target, bool autoDisableAfterSomeTime) {
    if (AutoTargetSelector* selector = m_instance.Get())
        selector->SetPriority(target, autoDisableAfterSomeTime);
}

void AutoTargetSelector::ClearTarget(DamageTarget* target) {
    if (AutoTargetSelector* selector = m_instance.Get())
        selector->Clear(target);
}

void AutoTargetSelector::SetPriority(DamageTarget* target, bool autoDisableAfterSomeTime) {
    if (target == nullptr)
        return;
    // The timer is handled before the same-target return below, so a repeated hit on the current
    // target still extends its time.
    if (autoDisableAfterSomeTime)
        m_priorityTargetTimer.Rewind(false);
    else
        m_priorityTargetTimer.SetTime(std::numeric_limits<float>::max());
    if (m_priorityTarget.Get() == target)
        return;
    m_priorityTarget = target;
    // With the automatic choice forgotten, the two selections do not compete for the panel, and
    // the picks start afresh once the priority target is gone.
    m_autoSelectedTarget.Reset();
    m_autoTargetSet = false;
    m_priorityTargetSet = true;
    ShowTargetInfo();
}

void AutoTargetSelector::Clear(DamageTarget* target) {
    if (target == nullptr)
        return;
    if (m_priorityTarget.Get() == target) {
        m_priorityTarget.Reset();
        m_priorityTargetSet = false;
    } else if (m_autoSelectedTarget.Get() == target) {
        m_autoSelectedTarget.Reset();
        m_autoTargetSet = false;
    } else {
        // An unselected target leaves here, before the panel code, so clearing it does not stop a
        // panel.
        return;
    }
    if (EnemyEntityInfoController* info = InfoOf(target))
        GameUiEntityInfoDrawer::StopEntityInfo(info);
}

void AutoTargetSelector::ShowTargetInfo() {
    EnemyEntityInfoController* info = nullptr;
    if (m_priorityTargetSet)
        info = InfoOf(m_priorityTarget.Get());
    else if (m_autoTargetSet)
        info = InfoOf(m_autoSelectedTarget.Get());
    if (info != nullptr)
        GameUiEntityInfoDrawer::ShowEntityInfo(info);
}

void AutoTargetSelector::CheckIfTargetIsValid(bool priorityTarget) {
    DamageTarget* target = priorityTarget ? m_priorityTarget.Get() : m_autoSelectedTarget.Get();
    if (target == nullptr) {
        // A selected target whose object is gone would otherwise hold the
        // selection (and, as the priority target, stop the automatic picks)
        // for good.
        (priorityTarget ? m_priorityTargetSet : m_autoTargetSet) = false;
        return;
    }
    const Survivor* survivor = m_mainPlayer.Get();
    // The limit is 49 + 5 = 54 square metres, about 7.35 m: at 7.3 m (53.29) the target stays, at
    // 7.4 m (54.76) it goes. Without a survivor, death alone ends the selection.
    const bool tooFar =
        survivor != nullptr &&
        (target->transform()->position() - survivor->transform()->position()).sqrMagnitude() >
            m_sqrMaxDistance + SQR_DISTANCE_TOLERANCE;
    if (target->IsDead() || tooFar)
        Clear(target);
}

DamageTarget* AutoTargetSelector::PickTarget(const Survivor& survivor) const {
    DamageManager* manager = DamageManager::Instance();
    if (manager == nullptr)
        return nullptr;
    const platform::Transform* body = survivor.transform();
    const platform::Vector3 origin = body->position();
    DamageTarget* pick = nullptr;
    const std::vector<DamageTarget*>* targets = nullptr;
    // The cone ahead is asked first; the search all around runs just when the cone gives no pick,
    // so an enemy ahead wins over a nearer one behind.
    if (manager->GetDamageTargetsInAngle(origin, body->forward(), ANGLE, ANGLE_CLOSEST_DISTANCE,
                                         MAX_DISTANCE, survivor.DoDamageTo(), targets))
        manager->GetTargetInClosestAngle(targets, origin, body->forward(), MAX_DISTANCE, pick);
    if (pick == nullptr)
        manager->GetDamageTargetsInArea(origin, MAX_DISTANCE, survivor.DoDamageTo(), targets, pick,
                                        survivor.gameObject(), false, false);
    return pick;
}

void AutoTargetSelector::Update() {
    const Survivor* survivor = m_mainPlayer.Get();
    if (survivor == nullptr)
        return;
    if (m_priorityTargetSet) {
        // A true result means the time ran out; until then the target is checked for death and
        // distance on each frame.
        if (m_priorityTargetTimer.Update(platform::Time::deltaTime()))
            Clear(m_priorityTarget.Get());
        else
            CheckIfTargetIsValid(true);
        // An expired target whose object is gone leaves nothing to clear.
        if (!m_priorityTarget)
            m_priorityTargetSet = false;
        // Automatic picking waits while a priority target is held, and also on the frame that
        // drops it; m_nextCheck stands still meanwhile, so the next frame may pick at once.
        return;
    }
    const float now = platform::Time::time();
    if (now < m_nextCheck)
        return;
    DamageTarget* pick = PickTarget(*survivor);
    // A null pick does not drop the current target: an enemy that stepped just outside the pick
    // range is kept until the check with its slack lets it go.
    if (pick != nullptr && pick != m_autoSelectedTarget.Get()) {
        m_autoSelectedTarget = pick;
        m_autoTargetSet = true;
        ShowTargetInfo();
    } else {
        CheckIfTargetIsValid(false);
    }
    m_nextCheck = now + DELTA_TIME;
}

}  // namespace game
