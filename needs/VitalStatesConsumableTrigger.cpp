#include "needs/VitalStatesConsumableTrigger.h"

#include "actors/stats/ActorStatModule.h"
#include "needs/ConditionController.h"
#include "needs/SurvivorModifiersListener.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalStatesConsumableTrigger);

VitalStatesController* PlayerVitalStatesController(const platform::Collider* other) {
    if (other == nullptr || other->gameObject() == nullptr ||
        !other->gameObject()->CompareTag("Player"))
        return nullptr;
    const auto* listener = other->gameObject()->GetComponent<SurvivorModifiersListener>();
    if (listener == nullptr)
        return nullptr;
    // The listener knows the controller once the survivor is initialised;
    // before that the survivor's own controller is the same one.
    VitalStatesController* vitals = listener->VitalStatesController();
    return vitals != nullptr ? vitals : other->gameObject()->GetComponent<VitalStatesController>();
}

void VitalStatesConsumableTrigger::OnTriggerEnter(platform::Collider* other) {
    // The zone goes at the end of the frame; a second contact meanwhile must
    // not apply it again.
    if (m_consumed)
        return;
    VitalStatesController* vitals = PlayerVitalStatesController(other);
    if (vitals == nullptr)
        return;
    m_consumed = true;
    for (const VitalStateConsumable& consumable : m_vitalStateConsumables)
        vitals->AddValueToVitalState(consumable);
    platform::Object::Destroy(gameObject());
}

void VitalStatesConsumableTrigger::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_vitalStateConsumables", m_vitalStateConsumables, false);
}

}  // namespace game
