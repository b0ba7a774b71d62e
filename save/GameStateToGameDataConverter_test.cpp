/*
 * Checks the conversion between live game state and save records in both directions. A typical
 * case builds live objects, has the converter fill a record, passes the record through bytes or a
 * whole save block, loads it into fresh objects and compares. The fixture provides the item
 * database, the task manager and the player on which the conversions depend, and two derived
 * fixtures add a city and a richly filled player. Running tasks live in the shared task manager,
 * so a round trip removes them between saving and loading; otherwise the loaded tasks could not be
 * told from the old ones.
 */
#include "save/GameStateToGameDataConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/progress/SkillDatabase.h"
#include "actors/progress/SkillSO.h"
#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Converter = GameStateToGameDataConverter;

// The first seven ids here are registered in the test database by SetUp, so loading can find a
// definition for them.
constexpr ItemIds kWood = ItemIds(10);
constexpr ItemIds kStone = ItemIds(11);
constexpr ItemIds kKnife = ItemIds(12);
constexpr ItemIds kStorage = ItemIds::StorageLevel1;
constexpr ItemIds kWorkshop = ItemIds(43);
constexpr ItemIds kWall = ItemIds::FenceWallLevel1;
constexpr ItemIds kChest = ItemIds::AnchorableChestLevel1;
// Has no definition in the test database. It serves as a door id that is stored and compared, not
// as an item that is looked up.
constexpr ItemIds kDoor = ItemIds(20);
constexpr const char* kPlayerId = "player-1";

// A plain inventory item that is neither a city item nor a building. The city tests use such an
// id, kWood, as a record that must be skipped on loading.
class TestItem : public InventoryItemSO {
public:
    explicit TestItem(ItemIds id, int maxStack = 50) {
        m_id = id;
        m_maxStackPerSlot = maxStack;
        m_category = ItemCategories::Resources;
    }
};

// A city item without a BuildingSO base, so a loaded city must list it among the city items and
// not among the buildings.
class TestWall : public CityItemSO {
public:
    explicit TestWall(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1;
        m_category = ItemCategories::Wall;
    }
};

// Stands for city items that carry an inventory. It is placed both freely in the city and as the
// content of a building's anchor.
class TestChest : public ChestSO {
public:
    explicit TestChest(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1;
        m_category = ItemCategories::Anchorable;
    }
};

// Must derive from BuildingSO, because AddBuilding and FillPlayer ask the database for the
// definition under that type.
class TestBuilding : public BuildingSO {
public:
    explicit TestBuilding(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1;
        m_category = ItemCategories::Building;
        m_minBuildingDoor = kDoor;
    }
};

// A database of the definitions above, a task manager and a main local
// player with its global, bag and safe inventories and its equipment.
class ConverterTest : public tasks_test::ServerClockTest {
protected:
    // The base set-up runs first, and the time manager is added before the task manager is
    // created. The save version is a static setting, so it is set again for each test instead of
    // relying on what an earlier test left.
    void SetUp() override {
        ServerClockTest::SetUp();
        SerializableGameData::SetCurrentSaveGameVersion(SerializableGameData::VERSION);
        AddTimeManager();
        m_tasks = platform::GameObject::Create("Tasks")->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);
        m_items.push_back(std::make_unique<TestItem>(kWood));
        m_items.push_back(std::make_unique<TestItem>(kStone));
        // A stack limit of 1 makes the knife the item that does not pile up, in contrast to wood
        // and stone with the default limit of 50.
        m_items.push_back(std::make_unique<TestItem>(kKnife, 1));
        m_items.push_back(std::make_unique<TestBuilding>(kStorage));
        m_items.push_back(std::make_unique<TestBuilding>(kWorkshop));
        m_items.push_back(std::make_unique<TestWall>(kWall));
        m_items.push_back(std::make_unique<TestChest>(kChest));
        // The database receives raw pointers while m_items keeps the ownership, so the definitions
        // have to stay in m_items for as long as the database may be asked for them.
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        m_player = NewPlayer(m_inventories);
    }
    void TearDown() override {
        // The name tables are static and one test installs its own, so they are taken away here to
        // keep them from leaking into the next test.
        SerializableSurvivorData::SetNameTables(nullptr);
        ServerClockTest::TearDown();
    }

    // Owns the inventories that NewPlayer registers with the player by raw pointer. It must
    // therefore outlive each use of that player's inventories.
    struct PlayerInventories {
        std::unique_ptr<Inventory> global, bag, safe, equipment;
    };
    // Can be called more than once per test. A second player gets the same player id, so tasks
    // saved for the first one are found again under kPlayerId, but it gets its own inventories, so
    // loaded contents cannot be mistaken for the saved player's.
    SurvivorPlayer* NewPlayer(PlayerInventories& inventories) {
        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", kPlayerId, 1, 0.0f, Teams::None);
        inventories.global = std::make_unique<Inventory>(InventoryTypes::Global, 6, "Global", 0);
        inventories.bag = std::make_unique<Inventory>(InventoryTypes::Bag, 8, "Bag", 0);
        inventories.safe = std::make_unique<Inventory>(InventoryTypes::Safe, 2, "Safe", 0);
        inventories.equipment = Inventory::EmptyEquipmentInventory();
        player->InventoryPool().AddInventory(inventories.global.get());
        player->InventoryPool().AddInventory(inventories.bag.get());
        player->InventoryPool().AddInventory(inventories.safe.get());
        // The equipment goes to the player directly and not into the pool, so removing inventories
        // from the pool leaves it in place.
        player->SetEquipment(inventories.equipment.get());
        return player;
    }

    // Replaces whatever the slot holds with a new stack. The id must be registered in the database
    // and the index must be an existing slot, as neither is checked here. The colour index is set
    // separately because the stack's constructor is not given one.
    static void Put(Inventory& inventory, int index, ItemIds id, int quantity,
                    float durability = 1.0f, int color = 0) {
        const auto* item = ItemDatabase::Instance()->GetItem<InventoryItemSO>(id);
        auto stack = std::make_shared<InventoryItemData>(item, quantity, Rarity::None, durability);
        stack->SetColorIndex(color);
        inventory.GetSlot(index)->SetInventoryItemData(std::move(stack));
    }
    static std::unique_ptr<Inventory> Filled(InventoryTypes type, int slots, ItemIds id,
                                             int quantity) {
        auto inventory = std::make_unique<Inventory>(type, slots, "", 0);
        Put(*inventory, 0, id, quantity);
        return inventory;
    }
    // Quantities count up from 1, so a record's quantity tells its place: Records(3, kWood) gives
    // stacks of 1, 2 and 3. A test can then see whether records land in the matching slots.
    static ItemListPtr Records(int count, ItemIds id) {
        auto list = std::make_shared<ItemList>();
        for (int i = 0; i < count; ++i)
            list->push_back(std::make_shared<SerializableItemData>(id, i + 1));
        return list;
    }
    // Writes one record to bytes and reads them into another with the current version for both
    // version arguments. A failed assertion here ends just this helper and not the calling test,
    // which goes on with its own checks.
    template <class Record>
    static void RoundTrip(const Record& written, Record& read) {
        platform::BinaryWriter writer;
        written.Serialize(writer);
        const std::vector<uint8_t> bytes = writer.TakeData();
        platform::BinaryReader reader(bytes);
        read.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
        ASSERT_TRUE(reader.Ok());
    }
    // Looks tasks up by the id of whoever processes them, such as a building's unique id or the
    // player id.
    std::vector<TaskDataPtr> TasksOf(std::string_view processor) const {
        std::vector<TaskDataPtr> list;
        m_tasks->GetActiveTasks(processor, list);
        return list;
    }
    // Called between saving and loading, so that tasks found afterwards must have come from the
    // records. The log capture keeps the messages of the removal out of the test output.
    void RemoveAllTasks() {
        platform::LogCapture quiet;
        // The loop walks over a copy of the task list, since RemoveTask changes the manager's own
        // set of tasks while the loop runs.
        const std::vector<TaskDataPtr> tasks = m_tasks->GetAllActiveTasks();
        for (const auto& task : tasks)
            m_tasks->RemoveTask(task);
    }

    // Both point to components of game objects, so the fixture does not delete them itself.
    TaskManager* m_tasks = nullptr;
    SurvivorPlayer* m_player = nullptr;
    PlayerInventories m_inventories;
    std::vector<std::unique_ptr<GameItemSO>> m_items;
};

