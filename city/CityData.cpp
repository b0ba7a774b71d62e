/*
 * Holds the city's saved state: buildings, loose city items, technology levels and survivors, with
 * the questions the game asks of them. Records own their inventories, and a building also owns the
 * items on its anchors, while lookups hand out plain pointers that the city keeps owning. Records
 * store only item ids, so questions about category, technology or building kind go through
 * ItemDatabase and answer zero, false or null when it is absent. Clone makes a deep copy whose
 * parent links stay within the copy.
 */
#include "city/CityData.h"

#include <algorithm>
#include <charconv>

#include "city/CityItemSO.h"
#include "city_survivors/BedsConfigDataSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

CityItemData::CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId,
                           std::unique_ptr<game::Inventory> inventory)
    : m_uniqueId(std::move(uniqueId)),
      m_nodeXIndex(nodeX),
      m_nodeZIndex(nodeZ),
      m_itemId(itemId),
      m_inventory(std::move(inventory)) {
    // An item with a bench ends up with a bench inventory even when the caller passes none or one
    // without slots. An inventory that has slots is kept as it is, contents included.
    const BenchSO* bench = GetBenchSO(itemId);
    if (bench != nullptr && (m_inventory == nullptr || m_inventory->SlotCount() == 0)) {
        m_inventory = std::make_unique<game::Inventory>(
            InventoryTypes::Bench, bench->InventoryBenchCapacity(), bench->name(), 0);
    }
}

// Delegates to the shorter constructor, so the bench inventory rule holds here too. The parent
// building is a plain pointer that is not owned and has to outlive this item.
CityItemData::CityItemData(std::string uniqueId, int nodeX, int nodeZ, ItemIds itemId,
                           Directions rotation, std::unique_ptr<game::Inventory> inventory,
                           bool isInsideAnBuilding, BuildingData* parentBuilding, bool isDestroyed)
    : CityItemData(std::move(uniqueId), nodeX, nodeZ, itemId, std::move(inventory)) {
    m_rotation = rotation;
    m_isInsideAnBuilding = isInsideAnBuilding;
    m_parentBuilding = parentBuilding;
    m_isDestroyed = isDestroyed;
}

// Defined here, where Inventory is a complete type, as unique_ptr needs that to delete it.
CityItemData::~CityItemData() = default;

// A null definition is accepted: the record then gets the item id None, and its door keeps the
// default id.
BuildingData::BuildingData(std::string uniqueId, int nodeX, int nodeZ, const BuildingSO* buildingSO,
                           bool buildingInConstruction,
                           std::vector<std::unique_ptr<CityItemData>> anchorsContent,
                           std::unique_ptr<game::Inventory> inventory)
    : CityItemData(std::move(uniqueId), nodeX, nodeZ,
                   buildingSO != nullptr ? buildingSO->Id() : ItemIds::None, std::move(inventory)),
      m_buildingInConstruction(buildingInConstruction),
      m_anchorsContent(std::move(anchorsContent)) {
    if (buildingSO != nullptr)
        m_buildingDoorData.m_buildingDoorId = buildingSO->MinBuildingDoor();
}

void BuildingData::SetAnchorsContentLength(int length) {
    // A negative length counts as 0. Growing adds empty anchors, while shrinking destroys the
    // items on the cut ones: going from 3 to 1 deletes the items at indexes 1 and 2.
    m_anchorsContent.resize(static_cast<size_t>(std::max(length, 0)));
}

const BenchSO* CityItemData::GetBenchSO(ItemIds itemId) {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return nullptr;
    const GameItemSO* item = database->GetItem(itemId);
    // The id may name a bench itself or a building that houses one. An unknown id gives a null
    // item, on which both casts yield null, so the result is null as well.
    if (const auto* bench = dynamic_cast<const BenchSO*>(item))
        return bench;
    if (const auto* building = dynamic_cast<const BuildingSO*>(item))
        return building->Bench();
    return nullptr;
}

