/*
 * Copies a player's whole state into save records and rebuilds it from them. MainLocalPlayerToData
 * and MainLocalPlayerFromData drive the two directions: each handles the player first, then the
 * pooled inventories, the city, recipes, missions, survivors and the remaining records. City
 * entries go through paired helpers, where FillBuilding and FillCityItem write what NewBuilding
 * and NewCityItem read, so a field changed on one side needs the same change on the other. Tasks
 * are not copied: the task manager's own objects are put in the records, and RestoreTask hands
 * them back on loading. The item database, the skill database, the task manager and the player's
 * registered inventories must be in place before a load, since what depends on a missing one is
 * skipped. Two static working lists are shared between calls, so saves must not overlap.
 */
#include "save/GameStateToGameDataConverter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "actors/progress/SkillDatabase.h"
#include "actors/progress/SkillSO.h"
#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "items/crafting/LearnData.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySerialization.h"
#include "items/tasks/TaskManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveFormat.h"

namespace game {

namespace {

// The working lists of a save, kept to reuse their room.
std::vector<TaskDataPtr>& TaskList() {
    // The lambda runs once, on the first call, so the room is reserved a single time. Later calls
    // get the same list, and clearing it keeps its capacity.
    static std::vector<TaskDataPtr> tasks = [] {
        std::vector<TaskDataPtr> list;
        list.reserve(GameStateToGameDataConverter::TASKS_PER_CITY_ITEM);
        return list;
    }();
    return tasks;
}

// Holds plain pointers into the live city that own nothing. They are meaningful only during one
// CityToData call, which empties the list before and after use.
std::vector<const CityItemData*>& CityItemSequence() {
    static std::vector<const CityItemData*> items;
    return items;
}

// An id counts as a chest when the database finds a ChestSO under it. Without a database every id
// counts as no chest, so names and colours are then neither written nor read.
bool IsChest(ItemIds id) {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr && database->GetItem<ChestSO>(id) != nullptr;
}

// Appends the task manager's tasks of that processor to the record list.
void AppendTasks(std::string_view processorId, RecordList<ISerialize>& tasks) {
    TaskManager* manager = TaskManager::Instance();
    if (manager == nullptr)
        return;
    // GetActiveTasks takes a list of TaskDataPtr while records hold ISerialize pointers, so the
    // tasks pass through the working list and are converted by the insert. Only pointers are
    // copied: record and task manager then share the same task objects. The final clear drops the
    // extra references, which would otherwise keep finished tasks alive until the next save.
    std::vector<TaskDataPtr>& working = TaskList();
    manager->GetActiveTasks(processorId, working);
    tasks.insert(tasks.end(), working.begin(), working.end());
    working.clear();
}

// The saved task made live again: a new id, the given processor, and into
// the task manager. Records that are not tasks are skipped.
void RestoreTask(const std::shared_ptr<ISerialize>& record, std::string_view processorId) {
    auto task = std::dynamic_pointer_cast<TaskData>(record);
    if (task == nullptr)
        return;
    TaskManager* manager = TaskManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] No task manager takes the saved task {0}", task->ToString()));
        return;
    }
    // A record that was saved but never read back holds the live tasks
    // themselves; loading it again must not run them twice.
    const std::vector<TaskDataPtr>& running = manager->GetAllActiveTasks();
    // This compares pointers, not ids: a task read from a file is a new object and passes, while
    // one still shared with the manager is found. The test has to come before the two setters
    // below, or a running task would lose its id and its processor.
    if (std::find(running.begin(), running.end(), task) != running.end())
        return;
    // The id and the processor are set before AddTask, so the manager first sees the task under
    // its final values. The processor saved with the task is replaced because building ids are
    // made anew on every load.
    task->SetId(platform::Guid::NewGuid().ToString());
    task->SetWhoProcessTheTaskID(processorId);
    manager->AddTask(task);
}

// Gives callers a list they can append to without a null check. It does not empty a list that is
// already there.
RecordList<ISerialize>& TasksOf(SerializableCityItemData& record) {
    if (record.Tasks() == nullptr)
        record.SetTasks(std::make_shared<RecordList<ISerialize>>());
    return *record.Tasks();
}

