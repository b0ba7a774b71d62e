#include "city/CityManager.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "city/CityLimitsSO.h"
#include "flow/CityAutoWindowsInitBootstrap.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Guid.h"
#include "platform/navigation/GridGraph.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CityManager);

CityManager::CityManager() : m_initialCity(std::make_unique<game::CityData>()) {}

CityManager::~CityManager() = default;

void CityManager::SetInitialCity(std::unique_ptr<game::CityData> city) {
    m_initialCity = city != nullptr ? std::move(city) : std::make_unique<game::CityData>();
}

void CityManager::SetCityData(game::CityData* cityData) {
    m_cityData = cityData;
    if (m_cityData != nullptr)
        m_grid.Build(*m_cityData);
    else
        m_grid.Clear();
    BindPathGraph();
    if (platform::GridGraph* graph = m_pathGraph.Get())
        graph->Scan();
}

void CityManager::BindPathGraph() {
    platform::GridGraph* graph = platform::GridGraph::Active();
    if (graph == nullptr || graph == m_pathGraph.Get())
        return;
    m_pathGraph = graph;
    constexpr float kSide = static_cast<float>(CityGrid::GRID_SIZE) * CityGrid::NODE_SIZE;
    graph->center = platform::Vector3(kSide * 0.5f, 0.0f, kSide * 0.5f);
    graph->width = CityGrid::GRID_SIZE;
    graph->depth = CityGrid::GRID_SIZE;
    graph->nodeSize = CityGrid::NODE_SIZE;
    graph->SetWalkableProvider([this](int x, int z) { return m_grid.IsWalkable(x, z); });
    graph->SetCrossingProvider([this](int x, int z, int dx, int dz) {
        const Directions side = dx > 0   ? Directions::Right
                                : dx < 0 ? Directions::Left
                                : dz > 0 ? Directions::Up
                                         : Directions::Down;
        return m_grid.CanCross(x, z, side);
    });
    graph->Resize();
    m_grid.OnWalkableChanged().Subscribe(this, [this](const CityGridArea& area) {
        if (platform::GridGraph* bound = m_pathGraph.Get())
            bound->UpdateArea(area.m_x - 1, area.m_z - 1, area.m_x + area.m_xSize,
                              area.m_z + area.m_zSize);
    });
}

platform::Routine CityManager::Initialize(game::CityData* city) {
    m_progress = 0.0f;
    SetCityData(city);
    // The scene's buildings are shown by their own objects; the record is
    // all the build needs.
    co_await platform::NextFrame{};
    m_progress = 1.0f;
}

platform::Routine CityManager::InitializeFtue() {
    co_return;
}

void CityManager::InitializeAutoWindowsInitBootstrap() {
    auto* autoWindows = GetComponent<CityAutoWindowsInitBootstrap>();
    if (autoWindows == nullptr)
        autoWindows = gameObject()->AddComponent<CityAutoWindowsInitBootstrap>();
    if (!autoWindows->IsRunning())
        autoWindows->StartInit(nullptr);
}

void CityManager::Deserialize(platform::JsonReader& reader) {
    std::string limitsKey;
    if (reader.Optional("m_cityLimits", limitsKey) && !limitsKey.empty()) {
        m_cityLimits = platform::AssetDatabase::Load<CityLimitsSO>(limitsKey, &reader.Errors());
        if (m_cityLimits == nullptr)
            reader.Error("m_cityLimits", "'" + limitsKey + "' couldn't be loaded");
    }
    auto city = std::make_unique<game::CityData>();
    bool present = false;
    reader.Object(
        "m_initialCity",
        [&city, &present](platform::JsonReader& cityReader) {
            present = true;
            const auto readItem = [](platform::JsonReader& item, std::string& uniqueId,
                                     ItemIds& itemId, int& nodeX, int& nodeZ,
                                     std::unique_ptr<Inventory>& inventory) {
                item.Required("m_uniqueId", uniqueId);
                ReadItemIdField(item, "m_itemId", itemId, true);
                item.Optional("m_nodeX", nodeX);
                item.Optional("m_nodeZ", nodeZ);
                int slots = 0;
                item.Optional("m_slots", slots);
                if (slots > 0)
                    inventory =
                        std::make_unique<Inventory>(InventoryTypes::Chest, slots, uniqueId, 0);
            };
            cityReader.Array(
                "m_buildings",
                [&](platform::JsonReader& item, size_t) {
                    std::string uniqueId;
                    ItemIds itemId = ItemIds::None;
                    int nodeX = 0, nodeZ = 0;
                    std::unique_ptr<Inventory> inventory;
                    readItem(item, uniqueId, itemId, nodeX, nodeZ, inventory);
                    city->AddBuildingData(std::make_unique<BuildingData>(
                        uniqueId, nodeX, nodeZ, itemId, std::move(inventory)));
                },
                false);
            cityReader.Array(
                "m_cityItems",
                [&](platform::JsonReader& item, size_t) {
                    std::string uniqueId;
                    ItemIds itemId = ItemIds::None;
                    int nodeX = 0, nodeZ = 0;
                    std::unique_ptr<Inventory> inventory;
                    readItem(item, uniqueId, itemId, nodeX, nodeZ, inventory);
                    city->AddCityItemData(std::make_unique<CityItemData>(
                        uniqueId, nodeX, nodeZ, itemId, std::move(inventory)));
                },
                false);
        },
        false);
    if (present)
        m_initialCity = std::move(city);
}

