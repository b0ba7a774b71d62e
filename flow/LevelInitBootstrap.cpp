#include "flow/LevelInitBootstrap.h"

#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntities.h"

namespace game {

REGISTER_COMPONENT(LevelInitBootstrap);

void LevelInitBootstrap::Awake() {
    if (s_active)
        return;
    s_active = this;
    ServerEntities::SetLocalEntityStorage(&m_levelData);
}

void LevelInitBootstrap::OnDestroy() {
    if (s_active != this)
        return;
    s_active.Reset();
    if (ServerEntities::LocalEntityStorage() == &m_levelData)
        ServerEntities::SetLocalEntityStorage(nullptr);
}

}  // namespace game
