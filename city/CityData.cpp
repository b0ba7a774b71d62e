#include "city/CityData.h"

#include <algorithm>

#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"

namespace game {

CityItemData::CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId,
                           std::unique_ptr<game::Inventory> inventory)
    : m_uniqueId(std::move(uniqueId)),
      m_nodeXIndex(nodeX),
      m_nodeZIndex(nodeZ),
      m_itemId(itemId),
      m_inventory(std::move(inventory)) {
    const BenchSO* bench = GetBenchSO(itemId);
    if (bench != nullptr && (m_inventory == nullptr || m_inventory->SlotCount() == 0)) {
        m_inventory = std::make_unique<game::Inventory>(
            InventoryTypes::Bench, bench->InventoryBenchCapacity(), bench->name(), 0);
    }
}

CityItemData::~CityItemData() = default;

const BenchSO* CityItemData::GetBenchSO(ItemIds itemId) {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return nullptr;
    const GameItemSO* item = database->GetItem(itemId);
    if (const auto* bench = dynamic_cast<const BenchSO*>(item))
        return bench;
    if (const auto* building = dynamic_cast<const BuildingSO*>(item))
        return building->Bench();
    return nullptr;
}

bool CityData::GetBenchData(std::string_view craftingId, CityItemData*& cityItemData) const {
    cityItemData = nullptr;
    for (const auto& building : m_buildingData) {
        if (building->CraftingId() == craftingId && building->HasBench()) {
            cityItemData = building.get();
            return true;
        }
    }
    for (const auto& item : m_cityItemsData) {
        if (item->CraftingId() == craftingId && item->HasBench()) {
            cityItemData = item.get();
            return true;
        }
    }
    return false;
}

BuildingData* CityData::GetBuildingData(std::string_view uniqueId) const {
    for (const auto& building : m_buildingData) {
        if (building->m_uniqueId == uniqueId)
            return building.get();
    }
    return nullptr;
}

bool CityData::HasBuilding(ItemIds itemId) const {
    return std::any_of(m_buildingData.begin(), m_buildingData.end(),
                       [itemId](const auto& building) { return building->m_itemId == itemId; });
}

}  // namespace game
