/*
 * Finds or creates the component that hosts routines and remembers it in a weak handle. Instance
 * tries the registered one, then the loaded scenes, then a new object, and OnDestroy drops the
 * registration.
 */
#include "core/timing/RoutineManager.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(RoutineManager);

namespace {

// A weak handle, so a reset engine never leaves a dangling registration.
platform::Ref<RoutineManager> s_instance;

// An object marked for destruction can still be reached, so the component and its game object are
// both checked before either is handed out.
bool IsLive(const RoutineManager* manager) {
    return manager != nullptr && !manager->IsPendingDestroy() &&
           !manager->gameObject()->IsPendingDestroy();
}

RoutineManager* FindInLoadedScenes() {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            RoutineManager* found = root->GetComponentInChildren<RoutineManager>();
            if (IsLive(found))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

RoutineManager* RoutineManager::Instance() {
    if (RoutineManager* registered = s_instance.Get(); IsLive(registered))
        return registered;
    RoutineManager* manager = FindInLoadedScenes();
    if (manager == nullptr)
        manager = platform::GameObject::Create("RoutineManager")->AddComponent<RoutineManager>();
    // Registers a found manager as well as a new one, so later calls skip the scene search.
    s_instance = manager;
    return manager;
}

void RoutineManager::OnDestroy() {
    // A manager that is not the registered one, such as one already replaced, must not clear its
    // successor's registration.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