// Buildings are searched before loose items, so a building wins if both carry the same crafting
// id. On failure the output pointer is null, not left at its former value.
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

void CityData::AddCityItemDestroyed(std::string_view id) {
    int number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The whole text has to be one number that fits an int. For "12a" the parse succeeds with 12
    // but stops before the "a", so the end check refuses it; a value too large for int is refused
    // through the error code.
    if (error != std::errc() || end != id.data() + id.size()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] City object id {0} is not a number", std::string(id)));
        return;
    }
    m_cityObjectsDestroyed.push_back(number);
}

bool CityData::HasBuilding(ItemIds itemId) const {
    return std::any_of(m_buildingData.begin(), m_buildingData.end(),
                       [itemId](const auto& building) { return building->m_itemId == itemId; });
}

// Two buildings are of one kind when their level 1 definitions have the same id. Asking for level
// 3 of a building while its level 2 stands in the city gives true, as both lead back to the same
// level 1.
bool CityData::HasBuildingOfKind(const BuildingSO& buildingSO) const {
    const BuildingSO* first = buildingSO.GetLevelSO(1);
    const ItemIds kind = first != nullptr ? first->Id() : buildingSO.Id();
    const ItemDatabase* database = ItemDatabase::Instance();
    return std::any_of(m_buildingData.begin(), m_buildingData.end(), [&](const auto& building) {
        if (building == nullptr)
            return false;
        // These direct matches need no database, so they still work when it is missing; other
        // levels of the kind are found only through the definitions below.
        if (building->m_itemId == buildingSO.Id() || building->m_itemId == kind)
            return true;
        const BuildingSO* placed =
            database != nullptr ? database->GetItem<BuildingSO>(building->m_itemId) : nullptr;
        const BuildingSO* placedFirst = placed != nullptr ? placed->GetLevelSO(1) : nullptr;
        return placedFirst != nullptr && placedFirst->Id() == kind;
    });
}

// The exact item id has to match, so another level of the same building is not found.
bool CityData::GetBenchDataOfBuilding(ItemIds itemId, CityItemData*& cityItemData) const {
    cityItemData = nullptr;
    for (const auto& building : m_buildingData) {
        if (building != nullptr && building->m_itemId == itemId) {
            cityItemData = building.get();
            return true;
        }
    }
    return false;
}

// Doors are recognised by listed ids alone, so a new level has to be added here or
// GetFenceSmallDoorCount will leave it out. The big doors below work the same way.
bool CityData::IsFenceSmallDoor(ItemIds itemId) {
    return itemId == ItemIds::FenceDoorSmallLevel1 || itemId == ItemIds::FenceDoorSmallLevel2 ||
           itemId == ItemIds::FenceDoorSmallLevel3 || itemId == ItemIds::FenceDoorSmallLevel4;
}

bool CityData::IsFenceBigDoor(ItemIds itemId) {
    return itemId == ItemIds::FenceDoorBigLevel1 || itemId == ItemIds::FenceDoorBigLevel2 ||
           itemId == ItemIds::FenceDoorBigLevel3 || itemId == ItemIds::FenceDoorBigLevel4;
}

// Walls are known by their definition's category, so new wall items count without a change here.
// Only loose city items are looked at, not those on building anchors.
int CityData::GetWallsCount() const {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return 0;
    return static_cast<int>(
        std::count_if(m_cityItemsData.begin(), m_cityItemsData.end(), [&](const auto& item) {
            const GameItemSO* definition =
                item != nullptr ? database->GetItem(item->m_itemId) : nullptr;
            return definition != nullptr && definition->Category() == ItemCategories::Wall;
        }));
}

int CityData::GetFenceSmallDoorCount() const {
    return static_cast<int>(std::count_if(
        m_cityItemsData.begin(), m_cityItemsData.end(),
        [](const auto& item) { return item != nullptr && IsFenceSmallDoor(item->m_itemId); }));
}