// A record list of the inventory in the list the record already holds.
void FillItems(const Inventory* inventory, SerializableItemData& record) {
    // Works on a copy of the pointer and stores it back, because InventoryToData puts a new list
    // into a null pointer. Without SetItems that new list would be lost. For a null inventory the
    // record keeps the list it had.
    ItemListPtr items = record.Items();
    GameStateToGameDataConverter::InventoryToData(inventory, items);
    record.SetItems(std::move(items));
}

// A new inventory of one slot per record, filled from them; an empty one
// for a null list.
std::unique_ptr<Inventory> NewInventory(InventoryTypes type, const ItemListPtr& items,
                                        std::string name, int colorIndex) {
    // The inventory starts with 0 slots and InventoryFromData grows it to one slot per record.
    // Three records with the middle one of type None give three slots, the second of them empty,
    // so stacks keep their positions.
    auto inventory = std::make_unique<Inventory>(type, 0, std::move(name), colorIndex);
    GameStateToGameDataConverter::InventoryFromData(items.get(), inventory.get());
    return inventory;
}

// Tasks and anchors are appended to the lists the record holds, so the record has to arrive
// cleared, and CityToData calls Clear just before. Otherwise entries of an earlier save would stay
// in front of the new ones.
void FillBuilding(const BuildingData& building, SerializableCityItemData& record) {
    // For a building the state is the construction flag, 1 or 0, while FillCityItem stores a
    // rotation in the same field. The reader must therefore know the kind of item before it
    // interprets the state.
    record.SetState(building.m_buildingInConstruction ? 1 : 0);
    record.SetBuildingDoorId(static_cast<int>(building.m_buildingDoorData.m_buildingDoorId));
    record.SetBuildingDoorLife(building.m_buildingDoorData.m_life);
    FillItems(building.Inventory(), record);
    RecordList<ISerialize>& tasks = TasksOf(record);
    AppendTasks(building.m_uniqueId, tasks);
    // A building's bench tasks run under its crafting id; when that is the
    // unique id itself they were collected already.
    if (building.CraftingId() != building.m_uniqueId)
        AppendTasks(building.CraftingId(), tasks);
    // Counted after both batches, so it covers the tasks under the unique id as well as those
    // under a separate crafting id. Two of the first and one of the second give 3.
    record.SetBuildingTaskCount(static_cast<int>(tasks.size()));
    if (record.Anchors() == nullptr)
        record.SetAnchors(std::make_shared<ItemList>());
    ItemList& anchors = *record.Anchors();
    for (const auto& anchored : building.m_anchorsContent) {
        // Each anchor place gets a record, even an empty one, because the position in the list is
        // the anchor index. With places {empty, item}, record 0 stays cleared and record 1 holds
        // the item, and NewBuilding puts it back at index 1.
        auto anchor = std::make_shared<SerializableItemData>();
        anchor->Clear();
        if (anchored != nullptr) {
            anchor->SetType(anchored->m_itemId);
            anchor->SetState(static_cast<int>(anchored->m_rotation));
            const Inventory* inventory = anchored->Inventory();
            // An inventory without slots writes no item list, and for a chest no name or colour
            // either. NewInventory accepts the missing list and makes an inventory of 0 slots.
            if (inventory != nullptr && inventory->SlotCount() > 0) {
                ItemListPtr items;
                GameStateToGameDataConverter::InventoryToData(inventory, items);
                anchor->SetItems(std::move(items));
                if (IsChest(anchored->m_itemId)) {
                    anchor->SetCustomName(inventory->InventoryName());
                    // The ammo field of a chest's record carries its colour index. NewBuilding and
                    // NewCityItem pass the same field on as the colour, so both ends must agree on
                    // this use.
                    anchor->SetAmmo(inventory->ColorIndex());
                }
            }
        }
        anchors.push_back(std::move(anchor));
    }
}

