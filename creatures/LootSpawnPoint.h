// The spawn point of a loot container: when a survivor comes near, it adopts
// the live networked container of its local id or creates one from the loot
// bootstrap, with the options' loot when they name any. Never used up: a
// container is made again each time and its content comes from its own
// saved state.
#pragma once

#include "creatures/BaseSpawnPoint.h"
#include "creatures/SpawnPointOptions.h"
#include "needs/LootableInventory.h"
#include "platform/core/Event.h"
#include "platform/object/Object.h"

namespace game {

class LootInitBootstrap;

class LootSpawnPoint : public BaseSpawnPoint {
public:
    // With a survivor near and the container not out (nor still being
    // created): adopts or creates it.
    void SpawnPointTriggered(const Survivors& nearSurvivors,
                             LevelConfigData* levelConfigData) override;
    bool IsConsumed(LevelConfigData* /*levelConfigData*/) override { return false; }
    // The container exists and is active.
    bool InUse() const override;
    // Loot.
    bool IsCompatibleWithItem(const GameItemSO* spawnItem) const override;
    // Deactivates the point, then recycles the container.
    void DisableSpawnPoint() override;
    // Inside a near zone, or while its container exists.
    bool IgnoreForAutoplay() const override;

    LootSpawnPointOptions& Options() { return m_options; }
    bool DisableIfEmpty() const { return m_disableIfEmpty; }
    void SetDisableIfEmpty(bool value) { m_disableIfEmpty = value; }
    // The container out for this point; null when none.
    platform::GameObject* LootableEntity() const;
    LootableInventory* GetLootableInventory() const { return m_lootableInventory.Get(); }

    // "m_disableIfEmpty", "m_options" (LootSpawnPointOptions) besides the
    // point's fields.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void LootCreated(bool success, LootInitBootstrap* bootstrap);
    void TakeEntity(platform::GameObject* entity);
    void AssignInventory(platform::GameObject* entity);

    bool m_disableIfEmpty = false;
    LootSpawnPointOptions m_options;
    platform::Ref<platform::GameObject> m_lootableEntity;
    platform::Ref<LootableInventory> m_lootableInventory;
    platform::ScopedConnection m_inventoryConnection;
};

}  // namespace game
