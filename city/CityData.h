// The player's city as a record: its buildings, the other items placed in
// it (benches, chests, furniture) and the levels its technologies reached.
// Benches are found by their crafting id, the processor id of their tasks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/crafting/TechnologyLevelData.h"
#include "items/definitions/ItemIds.h"

namespace game {

class BenchSO;
class Inventory;

// One item placed in the city. A bench keeps its products in its own
// inventory, made with the bench's capacity when none with slots is given.
class CityItemData {
public:
    CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId,
                 std::unique_ptr<Inventory> inventory);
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
};

class BuildingData : public CityItemData {
public:
    using CityItemData::CityItemData;

    bool m_buildingInConstruction = false;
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

    std::vector<std::unique_ptr<BuildingData>> m_buildingData;
    std::vector<std::unique_ptr<CityItemData>> m_cityItemsData;
    std::vector<TechnologyLevelData> m_technologiesLevelData;
};

}  // namespace game
