/*
 * Keeps three views of the city in step: the records in CityData, the grid that decides what fits,
 * and the scene objects that show the records. Initialize sets all three up for a city, and later
 * changes go through the place, move and delete methods so that each view follows. A placement is
 * first checked against the limits and the grid, then entered on the grid, handed to the city and
 * shown. The path graph asks the grid through callbacks and updates the areas the grid reports as
 * changed.
 */
#include "city/CityManager.h"

#include <algorithm>

#include "camera_hud/CameraManager.h"
#include "city/Building.h"
#include "city/CityData.h"
#include "city/CityItem.h"
#include "city/CityItemSO.h"
#include "city/CityLimitsSO.h"
#include "city/CommanderManager.h"
#include "city/ICommanderViewItem.h"
#include "city/Wall.h"
#include "city_survivors/CommanderModeUI.h"
#include "flow/CityAutoWindowsInitBootstrap.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TimeManager.h"
#include "items/transactions/TransactionDefinition.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/navigation/GridGraph.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/TutorialController.h"

namespace game {

REGISTER_COMPONENT(CityManager);

namespace {

// Set once the city's first tutorial visit has reported the base unlocked.
constexpr const char* UNLOCK_BASE_LEVEL_KEY = "UnlockBaseLevel";

}  // namespace

CityManager::CityManager() : m_initialCity(std::make_unique<game::CityData>()) {}

CityManager::~CityManager() = default;

void CityManager::SetInitialCity(std::unique_ptr<game::CityData> city) {
    // Null becomes an empty city, as in the constructor, so callers needn't handle a missing one.
    m_initialCity = city != nullptr ? std::move(city) : std::make_unique<game::CityData>();
}

// The grid is filled before the graph is bound and scanned, because the scan asks the grid about
// its nodes. The scan is explicit: on the first call the graph subscribes only after Build has
// sent its notice, and would miss it.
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
    // A graph that is already bound is left alone, so setting another city doesn't install the
    // callbacks and the subscription a second time.
    if (graph == nullptr || graph == m_pathGraph.Get())
        return;
    m_pathGraph = graph;
    constexpr float kSide = static_cast<float>(CityGrid::GRID_SIZE) * CityGrid::NODE_SIZE;
    // The graph is placed by its centre while the city's nodes start at the world origin, hence
    // half a side on x and z.
    graph->center = platform::Vector3(kSide * 0.5f, 0.0f, kSide * 0.5f);
    graph->width = CityGrid::GRID_SIZE;
    graph->depth = CityGrid::GRID_SIZE;
    graph->nodeSize = CityGrid::NODE_SIZE;
    graph->SetWalkableProvider([this](int x, int z) { return m_grid.IsWalkable(x, z); });
    // Turns a step between neighbouring nodes into the side it leaves by. x is looked at first: a
    // step of 1, 0 asks for Right, a step of 0, -1 falls through to Down.
    graph->SetCrossingProvider([this](int x, int z, int dx, int dz) {
        const Directions side = dx > 0   ? Directions::Right
                                : dx < 0 ? Directions::Left
                                : dz > 0 ? Directions::Up
                                         : Directions::Down;
        return m_grid.CanCross(x, z, side);
    });
    graph->Resize();
    // The area is widened by a node, because a piece also changes how its neighbours can be
    // crossed. An area at 4, 4 of size 2 by 3 becomes 3, 3 to 6, 7. The graph is looked up again
    // on each notice, so one that is gone is skipped.
    m_grid.OnWalkableChanged().Subscribe(this, [this](const CityGridArea& area) {
        if (platform::GridGraph* bound = m_pathGraph.Get())
            bound->UpdateArea(area.m_x - 1, area.m_z - 1, area.m_x + area.m_xSize,
                              area.m_z + area.m_zSize);
    });
}

