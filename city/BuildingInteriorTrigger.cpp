/*
 * Passes a survivor's entering and leaving of the volume on to the owning building, and ignores
 * other colliders and events that come while no owner is set.
 */
#include "city/BuildingInteriorTrigger.h"

#include "flow/LevelTriggers.h"
#include "flow/ScenarioBuilding.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BuildingInteriorTrigger);

namespace {

bool IsSurvivor(const platform::Collider* other) {
    // Either place is enough, since a survivor's collider may sit on a child object of the rigid
    // body.
    return SurvivorOnObject(other) != nullptr || SurvivorOnRigidbody(other) != nullptr;
}

}  // namespace

void BuildingInteriorTrigger::OnTriggerEnter(platform::Collider* other) {
    if (m_owner && IsSurvivor(other))
        m_owner->AddTrigger(this);
}

void BuildingInteriorTrigger::OnTriggerExit(platform::Collider* other) {
    if (m_owner && IsSurvivor(other))
        m_owner->RemoveTrigger(this);
}

}  // namespace game
