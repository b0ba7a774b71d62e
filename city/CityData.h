// The player's city as a record: its buildings, the other items placed in
// it (benches, chests, furniture) and the levels its technologies reached.
// Benches are found by their crafting id, the processor id of their tasks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/Directions.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/GlobalAttributePointsData.h"
#include "items/crafting/TechnologyLevelData.h"
#include "items/definitions/ItemIds.h"

namespace game {

class BedsConfigDataSO;
class BenchSO;
class BuildingData;
class BuildingSO;
class Inventory;

// One item placed in the city. A bench keeps its products in its own
// inventory, made with the bench's capacity when none with slots is given.
class CityItemData {
public:
    CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId,
                 std::unique_ptr<Inventory> inventory);
    // A placed item with its turn and place: `parentBuilding` (not owned) is
    // the building whose anchor place holds it, null for a free-standing one.
    CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId, Directions rotation,
                 std::unique_ptr<Inventory> inventory, bool isInsideAnBuilding,
                 BuildingData* parentBuilding, bool isDestroyed);
    virtual ~CityItemData();
    CityItemData(const CityItemData&) = delete;
    CityItemData& operator=(const CityItemData&) = delete;

    // The processor id of the bench's tasks.
    const std::string& CraftingId() const { return m_uniqueId; }
    // The definition is a bench or a building housing one.
    bool HasBench() const { return GetBenchSO(m_itemId) != nullptr; }
    // The bench definition of an item: the item itself or the bench its
    // building houses; null otherwise or without an item database.
    static const BenchSO* GetBenchSO(ItemIds itemId);
    // Null when the item has none.
    game::Inventory* Inventory() const { return m_inventory.get(); }

    std::string m_uniqueId;
    int m_nodeXIndex = 0;
    int m_nodeZIndex = 0;
    ItemIds m_itemId = ItemIds::None;
    std::unique_ptr<game::Inventory> m_inventory;
    Directions m_rotation = Directions::None;
    bool m_isInsideAnBuilding = false;
    BuildingData* m_parentBuilding = nullptr;
    bool m_isDestroyed = false;
    // The anchor place that holds the item; -1 for a free-standing one.
    int m_anchorIndex = -1;
};

// The door a building has: its item and the life it has left.
struct BuildingDoorData {
    ItemIds m_buildingDoorId = ItemIds::None;
    int m_life = 100;
};

class BuildingData : public CityItemData {
public:
    using CityItemData::CityItemData;
    // A building of the definition's id with a door of its minimum door type
    // at full life; `anchorsContent` may hold empty places.
    BuildingData(std::string uniqueId, int nodeX, int nodeZ, const BuildingSO* buildingSO,
                 bool buildingInConstruction,
                 std::vector<std::unique_ptr<CityItemData>> anchorsContent,
                 std::unique_ptr<game::Inventory> inventory);

    // Grows with empty places or drops the last ones.
    void SetAnchorsContentLength(int length);
    void SetBuildingDoor(ItemIds itemId, int life) {
        m_buildingDoorData.m_buildingDoorId = itemId;
        m_buildingDoorData.m_life = life;
    }

    bool m_buildingInConstruction = false;
    // One entry per anchor place; null for an empty place.
    std::vector<std::unique_ptr<CityItemData>> m_anchorsContent;
    BuildingDoorData m_buildingDoorData;
};

class CityData {
public:
    CityData() = default;
    CityData(const CityData&) = delete;
    CityData& operator=(const CityData&) = delete;

    // The first building, then the first other city item, that has a bench
    // with that crafting id.
    bool GetBenchData(std::string_view craftingId, CityItemData*& cityItemData) const;
    // Null when no building has that unique id.
    BuildingData* GetBuildingData(std::string_view uniqueId) const;
    bool HasBuilding(ItemIds itemId) const;
    // Whether a building of that kind stands in the city: any level of the
    // definition's building (levels are definitions of their own).
    bool HasBuildingOfKind(const BuildingSO& buildingSO) const;
    // The first building with that item id; its CraftingId is the processor
    // id of its bench's tasks.
    bool GetBenchDataOfBuilding(ItemIds itemId, CityItemData*& cityItemData) const;

    // Placed pieces by kind; destroyed walls and doors still count: they
    // stand until repaired or removed.
    int GetWallsCount() const;
    int GetFenceSmallDoorCount() const;
    int GetFenceBigDoorCount() const;
    // Free-standing and anchored chests.
    int GetChestCount() const;
    static bool IsFenceSmallDoor(ItemIds itemId);
    static bool IsFenceBigDoor(ItemIds itemId);

    bool AnyCitySurvivorsActive() const { return GetCitySurvivorsActiveQuantity() > 0; }
    int GetCitySurvivorsActiveQuantity() const;
    // The attribute's points summed over the active survivors, as normal
    // points (clamped there) and no special points.
    GlobalAttributePointsData GetAllActivePoints(CitySurvivorAttributeTypes type) const;
    // The city's level of a technology; 1 for one never raised.
    int GetTechnologyLevel(TechnologyTypes technologyType) const;
    // Beds per bunkhouse at the city's bunkhouse technology level times the
    // city's buildings of the bunkhouse technology; 0 without a beds asset.
    int GetTotalBedsAvailable(const BedsConfigDataSO* bedsConfig) const;
    // Sets the survivor's active flag. No change and false when the flag
    // already has that value, or when activating while the active survivors
    // already fill the beds.
    bool SelectCitySurvivor(CitySurvivorData& survivor, bool active,
                            const BedsConfigDataSO* bedsConfig);
    int GetTotalCitySurvivorsQuantity() const {
        return static_cast<int>(m_citySurvivorsData.size());
    }
    // Removes the survivor of that unique id (the record it names may be a
    // copy); false when the city has none.
    bool RemoveCitySurvivor(const CitySurvivorData& survivor);

    void AddCityItemData(std::unique_ptr<CityItemData> cityItemData) {
        m_cityItemsData.push_back(std::move(cityItemData));
    }
    void AddBuildingData(std::unique_ptr<BuildingData> buildingData) {
        m_buildingData.push_back(std::move(buildingData));
    }
    // Marks a scenery object of the city scene, named by its decimal number,
    // as destroyed; text that is not a number is logged and ignored.
    void AddCityItemDestroyed(std::string_view id);

    // A deep copy: its own buildings, items, inventories (with copies of the
    // stacks) and survivors, sharing nothing with this city.
    std::unique_ptr<CityData> Clone() const;
    // The city's chests (items whose definition is a chest), free-standing
    // ones first, then those on the buildings' anchor places; not owned.
    std::vector<CityItemData*> GetAllCityChest() const;

    std::vector<std::unique_ptr<BuildingData>> m_buildingData;
    std::vector<std::unique_ptr<CityItemData>> m_cityItemsData;
    std::vector<TechnologyLevelData> m_technologiesLevelData;
    // The numbers of the scenery objects destroyed in the city scene.
    std::vector<int> m_cityObjectsDestroyed;
    // The hired survivors, in display and save order; never null. Records
    // keep their address while they are in the list.
    std::vector<std::unique_ptr<CitySurvivorData>> m_citySurvivorsData;
};

}  // namespace game