// ---- Inventories ----

TEST_F(ConverterTest, InventoryToDataFitsTheRecordListToTheSlotsInPlace) {
    // The list starts with 12 records for 10 slots, so the last two have to go. The old records
    // are all stone, which makes a record that was not overwritten stand out.
    Inventory inventory(InventoryTypes::Chest, 10, "", 0);
    Put(inventory, 0, kWood, 7, 0.5f);
    Put(inventory, 4, kKnife, 1, 0.25f, 4);
    ItemListPtr records = Records(12, kStone);
    // The raw address is remembered to tell filling the given list from swapping in a new one.
    // Other holders of the same shared list would not see a swap.
    const ItemList* list = records.get();

    Converter::InventoryToData(&inventory, records);

    ASSERT_EQ(records.get(), list) << "the record list is filled in place";
    ASSERT_EQ(records->size(), 10u);
    EXPECT_EQ((*records)[0]->Type(), kWood);
    EXPECT_EQ((*records)[0]->Quantity(), 7);
    EXPECT_FLOAT_EQ((*records)[0]->Durability(), 0.5f);
    EXPECT_EQ((*records)[3]->Type(), ItemIds::None) << "an empty slot gives a cleared record";
    EXPECT_EQ((*records)[4]->Ammo(), 4) << "the colour index rides in the ammo field";

    // A null list pointer is valid input: the converter creates the list and hands it back through
    // the argument.
    ItemListPtr fresh;
    Converter::InventoryToData(&inventory, fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->size(), 10u);
    Converter::InventoryToData(nullptr, fresh);
    EXPECT_EQ(fresh->size(), 10u) << "a null inventory leaves the list as it is";
}

// The three cases cover more records than slots, fewer records than slots and no slots at all.
// With 8 records for 10 slots the inventory keeps its 10, and slots 8 and 9 must end up empty.
TEST_F(ConverterTest, InventoryFromDataGrowsTheInventoryButNeverShrinksIt) {
    struct Case {
        int records;
        int slots;
        int expectedSlots;
    };
    for (const Case& c : {Case{12, 10, 12}, Case{8, 10, 10}, Case{3, 0, 3}}) {
        SCOPED_TRACE(c.records);
        Inventory inventory(InventoryTypes::Chest, c.slots, "", 0);
        // The slots are filled with knives beforehand, so a slot that the conversion forgets still
        // shows a knife instead of looking correctly empty.
        for (int i = 0; i < c.slots; ++i)
            Put(inventory, i, kKnife, 1);
        const ItemListPtr records = Records(c.records, kWood);
        Converter::InventoryFromData(records.get(), &inventory);
        ASSERT_EQ(inventory.SlotCount(), c.expectedSlots);
        for (int i = 0; i < c.expectedSlots; ++i) {
            const InventorySlot& slot = *inventory.GetSlot(i);
            if (i < c.records) {
                EXPECT_EQ(slot.Quantity(), i + 1);
                EXPECT_EQ(slot.InventoryItem()->Id(), kWood);
                // Matters most for the slots added by growing, for instance 10 and 11 in the first
                // case: they must belong to this inventory just as the original ones do.
                EXPECT_EQ(slot.GetParentInventory(), &inventory);
            } else {
                EXPECT_TRUE(slot.IsEmpty()) << "slot " << i << " was emptied";
            }
        }
    }
}

