#include "creatures/SurvivorNPCBrain.h"

#include "actors/sequences/BaseSequence.h"
#include "needs/VitalCharger.h"
#include "needs/VitalChargerManager.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SurvivorNPCBrain);

SurvivorNPCBrain::SurvivorNPCBrain() = default;
SurvivorNPCBrain::~SurvivorNPCBrain() = default;

void SurvivorNPCBrain::Awake() {
    m_vitalsStateController = GetComponent<VitalStatesNPCController>();
    NPCBrain::Awake();
}

void SurvivorNPCBrain::OnDisable() {
    if (m_currentCurrentVitalCharger)
        FinishVitalAction(false);
    NPCBrain::OnDisable();
}

void SurvivorNPCBrain::BindTree() {
    NPCBrain::BindTree();
    if (platform::BehaviorTree* tree = BehaviorTree())
        if (auto storage =
                tree->Variables().Find<platform::Ref<SurvivorNPCBrain>>(SURVIVOR_BRAIN_VARIABLE);
            storage && storage->Get() != this)
            *storage = this;
}

VitalStatesNPCController* SurvivorNPCBrain::VitalsStateController() const {
    if (!m_vitalsStateController)
        return GetComponent<VitalStatesNPCController>();
    return m_vitalsStateController.Get();
}

void SurvivorNPCBrain::ToggleCityUnderAttack(bool underAttack) {
    m_cityUnderAttack = underAttack;
    // Through the whole finish, so the need does not stay paused and the
    // manager forgets the hold.
    if (underAttack && m_currentCurrentVitalCharger)
        FinishVitalAction(false);
}

VitalCharger* SurvivorNPCBrain::CurrentVitalCharger() const {
    return m_currentCurrentVitalCharger.Get();
}

void SurvivorNPCBrain::SetCurrentVitalCharger(VitalCharger* charger) {
    m_currentCurrentVitalCharger = charger;
    m_hasVitalCharger = charger != nullptr;
}

VitalCharger* SurvivorNPCBrain::GetVitalCharger() {
    if (VitalCharger* held = CurrentVitalCharger())
        return held;
    VitalChargerManager* manager = VitalChargerManager::Instance();
    VitalStatesNPCController* vitals = VitalsStateController();
    VitalStateTypes wanted = VitalStateTypes::None;
    if (manager != nullptr && manager->IsFreeHighlightedVitalChargers()) {
        SetCurrentVitalCharger(manager->GetFreeHighlightedVitalCharger(this));
    } else {
        wanted = vitals != nullptr ? vitals->GetWorstVital() : VitalStateTypes::None;
        SetCurrentVitalCharger(manager != nullptr && wanted != VitalStateTypes::None
                                   ? manager->GetVitalCharger(wanted, this)
                                   : nullptr);
    }
    if (VitalCharger* charger = CurrentVitalCharger())
        charger->Lock(this);
    else if (wanted != VitalStateTypes::None && vitals != nullptr)
        vitals->RefillValueToVitalState(wanted, 1.0f);
    return CurrentVitalCharger();
}

bool SurvivorNPCBrain::SetDestinationToVitalCharger() {
    const VitalCharger* charger = CurrentVitalCharger();
    if (charger == nullptr)
        return false;
    DesiredPosition = charger->transform()->position();
    return true;
}

std::pair<bool, float> SurvivorNPCBrain::UseVitalCharger() {
    VitalCharger* charger = CurrentVitalCharger();
    if (charger == nullptr)
        return {false, 0.0f};
    const std::pair<bool, float> use = charger->Use(this);
    if (use.first) {
        BaseSequence* playing = nullptr;
        TryPlaySimpleAnimation(charger->SurvivorAnimatorStateOnUse(), playing, true,
                               charger->SurvivorAnimatorStopTrigger());
        if (VitalStatesNPCController* vitals = VitalsStateController())
            vitals->PauseVitalStates(charger->VitalType(), true);
    }
    return use;
}

void SurvivorNPCBrain::FinishVitalAction(bool completed) {
    VitalCharger* charger = CurrentVitalCharger();
    if (charger != nullptr)
        if (VitalStatesNPCController* vitals = VitalsStateController())
            vitals->PauseVitalStates(charger->VitalType(), false);
    SetCurrentVitalCharger(nullptr);
    StopSimpleAnimation(false);
    VitalChargerManager* manager = VitalChargerManager::InstanceIfAny();
    if (manager != nullptr && manager->GetLockedVitalCharger(this) != nullptr)
        manager->FreeVitalCharger(this, completed);
    else if (charger != nullptr && charger->WhoLockedMe() == this)
        // No manager keeps the hold: the station itself is still locked.
        charger->Unlock(completed);
}

void SurvivorNPCBrain::AddVital(VitalStateTypes type, float quantity) {
    if (VitalStatesNPCController* vitals = VitalsStateController())
        vitals->AddValueToVitalState(type, quantity);
}

}  // namespace game