// Rebuilds the scene for a city; null leaves it empty but still runs the progress to 1. The
// spawning loop never yields, so all objects are made within the same step of the routine.
platform::Routine CityManager::Initialize(game::CityData* city) {
    m_progress = 0.0f;
    // Goes first, so that the old objects let go of their records before another city takes over.
    DestroySceneItems();
    SetCityData(city);
    // Must be set before the loop below, as SpawnSceneItem makes nothing until it is.
    m_sceneBuilt = true;
    if (city != nullptr) {
        // Buildings first, then the free-standing items; anchored items
        // stand in their building's object.
        std::vector<CityItemData*> records;
        for (const auto& building : city->m_buildingData) {
            if (building != nullptr)
                records.push_back(building.get());
        }
        for (const auto& item : city->m_cityItemsData) {
            if (item != nullptr && !item->m_isInsideAnBuilding)
                records.push_back(item.get());
        }
        const size_t count = records.size();
        for (size_t i = 0; i < count; ++i) {
            CityItemData* record = records[i];
            if (const auto* building = dynamic_cast<const BuildingData*>(record))
                platform::Debug::Log(platform::Format(
                    "City building {0} '{1}' at ({2}, {3}){4}", ToString(building->m_itemId),
                    building->m_uniqueId, building->m_nodeXIndex, building->m_nodeZIndex,
                    building->m_buildingInConstruction ? ", in construction" : ""));
            SpawnSceneItem(*record);
            // Dividing by one more than the count keeps the progress below 1 while spawning: three
            // records give 0.25, 0.5 and 0.75. The full 1 comes a frame later.
            m_progress = static_cast<float>(i + 1) / static_cast<float>(count + 1);
        }
    }
    co_await platform::NextFrame{};
    m_progress = 1.0f;
}

// Makes the object that shows a record and remembers it. Null means that no object was made, while
// the record stays valid in the city and on the grid, so callers may ignore the result.
CityItem* CityManager::SpawnSceneItem(CityItemData& item) {
    // Records get objects once the scene is built from them.
    if (!m_sceneBuilt || item.m_isInsideAnBuilding)
        return nullptr;
    const ItemDatabase* database = ItemDatabase::Instance();
    const CityItemSO* definition =
        database != nullptr ? database->GetItem<CityItemSO>(item.m_itemId) : nullptr;
    const bool building = dynamic_cast<const BuildingData*>(&item) != nullptr;
    const bool wall = definition != nullptr && CityGrid::IsSidePiece(*definition);
    // The record's type decides for buildings, the definition for walls. An item without a
    // definition gets the plain item template.
    const char* templateId = building ? BUILDING_TEMPLATE : wall ? WALL_TEMPLATE : ITEM_TEMPLATE;
    const auto sceneTemplate = platform::ObjectTemplate::Load(templateId);
    platform::GameObject* object =
        sceneTemplate != nullptr ? sceneTemplate->Instantiate(transform()) : nullptr;
    CityItem* sceneItem = object != nullptr ? object->GetComponent<CityItem>() : nullptr;
    // Covers a missing template as well as one without a CityItem; in the second case the object
    // already exists and has to be destroyed here.
    if (sceneItem == nullptr) {
        if (object != nullptr)
            platform::Object::Destroy(object);
        platform::Debug::LogError(
            platform::Format("[ERROR] The city item {0} '{1}' has no scene object ('{2}').",
                             ToString(item.m_itemId), item.m_uniqueId, templateId));
        return nullptr;
    }
    object->SetName(item.m_uniqueId);
    // Bound before the door and the commander look are set up, so both steps work on an object
    // that has its record and place.
    sceneItem->Bind(&item);
    if (auto* asWall = dynamic_cast<Wall*>(sceneItem))
        asWall->InitializeDoor();
    // An object made while commander mode is on has missed ToggleCityItems. It is switched here
    // and marked as new, which ToggleCityItems never does.
    const CommanderManager* commander = CommanderManager::Instance();
    if (commander != nullptr && commander->IsInCommanderMode())
        sceneItem->ToggleCommanderViewMode(true, true);
    m_sceneItems.emplace_back(sceneItem);
    return sceneItem;
}

// Compares addresses, not ids, so only the very record that was bound is found. Anchored items
// have no object here and give null.
CityItem* CityManager::GetSceneItem(const CityItemData& item) const {
    for (const auto& sceneItem : m_sceneItems) {
        if (CityItem* shown = sceneItem.Get(); shown != nullptr && shown->Data() == &item)
            return shown;
    }
    return nullptr;
}

void CityManager::DestroySceneItem(const CityItemData& item) {
    // The sweep also drops references whose objects are already gone.
    std::erase_if(m_sceneItems, [&](const platform::Ref<CityItem>& sceneItem) {
        CityItem* shown = sceneItem.Get();
        if (shown == nullptr)
            return true;
        if (shown->Data() != &item)
            return false;
        // The record goes now: the object must not show it meanwhile.
        shown->Bind(nullptr);
        platform::Object::Destroy(shown->gameObject());
        return true;
    });
}