void FillCityItem(const CityItemData& item, SerializableCityItemData& record) {
    record.SetState(static_cast<int>(item.m_rotation));
    const Inventory* inventory = item.Inventory();
    // Starts from a null pointer, unlike FillItems, which reuses the record's list. An item
    // without an inventory therefore stores a null list and cannot keep items from an earlier
    // save.
    ItemListPtr items;
    GameStateToGameDataConverter::InventoryToData(inventory, items);
    record.SetItems(std::move(items));
    if (inventory != nullptr && IsChest(item.m_itemId)) {
        record.SetCustomName(inventory->InventoryName());
        record.SetAmmo(inventory->ColorIndex());
    }
    AppendTasks(item.m_uniqueId, TasksOf(record));
    record.SetBuildingTaskCount(0);
}

std::unique_ptr<CityItemData> NewCityItem(const SerializableCityItemData& record, int index) {
    const bool chest = IsChest(record.Type());
    // The chest test wins over the bench test, so an id that matched both would become a chest.
    // Only a chest takes its name and colour from the record; for other items the ammo field is
    // ignored and the colour is 0.
    const InventoryTypes type = chest ? InventoryTypes::Chest
                                : CityItemData::GetBenchSO(record.Type()) != nullptr
                                    ? InventoryTypes::Bench
                                    : InventoryTypes::None;
    auto item = std::make_unique<CityItemData>(
        platform::Format("CityItem {0}", index), record.GridX(), record.GridY(), record.Type(),
        static_cast<Directions>(record.State()),
        NewInventory(type, record.Items(), chest ? record.CustomName() : std::string(),
                     chest ? record.Ammo() : 0),
        false, nullptr, record.isDestroyed());
    // A bench saved without slots was given a fresh bench inventory; files
    // from BENCH_CONTENTS_VERSION on hold its contents.
    if (SerializableGameData::CurrentSaveGameVersion() >= SaveFormat::BENCH_CONTENTS_VERSION &&
        item->m_inventory != nullptr)
        GameStateToGameDataConverter::InventoryFromData(record.Items().get(),
                                                        item->m_inventory.get());
    return item;
}

std::unique_ptr<BuildingData> NewBuilding(const SerializableCityItemData& record,
                                          const BuildingSO& buildingSO, int index) {
    // The id comes from the index that CityFromData counts, so index 4 gives "Building 4". It can
    // differ from the id the building had when it was saved, and tasks must be bound to this new
    // one.
    const std::string uniqueId = platform::Format("Building {0}", index);
    auto building = std::make_unique<BuildingData>(
        uniqueId, record.GridX(), record.GridY(), &buildingSO, record.InConstruction(),
        std::vector<std::unique_ptr<CityItemData>>(),
        NewInventory(InventoryTypes::None, record.Items(), std::string(), 0));
    // Matches the 1 that FillBuilding writes for a building under construction. It is set after
    // the constructor has run, so the state field has the last word on this flag.
    building->m_buildingInConstruction = record.State() == 1;
    if (record.Tasks() != nullptr) {
        for (const auto& task : *record.Tasks()) {
            const auto* live = dynamic_cast<const TaskData*>(task.get());
            if (live == nullptr)
                continue;
            // FillBuilding merges the tasks of both ids into one list, so the task type decides
            // where each belongs. Construction tasks go to the building's unique id, others to its
            // crafting id, and when the two ids are equal the choice makes no difference.
            RestoreTask(task, live->type == TaskTypes::Construction ? building->m_uniqueId
                                                                    : building->CraftingId());
        }
    }
    if (record.Anchors() != nullptr) {
        const ItemList& anchors = *record.Anchors();
        // The length is set before the loop because the loop assigns by index and does not append.
        // Places skipped below still count towards it.
        building->SetAnchorsContentLength(static_cast<int>(anchors.size()));
        for (size_t i = 0; i < anchors.size(); ++i) {
            const auto& anchor = anchors[i];
            // An empty place was saved as a cleared record.
            if (anchor == nullptr || anchor->Type() == ItemIds::None)
                continue;
            const bool chest = IsChest(anchor->Type());
            // The anchored item gets a plain pointer to its building. That pointer stays valid
            // when the function returns, since only the unique_ptr moves and the building itself
            // keeps its address.
            auto anchored = std::make_unique<CityItemData>(
                platform::Format("anchor {0}", i), 0, 0, anchor->Type(),
                static_cast<Directions>(anchor->State()),
                NewInventory(chest ? InventoryTypes::Chest : InventoryTypes::None, anchor->Items(),
                             anchor->CustomName(), anchor->Ammo()),
                true, building.get(), false);
            // Equals the place in m_anchorsContent that takes the item on the next line. The two
            // must stay the same number if items are ever moved between places.
            anchored->m_anchorIndex = static_cast<int>(i);
            building->m_anchorsContent[i] = std::move(anchored);
        }
    }
    building->SetBuildingDoor(static_cast<ItemIds>(record.BuildingDoorId()),
                              record.BuildingDoorLife());
    return building;
}

