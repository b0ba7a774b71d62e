// The spawn point of any pooled world entity whose object answers
// ISpawnItem (scenario objects such as explosive barrels): takes a free
// instance from the item's pool (or loads one), places it, and counts as
// used up when the entity's saved record says so.
#pragma once

#include "creatures/BaseSpawnPoint.h"
#include "platform/object/Object.h"

namespace game {

class ISpawnItem;

class GenericSpawnPoint : public BaseSpawnPoint {
public:
    // With a survivor near: adopts the networked entity of the local id, or
    // takes a pooled instance, or loads one (triggers while it loads are
    // ignored). An instance whose record says it is used up goes straight
    // back to its pool.
    void SpawnPointTriggered(const Survivors& nearSurvivors,
                             LevelConfigData* levelConfigData) override;
    // The entity's own networked record, then the saved record of the
    // local id; false, with an error, without a spawned item.
    bool IsConsumed(LevelConfigData* levelConfigData) override;
    bool InUse() const override;
    // Every item.
    bool IsCompatibleWithItem(const GameItemSO* /*spawnItem*/) const override { return true; }
    // Deactivates the point and gives its entity back to its pool.
    void DisableSpawnPoint() override;

    ISpawnItem* SpawnedItem() const;

private:
    void TakeInstance(platform::GameObject* instance, bool alreadySpawned);
    void RecycleSpawnedItem();

    platform::Ref<platform::Component> m_spawnedItem;
};

}  // namespace game