TEST_F(ConverterTest, InventoryRoundTripThroughBytesKeepsStacksAndEmptySlots) {
    Inventory source(InventoryTypes::Chest, 4, "", 0);
    // Slots 1 and 3 are filled while 0 and 2 stay empty, so a format that drops the gaps would
    // move the stacks and fail the checks below.
    Put(source, 1, kKnife, 1, 0.3f, 4);
    Put(source, 3, kWood, 25);
    ItemListPtr records;
    Converter::InventoryToData(&source, records);
    platform::BinaryWriter writer;
    SerializationExt::Write(writer, records);
    const std::vector<uint8_t> bytes = writer.TakeData();
    platform::BinaryReader reader(bytes);
    const ItemListPtr read = SerializationExt::ReadItemList(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    ASSERT_EQ(read->size(), 4u);
    ASSERT_EQ((*read)[0]->Type(), ItemIds::None);

    // The target has no slots, so the four it ends up with come from the records alone.
    Inventory target(InventoryTypes::Chest, 0, "", 0);
    Converter::InventoryFromData(read.get(), &target);

    ASSERT_EQ(target.SlotCount(), 4);
    EXPECT_TRUE(target.GetSlot(0)->IsEmpty());
    EXPECT_TRUE(target.GetSlot(2)->IsEmpty());
    EXPECT_EQ(target.GetNumberOfSlotsFull(), 2) << "empty slots hold no item at all";
    const InventoryItemData& knife = *target.GetSlot(1)->InventoryItemData();
    EXPECT_EQ(knife.ItemAndQuantity().InventoryItem()->Id(), kKnife);
    // Compared with a tolerance, since the durability need not survive the bytes to the last
    // digit.
    EXPECT_NEAR(knife.DurabilityNormalized(), 0.3f, 0.01f);
    EXPECT_EQ(knife.ColorIndex(), 4);
    EXPECT_NE(knife.Id(), source.GetSlot(1)->InventoryItemData()->Id()) << "a new stack id";
    EXPECT_EQ(target.GetSlot(3)->Quantity(), 25);
}

TEST_F(ConverterTest, InventoryFromDataLogsUnknownItemsAndLeavesTheirSlotsEmpty) {
    // Id 300 has no definition in the test database. The record before it is known, which shows
    // that one bad record does not cost the good ones.
    const ItemListPtr records = Records(2, kWood);
    (*records)[1]->SetType(ItemIds(300));
    Inventory inventory(InventoryTypes::Chest, 2, "", 0);
    // Has to exist before the conversion runs, because it is what the expected error message is
    // looked up in.
    platform::LogCapture log;
    Converter::InventoryFromData(records.get(), &inventory);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "not found in the itemManager"));
    EXPECT_FALSE(inventory.GetSlot(0)->IsEmpty());
    EXPECT_TRUE(inventory.GetSlot(1)->IsEmpty());
    Converter::InventoryFromData(records.get(), nullptr);  // no target: nothing happens
}

// ---- City ----

class CityConverterTest : public ConverterTest {
protected:
    // Appends a building with two inventory slots and no anchors. The unique id is made from x
    // alone, so x = 2 gives b2, and two buildings in one test need different x values to have
    // different ids. The returned reference is to the heap object, so it stays valid when more
    // buildings are added.
    BuildingData& AddBuilding(ItemIds id, int x, int z) {
        auto building = std::make_unique<BuildingData>(
            std::string("b").append(std::to_string(x)), x, z,
            ItemDatabase::Instance()->GetItem<BuildingSO>(id), false,
            std::vector<std::unique_ptr<CityItemData>>(),
            std::make_unique<Inventory>(InventoryTypes::None, 2, "", 0));
        m_city.AddBuildingData(std::move(building));
        return *m_city.m_buildingData.back();
    }
    // Works like AddBuilding with ids such as i7. The inventory may be left null, as for walls,
    // and otherwise passes to the new item.
    CityItemData& AddItem(ItemIds id, int x, int z, Directions rotation,
                          std::unique_ptr<Inventory> inventory = nullptr) {
        m_city.AddCityItemData(
            std::make_unique<CityItemData>(std::string("i").append(std::to_string(x)), x, z, id,
                                           rotation, std::move(inventory), false, nullptr, false));
        return *m_city.m_cityItemsData.back();
    }

    CityData m_city;
};

// Walls and buildings are added in turn, so the expected order cannot come from the order of
// adding alone. The two buildings take records 0 and 1, the three walls take 2 to 4, and records 5
// and 6 are cleared of their old chest type.
TEST_F(CityConverterTest, CityToDataPutsBuildingsFirstAndClearsTheRecordsLeftOver) {
    AddItem(kWall, 1, 1, Directions::Up);
    AddBuilding(kStorage, 2, 2);
    AddItem(kWall, 3, 1, Directions::Left);
    AddBuilding(kWorkshop, 4, 4);
    AddItem(kWall, 5, 1, Directions::Down);
    SerializableCityData record;
    for (int i = 0; i < 7; ++i)
        record.Buildings().push_back(std::make_shared<SerializableCityItemData>(kChest, 1));

    Converter::CityToData(m_city, &record);

    const CityItemList& records = record.Buildings();
    ASSERT_EQ(records.size(), 7u) << "left-over records stay in the list";
    const ItemIds expected[] = {kStorage, kWorkshop,     kWall,        kWall,
                                kWall,    ItemIds::None, ItemIds::None};
    for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(records[k]->Type(), expected[k]) << "record " << k;
    EXPECT_EQ(records[0]->GridX(), 2);
    // Record 3 is the second wall, the one placed with Left, so the walls keep their own order
    // behind the buildings.
    EXPECT_EQ(records[3]->State(), static_cast<int>(Directions::Left)) << "rotation in the state";
    Converter::CityToData(m_city, nullptr);  // no record: nothing happens
}