// Fills the inventory's record list held by the player record in place.
template <class Get, class Set>
void InventoryIntoRecord(const Inventory* inventory, Get get, Set set) {
    // The getter and setter are passed in because each inventory has its own pair of accessors on
    // the player record. Writing the list back matters when the record held none and
    // InventoryToData made one.
    ItemListPtr list = get();
    GameStateToGameDataConverter::InventoryToData(inventory, list);
    set(std::move(list));
}

}  // namespace

// ---- live → record ----

void GameStateToGameDataConverter::MainLocalPlayerToData(SurvivorPlayer& player,
                                                         SerializableGameData& record) {
    SerializablePlayerData& playerData = record.SerializablePlayer();
    PlayerToData(player, playerData);

    // One variable serves all three lookups. It is read only in the branch where the lookup
    // returned true, so a failed lookup never passes on the inventory found before it.
    Inventory* inventory = nullptr;
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, inventory)) {
        InventoryIntoRecord(
            inventory, [&] { return playerData.GlobalInventory(); },
            [&](ItemListPtr list) { playerData.SetGlobalInventory(std::move(list)); });
    } else {
        platform::Debug::LogError(
            "[ERROR] Can't setup player global inventory because isn't registered in the "
            "inventory pool");
    }
    // A player without a bag is passed over here without a message, and the record's bag list
    // stays as it was. Loading does log a missing bag.
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, inventory)) {
        InventoryIntoRecord(
            inventory, [&] { return playerData.Bag(); },
            [&](ItemListPtr list) { playerData.SetBag(std::move(list)); });
    }
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Safe, inventory)) {
        InventoryIntoRecord(
            inventory, [&] { return playerData.SafeInventory(); },
            [&](ItemListPtr list) { playerData.SetSafeInventory(std::move(list)); });
    } else {
        platform::Debug::LogError(
            "[ERROR] Can't setup player safe inventory because isn't registered in the "
            "inventory pool");
    }

    CityToData(player.CityData(), &record.SerializableCity());
    CraftRecipesToData(player.CraftingRecipes(), playerData);
    record.UserMissions().OverrideMissions(player.UserMissions());
    CitySurvivorsToData(player.CityData().m_citySurvivorsData, record);

    record.UserMissionConnectionData().OverrideMissions(player.UserMissionConnectionData());
    record.PlayerDeadBodyData().Override(player.PlayerDeadBodyData());
    record.StoreTransactionInProgress().Override(player.ShopTransactionData());
    record.OptionsData().Override(player.OptionsData());

    // The record holds its own copies, so reading a file into it later
    // cannot change the live game. Boosters are shared: writing them does
    // not change them, and a read makes new ones.
    record.UserUnlockData().Override(player.UserUnlockData());
    record.VitalStatesData() = player.VitalStatesData();
    record.BoostersData() = player.BoostersData();
    record.PlayerExtraData() = player.PlayerExtraData();
    record.OneTimeEvents() = player.OneTimeEvents();
    record.PlayerQuestData().Override(player.PlayerQuestData());
}

