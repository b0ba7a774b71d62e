#include "core/util/MasterGameplayRoot.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MasterGameplayRoot);

void MasterGameplayRoot::Awake() {
    if (Instance() == nullptr) {
        s_instance = this;
        platform::GameObject::DontDestroyOnLoad(gameObject());
        return;
    }
    platform::Debug::LogError(
        "[ERROR] Can't exist two MasterGameplayPrefab in the scene. One will be destroyed");
    platform::Object::Destroy(gameObject());
}

void MasterGameplayRoot::OnDestroy() {
    if (Instance() == this)
        s_instance.Reset();
}

}  // namespace game
