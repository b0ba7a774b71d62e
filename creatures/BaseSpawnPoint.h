// A place in a mission level where one item (a creature, a chest, a gather
// source, any spawnable entity) is brought to life: the level bootstrap
// numbers the chosen points, and each creates or adopts its object when the
// first survivor comes near. Everything that identifies a point (its local
// id, its seed) comes from that number, so a reloaded level gives every
// point the same id and the same saved state.
#pragma once

#include <string>
#include <vector>

#include "core/grid/GridEntity.h"
#include "creatures/ILevelObject.h"
#include "creatures/SerializableSpawnItems.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace game {

class GameItemSO;
class SpawnPointsArea;
class Survivor;
struct MatchEntityData;

class BaseSpawnPoint : public GridEntity, public ILevelObject {
public:
    using CategoryLimits = SerializableSpawnItems::CategoryLimits;
    using ItemLimits = SerializableSpawnItems::ItemLimits;
    using Survivors = std::vector<platform::Ref<Survivor>>;

    // Refused, with a log line, when already initialized, without an item to
    // spawn or with area data but no area. Otherwise fixes index, seed and
    // local id for the level, files the point in its grid cell (which may
    // already report survivors near) and renames its object.
    void Initialize(int index, const MissionConfig* missionConfig, MissionData* missionData,
                    LevelConfigData* levelConfigData) override;
    bool IsInitialized() const override { return m_initialized; }

    // Lets the point act for the survivors already near; the level bootstrap
    // calls it once right after Initialize.
    void CheckTriggerWithPlayer();

    // The key of the point's saved state and networked entity: the capital
    // letters of the item's id name and the index ("WL12" for Wood1Log at 12).
    // Empty before initialization.
    const std::string& GetLocalId();

    // Chooses the item from the point's own list with r for both the entry
    // and the pack draw, unless an item is set already. A list that the
    // limits exhaust disables the point. True when the point has an item.
    bool SelectItemToSpawn(float randomValue01, const CategoryLimits& categoryLimits,
                           const ItemLimits& itemLimits);

    // The point's rotation, or with RandomRotation its X and Z angles and a
    // yaw in [0, 360] drawn from the engine's stream seeded with the point's
    // seed (the stream is left in that state).
    platform::Quaternion GetRotation();

    // The area it belongs to; not owned, may be null.
    void SetArea(const SpawnPointsArea* area) { m_area = area; }
    const SpawnPointsArea* Area() const { return m_area; }

    // Deactivates the point's object; kinds also recycle what they created.
    virtual void DisableSpawnPoint();
    // Automatic play leaves the point alone.
    virtual bool IgnoreForAutoplay() const { return false; }

    // What the kinds decide: whether to create (or adopt) for the survivors
    // near now, whether the level state says their thing is used up, whether
    // their object is out in the level, and which items they can spawn.
    virtual void SpawnPointTriggered(const Survivors& nearSurvivors,
                                     LevelConfigData* levelConfigData) = 0;
    virtual bool IsConsumed(LevelConfigData* levelConfigData) = 0;
    virtual bool InUse() const = 0;
    virtual bool IsCompatibleWithItem(const GameItemSO* spawnItem) const = 0;

    // The position unchanged unless the point sticks to the floor; then the
    // floor below it (a ray from 10 m above, 30 m long), or the position with
    // an error when there is none.
    platform::Vector3 GetFloorPosition(platform::Vector3 currentPosition,
                                       platform::LayerMask floorLayer) const;
    // The item, unless the point is not guaranteed and a reached limit of
    // its category or id excludes it (null then).
    const GameItemSO* GetFixedSpawnItem(const GameItemSO* fixedItemSO,
                                        const CategoryLimits& categoryLimits,
                                        const ItemLimits& itemLimits) const;

    // "{object} Parent: {parent}"
    std::string ToString() const;

    bool UseAreaData() const { return m_useAreaData; }
    SerializableSpawnItems& SpawnItems() { return m_spawnItems; }
    bool RandomRotation() const { return m_randomRotation; }
    void SetRandomRotation(bool value) { m_randomRotation = value; }
    bool GuaranteeSpawn() const { return m_guaranteeSpawn; }
    // The index the level gave it; -1 before.
    int Index() const { return m_index; }
    int SpawnPointSeed() const { return m_spawnPointSeed; }
    void SetSpawnPointSeed(int seed) { m_spawnPointSeed = seed; }
    const GameItemSO* ItemToSpawn() const { return m_itemToSpawn; }
    void SetItemToSpawn(const GameItemSO* item) { m_itemToSpawn = item; }
    LevelConfigData* LevelData() const { return m_levelConfigData; }
    MissionData* GetMissionData() const { return m_missionData; }
    const Survivors& NearSurvivors() const { return m_nearSurvivors; }
    bool IsLoadingAsset() const { return m_isLoadingAsset; }

    void OnEnterNearZone(IGridEntity* owner) override;
    void OnExitNearZone(IGridEntity* owner) override;
    void OnApplicationQuit() override { m_appIsQuitting = true; }

    // The grid entity's fields and "m_useAreaData", "m_spawnItems"
    // (SerializableSpawnItems), "m_randomRotation", "m_guaranteeSpawn",
    // "m_stickToFloor", "m_showLabel", "m_itemToSpawn" (an item's key), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

    // The item this point spawns; not owned (a definition asset), may be null.
    const GameItemSO* m_itemToSpawn = nullptr;

protected:
    // The live networked object registered under the point's local id, for
    // a kind to adopt instead of creating; null when none (or before
    // initialization).
    platform::GameObject* FindNetworkedObject();
    // The saved record of the point's local id in the given level state.
    bool GetSavedEntityData(const LevelConfigData* levelConfigData, MatchEntityData& entity) const;
    // In a match, the record the match sent for the point's object while
    // this device has none: the match's last word on it. False outside a
    // match or without one.
    bool GetPendingMatchEntityData(MatchEntityData& entity) const;

    // Leaving the grid on disable; a point in use recycles what it created,
    // except while the application quits.
    void LeaveGrid() override;

    LevelConfigData* m_levelConfigData = nullptr;
    MissionData* m_missionData = nullptr;
    // From the start of an asynchronous creation until its completion.
    bool m_isLoadingAsset = false;
    bool m_useAreaData = false;
    SerializableSpawnItems m_spawnItems;
    bool m_randomRotation = false;
    bool m_guaranteeSpawn = false;
    bool m_stickToFloor = false;
    bool m_showLabel = false;
    int m_index = -1;
    int m_spawnPointSeed = 0;

private:
    void NearSurvivorsChanged(Survivor* survivor, bool entered);

    std::string m_localId;
    const SpawnPointsArea* m_area = nullptr;
    Survivors m_nearSurvivors;
    bool m_appIsQuitting = false;
    bool m_initialized = false;
};

}  // namespace game
