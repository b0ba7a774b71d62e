#include "creatures/GenericAutoRecycleController.h"

#include <string>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/pools/IPoolInstance.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GenericAutoRecycleController);

void GenericAutoRecycleController::Awake() {
    for (platform::Component* component : gameObject()->GetComponents<platform::Component>()) {
        if (dynamic_cast<IPoolInstance*>(component) != nullptr) {
            m_poolInstance = component;
            break;
        }
    }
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