void GameStateToGameDataConverter::PlayerToData(SurvivorPlayer& survivorPlayer,
                                                SerializablePlayerData& playerData) {
    playerData.SetPlayerName(survivorPlayer.PlayerName());
    playerData.SetLevel(survivorPlayer.Level());
    playerData.SetExperience(survivorPlayer.Experience());
    playerData.SetCraftedItemCount(survivorPlayer.CraftedItemsCounter());
    playerData.SetBuiltInitialCity(survivorPlayer.BuiltInitialCity());
    playerData.SetFtueCompleted(survivorPlayer.FtueCompleted());
    playerData.SetIsPaymentUser(survivorPlayer.IsPaymentUser());
    playerData.SetSkinColorIndex(survivorPlayer.SkinColorIndex());
    playerData.SetHairColorIndex(survivorPlayer.HairColorIndex());
    playerData.SetHairIndex(survivorPlayer.HairIndex());
    playerData.SetBeardIndex(survivorPlayer.BeardIndex());
    playerData.SetIsMale(survivorPlayer.IsMale());
    playerData.SetHealthNormalized(survivorPlayer.HealthNormalized());

    if (playerData.Equipment() == nullptr)
        playerData.SetEquipment({});
    ItemListPtr equipment = playerData.Equipment();
    InventoryToData(survivorPlayer.Equipment(), equipment);

    SkillsToData(survivorPlayer, playerData);

    if (playerData.TasksData() == nullptr)
        playerData.SetTasksData(std::make_shared<RecordList<ISerialize>>());
    // Emptied first because AppendTasks only adds; without this every save would repeat the tasks
    // of the one before. The tasks are collected under the player's id, the same id PlayerFromData
    // gives them on loading.
    RecordList<ISerialize>& tasks = *playerData.TasksData();
    tasks.clear();
    AppendTasks(survivorPlayer.PlayerId(), tasks);
}

void GameStateToGameDataConverter::InventoryToData(const Inventory* sourceInventory,
                                                   ItemListPtr& targetItemList) {
    if (sourceInventory == nullptr)
        return;
    // The namespace must be spelled out: inside this class the plain name finds this very method,
    // which would then call itself without end.
    game::InventoryToData(sourceInventory, targetItemList);
    const size_t slots = static_cast<size_t>(sourceInventory->SlotCount());
    // Drops records left from a time when the list was longer. A list of 12 for an inventory of 8
    // slots loses its last 4. Loading makes one slot per record, so leftovers would come back as
    // extra slots.
    while (targetItemList->size() > slots)
        targetItemList->pop_back();
}

void GameStateToGameDataConverter::CityToData(const CityData& cityData,
                                              SerializableCityData* serializableCity) {
    if (serializableCity == nullptr)
        return;
    std::vector<const CityItemData*>& sequence = CityItemSequence();
    sequence.clear();
    for (const auto& building : cityData.m_buildingData)
        sequence.push_back(building.get());
    // Marks where buildings end in the combined sequence. With 2 buildings and 3 other items, k of
    // 0 and 1 go to FillBuilding and 2 to 4 to FillCityItem. The static_cast below is valid only
    // because entries before this mark came from m_buildingData.
    const size_t buildingCount = sequence.size();
    for (const auto& item : cityData.m_cityItemsData)
        sequence.push_back(item.get());

    CityItemList& records = serializableCity->Buildings();
    for (size_t k = 0; k < sequence.size(); ++k) {
        if (k >= records.size())
            records.push_back(std::make_shared<SerializableCityItemData>());
        if (records[k] == nullptr)
            records[k] = std::make_shared<SerializableCityItemData>();
        SerializableCityItemData& record = *records[k];
        // A reused record may have described another kind of item in the last save, as positions
        // shift when the city changes. It is cleared before the fields are filled, so that older
        // values do not mix with the new ones.
        record.Clear();
        const CityItemData& item = *sequence[k];
        record.SetType(item.m_itemId);
        record.SetGridX(item.m_nodeXIndex);
        record.SetGridY(item.m_nodeZIndex);
        record.SetIsDestroyed(item.m_isDestroyed);
        if (k < buildingCount)
            FillBuilding(static_cast<const BuildingData&>(item), record);
        else
            FillCityItem(item, record);
    }
    // Records beyond the city stay in the list as records of type None: the
    // file keeps them and loading skips them.
    for (size_t k = sequence.size(); k < records.size(); ++k) {
        // If the city shrinks from 5 entries to 3, records 3 and 4 are cleared here. Null entries
        // can stay, as CityFromData passes over them.
        if (records[k] != nullptr)
            records[k]->Clear();
    }
    // Leaves no pointers to city items behind, since those items may be gone by the next save.
    sequence.clear();

    serializableCity->TechnologyLevelData() = cityData.m_technologiesLevelData;
    serializableCity->CityItemsRemove() = cityData.m_cityObjectsDestroyed;
}

