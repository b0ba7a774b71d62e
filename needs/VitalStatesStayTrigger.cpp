/*
 * Turns a stay in a trigger volume into need changes: entry unpauses and charges the needs whose
 * protection falls short, exit pauses and refills the listed ones. Both handlers get the vitals
 * from the collider and do nothing when that yields null.
 */
#include "needs/VitalStatesStayTrigger.h"

#include "needs/VitalStatesConsumableTrigger.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalStatesStayTrigger);

void VitalStatesStayTrigger::OnTriggerEnter(platform::Collider* other) {
    VitalStatesController* vitals = PlayerVitalStatesController(other);
    if (vitals == nullptr)
        return;
    for (const VitalStateConsumable& consumable : m_vitalStateConsumables) {
        // The zone names needs the survivor has; a missing one is only logged.
        VitalState* need = vitals->GetVitalState(consumable.VitalStateType());
        // Equal levels count as protected: with an entry level of 2, a need at level 2 is skipped
        // and one at level 1 runs.
        if (need == nullptr || need->VitalStateLevel() >= consumable.VitalStateLevel())
            continue;
        need->SetPause(false);
        vitals->AddValueToVitalState(consumable);
    }
}

void VitalStatesStayTrigger::OnTriggerExit(platform::Collider* other) {
    VitalStatesController* vitals = PlayerVitalStatesController(other);
    if (vitals == nullptr)
        return;
    for (const VitalStateConsumable& consumable : m_vitalStateConsumables) {
        // Exit does not test the level, so a need that entry skipped is paused and refilled too.
        if (VitalState* need = vitals->GetVitalState(consumable.VitalStateType())) {
            need->SetPause(true);
            need->Refill(1.0f);
        }
    }
}

void VitalStatesStayTrigger::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_vitalStateConsumables", m_vitalStateConsumables, false);
}

}  // namespace game
