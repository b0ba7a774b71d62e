/*
 * Waits frame by frame until the game's initialisation is idle, then asks once for a player and
 * switches itself off. The creation reports back through a callback, which does the placing.
 */
#include "devtools/debug/DummyPlayerSpawner.h"

#include "flow/GameInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DummyPlayerSpawner);

void DummyPlayerSpawner::Update() {
    if (m_playerCreated || GameInitBootstrap::IsInitRunning())
        return;
    m_playerCreated = true;
    // The callback may run after the spawner is gone, so it holds a reference that then reads as
    // null instead of a bare pointer. The player then stays where it was created.
    const platform::Ref<platform::Transform> spawnPoint(transform());
    PlayerInitBootstrap::CreatePlayer(m_serializablePlayerData, true,
                                      PlayerInitBootstrap::InitMode::All,
                                      [spawnPoint](bool success, InitBootstrap* bootstrap) {
                                          platform::Transform* at = spawnPoint.Get();
                                          if (!success || bootstrap == nullptr || at == nullptr)
                                              return;
                                          bootstrap->transform()->SetPosition(at->position());
                                      });
    SetEnabled(false);
}

}  // namespace game