void GameStateToGameDataConverter::CraftRecipesToData(const LearnData& sourceLearnData,
                                                      SerializablePlayerData& serializablePlayer) {
    std::vector<ItemIds>& learned = serializablePlayer.LearnedRecipes();
    std::vector<ItemIds>& seen = serializablePlayer.SeenRecipes();
    learned.clear();
    seen.clear();
    for (const CraftRecipeData& recipe : sourceLearnData.CraftRecipesData()) {
        if (recipe.ItemRecipe() == ItemIds::None)
            continue;
        // Learned is tested first, so a recipe lands in at most one of the two lists. With A
        // learned, B seen and C still new, learned becomes {A}, seen becomes {B} and C is left
        // out.
        if (recipe.Learned())
            learned.push_back(recipe.ItemRecipe());
        else if (!recipe.IsNew())
            seen.push_back(recipe.ItemRecipe());
    }
}

void GameStateToGameDataConverter::CitySurvivorsToData(
    const std::vector<std::unique_ptr<CitySurvivorData>>& survivors,
    SerializableGameData& gameData) {
    // The list is built aside and then replaces the old one as a whole. Null survivors leave no
    // gap: from {first, null, third} come two records, and the third survivor is read back with
    // position 1.
    RecordList<SerializableSurvivorData> records;
    records.reserve(survivors.size());
    for (const auto& survivor : survivors) {
        if (survivor != nullptr)
            records.push_back(std::make_shared<SerializableSurvivorData>(*survivor));
    }
    gameData.SetSurvivors(std::move(records));
}

void GameStateToGameDataConverter::SkillsToData(SurvivorPlayer& survivorPlayer,
                                                SerializablePlayerData& playerData) {
    std::vector<SkillType>& skills = playerData.Skills();
    skills.clear();
    for (const SkillSO* skill : survivorPlayer.Skills()) {
        if (skill == nullptr)
            continue;
        // Only the type number is saved, and SkillsFromData uses it to look the definition up
        // again. A skill whose number is not positive is reported by name and the rest are still
        // saved.
        if (static_cast<int>(skill->Type()) <= 0) {
            platform::Debug::LogError(
                platform::Format("Unable to serialize skill {0}", skill->name()));
            continue;
        }
        skills.push_back(skill->Type());
    }
}

// ---- record → live ----