void CityManager::DestroySceneItems() {
    for (const auto& sceneItem : m_sceneItems) {
        if (CityItem* shown = sceneItem.Get()) {
            // Unbound before the destroy call, so no object points at a record while it waits to
            // go.
            shown->Bind(nullptr);
            platform::Object::Destroy(shown->gameObject());
        }
    }
    m_sceneItems.clear();
}

void CityManager::RepairBuildingDoor(BuildingData& building) {
    // Changes nothing itself; the repair is up to those listening to the event.
    CommanderModeUI::OnRepairBuildingDoor.Invoke(building);
}

// Needs the building's scene object, so MovePiece and DeleteBuildBuilding call it before they
// change anything. Without an object it does nothing.
void CityManager::StartEditingBuilding(const BuildingData& building) {
    if (auto* shown = dynamic_cast<Building*>(GetSceneItem(building)))
        shown->ReleaseVitalChargers();
}

// Registering twice has no effect, so an item is toggled once per change. The list holds plain
// pointers that can't tell when an item is gone: it has to be removed before it is destroyed.
void CityManager::AddCityItem(ICommanderViewItem* item) {
    if (item != nullptr &&
        std::find(m_commanderItems.begin(), m_commanderItems.end(), item) == m_commanderItems.end())
        m_commanderItems.push_back(item);
}

void CityManager::RemoveCityItem(ICommanderViewItem* item) {
    std::erase(m_commanderItems, item);
}

// Reaches the local player's survivor, then the objects made from records, then the items that
// registered themselves.
void CityManager::ToggleCityItems(bool toggle) {
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer()) {
        if (auto* survivor = dynamic_cast<ICommanderViewItem*>(player->GetSurvivor()))
            survivor->ToggleCommanderViewMode(toggle, false);
    }
    for (const auto& sceneItem : m_sceneItems) {
        if (CityItem* shown = sceneItem.Get())
            shown->ToggleCommanderViewMode(toggle, false);
    }
    // Walks a copy, because an item may register or unregister while it is being toggled, which
    // would upset a loop over the list itself.
    for (ICommanderViewItem* item : std::vector<ICommanderViewItem*>(m_commanderItems))
        item->ToggleCommanderViewMode(toggle, false);
}

platform::Routine CityManager::InitializeFtue() {
    // Reaching the city ends the tutorial: the flag, the first quest and
    // "ftue_completed"; the city's start-up saves them right after.
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // A player who has completed the tutorial passes through without any report, so this can run
    // on each visit.
    if (player == nullptr || player->IsFtueCompleted())
        co_return;
    TutorialController::TrackLandmarkOnce(13, "BaseLoaded");
    // Only the presence of the key counts, not its value. It keeps the unlock to one report even
    // if this step is reached again before the tutorial's completion was saved.
    if (!platform::PlayerPrefs::HasKey(UNLOCK_BASE_LEVEL_KEY)) {
        MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics(TutorialController::CITY_LEVEL_CODE);
        platform::PlayerPrefs::SetInt(UNLOCK_BASE_LEVEL_KEY, 1);
    }
    TutorialController::TrackLevelStart(TutorialController::CITY_LEVEL_CODE,
                                        TutorialController::FTUE_LEVEL_CODE);
    TutorialController::CompleteFtue(*player, nullptr);
    co_return;
}

// Can be called repeatedly: the component is added once and a start-up already under way isn't
// started again.
void CityManager::InitializeAutoWindowsInitBootstrap() {
    auto* autoWindows = GetComponent<CityAutoWindowsInitBootstrap>();
    if (autoWindows == nullptr)
        autoWindows = gameObject()->AddComponent<CityAutoWindowsInitBootstrap>();
    if (!autoWindows->IsRunning())
        autoWindows->StartInit(nullptr);
}

