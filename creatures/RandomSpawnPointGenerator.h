// Chooses a mission level's spawn points: which of the designer-placed points
// take part and which item each spawns, and how many points each spawn area
// contributes, all drawn from one stream seeded with the mission's fixed seed
// plus the level's random seed, so that a level entered again with the same
// saved state spawns the same way. The level's limits cap what is chosen.
#pragma once

#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "platform/object/Component.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class GameObject;
}

namespace game {

class BaseSpawnPoint;
class GameItemSO;
class LevelConfigAsset;
class LevelConfigData;
class MissionConfig;
class SpawnPointsArea;

class RandomSpawnPointGenerator : public platform::Component {
public:
    static constexpr int MAX_ITERATIONS = 1000;

    // One area's share of the rolls in the area picker.
    class AreaWeight : public WeightedRandomData {
    public:
        AreaWeight(SpawnPointsArea* area, float weight)
            : WeightedRandomData(weight, 0.0f), m_area(area) {}
        SpawnPointsArea* Area() const { return m_area; }

    private:
        SpawnPointsArea* m_area;
    };

    // The chosen points in order, each with its item. Placed points are the
    // spawn points on the active level objects (and their children) outside
    // the areas; the configuration's areas are the SpawnPointsArea of their
    // name among the level objects. The engine's random state is restored
    // afterwards.
    std::vector<BaseSpawnPoint*> SetupAndCreateLevelSpawnPoints(
        const MissionConfig* missionConfig, LevelConfigAsset* levelConfigAsset,
        const LevelConfigData* levelConfigData,
        const std::vector<platform::GameObject*>& levelObjects);

    // Counts a chosen item against the level's category and item limits;
    // going over one is logged, the point stays.
    static void UpdateSpawnItemLimits(const GameItemSO* gameItemSO,
                                      LevelConfigAsset* levelConfigAsset);
    // True when the selection is complete: no placed point left and no area
    // that can spawn.
    static bool ContinueSpawnPointsGeneration(const std::vector<SpawnPointsArea*>& areas,
                                              const std::vector<BaseSpawnPoint*>& levelSpawnPoints);

    platform::LayerMask FloorLayer() const { return m_floorLayer; }
    void SetFloorLayer(platform::LayerMask floorLayer) { m_floorLayer = floorLayer; }

    // "m_floorLayer" (a layer mask value), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::LayerMask m_floorLayer = platform::LayerMask(~0);
};

}  // namespace game
