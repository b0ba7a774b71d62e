#include "flow/SceneInitBootstrap.h"

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/ServerEntities.h"

namespace game {

void SceneInitBootstrap::Awake() {
    if (!s_instance) {
        s_instance = this;
        // The match may send entity records before the first of the scene's
        // entities registers (a join, a host's update): the registry has to
        // hear them from the scene's start to keep them pending.
        ServerEntities::ListenToSession();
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