int CityData::GetFenceBigDoorCount() const {
    return static_cast<int>(std::count_if(
        m_cityItemsData.begin(), m_cityItemsData.end(),
        [](const auto& item) { return item != nullptr && IsFenceBigDoor(item->m_itemId); }));
}

// Includes chests on building anchors, unlike the wall and fence door counts.
int CityData::GetChestCount() const {
    return static_cast<int>(GetAllCityChest().size());
}

int CityData::GetCitySurvivorsActiveQuantity() const {
    return static_cast<int>(std::count_if(m_citySurvivorsData.begin(), m_citySurvivorsData.end(),
                                          [](const auto& survivor) { return survivor->Active(); }));
}

// Inactive survivors add nothing: with 3 and 2 points on active survivors and 4 on an inactive
// one, the total is 5.
GlobalAttributePointsData CityData::GetAllActivePoints(CitySurvivorAttributeTypes type) const {
    int points = 0;
    for (const auto& survivor : m_citySurvivorsData) {
        if (survivor->Active())
            points += survivor->GetAttributesPoints(type);
    }
    return GlobalAttributePointsData(type, points, 0);
}

int CityData::GetTechnologyLevel(TechnologyTypes technologyType) const {
    for (const TechnologyLevelData& record : m_technologiesLevelData) {
        if (record.TechnologyType() == technologyType)
            return record.Level();
    }
    // A technology without a record counts as level 1, so callers need no special case for one
    // that was not upgraded yet.
    return 1;
}

int CityData::GetTotalBedsAvailable(const BedsConfigDataSO* bedsConfig) const {
    if (bedsConfig == nullptr)
        return 0;
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return 0;
    const int bunkhouses = static_cast<int>(
        std::count_if(m_buildingData.begin(), m_buildingData.end(), [&](const auto& building) {
            const auto* definition =
                building != nullptr ? database->GetItem<BuildingSO>(building->m_itemId) : nullptr;
            return definition != nullptr &&
                   definition->TechnologyType() == TechnologyTypes::BunkhouseTech;
        }));
    // Each bunkhouse gives the same number of beds, set by the technology level and not by the
    // building's own level. Two bunkhouses at 4 beds each give 8.
    return bedsConfig->GetBedsPerBunkHouse(GetTechnologyLevel(TechnologyTypes::BunkhouseTech)) *
           bunkhouses;
}

bool CityData::SelectCitySurvivor(CitySurvivorData& survivor, bool active,
                                  const BedsConfigDataSO* bedsConfig) {
    if (survivor.Active() == active)
        return false;
    // Only activation needs a free bed. With 4 beds and 4 active survivors a fifth is refused,
    // while deactivating works even when the beds are already exceeded. A null configuration means
    // 0 beds, so nobody can be activated.
    if (active && GetCitySurvivorsActiveQuantity() >= GetTotalBedsAvailable(bedsConfig))
        return false;
    survivor.SetCitySurvivorActive(active);
    return true;
}

// Matches by id, so a copy of the survivor will do as argument. Erasing destroys the stored
// survivor, and a reference to it must not be used after a true result.
bool CityData::RemoveCitySurvivor(const CitySurvivorData& survivor) {
    const auto found =
        std::find_if(m_citySurvivorsData.begin(), m_citySurvivorsData.end(),
                     [&](const auto& s) { return s->UniqueID() == survivor.UniqueID(); });
    if (found == m_citySurvivorsData.end())
        return false;
    m_citySurvivorsData.erase(found);
    return true;
}