TEST_F(CityConverterTest, CityRoundTripRestoresBuildingsItemsAnchorsAndTasks) {
    BuildingData& storage = AddBuilding(kStorage, 2, 3);
    storage.m_buildingInConstruction = true;
    storage.SetBuildingDoor(kDoor, 40);
    Put(*storage.m_inventory, 1, kStone, 9);
    // Makes three anchor places, of which just the middle one is filled. The empty neighbours show
    // that an anchored item comes back at its own index and does not slide to the front.
    storage.SetAnchorsContentLength(3);
    auto anchoredChest = std::make_unique<CityItemData>(
        "anchor", 0, 0, kChest, Directions::Right,
        std::make_unique<Inventory>(InventoryTypes::Chest, 3, "Tools", 2), true, &storage, false);
    Put(*anchoredChest->m_inventory, 2, kKnife, 1);
    storage.m_anchorsContent[1] = std::move(anchoredChest);
    auto chest = std::make_unique<Inventory>(InventoryTypes::Chest, 4, "Pantry", 5);
    Put(*chest, 0, kWood, 30);
    AddItem(kChest, 7, 8, Directions::Down, std::move(chest));
    // The destroyed flag is set on the second city item, and the check after loading looks at
    // index 1 for it.
    AddItem(kWall, 9, 1, Directions::Up).m_isDestroyed = true;
    m_city.m_technologiesLevelData.push_back(TechnologyLevelData(TechnologyTypes(2), 3));
    m_city.m_cityObjectsDestroyed = {12, 4000};
    // One task is stored under the unique id and the other under the crafting id, which are equal
    // for this building. Collecting by both ids without a check for repeats would give four
    // records instead of two.
    const TaskDataPtr construction = m_tasks->CreateTask(
        kStorage, 1, storage.m_uniqueId, 60, TaskStatus::Progress, TaskTypes::Construction, 0);
    const TaskDataPtr crafting = m_tasks->CreateTask(
        kKnife, 2, storage.CraftingId(), 30, TaskStatus::Pending, TaskTypes::CraftingBench, 0);

    // Kept as a copy now, because the task itself is removed before loading and its id is compared
    // with that of the restored one.
    const std::string constructionId = construction->GetId();
    SerializableCityData written;
    Converter::CityToData(m_city, &written);
    ASSERT_EQ(written.Buildings()[0]->State(), 1) << "in construction rides in the state";
    ASSERT_EQ(written.Buildings()[0]->Tasks()->size(), 2u)
        << "tasks under an id that is both unique and crafting id are saved once";
    EXPECT_EQ(written.Buildings()[0]->BuildingTaskCount(), 2);
    // Another test of this binary holds the task record's class name for a
    // probe of its own, so the task records skip the bytes here (their bytes
    // are tested with them).
    const RecordListPtr<ISerialize> savedTasks = written.Buildings()[0]->Tasks();
    written.Buildings()[0]->SetTasks(nullptr);
    SerializableCityData read;
    RoundTrip(written, read);
    read.Buildings()[0]->SetTasks(savedTasks);
    // Must come after CityToData, which collects the running tasks, and before CityFromData, which
    // adds no second copy of tasks that the manager already runs.
    RemoveAllTasks();

    CityData city;
    Converter::CityFromData(read, city);

    ASSERT_EQ(city.m_buildingData.size(), 1u);
    const BuildingData& building = *city.m_buildingData[0];
    // The id is made anew from the position in the list and is not the saved b2. The restored
    // tasks have to follow it, which is why they are looked up below under the loaded building's
    // id.
    EXPECT_EQ(building.m_uniqueId, "Building 0");
    EXPECT_EQ(building.m_itemId, kStorage);
    EXPECT_EQ(building.m_nodeXIndex, 2);
    EXPECT_EQ(building.m_nodeZIndex, 3);
    EXPECT_TRUE(building.m_buildingInConstruction);
    EXPECT_EQ(building.m_buildingDoorData.m_buildingDoorId, kDoor);
    EXPECT_EQ(building.m_buildingDoorData.m_life, 40);
    // Nested contents are saved filled entries first (the record format).
    EXPECT_EQ(building.Inventory()->GetItemCount(kStone), 9);
    // The slot count is stored along with the contents: one stack of stone went in, yet both slots
    // come back.
    EXPECT_EQ(building.Inventory()->SlotCount(), 2);
    ASSERT_EQ(building.m_anchorsContent.size(), 3u);
    EXPECT_EQ(building.m_anchorsContent[0], nullptr) << "an empty place stays empty";
    const CityItemData& anchored = *building.m_anchorsContent[1];
    EXPECT_EQ(anchored.m_itemId, kChest);
    EXPECT_EQ(anchored.m_rotation, Directions::Right);
    EXPECT_TRUE(anchored.m_isInsideAnBuilding);
    // The back pointer must lead to the newly loaded building and not to the one the chest was
    // saved from.
    EXPECT_EQ(anchored.m_parentBuilding, &building);
    EXPECT_EQ(anchored.Inventory()->InventoryName(), "Tools");
    EXPECT_EQ(anchored.Inventory()->ColorIndex(), 2);
    EXPECT_EQ(anchored.Inventory()->GetItemCount(kKnife), 1);
    EXPECT_EQ(anchored.Inventory()->SlotCount(), 3);

    // The building is not counted here, so the chest and the wall sit at 0 and 1 in the order they
    // were added.
    ASSERT_EQ(city.m_cityItemsData.size(), 2u);
    const CityItemData& pantry = *city.m_cityItemsData[0];
    EXPECT_EQ(pantry.m_itemId, kChest);
    EXPECT_EQ(pantry.m_rotation, Directions::Down);
    EXPECT_EQ(pantry.Inventory()->InventoryName(), "Pantry");
    EXPECT_EQ(pantry.Inventory()->ColorIndex(), 5);
    EXPECT_EQ(pantry.Inventory()->GetSlot(0)->Quantity(), 30);
    EXPECT_TRUE(city.m_cityItemsData[1]->m_isDestroyed);
    ASSERT_EQ(city.m_technologiesLevelData.size(), 1u);
    EXPECT_EQ(city.m_technologiesLevelData[0].m_level, 3);
    EXPECT_EQ(city.m_cityObjectsDestroyed, (std::vector<int>{12, 4000}));

    const std::vector<TaskDataPtr> tasks = TasksOf(building.m_uniqueId);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->type, TaskTypes::Construction);
    EXPECT_EQ(tasks[1]->type, TaskTypes::CraftingBench);
    EXPECT_EQ(tasks[1]->GetWhoProcessTheTaskID(), building.CraftingId());
    EXPECT_NE(tasks[0]->GetId(), constructionId) << "restored tasks get new ids";
    EXPECT_NE(tasks[1]->GetId(), tasks[0]->GetId());
    (void)crafting;

    // Loads the same record into the city that was just filled. The load has to replace the
    // contents, since appending would give two buildings and four city items.
    Converter::CityFromData(read, city);
    EXPECT_EQ(city.m_buildingData.size(), 1u) << "loading twice does not double the city";
    EXPECT_EQ(city.m_cityItemsData.size(), 2u);
    EXPECT_EQ(TasksOf(city.m_buildingData[0]->m_uniqueId).size(), 2u)
        << "nor the tasks the task manager already runs";
}

