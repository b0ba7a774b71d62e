#include "flow/SceneInitBootstrap.h"

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {

void SceneInitBootstrap::Awake() {
    if (!s_instance) {
        s_instance = this;
        return;
    }
    if (s_instance == this)
        return;
    platform::Debug::LogError(platform::Format(
        "[ERROR] Can't exist more than a single instance of {0} - {1} in the scene. Destroying "
        "this one",
        BootstrapTypeName(), ObjectName()));
    platform::Object::Destroy(gameObject());
}

void SceneInitBootstrap::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

}  // namespace game