void GameStateToGameDataConverter::MainLocalPlayerFromData(SerializableGameData& record,
                                                           SurvivorPlayer& player) {
    SerializablePlayerData& playerData = record.SerializablePlayer();
    // Runs first, so the messages below show the name from the record when it has one. It also
    // hands the player's saved tasks to the task manager.
    PlayerFromData(playerData, player);

    // The inventories must already be registered in the pool, as nothing here creates them. When
    // the record holds a null list, InventoryFromData returns at once and that inventory keeps its
    // present contents.
    Inventory* inventory = nullptr;
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, inventory))
        InventoryFromData(playerData.Bag().get(), inventory);
    else
        platform::Debug::LogError(
            "[ERROR] The bag inventory must be registered in the inventory pool Player: " +
            player.PlayerName());
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, inventory))
        InventoryFromData(playerData.GlobalInventory().get(), inventory);
    else
        platform::Debug::LogError(
            "[ERROR] The global inventory must be registered in the inventory pool Player " +
            player.PlayerName());
    if (player.InventoryPool().GetFirstInventoryOfType(InventoryTypes::Safe, inventory))
        InventoryFromData(playerData.SafeInventory().get(), inventory);
    else
        platform::Debug::LogError(
            "[ERROR] The safe inventory must be registered in the inventory pool Player " +
            player.PlayerName());

    // The city starts afresh: CityData is one object for the player's life.
    CityData& city = player.CityData();
    city.m_buildingData.clear();
    city.m_cityItemsData.clear();
    city.m_technologiesLevelData.clear();
    // This clearing matters for CityFromData, which assigns the technology levels as a whole but
    // only adds to the destroyed objects. Without it, objects from the previous city would stay
    // listed.
    city.m_cityObjectsDestroyed.clear();
    city.m_citySurvivorsData.clear();
    CityFromData(record.SerializableCity(), city);

    // The reset has to come before the recipes are filled in, or it would wipe them out again.
    player.SetCraftingRecipes(LearnData());
    CraftRecipesFromData(playerData, player.CraftingRecipes());

    // Starts from a default object, so missions of the state before the load cannot remain beside
    // the loaded ones. The mission connections and quests below are treated the same way.
    player.UserMissions() = UserMissionsData();
    player.UserMissions().OverrideMissions(record.UserMissions());
    CitySurvivorsFromData(record, city.m_citySurvivorsData);

    player.UserMissionConnectionData() = game::UserMissionConnectionData();
    player.UserMissionConnectionData().OverrideMissions(record.UserMissionConnectionData());
    player.PlayerDeadBodyData().Override(record.PlayerDeadBodyData());
    // The shop works on the player's own transaction object.
    player.ShopTransactionData().Override(record.StoreTransactionInProgress());
    player.UserUnlockData().Override(record.UserUnlockData());
    player.OptionsData().Override(record.OptionsData());
    player.VitalStatesData() = record.VitalStatesData();

    player.BoostersData() = record.BoostersData();
    player.PlayerExtraData() = record.PlayerExtraData();
    player.OneTimeEvents() = record.OneTimeEvents();
    player.PlayerQuestData() = PlayerQuestsData();
    player.PlayerQuestData().Override(record.PlayerQuestData());
}

void GameStateToGameDataConverter::PlayerFromData(
    const SerializablePlayerData& serializablePlayerData, SurvivorPlayer& player) {
    const SerializablePlayerData& data = serializablePlayerData;
    InventoryFromData(data.Equipment().get(), player.Equipment());
    // The name is optional in the record. When it is missing, the player keeps the present name,
    // while the level, experience and other plain values below are overwritten in any case.
    if (data.PlayerName().has_value())
        player.SetPlayerName(*data.PlayerName());
    player.SetLevel(data.Level());
    player.SetExperience(data.Experience());
    player.SetCraftedItemsCounter(data.CraftedItemCount());
    player.SetBuiltInitialCity(data.BuiltInitialCity());
    player.SetFtueCompleted(data.FtueCompleted());
    player.SetIsPaymentUser(data.IsPaymentUser());
    player.SetSkinColorIndex(data.SkinColorIndex());
    player.SetHairColorIndex(data.HairColorIndex());
    player.SetHairIndex(data.HairIndex());
    player.SetBeardIndex(data.BeardIndex());
    player.SetIsMale(data.IsMale());
    player.SetHealthNormalized(data.HealthNormalized());
    SkillsFromData(data, player);
    if (data.TasksData() != nullptr) {
        for (const auto& task : *data.TasksData())
            RestoreTask(task, player.PlayerId());
    }
}

void GameStateToGameDataConverter::InventoryFromData(const ItemList* sourceInventoryData,
                                                     Inventory* targetInventory) {
    if (sourceInventoryData == nullptr || targetInventory == nullptr)
        return;
    // Here too the free function needs its namespace, because the method of the same name hides
    // it. It takes the target by reference, which is why both null checks come first.
    game::InventoryFromData(sourceInventoryData, *targetInventory);
}