// Four records go in and one city item comes out. Wood has a definition but is no city item, None
// has no item behind it, and one entry is a null pointer.
TEST_F(CityConverterTest, CityFromDataSkipsRecordsThatAreNoCityItems) {
    SerializableCityData record;
    record.Buildings().push_back(std::make_shared<SerializableCityItemData>(kWood, 1));
    record.Buildings().push_back(nullptr);
    record.Buildings().push_back(std::make_shared<SerializableCityItemData>(ItemIds::None, 1));
    record.Buildings().push_back(std::make_shared<SerializableCityItemData>(kWall, 1));
    Converter::CityFromData(record, m_city);
    ASSERT_EQ(m_city.m_cityItemsData.size(), 1u);
    // Wood is position 0, the null is passed over, None is position 1 and the wall is position 2.
    // Skipped records that are not null therefore still use up a number.
    EXPECT_EQ(m_city.m_cityItemsData[0]->m_uniqueId, "CityItem 2")
        << "null records do not count in the positions";
    EXPECT_TRUE(m_city.m_buildingData.empty());
}

// ---- Recipes and skills ----

TEST_F(ConverterTest, CraftRecipesSaveLearnedAndSeenAndComeBackLearnedFirst) {
    LearnData learnData;
    // The two flags after the id are new and learned, in that order. Learned recipes are saved
    // even when they are new, as 15 shows, and recipes that are neither new nor learned count as
    // seen, as 14 shows. An entry without an item is dropped although it is marked learned.
    const CraftRecipeData recipes[] = {{ItemIds(12), false, true},
                                       {ItemIds(13), true, false},  // new, not learned: not saved
                                       {ItemIds(14), false, false},
                                       {ItemIds::None, false, true},
                                       {ItemIds(15), true, true}};
    learnData.AddCraftRecipeData(recipes);
    SerializablePlayerData record;
    // An old entry that has to be gone after saving, which shows that the list is rebuilt and not
    // added to.
    record.SeenRecipes() = {ItemIds(99)};

    Converter::CraftRecipesToData(learnData, record);

    EXPECT_EQ(record.LearnedRecipes(), (std::vector<ItemIds>{ItemIds(12), ItemIds(15)}));
    EXPECT_EQ(record.SeenRecipes(), (std::vector<ItemIds>{ItemIds(14)}));

    // Puts 12 into both lists of the record. Loading must let learned win, so 12 appears once, and
    // it also tidies the record itself.
    record.SeenRecipes().push_back(ItemIds(12));
    LearnData loaded;
    Converter::CraftRecipesFromData(record, loaded);
    EXPECT_EQ(record.SeenRecipes(), (std::vector<ItemIds>{ItemIds(14)}))
        << "a recipe both learned and seen leaves the record's seen list";
    // The loaded order is 12, 15, 14: the learned recipes first, then the seen one.
    const auto& result = loaded.CraftRecipesData();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].ItemRecipe(), ItemIds(12));
    EXPECT_TRUE(result[0].Learned());
    EXPECT_EQ(result[2].ItemRecipe(), ItemIds(14));
    EXPECT_FALSE(result[2].Learned());
    // Holds for 15 too, which was still new when it was saved.
    for (const CraftRecipeData& recipe : result)
        EXPECT_FALSE(recipe.IsNew());
}

TEST_F(ConverterTest, SkillsSaveTheirTypesAndLogWhatCannotBeSavedOrFound) {
    SkillSO first, second, zero;
    first.m_type = SkillType(3);
    second.m_type = SkillType(5);
    zero.m_type = SkillType::FastMovement;
    auto* database = platform::GameObject::Create("Skills")->AddComponent<SkillDatabase>();
    database->SetSkills({&first, &second, &zero});
    // The skill that cannot be saved stands between two that can, so the test sees that it is left
    // out with a log entry and that the others keep their order.
    m_player->Skills() = {&second, &zero, &first};
    SerializablePlayerData record;
    {
        platform::LogCapture log;
        Converter::SkillsToData(*m_player, record);
        EXPECT_TRUE(log.Contains("Unable to serialize skill"));
    }
    EXPECT_EQ(record.Skills(), (std::vector<SkillType>{SkillType(5), SkillType(3)}));

    // No skill of this type is in the database, so loading has to log it and carry on with the two
    // known ones.
    record.Skills().push_back(SkillType(40));
    {
        platform::LogCapture log;
        Converter::SkillsFromData(record, *m_player);
        EXPECT_TRUE(log.Contains("Unable find skill of type 40"));
    }
    EXPECT_EQ(m_player->Skills(), (std::vector<const SkillSO*>{&second, &first}));

    // The frame after Destroy lets the object really go before the next load. The player still has
    // two skills at that point, so the empty result shows that loading clears the old list even
    // when nothing can be found.
    platform::Object::Destroy(database->gameObject());
    platform::Engine::RunFrame(0.02f);
    Converter::SkillsFromData(record, *m_player);
    EXPECT_TRUE(m_player->Skills().empty()) << "without a skill database no skill is known";
}