void CityManager::Deserialize(platform::JsonReader& reader) {
    std::string limitsKey;
    // A missing or empty key leaves the limits as they are; without an asset the limit checks use
    // the default ones.
    if (reader.Optional("m_cityLimits", limitsKey) && !limitsKey.empty()) {
        m_cityLimits = platform::AssetDatabase::Load<CityLimitsSO>(limitsKey, &reader.Errors());
        if (m_cityLimits == nullptr)
            reader.Error("m_cityLimits", "'" + limitsKey + "' couldn't be loaded");
    }
    // Read into a city of its own and taken over at the end only if the field was there, so a file
    // without it keeps the city set before.
    auto city = std::make_unique<game::CityData>();
    bool present = false;
    reader.Object(
        "m_initialCity",
        [&city, &present](platform::JsonReader& cityReader) {
            present = true;
            const auto readItem = [](platform::JsonReader& item, std::string& uniqueId,
                                     ItemIds& itemId, int& nodeX, int& nodeZ,
                                     std::unique_ptr<Inventory>& inventory) {
                // The id has to be read before the inventory is made, since the inventory is given
                // it too. A node left out stays 0, and an item gets an inventory only with a slot
                // count above 0.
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
    // The first manager to wake stays the instance; a second one doesn't replace it while it
    // lives.
    if (!s_instance)
        s_instance = this;
}

void CityManager::OnDestroy() {
    // Only the manager that is the instance clears it, so the end of a second one leaves the first
    // in place.
    if (s_instance.Get() == this)
        s_instance.Reset();
    // The scene's objects go with the scene; none may show a record after.
    for (const auto& sceneItem : m_sceneItems) {
        if (CityItem* shown = sceneItem.Get())
            shown->Bind(nullptr);
    }
    m_sceneItems.clear();
    // The graph may outlive the manager: it must not ask the gone grid.
    if (platform::GridGraph* graph = m_pathGraph.Get()) {
        graph->SetWalkableProvider(nullptr);
        graph->SetCrossingProvider(nullptr);
    }
}

void CityManager::DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ) {
    if (m_cityData == nullptr || cityItemSO == nullptr)
        return;
    // Finds the building by kind and node, as the caller has no record at hand. The clean-up runs
    // inside the test because the record is still alive there; once true is returned it is
    // destroyed, and by then neither the object nor the grid may refer to it.
    std::erase_if(m_cityData->m_buildingData, [&](const auto& building) {
        if (building == nullptr || building->m_itemId != cityItemSO->Id() ||
            building->m_nodeXIndex != nodeX || building->m_nodeZIndex != nodeZ)
            return false;
        StartEditingBuilding(*building);
        DestroySceneItem(*building);
        m_grid.Remove(*building);
        return true;
    });
}

namespace {

// One shared object with the default limits, for a manager without a limits asset.
const CityLimitsSO& DefaultLimits() {
    static const CityLimitsSO limits;
    return limits;
}

// Goes by the definition's class, so anything derived from ChestSO counts as a chest.
bool IsChestDefinition(const CityItemSO& item) {
    return dynamic_cast<const ChestSO*>(&item) != nullptr;
}

}  // namespace

bool CityManager::CanBuildWallByLimit() const {
    const CityLimitsSO& limits = m_cityLimits != nullptr ? *m_cityLimits : DefaultLimits();
    // With a limit of 300, a city of 299 walls may get one more and a city of 300 may not. Without
    // a city the limit says yes, and the placing methods refuse with NotInCity instead.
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
    // The limit comes through the anchorable kinds, where a kind without a limit of its own gives
    // 0 and so could never be built.
    return m_cityData == nullptr ||
           m_cityData->GetChestCount() < limits.GetAnchorableLimit(AnchorableType::Chest);
}

PlacementResult CityManager::CanPlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ,
                                              Directions rotation,
                                              const CityItemData* moving) const {
    // A piece being moved is already in the counts, so limits apply only to new ones; otherwise a
    // city with 20 of 20 chests couldn't move any of them. Limits come before the grid, so a full
    // city reports its limit even where the spot is taken too.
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
    // The moved piece is passed along so that the grid can tell it from the other pieces on its
    // nodes.
    return m_grid.CanPlace(item, nodeX, nodeZ, rotation, moving);
}

PlacementResult CityManager::PlaceBuilding(const BuildingSO& building, int nodeX, int nodeZ,
                                           bool inConstruction, BuildingData** placed) {
    // Cleared before any check, so a refusal leaves the caller with null and not an old pointer.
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
    // Taken before the move, which empties the local pointer. The record keeps its address in the
    // city's list, so the pointers held by the grid and the caller stay good.
    BuildingData* added = record.get();
    m_cityData->AddBuildingData(std::move(record));
    SpawnSceneItem(*added);
    return PlacementResult::Ok;
}

// Takes over the inventory in every case: when the placement is refused, it is destroyed with the
// parameter. Callers who need its content must check with CanPlaceCityItem first.
PlacementResult CityManager::PlaceCityItem(const CityItemSO& item, int nodeX, int nodeZ,
                                           Directions rotation,
                                           std::unique_ptr<Inventory> inventory,
                                           CityItemData** placed) {
    if (placed != nullptr)
        *placed = nullptr;
    if (m_cityData == nullptr)
        return PlacementResult::NotInCity;
    // A building needs a BuildingData record, which only PlaceBuilding makes.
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
    CityItemData* added = record.get();
    m_cityData->AddCityItemData(std::move(record));
    SpawnSceneItem(*added);
    // A wall stands at once: its construction takes no time.
    if (item.Category() == ItemCategories::Wall)
        MerkaAnalyticsUtils::SendBuildBaseItemAnalytics(&item, 0);
    return PlacementResult::Ok;
}

PlacementResult CityManager::PlaceInBuilding(BuildingData& building, int anchorIndex,
                                             const AnchorableSO& item, Directions rotation,
                                             std::unique_ptr<Inventory> inventory,
                                             CityItemData** placed) {
    if (placed != nullptr)
        *placed = nullptr;
    // Looked up by id and then compared by address, so a building that has left this city is
    // refused even if its id is known.
    if (m_cityData == nullptr || m_cityData->GetBuildingData(building.m_uniqueId) != &building)
        return PlacementResult::NotInCity;
    if (!item.CanBePlaceInsideBuilding())
        return PlacementResult::NotAllowedInside;
    // The index must name an existing, empty place: with four anchors, 0 to 3. The test for
    // negative values comes first because the cast would turn them into huge ones.
    if (anchorIndex < 0 || anchorIndex >= static_cast<int>(building.m_anchorsContent.size()) ||
        building.m_anchorsContent[static_cast<size_t>(anchorIndex)] != nullptr)
        return PlacementResult::NoAnchorPlace;
    if (IsChestDefinition(item) && !CanBuildChest())
        return PlacementResult::ChestLimit;
    // An anchored item is owned by its building's anchor list. It has no node of its own, so 0, 0
    // means nothing here, and it is neither put on the grid nor given a scene object.
    auto record =
        std::make_unique<CityItemData>(platform::Guid::NewGuid().ToString(), 0, 0, item.Id(),
                                       rotation, std::move(inventory), true, &building, false);
    // The same index also picks the slot in the building's list below; the two have to agree.
    record->m_anchorIndex = anchorIndex;
    if (placed != nullptr)
        *placed = record.get();
    building.m_anchorsContent[static_cast<size_t>(anchorIndex)] = std::move(record);
    return PlacementResult::Ok;
}

// Shared by moving and turning. All checks come before the first change, so a refused move leaves
// record, grid and object as they were.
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
    if (const auto* building = dynamic_cast<const BuildingData*>(&item))
        StartEditingBuilding(*building);
    // Taken off while the record still has its old node and turn, and placed again after all three
    // are set. Changing the record first would leave the grid without the place to clear.
    m_grid.Remove(item);
    item.m_nodeXIndex = nodeX;
    item.m_nodeZIndex = nodeZ;
    item.m_rotation = rotation;
    m_grid.Place(item, *definition);
    // The object doesn't follow its record by itself, so it is refreshed once the new values are
    // in.
    if (CityItem* shown = GetSceneItem(item))
        shown->Refresh();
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
    // A turn is a move onto the same node, so it passes the same grid check.
    return MovePiece(item, item.m_nodeXIndex, item.m_nodeZIndex, rotation);
}

