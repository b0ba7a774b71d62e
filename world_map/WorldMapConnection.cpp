#include "world_map/WorldMapConnection.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WorldMapConnection);
REGISTER_COMPONENT(SceneConnectionManager);

void SceneConnectionManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void SceneConnectionManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