// ---- City survivors ----

TEST_F(ConverterTest, CitySurvivorsReadBackAsWrittenWithNamesFromTheNameTables) {
    // Ann is at index 3 of the first names and Smith at index 7 of the last names, while Rex is in
    // neither list. Both kinds of name have to come back whole.
    auto tables = std::make_shared<SurvivorNameTables>();
    tables->m_femaleNames = {"Eva", "Ida", "Joy", "Ann"};
    tables->m_lastNames = {"Li", "Ng", "Ho", "Do", "Wu", "Ma", "Yu", "Smith"};
    SerializableSurvivorData::SetNameTables(tables);
    auto ann = std::make_unique<CitySurvivorData>(977, "s-1", Rarity::R3);
    ann->SetIsFemale(true);
    ann->SetActive(true);
    ann->SetName("Ann Smith");
    ann->SetProfession(CitySurvivorProfessionTypes(2));
    ann->SetThumbnailIndex(7);
    ann->SetShortSeed(1234);
    int total = 0;
    ann->AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 4, total);
    ann->CitySurvivorStatsData().SetKilledZombies(300);
    Put(*ann->Inventory(), 0, kKnife, 1, 0.5f);
    auto plain = std::make_unique<CitySurvivorData>("s-0");
    plain->SetName("Rex");
    std::vector<std::unique_ptr<CitySurvivorData>> survivors;
    // The survivor with few values set goes first and the fully set one second, so a value that
    // leaks from one record to the next would show up in the comparison by index.
    survivors.push_back(std::move(plain));
    survivors.push_back(std::move(ann));

    SerializableGameData written;
    Converter::CitySurvivorsToData(survivors, written);
    ASSERT_EQ(written.Survivors().size(), 2u);
    SerializableGameData read;
    for (const auto& record : written.Survivors()) {
        // A fresh record is filled from the bytes of each written one, so nothing can reach the
        // loaded survivors except through the byte format.
        read.Survivors().push_back(std::make_shared<SerializableSurvivorData>());
        RoundTrip(*record, *read.Survivors().back());
    }
    std::vector<std::unique_ptr<CitySurvivorData>> loaded;
    Converter::CitySurvivorsFromData(read, loaded);

    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->Name(), "Rex");
    EXPECT_EQ(loaded[0]->UniqueID(), "s-0");
    EXPECT_EQ(loaded[0]->ThumbnailIndex(), -1) << "no portrait stays none";
    const CitySurvivorData& back = *loaded[1];
    EXPECT_EQ(back.Name(), "Ann Smith");
    EXPECT_EQ(back.Seed(), 0) << "the seed is not saved";
    EXPECT_TRUE(back.IsFemale());
    EXPECT_TRUE(back.Active());
    EXPECT_EQ(back.UniqueID(), "s-1");
    EXPECT_EQ(back.ProfessionType(), CitySurvivorProfessionTypes(2));
    EXPECT_EQ(back.Rarity(), Rarity::R3);
    EXPECT_EQ(back.ThumbnailIndex(), 7);
    EXPECT_EQ(back.ShortSeed(), 1234);
    EXPECT_EQ(back.GetAttributesPoints(CitySurvivorAttributeTypes::Military), 4);
    EXPECT_EQ(back.CitySurvivorStatsData().KilledZombies(), 300);
    ASSERT_EQ(back.Inventory()->SlotCount(), 5);
    EXPECT_EQ(back.Inventory()->GetSlot(0)->InventoryItem()->Id(), kKnife);
    // The slot keeps its role as main weapon slot after loading, so filling a survivor's inventory
    // must not turn its slots into plain ones.
    EXPECT_EQ(back.Inventory()->GetSlot(0)->SlotType(), InventorySlotType::MainWeapon);
    EXPECT_TRUE(back.Inventory()->GetSlot(1)->IsEmpty());
}

// ---- The main local player ----