CityManager* CityManager::Instance() {
    return s_instance.Get();
}

void CityManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void CityManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
    // The graph may outlive the manager: it must not ask the gone grid.
    if (platform::GridGraph* graph = m_pathGraph.Get()) {
        graph->SetWalkableProvider(nullptr);
        graph->SetCrossingProvider(nullptr);
    }
}

void CityManager::DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ) {
    if (m_cityData == nullptr || cityItemSO == nullptr)
        return;
    std::erase_if(m_cityData->m_buildingData, [&](const auto& building) {
        if (building == nullptr || building->m_itemId != cityItemSO->Id() ||
            building->m_nodeXIndex != nodeX || building->m_nodeZIndex != nodeZ)
            return false;
        m_grid.Remove(*building);
        return true;
    });
}

namespace {

const CityLimitsSO& DefaultLimits() {
    static const CityLimitsSO limits;
    return limits;
}

bool IsChestDefinition(const CityItemSO& item) {
    return dynamic_cast<const ChestSO*>(&item) != nullptr;
}

}  // namespace

bool CityManager::CanBuildWallByLimit() const {
    const CityLimitsSO& limits = m_cityLimits != nullptr ? *m_cityLimits : DefaultLimits();
    return m_cityData == nullptr || m_cityData->GetWallsCount() < limits.WallsLimit();
}

bool CityManager::CanBuildSmallDoorByLimit() const {
    const CityLimitsSO& limits = m_cityLimits != nullptr ? *m_cityLimits : DefaultLimits();
    return m_cityData == nullptr || m_cityData->GetFenceSmallDoorCount() < limits.SmallDoorLimit();
}

bool CityManager::CanBuildBigDoorByLimit() const {
    const CityLimitsSO& limits = m_cityLimits != nullptr ? *m_cityLimits : DefaultLimits();
    return m_cityData == nullptr || m_cityData->GetFenceBigDoorCount() < limits.BigDoorLimit();
}

bool CityManager::CanBuildChest() const {
    const CityLimitsSO& limits = m_cityLimits != nullptr ? *m_cityLimits : DefaultLimits();
    return m_cityData == nullptr ||
           m_cityData->GetChestCount() < limits.GetAnchorableLimit(AnchorableType::Chest);
}

PlacementResult CityManager::CanPlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ,
                                              Directions rotation,
                                              const CityItemData* moving) const {
    if (moving == nullptr) {
        if (item.Category() == ItemCategories::Wall && !CanBuildWallByLimit())
            return PlacementResult::WallsLimit;
        if (CityData::IsFenceSmallDoor(item.Id()) && !CanBuildSmallDoorByLimit())
            return PlacementResult::SmallDoorLimit;
        if (CityData::IsFenceBigDoor(item.Id()) && !CanBuildBigDoorByLimit())
            return PlacementResult::BigDoorLimit;
        if (IsChestDefinition(item) && !CanBuildChest())
            return PlacementResult::ChestLimit;
        const auto* building = dynamic_cast<const BuildingSO*>(&item);
        if (item.Category() == ItemCategories::Building && building != nullptr &&
            m_cityData != nullptr && m_cityData->HasBuildingOfKind(*building))
            return PlacementResult::BuildingExists;
    }
    return m_grid.CanPlace(item, nodeX, nodeZ, rotation, moving);
}

PlacementResult CityManager::PlaceBuilding(const BuildingSO& building, int nodeX, int nodeZ,
                                           bool inConstruction, BuildingData** placed) {
    if (placed != nullptr)
        *placed = nullptr;
    if (m_cityData == nullptr)
        return PlacementResult::NotInCity;
    const PlacementResult result = CanPlaceCityItem(building, nodeX, nodeZ, Directions::None);
    if (result != PlacementResult::Ok)
        return result;
    auto record = std::make_unique<BuildingData>(
        platform::Guid::NewGuid().ToString(), nodeX, nodeZ, &building, inConstruction,
        std::vector<std::unique_ptr<CityItemData>>(), nullptr);
    m_grid.Place(*record, building);
    if (placed != nullptr)
        *placed = record.get();
    m_cityData->AddBuildingData(std::move(record));
    return PlacementResult::Ok;
}

