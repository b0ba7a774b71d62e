/*
 * Keeps a wall's door in step with its placed record: setup carries the destroyed flag from record
 * to door, while repair clears it in both and refills health.
 */
#include "city/Wall.h"

#include "city/CityData.h"
#include "combat/HealthComponent.h"
#include "needs/BasicDoorController.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Wall);

// Looked up afresh on each call; callers test for null, since a wall may have no door.
BasicDoorController* Wall::Door() const {
    return gameObject()->GetComponentInChildren<BasicDoorController>(true);
}

void Wall::InitializeDoor() {
    if (m_data == nullptr)
        return;
    if (BasicDoorController* door = Door()) {
        door->Initialize(m_data);
        door->SetDoorDestroyed(m_data->m_isDestroyed);
    }
}

void Wall::Repair() {
    if (m_data != nullptr)
        m_data->m_isDestroyed = false;
    if (auto* health = GetComponent<HealthComponent>())
        health->RefillHealth();
    if (BasicDoorController* door = Door())
        door->SetDoorDestroyed(false);
    Refresh();
}

}  // namespace game