// False means that nothing was deleted. Buildings aren't found here, since they are kept in a list
// of their own.
bool CityManager::DeleteCityItem(const CityItemData& item) {
    if (m_cityData == nullptr)
        return false;
    const ItemDatabase* database = ItemDatabase::Instance();
    // Looked up before anything is deleted: the parameter refers to the record itself and must not
    // be read once that is destroyed, while the analytics call comes after.
    const GameItemSO* definition = database != nullptr ? database->GetItem(item.m_itemId) : nullptr;
    if (item.m_parentBuilding != nullptr) {
        for (auto& anchored : item.m_parentBuilding->m_anchorsContent) {
            if (anchored.get() == &item) {
                // Empties the slot but keeps it in the list, so the other items' anchor indices
                // still fit and the place can be used again.
                anchored.reset();
                MerkaAnalyticsUtils::SendDeleteBaseItemAnalytics(definition);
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
    // The object and the grid let go of the record first, because the erase below destroys it.
    DestroySceneItem(item);
    m_grid.Remove(item);
    items.erase(found);
    MerkaAnalyticsUtils::SendDeleteBaseItemAnalytics(definition);
    return true;
}

// Starts paying for a building and places it when the payment succeeds. Ok says only that the spot
// was free when asked; the outcome comes through the callback, with the new record or with null.
PlacementResult CityManager::ConstructBuilding(const CraftRecipeSO& recipe, int nodeX, int nodeZ,
                                               std::function<void(BuildingData*)> built) {
    const auto* building = dynamic_cast<const BuildingSO*>(recipe.Result());
    if (building == nullptr)
        return PlacementResult::UnknownItem;
    if (m_cityData == nullptr)
        return PlacementResult::NotInCity;
    const PlacementResult result = CanPlaceCityItem(*building, nodeX, nodeZ, Directions::None);
    if (result != PlacementResult::Ok)
        return result;
    CraftingController* crafting = CraftingController::Instance();
    std::vector<ItemAndQuantity> costs;
    // When the crafting controller skips ingredients, the transaction still runs, only with no
    // costs.
    if (crafting == nullptr || !crafting->SkipIngredients())
        costs = recipe.Ingredients();
    const TransactionPtr transaction = TransactionUtils::GenerateTransaction(
        TransactionDefinition(ToString(building->Id()), TransactionReasons::BuildingConstruction,
                              TransactionResultType::Item, "Construction", true,
                              static_cast<float>(recipe.TimeToCraft()), std::move(costs)));
    if (transaction == nullptr) {
        if (built)
            built(nullptr);
        return result;
    }
    // The payment may end after the manager is gone, so the callback holds a checked reference to
    // it. The recipe and the building definition are held as plain pointers and must outlive the
    // payment.
    platform::Ref<CityManager> self(this);
    const CraftRecipeSO* blueprint = &recipe;
    TransactionUtils::ProcessTransactionAndOpenShop(
        transaction, false, false, [self, blueprint, building, nodeX, nodeZ, built](bool paid) {
            BuildingData* placed = nullptr;
            // The city may have changed while the player was paying.
            if (paid && self) {
                // Places with a full check of its own, so a spot or limit used up during the
                // payment is noticed here.
                const PlacementResult placing =
                    self->PlaceBuilding(*building, nodeX, nodeZ, true, &placed);
                if (placing != PlacementResult::Ok)
                    platform::Debug::LogError(platform::Format(
                        "[ERROR] The paid building {0} no longer fits at ({1}, {2}).",
                        ToString(building->Id()), nodeX, nodeZ));
            }
            if (placed != nullptr) {
                // Comes after the placement because the task is filed under the new record's id,
                // which doesn't exist earlier.
                if (CraftingController* controller = CraftingController::Instance())
                    controller->CreateCraftingTask(
                        blueprint, 1, placed->m_uniqueId,
                        static_cast<int32_t>(TimeManager::ServerNow().ToUnixTimeSeconds()), 1.0f);
            }
            // Reached on each outcome: a failed payment, a manager that is gone and a refused
            // placement all give null.
            if (built)
                built(placed);
        });
    return result;
}

// Switches the local player to the commander view and, if a building is given, moves the camera to
// it. False means that the mode wasn't entered.
bool CityManager::GoToCommanderMode(int playerId, const BuildingData* building) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // Only the main local player commands the city: the HUD passes -1.
    if (playerId != -1 || player == nullptr || player->GetSurvivor() == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] No local survivor {0} for the commander view.", playerId));
        return false;
    }
    CommanderManager* commander = CommanderManager::Instance();
    if (commander == nullptr) {
        platform::Debug::LogError("[ERROR] The city has no commander manager.");
        return false;
    }
    if (!commander->GoToCommanderMode(player->GetSurvivor()))
        return false;
    // The camera is moved only after the mode was entered, and it goes to the centre of the
    // building's own node, not of its whole footprint.
    if (building != nullptr) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->SetCameraPosition(CamerasTypes::CommanderMode,
                                       CityGrid::GetNodePosition(CityGrid::GetNode(*building)),
                                       0.0f);
    }
    return true;
}

void CityManager::SaveContextualRemoved(std::string_view id) {
    // Without a city there is nowhere to note the id, and it is dropped without a message.
    if (m_cityData != nullptr)
        m_cityData->AddCityItemDestroyed(id);
}

}  // namespace game