PlacementResult CityManager::PlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ,
                                           Directions rotation,
                                           std::unique_ptr<Inventory> inventory,
                                           CityItemData** placed) {
    if (placed != nullptr)
        *placed = nullptr;
    if (m_cityData == nullptr)
        return PlacementResult::NotInCity;
    if (item.Category() == ItemCategories::Building)
        return PlacementResult::UnknownItem;
    const PlacementResult result = CanPlaceCityItem(item, nodeX, nodeZ, rotation);
    if (result != PlacementResult::Ok)
        return result;
    auto record = std::make_unique<CityItemData>(platform::Guid::NewGuid().ToString(), nodeX, nodeZ,
                                                 item.Id(), rotation, std::move(inventory), false,
                                                 nullptr, false);
    m_grid.Place(*record, item);
    if (placed != nullptr)
        *placed = record.get();
    m_cityData->AddCityItemData(std::move(record));
    return PlacementResult::Ok;
}

PlacementResult CityManager::PlaceInBuilding(BuildingData& building, int anchorIndex,
                                             const AnchorableSO& item, Directions rotation,
                                             std::unique_ptr<Inventory> inventory,
                                             CityItemData** placed) {
    if (placed != nullptr)
        *placed = nullptr;
    if (m_cityData == nullptr || m_cityData->GetBuildingData(building.m_uniqueId) != &building)
        return PlacementResult::NotInCity;
    if (!item.CanBePlaceInsideBuilding())
        return PlacementResult::NotAllowedInside;
    if (anchorIndex < 0 || anchorIndex >= static_cast<int>(building.m_anchorsContent.size()) ||
        building.m_anchorsContent[static_cast<size_t>(anchorIndex)] != nullptr)
        return PlacementResult::NoAnchorPlace;
    if (IsChestDefinition(item) && !CanBuildChest())
        return PlacementResult::ChestLimit;
    auto record =
        std::make_unique<CityItemData>(platform::Guid::NewGuid().ToString(), 0, 0, item.Id(),
                                       rotation, std::move(inventory), true, &building, false);
    record->m_anchorIndex = anchorIndex;
    if (placed != nullptr)
        *placed = record.get();
    building.m_anchorsContent[static_cast<size_t>(anchorIndex)] = std::move(record);
    return PlacementResult::Ok;
}

PlacementResult CityManager::MovePiece(CityItemData& item, int nodeX, int nodeZ,
                                       Directions rotation) {
    if (m_cityData == nullptr || item.m_isInsideAnBuilding)
        return PlacementResult::NotInCity;
    const ItemDatabase* database = ItemDatabase::Instance();
    const CityItemSO* definition =
        database != nullptr ? database->GetItem<CityItemSO>(item.m_itemId) : nullptr;
    if (definition == nullptr)
        return PlacementResult::UnknownItem;
    const PlacementResult result = CanPlaceCityItem(*definition, nodeX, nodeZ, rotation, &item);
    if (result != PlacementResult::Ok)
        return result;
    m_grid.Remove(item);
    item.m_nodeXIndex = nodeX;
    item.m_nodeZIndex = nodeZ;
    item.m_rotation = rotation;
    m_grid.Place(item, *definition);
    return PlacementResult::Ok;
}

PlacementResult CityManager::MoveCityItem(CityItemData& item, int nodeX, int nodeZ) {
    return MovePiece(item, nodeX, nodeZ, item.m_rotation);
}

PlacementResult CityManager::RotateCityItem(CityItemData& item, Directions rotation) {
    // The save keeps a building's construction state where other items keep
    // their turn, so a turned building would load unturned.
    if (dynamic_cast<const BuildingData*>(&item) != nullptr)
        return PlacementResult::NotRotatable;
    return MovePiece(item, item.m_nodeXIndex, item.m_nodeZIndex, rotation);
}

bool CityManager::DeleteCityItem(const CityItemData& item) {
    if (m_cityData == nullptr)
        return false;
    if (item.m_parentBuilding != nullptr) {
        for (auto& anchored : item.m_parentBuilding->m_anchorsContent) {
            if (anchored.get() == &item) {
                anchored.reset();
                return true;
            }
        }
        return false;
    }
    auto& items = m_cityData->m_cityItemsData;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& record) { return record.get() == &item; });
    if (found == items.end())
        return false;
    m_grid.Remove(item);
    items.erase(found);
    return true;
}

void CityManager::SaveContextualRemoved(std::string_view id) {
    if (m_cityData != nullptr)
        m_cityData->AddCityItemDestroyed(id);
}

}  // namespace game
