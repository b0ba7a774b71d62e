/*
 * Keeps a single weather manager registered in m_instance: Awake takes the empty place or destroys
 * the newcomer's object, and OnDestroy gives the place up.
 */
#include "presentation/WeatherManager.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WeatherManager);

WeatherManager* WeatherManager::Instance() {
    if (WeatherManager* instance = m_instance.Get())
        return instance;
    platform::GameObject* go = platform::GameObject::Create("Weather Manager");
    return go->AddComponent<WeatherManager>();
}

void WeatherManager::Awake() {
    WeatherManager* registered = m_instance.Get();
    if (registered == nullptr) {
        m_instance = this;
        return;
    }
    if (registered != this)
        platform::Object::Destroy(gameObject());
}

void WeatherManager::OnDestroy() {
    // A rejected duplicate is destroyed too; without this check it would unregister the real
    // manager.
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

}  // namespace game
