// An area of a level that contributes spawn points: each roll either uses one
// of the designer's points placed in the area or creates a new point at a
// free random position inside the area's outline, with an item drawn from
// the area's weighted list. The area's modifiers adjust every point it hands
// out (their loot, the wandering and level of their creatures).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "creatures/SerializableSpawnItems.h"
#include "creatures/SpawnPointsAreaReference.h"
#include "items/definitions/ItemEnums.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/LayerMask.h"

namespace game {

class AreaSpawnPointModifier;
class BaseSpawnPoint;
class GameItemSO;
class OutlineSpline;

class SpawnPointsArea : public platform::Component {
public:
    using CategoryLimits = SerializableSpawnItems::CategoryLimits;
    using ItemLimits = SerializableSpawnItems::ItemLimits;

    static constexpr float OBSTACLE_CHECK_RADIUS = 1.0f;
    static constexpr float SCENE_CONNECTION_AVOID_RADIUS = 5.0f;
    static constexpr int MAX_FREE_SPACE_ATTEMPTS = 150;
    static constexpr int MAX_MANUAL_ITERATIONS = 100;

    const std::string& AreaName() const { return m_areaName; }
    void SetAreaName(std::string name) { m_areaName = std::move(name); }
    SerializableSpawnItems& SpawnItems() { return m_spawnItems; }
    int MinQuantity() const { return m_minQuantity; }
    int MaxQuantity() const { return m_maxQuantity; }
    // A maximum below the minimum is raised to it.
    void SetQuantity(int minQuantity, int maxQuantity);
    std::vector<platform::Ref<BaseSpawnPoint>>& ManualPlacedSpawnPoints() {
        return m_manualPlacedSpawnPoints;
    }
    int Rolls() const { return m_rolls; }
    int DoneRolls() const { return m_doneRolls; }
    bool NoFreeSpace() const { return m_noFreeSpace; }
    platform::LayerMask ObstaclesLayerMask() const { return m_obstaclesLayerMask; }

    // Prepares the area for one selection: rolls in [min, max) drawn from
    // the given seed (the engine's random state is restored afterwards), the
    // items' pickers filled, and the manual points split into the guaranteed
    // ones (returned) and the candidates. Returns the rolls.
    int InitializeArea(int seed, std::vector<BaseSpawnPoint*>& guaranteedSpawnPoints);

    // Uses one roll: a manual candidate when possible and r <= 0.5 (or random
    // is impossible), else a new point in the area. True only for a point
    // with an item other than Nothing; a Nothing point uses the roll and is
    // disabled.
    bool CreateRandomSpawnPoint(float randomValue, platform::LayerMask floorLayer,
                                BaseSpawnPoint*& spawnPoint, const CategoryLimits& categoryLimits,
                                const ItemLimits& itemLimits);
    BaseSpawnPoint* RandomManuallyPlacedSpawnPoint(float randomValue,
                                                   const CategoryLimits& categoryLimits,
                                                   const ItemLimits& itemLimits);
    BaseSpawnPoint* RandomSpawnPointInArea(float randomValue, platform::LayerMask floorLayer);

    // Each modifier, in id order, that can modify the point modifies it.
    void CustomSpawnPointSetup(BaseSpawnPoint* baseSpawnPoint);

    // Up to 150 random cells of the area without entities whose floor
    // position is clear of obstacles (and, for hostile creatures, 5 m from
    // every exit's safe point). After the last attempt the area creates no
    // more random points.
    bool SearchFreeSpaceInArea(platform::LayerMask floorLayer, ItemCategories category,
                               platform::Vector3& randomPoint);
    // The floor below: a ray from 100 m above, 100 m down; unchanged without
    // a hit.
    platform::Vector3 GetFloorPosition(platform::Vector3 position,
                                       platform::LayerMask floorLayer) const;

    // A new point of kind T, child of the area, at position, with the item.
    template <class T>
    T* CreateBaseSpawnPoint(const GameItemSO* gameItemSO, platform::Vector3 position);

    // The manual list becomes the spawn points among the area's children
    // when their number differs.
    void AutoAssignManuallyPlacedSpawnPoints();

    bool CanSpawnUsingManuallyPlacedSpawnPoint() const {
        return !m_manuallyPlacedSpawnPointsCandidates.empty();
    }
    bool CanCreateRandomSpawnPointsInArea() const;
    bool CanSpawn() const {
        return m_doneRolls < m_rolls &&
               (CanSpawnUsingManuallyPlacedSpawnPoint() || CanCreateRandomSpawnPointsInArea());
    }

    // Takes the outline of its own object, the "Default" obstacle layer and
    // the modifiers of itself and its children (one per id).
    void Awake() override;

    // "m_areaName", "m_spawnItems", "m_minQuantity", "m_maxQuantity" (0 or
    // more), "m_automaticallyAddManualPlacedSpawnPoints", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void DisableCandidates();
    void RegisterModifiers();

    std::string m_areaName;
    bool m_autoRename = true;
    SerializableSpawnItems m_spawnItems;
    int m_minQuantity = 0;
    int m_maxQuantity = 0;
    bool m_automaticallyAddManualPlacedSpawnPoints = true;
    std::vector<platform::Ref<BaseSpawnPoint>> m_manualPlacedSpawnPoints;
    int m_rolls = 0;
    int m_doneRolls = 0;
    bool m_noFreeSpace = false;
    std::map<std::string, platform::Ref<AreaSpawnPointModifier>> m_spawnPointModifiers;
    platform::LayerMask m_obstaclesLayerMask;
    std::vector<BaseSpawnPoint*> m_manuallyPlacedSpawnPointsCandidates;
    platform::Ref<OutlineSpline> m_bezierSpline;
};

}  // namespace game
