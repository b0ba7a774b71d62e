#include "creatures/GenericAutoRecycleController.h"

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/pools/IPoolInstance.h"
#include "creatures/ISpawnItem.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(GenericAutoRecycleController);

void GenericAutoRecycleController::Awake() {
    for (platform::Component* component : gameObject()->GetComponents<platform::Component>()) {
        if (dynamic_cast<IPoolInstance*>(component) != nullptr) {
            m_poolInstance = component;
            break;
        }
    }
    for (platform::Component* component : gameObject()->GetComponents<platform::Component>()) {
        if (dynamic_cast<ISpawnItem*>(component) != nullptr) {
            m_spawnItem = component;
            break;
        }
    }
}

void GenericAutoRecycleController::Update() {
    const ISpawnItem* item = SpawnItem();
    if (item == nullptr || !item->HasBeenSpawnedBySpawnPoint())
        return;
    if (!m_checkTimer.Update(platform::Time::deltaTime()))
        return;
    const IPoolInstance* instance = PoolInstance();
    if (instance != nullptr && instance->CanBeRecycled())
        RecycleEntityNow(false);
    m_checkTimer.Rewind(false);
}

ISpawnItem* GenericAutoRecycleController::SpawnItem() const {
    return dynamic_cast<ISpawnItem*>(m_spawnItem.Get());
}

IPoolInstance* GenericAutoRecycleController::PoolInstance() const {
    return dynamic_cast<IPoolInstance*>(m_poolInstance.Get());
}

void GenericAutoRecycleController::RecycleEntityNow(bool skipCanBeRecycleCheck) {
    if (!skipCanBeRecycleCheck) {
        const IPoolInstance* instance = PoolInstance();
        if (instance == nullptr || !instance->CanBeRecycled()) {
            platform::Debug::LogWarning("[WARNING] Entity: " + std::string(gameObject()->name()) +
                                        " can't be recycled.");
            return;
        }
    }
    m_checkTimer.SetTime(CHECK_TIME);
    // A snapshot: recycling may switch objects off or hand components back.
    const std::vector<IRecyclable*> recyclables =
        gameObject()->GetComponentsInChildren<IRecyclable>(true);
    for (IRecyclable* recyclable : recyclables)
        recyclable->Recycle(true);
}

}  // namespace game