namespace {

// The copy gets the same number of slots, and each filled slot is copied to the same index, so
// gaps between items survive. A null source stays null.
std::unique_ptr<Inventory> CloneInventory(const Inventory* source) {
    if (source == nullptr)
        return nullptr;
    auto copy = std::make_unique<Inventory>(source->InventoryType(), source->SlotCount(),
                                            source->InventoryName(), source->ColorIndex());
    copy->SetInventoryKeyName(source->InventoryKeyName());
    for (int i = 0; i < source->SlotCount(); ++i) {
        const InventorySlot* slot = source->GetSlot(i);
        if (slot != nullptr && !slot->IsEmpty())
            copy->GetSlot(i)->CreateSlotAndCopyInfoFrom(*slot, true);
    }
    return copy;
}

// The parent is passed in and not taken from the source, as the source's pointer leads into the
// city being cloned.
void CopyItemFields(const CityItemData& source, CityItemData& copy, BuildingData* parent) {
    copy.m_rotation = source.m_rotation;
    copy.m_isInsideAnBuilding = source.m_isInsideAnBuilding;
    copy.m_parentBuilding = parent;
    copy.m_isDestroyed = source.m_isDestroyed;
    copy.m_anchorIndex = source.m_anchorIndex;
}

std::unique_ptr<CityItemData> CloneItem(const CityItemData& source, BuildingData* parent) {
    auto copy =
        std::make_unique<CityItemData>(source.m_uniqueId, source.m_nodeXIndex, source.m_nodeZIndex,
                                       source.m_itemId, CloneInventory(source.Inventory()));
    CopyItemFields(source, *copy, parent);
    return copy;
}

// Decided by the type of the definition, so any item defined as a ChestSO counts whatever its id.
bool IsChest(ItemIds id) {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr && database->GetItem<ChestSO>(id) != nullptr;
}

}  // namespace

std::unique_ptr<CityData> CityData::Clone() const {
    auto copy = std::make_unique<CityData>();
    for (const auto& building : m_buildingData) {
        if (building == nullptr)
            continue;
        auto clone = std::make_unique<BuildingData>(building->m_uniqueId, building->m_nodeXIndex,
                                                    building->m_nodeZIndex, building->m_itemId,
                                                    CloneInventory(building->Inventory()));
        CopyItemFields(*building, *clone, nullptr);
        clone->m_buildingInConstruction = building->m_buildingInConstruction;
        clone->m_buildingDoorData = building->m_buildingDoorData;
        // Sized first and filled by index, so empty anchors stay null and the items keep their
        // places, matching the anchor index each one stores.
        clone->m_anchorsContent.resize(building->m_anchorsContent.size());
        for (size_t i = 0; i < building->m_anchorsContent.size(); ++i) {
            if (building->m_anchorsContent[i] != nullptr)
                clone->m_anchorsContent[i] = CloneItem(*building->m_anchorsContent[i], clone.get());
        }
        // The anchored items already point to this clone as their parent. Moving the unique_ptr
        // into the list leaves the building at the same address, so those links stay valid.
        copy->m_buildingData.push_back(std::move(clone));
    }
    for (const auto& item : m_cityItemsData) {
        if (item != nullptr)
            copy->m_cityItemsData.push_back(CloneItem(*item, nullptr));
    }
    copy->m_technologiesLevelData = m_technologiesLevelData;
    copy->m_cityObjectsDestroyed = m_cityObjectsDestroyed;
    copy->m_citySurvivorsData.reserve(m_citySurvivorsData.size());
    // Survivors are copied one by one into new objects, so activating one in the clone does not
    // change the original city.
    for (const auto& survivor : m_citySurvivorsData)
        copy->m_citySurvivorsData.push_back(std::make_unique<CitySurvivorData>(*survivor));
    return copy;
}

// Loose chests come first, then anchored ones building by building. The pointers stay owned by the
// city and end with their items.
std::vector<CityItemData*> CityData::GetAllCityChest() const {
    std::vector<CityItemData*> chests;
    for (const auto& item : m_cityItemsData) {
        if (item != nullptr && IsChest(item->m_itemId))
            chests.push_back(item.get());
    }
    for (const auto& building : m_buildingData) {
        if (building == nullptr)
            continue;
        for (const auto& anchored : building->m_anchorsContent) {
            if (anchored != nullptr && IsChest(anchored->m_itemId))
                chests.push_back(anchored.get());
        }
    }
    return chests;
}

}  // namespace game