class MainPlayerConverterTest : public ConverterTest {
protected:
    // Sets a value in nearly each part of the player that is saved, and the round trip test looks
    // for these same numbers. When a field is added to the save, set it here and check it there.
    void FillPlayer() {
        SurvivorPlayer& p = *m_player;
        p.SetLevel(7);
        p.SetExperience(1234.0f);
        p.SetCraftedItemsCounter(42);
        p.SetBuiltInitialCity(true);
        p.SetFtueCompleted(true);
        p.SetIsPaymentUser(true);
        p.SetSkinColorIndex(3);
        p.SetHairColorIndex(20);
        p.SetHairIndex(2);
        p.SetBeardIndex(1);
        p.SetIsMale(false);
        p.SetHealthNormalized(0.75f);
        Put(*m_inventories.global, 0, kWood, 40);
        // Bag and safe are filled away from slot 0, so there is an empty slot before the stack.
        Put(*m_inventories.bag, 2, kStone, 5);
        Put(*m_inventories.safe, 1, kWood, 3);
        Put(*m_inventories.equipment, 0, kKnife, 1, 0.5f, 2);
        // This building has a null inventory, unlike those of the city tests, so saving has to
        // cope with a building that has none.
        p.CityData().AddBuildingData(std::make_unique<BuildingData>(
            "b", 1, 1, ItemDatabase::Instance()->GetItem<BuildingSO>(kStorage), false,
            std::vector<std::unique_ptr<CityItemData>>(), nullptr));
        auto survivor = std::make_unique<CitySurvivorData>("rex");
        survivor->SetName("Rex");
        p.CityData().m_citySurvivorsData.push_back(std::move(survivor));
        const CraftRecipeData recipe[] = {{ItemIds(12), false, true}};
        p.CraftingRecipes().AddCraftRecipeData(recipe);
        p.UserMissions().SetLastPlayedMissionId("Mission1");
        p.UserMissionConnectionData().ConnectionsId().emplace_back(1, 2);
        MissionUnlockData unlock(4);
        InProgressRepairKeyLockData repair(MissionUnlockTypes::BridgeKeyLock);
        // The inventory goes into the repair first, the repair into the unlock and the unlock into
        // the player. Each is moved onward, so it must be complete before the next step.
        repair.SetInventory(Filled(InventoryTypes::Chest, 2, kStone, 6));
        unlock.InProgressRepairKeyLocks().push_back(std::move(repair));
        p.UserUnlockData().MissionUnlocks().push_back(std::move(unlock));
        p.VitalStatesData().States().emplace_back(VitalStateTypes(1), 0.5f);
        p.PlayerExtraData().SetStartAliveDateTicks(99);
        p.OneTimeEvents() = {OneTimeEvent::Level1DialogBirthday};
        p.PlayerQuestData().CompletedStories().push_back(StoryIds::Story1ANewHome);
        p.OptionsData().SetIndexOfLanguage(2);
        // Filed under the player id and not under a building, so it is saved with the player's own
        // tasks.
        m_tasks->CreateTask(kKnife, 1, kPlayerId, 30, TaskStatus::Progress,
                            TaskTypes::CraftingPlayer, 0);
    }
};

TEST_F(MainPlayerConverterTest, TheWholePlayerRoundTripsThroughTheSaveBlock) {
    FillPlayer();
    SerializableGameData written;
    {
        platform::LogCapture quiet;
        Converter::MainLocalPlayerToData(*m_player, written);
    }
    // The task records skip the bytes, as in the city round trip.
    const RecordListPtr<ISerialize> savedTasks = written.SerializablePlayer().TasksData();
    ASSERT_EQ(savedTasks->size(), 1u);
    written.SerializablePlayer().SetTasksData(nullptr);
    std::vector<uint8_t> block = written.Serialize(false);
    // Done after the save and before the load, so the task found under the player id at the end
    // can just be the restored one.
    RemoveAllTasks();

    SerializableGameData read;
    {
        platform::LogCapture quiet;
        ASSERT_EQ(read.Deserialize(block), SaveBlockVerdict::Readable) << read.ReadError();
    }
    read.SerializablePlayer().SetTasksData(savedTasks);
    // The load goes into a second player with empty inventories. Loading into the saved player
    // would pass even if nothing were restored.
    PlayerInventories inventories;
    SurvivorPlayer& p = *NewPlayer(inventories);
    {
        platform::LogCapture quiet;
        Converter::MainLocalPlayerFromData(read, p);
    }

    EXPECT_EQ(p.PlayerName(), "Player");
    EXPECT_EQ(p.Level(), 7);
    EXPECT_FLOAT_EQ(p.Experience(), 1234.0f);
    EXPECT_EQ(p.CraftedItemsCounter(), 42);
    EXPECT_TRUE(p.BuiltInitialCity());
    EXPECT_TRUE(p.FtueCompleted());
    EXPECT_TRUE(p.IsPaymentUser());
    EXPECT_EQ(p.SkinColorIndex(), 3);
    EXPECT_EQ(p.HairColorIndex(), 20);
    EXPECT_EQ(p.HairIndex(), 2);
    EXPECT_EQ(p.BeardIndex(), 1);
    EXPECT_FALSE(p.IsMale());
    EXPECT_NEAR(p.HealthNormalized(), 0.75f, 0.01f);
    EXPECT_EQ(inventories.global->GetItemCount(kWood), 40);
    EXPECT_EQ(inventories.bag->GetItemCount(kStone), 5);
    EXPECT_EQ(inventories.safe->GetItemCount(kWood), 3);
    EXPECT_EQ(inventories.equipment->GetSlot(0)->InventoryItemData()->ColorIndex(), 2);
    // Loading must leave the number of equipment slots as it is for an empty equipment inventory.
    EXPECT_EQ(inventories.equipment->SlotCount(), m_inventories.equipment->SlotCount());
    ASSERT_EQ(p.CityData().m_buildingData.size(), 1u);
    ASSERT_EQ(p.CityData().m_citySurvivorsData.size(), 1u);
    EXPECT_EQ(p.CityData().m_citySurvivorsData[0]->Name(), "Rex");
    ASSERT_EQ(p.CraftingRecipes().CraftRecipesData().size(), 1u);
    EXPECT_EQ(p.UserMissions().LastPlayedMissionId(), "Mission1");
    ASSERT_EQ(p.UserMissionConnectionData().ConnectionsId().size(), 1u);
    ASSERT_EQ(p.UserUnlockData().MissionUnlocks().size(), 1u);
    const auto& repairs = p.UserUnlockData().MissionUnlocks()[0].InProgressRepairKeyLocks();
    ASSERT_EQ(repairs.size(), 1u);
    ASSERT_NE(repairs[0].GetInventory(), nullptr);
    EXPECT_EQ(repairs[0].GetInventory()->GetItemCount(kStone), 6);
    ASSERT_EQ(p.VitalStatesData().States().size(), 1u);
    EXPECT_EQ(p.PlayerExtraData().StartAliveDateTicks(), 99);
    EXPECT_EQ(p.OneTimeEvents(), (std::vector<OneTimeEvent>{OneTimeEvent::Level1DialogBirthday}));
    EXPECT_EQ(p.PlayerQuestData().CompletedStories().size(), 1u);
    EXPECT_EQ(p.OptionsData().IndexOfLanguage(), 2);
    const std::vector<TaskDataPtr> tasks = TasksOf(kPlayerId);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->targetId, kKnife);
}