void GameStateToGameDataConverter::CityFromData(const SerializableCityData& sourceCityData,
                                                CityData& targetCityData) {
    // Both lists start empty, so loading into a city twice never doubles
    // its items.
    targetCityData.m_buildingData.clear();
    targetCityData.m_cityItemsData.clear();
    const ItemDatabase* database = ItemDatabase::Instance();
    const CityItemList& records = sourceCityData.Buildings();
    int index = 0;
    for (const auto& record : records) {
        if (record == nullptr)
            continue;
        // The number goes up for each record that is not null, even if its type is then skipped.
        // For {building, null, unknown, wall} the ids are "Building 0" and "CityItem 2", so gaps
        // in the numbers are normal.
        const int k = index++;
        // Without a database every record is skipped and the city stays empty, while the
        // technology levels and destroyed objects below are still taken over.
        const CityItemSO* item =
            database != nullptr ? database->GetItem<CityItemSO>(record->Type()) : nullptr;
        if (item == nullptr)
            continue;
        // The category from the item definition picks the builder, since the record itself does
        // not say whether it is a building. Definitions of other categories add nothing to the
        // city.
        switch (item->Category()) {
            case ItemCategories::Wall:
            case ItemCategories::Anchorable:
            case ItemCategories::Door:
                targetCityData.AddCityItemData(NewCityItem(*record, k));
                break;
            case ItemCategories::Building:
                if (const auto* building = dynamic_cast<const BuildingSO*>(item))
                    targetCityData.AddBuildingData(NewBuilding(*record, *building, k));
                break;
            default:
                break;
        }
    }
    targetCityData.m_technologiesLevelData = sourceCityData.TechnologyLevelData();
    for (int removed : sourceCityData.CityItemsRemove())
        targetCityData.AddCityItemDestroyed(std::to_string(removed));
}

void GameStateToGameDataConverter::CraftRecipesFromData(SerializablePlayerData& serializablePlayer,
                                                        LearnData& targetLearnData) {
    std::vector<CraftRecipeData>& recipes = targetLearnData.CraftRecipesData();
    recipes.clear();
    const std::vector<ItemIds>& learned = serializablePlayer.LearnedRecipes();
    std::vector<ItemIds>& seen = serializablePlayer.SeenRecipes();
    // This changes the record itself. With learned {A, B} and seen {B, C}, B leaves the seen list,
    // and the recipes become A and B as learned and C as seen. Without it B would be added twice
    // with conflicting flags.
    std::erase_if(seen, [&learned](ItemIds id) {
        return std::find(learned.begin(), learned.end(), id) != learned.end();
    });
    // Both loops pass false as the second value, because new recipes are not saved and a loaded
    // one is therefore no longer new. The third value marks it as learned.
    for (ItemIds id : learned)
        recipes.emplace_back(id, false, true);
    for (ItemIds id : seen)
        recipes.emplace_back(id, false, false);
}

void GameStateToGameDataConverter::CitySurvivorsFromData(
    const SerializableGameData& gameData,
    std::vector<std::unique_ptr<CitySurvivorData>>& survivors) {
    survivors.clear();
    const RecordList<SerializableSurvivorData>& records = gameData.Survivors();
    survivors.reserve(records.size());
    // The position counts null records too, unlike the index in CityFromData. Records {first,
    // null, third} give survivors with positions 0 and 2.
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i] != nullptr)
            survivors.push_back(
                std::make_unique<CitySurvivorData>(*records[i], static_cast<int>(i)));
    }
}

void GameStateToGameDataConverter::SkillsFromData(const SerializablePlayerData& playerData,
                                                  SurvivorPlayer& survivorPlayer) {
    std::vector<const SkillSO*>& skills = survivorPlayer.Skills();
    // Emptied before the database is checked, so a missing database leaves no skills from the
    // earlier state. The list holds pointers to the database's definitions, not copies.
    skills.clear();
    skills.reserve(100);
    const SkillDatabase* database = SkillDatabase::Instance();
    if (database == nullptr)
        return;
    for (SkillType type : playerData.Skills()) {
        const SkillSO* skill = database->GetSkill(type);
        if (skill == nullptr) {
            platform::Debug::LogError(
                platform::Format("Unable find skill of type {0}", static_cast<int>(type)));
            continue;
        }
        skills.push_back(skill);
    }
}

}  // namespace game
