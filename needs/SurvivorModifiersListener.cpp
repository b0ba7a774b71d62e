/*
 * Carries changes both ways between a survivor's needs and its stats and conditions. A need's
 * status event swaps the modifiers and the condition held for that need, while a stat's modifier
 * event sets the rate multiplier of hunger or thirst. Initialize has to come first, as it stores
 * the components the handlers use and makes both subscriptions, which OnDestroy ends.
 */
#include "needs/SurvivorModifiersListener.h"

#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "needs/ConditionController.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SurvivorModifiersListener);

SurvivorModifiersListener::SurvivorModifiersListener() = default;
SurvivorModifiersListener::~SurvivorModifiersListener() = default;

void SurvivorModifiersListener::Initialize(BasicDamageTarget* damageTarget,
                                           game::ActorStatModule* actorStats,
                                           game::VitalStatesController* vitalStatesController,
                                           game::ConditionController* conditionController) {
    // While the flag is set, a repeated call neither replaces the components nor subscribes a
    // second time.
    if (m_initialized)
        return;
    m_basicDamageTarget = damageTarget;
    m_actorStatModule = actorStats;
    m_vitalStatesController = vitalStatesController;
    m_conditionController = conditionController;
    if (actorStats != nullptr)
        actorStats->ModifiersChanged().Subscribe(
            this, &SurvivorModifiersListener::ActorStatModuleOnModifiersChanged);
    if (vitalStatesController != nullptr)
        vitalStatesController->VitalStateStatusUpdated.Subscribe(
            this, &SurvivorModifiersListener::VitalStateStatusTypeChanged);
    m_initialized = true;

    if (actorStats == nullptr)
        return;
    // The event reports only later changes, so the current totals are pushed once here. A thirst
    // stat already at 1.5 would otherwise have no effect until its next change. The controller
    // must be stored by now, because ApplyMultiplierToVital reads it.
    m_thirstMultiplier = actorStats->GetActorStat(ActorStatTypes::ThirstMultiplier, true);
    if (m_thirstMultiplier != nullptr)
        ApplyMultiplierToVital(VitalStateTypes::Thirst, m_thirstMultiplier->TotalValue());
    m_hungerMultiplier = actorStats->GetActorStat(ActorStatTypes::HungerMultiplier, true);
    if (m_hungerMultiplier != nullptr)
        ApplyMultiplierToVital(VitalStateTypes::Hungry, m_hungerMultiplier->TotalValue());
}

void SurvivorModifiersListener::ActorStatModuleOnModifiersChanged(ActorStat& stat) {
    switch (stat.ActorStatType()) {
        case ActorStatTypes::ThirstMultiplier:
            // The stat's total is passed, not the difference, so a repeated event just sets the
            // same multiplier again.
            ApplyMultiplierToVital(VitalStateTypes::Thirst, stat.TotalValue());
            break;
        case ActorStatTypes::HungerMultiplier:
            ApplyMultiplierToVital(VitalStateTypes::Hungry, stat.TotalValue());
            break;
        default:
            break;
    }
}

void SurvivorModifiersListener::VitalStateStatusTypeChanged(VitalState* need) {
    if (need == nullptr)
        return;
    ApplyModifiers(need);
    ApplyCondition(need);
}

void SurvivorModifiersListener::ApplyMultiplierToVital(VitalStateTypes type, float multiplier) {
    if (game::VitalStatesController* vitals = m_vitalStatesController.Get())
        vitals->SetMultiplierRatioPerSecond(type, multiplier);
}

void SurvivorModifiersListener::ApplyModifiers(VitalState* need) {
    std::vector<ActorStatModifierPtr> modifiers = need->GetModifiers();
    if (game::ActorStatModule* stats = m_actorStatModule.Get()) {
        // A copy: adding may notify listeners that read the need.
        const std::vector<ActorStatModifierPtr> previous = need->ModifiersCurrentlyApplied();
        // The old set leaves before the new one joins. If A was applied and the current state
        // gives A and B, A is removed and then both are added, so A counts once.
        if (!previous.empty())
            stats->RemoveModifiers(previous);
        if (!modifiers.empty())
            stats->AddModifiers(modifiers, ActorStatModifierType::Default);
    }
    // Runs even without a stat module, and comes last because the move empties the local list.
    need->UpdateCurrentModifierApplied(std::move(modifiers));
}

void SurvivorModifiersListener::ApplyCondition(VitalState* need) {
    const Condition next = need->GetCondition();
    ConditionTypes raised = ConditionTypes::None;
    // An entry in the map wins over the need's own record, even when it is None, in which case
    // nothing is removed. If this listener added A and a reset then recorded B on the need, A is
    // the one taken off. The need's record is used only until the first entry exists.
    if (const auto added = m_conditionsAdded.find(need->VitalStateType());
        added != m_conditionsAdded.end())
        raised = added->second;
    else if (const Condition* applied = need->ConditionCurrentlyApplied())
        raised = applied->ConditionType();

    game::ConditionController* conditions = m_conditionController.Get();
    // Removal comes before the addition: when both types are the same, the reverse order could
    // take off the condition just added.
    if (conditions != nullptr && raised != ConditionTypes::None)
        conditions->RemoveCondition(raised, true, false);
    const ConditionTypes nextType = next.ConditionType();
    if (conditions != nullptr && nextType != ConditionTypes::None)
        conditions->AddCondition(next, -1, true);
    m_conditionsAdded[need->VitalStateType()] = nextType;
    need->UpdateCurrentConditionApplied(next);
}

void SurvivorModifiersListener::Recycle(bool /*recycleAll*/) {
    // The handlers don't read this flag, so events arriving before the next Initialize are still
    // applied. The map is kept too, which lets the next status change remove a condition added
    // earlier.
    m_initialized = false;
}

void SurvivorModifiersListener::OnDestroy() {
    // Both subscriptions were made with this object's pointer, so they must end before it goes. A
    // component that is already gone yields null and is skipped.
    if (game::VitalStatesController* vitals = m_vitalStatesController.Get())
        vitals->VitalStateStatusUpdated.Unsubscribe(
            this, &SurvivorModifiersListener::VitalStateStatusTypeChanged);
    if (game::ActorStatModule* stats = m_actorStatModule.Get())
        stats->ModifiersChanged().Unsubscribe(
            this, &SurvivorModifiersListener::ActorStatModuleOnModifiersChanged);
}

}  // namespace game