// Saves twice into the same record. The second run meets a record that is already full and has to
// overwrite it; a list that was appended to would change the bytes.
TEST_F(MainPlayerConverterTest, SavingNeverChangesTheLiveGameAndKeepsNoHoldOnIt) {
    FillPlayer();
    SerializableGameData record;
    platform::LogCapture quiet;
    Converter::MainLocalPlayerToData(*m_player, record);
    const std::vector<uint8_t> first = record.Serialize(false);
    // The stack and task ids are noted between the two saves, so a save that rebuilds live stacks
    // or tasks would be caught by their new ids.
    const std::string stackId = m_inventories.global->GetSlot(0)->InventoryItemData()->Id();
    const std::string taskId = TasksOf(kPlayerId)[0]->GetId();

    Converter::MainLocalPlayerToData(*m_player, record);
    EXPECT_EQ(record.Serialize(false), first) << "saving again writes the same bytes";
    EXPECT_EQ(m_inventories.global->GetSlot(0)->InventoryItemData()->Id(), stackId);
    EXPECT_EQ(TasksOf(kPlayerId).size(), 1u);
    EXPECT_EQ(TasksOf(kPlayerId)[0]->GetId(), taskId);
    EXPECT_EQ(m_player->CraftingRecipes().CraftRecipesData().size(), 1u);

    // Reading a block into the record must not reach the live game.
    SerializableGameData other;
    // A game data object that was not filled gives a block without this player's contents. Reading
    // it resets the record, and if the record shared a list or an object with the live player, the
    // checks below would find that emptied as well.
    std::vector<uint8_t> empty = other.Serialize(false);
    ASSERT_EQ(record.Deserialize(empty), SaveBlockVerdict::Readable);
    EXPECT_EQ(m_player->UserUnlockData().MissionUnlocks().size(), 1u);
    EXPECT_EQ(m_player->OneTimeEvents().size(), 1u);
    EXPECT_EQ(m_player->PlayerExtraData().StartAliveDateTicks(), 99);
    EXPECT_EQ(m_player->PlayerDeadBodyData().MissionId(), "");
}

TEST_F(MainPlayerConverterTest, MissingInventoriesAreLoggedAndTheirRecordsKept) {
    // The inventories still exist in the fixture; they are just no longer registered in the pool,
    // which is where the converter looks for them.
    m_player->InventoryPool().RemoveInventory(m_inventories.global.get());
    m_player->InventoryPool().RemoveInventory(m_inventories.safe.get());
    m_player->InventoryPool().RemoveInventory(m_inventories.bag.get());
    SerializableGameData record;
    // Gives the record old contents. With no live inventory to read from, the save must keep these
    // three instead of wiping them.
    record.SerializablePlayer().SetGlobalInventory(Records(3, kWood));
    platform::LogCapture log;
    Converter::MainLocalPlayerToData(*m_player, record);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "player global inventory"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "player safe inventory"));
    EXPECT_EQ(record.SerializablePlayer().GlobalInventory()->size(), 3u);

    // The same log capture covers saving and loading, so the checks that follow look for wording
    // that belongs to the load.
    Converter::MainLocalPlayerFromData(record, *m_player);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "The bag inventory must be registered in the inventory pool Player: "
                             "Player"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "The global inventory must be registered"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "The safe inventory must be registered"));
}

// ---- Dead body ----

TEST_F(ConverterTest, AFinalDeathLeavesABodyThatCarriesTheWornAndBaggedItemsBack) {
    Inventory equipment(InventoryTypes::Equipment, 3, "", 0);
    Put(equipment, 0, kKnife, 1);
    Inventory bag(InventoryTypes::Bag, 4, "", 0);
    Put(bag, 1, kWood, 7);
    PlayerDeadBodyData body;
    // The position has fractions on all three axes and a negative z, which shows below how each
    // axis is stored.
    body.GenerateFromPlayer(&equipment, &bag, {12.7f, 3.25f, -8.9f}, "M_1");

    ASSERT_NE(body.Equipment(), nullptr);
    EXPECT_EQ(body.Equipment()->size(), 3u) << "slot by slot";
    // The recovery list joins both sources: the knife was worn and the wood was in the bag.
    EXPECT_EQ(SerializationExt::GetCount(body.RecoveryItems().get(), kKnife), 1);
    EXPECT_EQ(SerializationExt::GetCount(body.RecoveryItems().get(), kWood), 7);
    EXPECT_TRUE(body.ThereIsDeadBodyInMission("m_1")) << "ids compared ignoring case";
    EXPECT_FALSE(body.ShouldBeRecoveredInCity());

    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    body.Serialize(writer);
    // The expected head is the length 3, the text M_1 and then x as a whole number, 12.7 cut to 12
    // with the low byte first. Pinning the bytes guards the format against changes that a plain
    // round trip would not notice.
    const std::vector<uint8_t> head = {0x03, 'M', '_', '1', 0x0C, 0x00};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), head);
    PlayerDeadBodyData read;
    platform::BinaryReader reader(bytes);
    read.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
    ASSERT_TRUE(reader.Ok());
    // x and z are cut towards zero while y keeps its fraction: -8.9 becomes -8, where rounding
    // down would give -9.
    EXPECT_EQ(read.Position(), platform::Vector3(12.0f, 3.25f, -8.0f));
    EXPECT_EQ(SerializationExt::GetCount(read.RecoveryItems().get(), kWood), 7);

    // Marking the body for recovery in the city is a state of its own that comes before clearing.
    // ClearDeadBody then also removes the mission id.
    body.RecoverInCity();
    EXPECT_TRUE(body.ShouldBeRecoveredInCity());
    body.ClearDeadBody();
    EXPECT_FALSE(body.ThereIsDeadBody());
    EXPECT_TRUE(body.MissionId().empty());
}

}  // namespace
}  // namespace game
