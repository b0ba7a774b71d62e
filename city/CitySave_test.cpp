// The city through the save: the live record to the save record, its bytes,
// and back, with the buildings' tasks found under their new ids.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city/CityTestSupport.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SerializableCityData.h"
#include "save/SerializableGameData.h"

namespace game {
namespace {

using namespace city_test;
using Converter = GameStateToGameDataConverter;
using Bytes = std::vector<uint8_t>;

// Takes a hand-built city through converter, writer, reader and converter again, without a scene.
// Tasks live in the TaskManager and not in the city, yet they are saved with the building they
// belong to, so the manager is emptied between writing and loading. Loading then creates the tasks
// anew under the ids given to the loaded buildings. The item definitions are set up last and
// released first, and the test's buildings point into them.
class CitySaveTest : public tasks_test::ServerClockTest {
protected:
    // The current save version is global state and is set here, so that the test does not depend
    // on what ran earlier.
    void SetUp() override {
        ServerClockTest::SetUp();
        SerializableGameData::SetCurrentSaveGameVersion(SerializableGameData::VERSION);
        AddTimeManager();
        m_tasks = platform::GameObject::Create("Tasks")->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);
        m_defs = std::make_unique<CityDefinitions>();
    }
    void TearDown() override {
        m_defs.reset();
        ServerClockTest::TearDown();
    }
    // An empty list means that no active task is filed under that id; the processor is a
    // building's unique id for construction and its CraftingId() for bench work.
    std::vector<TaskDataPtr> TasksOf(std::string_view processor) const {
        std::vector<TaskDataPtr> list;
        m_tasks->GetActiveTasks(processor, list);
        return list;
    }
    void RemoveAllTasks() {
        // Swallows what the removals would log, until the end of this function.
        platform::LogCapture quiet;
        // A copy of the list, because RemoveTask changes the manager's own while the loop is
        // running.
        const std::vector<TaskDataPtr> tasks = m_tasks->GetAllActiveTasks();
        for (const auto& task : tasks)
            m_tasks->RemoveTask(task);
    }
    // The unique id is made from x alone, so two walls in the same column would share one. The
    // test uses 3, 5 and 6.
    void AddWall(CityData& city, ItemIds id, bool destroyed, Directions rotation, int x, int z) {
        city.AddCityItemData(std::make_unique<CityItemData>(
            "wall" + std::to_string(x), x, z, id, rotation, nullptr, false, nullptr, destroyed));
    }

    TaskManager* m_tasks = nullptr;
    // Owns the definitions handed to the buildings as plain pointers, so it has to outlive each
    // city that uses them.
    std::unique_ptr<CityDefinitions> m_defs;
};

TEST_F(CitySaveTest, TwoBuildingsAndThreeWallsComeBackWithTheirTasks) {
    CityData city;
    // The two buildings differ on purpose: the house is under construction and gets no door
    // setting, the workshop is finished and has a damaged door. A mix-up of the two on loading
    // would show.
    city.AddBuildingData(
        std::make_unique<BuildingData>("house-uid", 10, 10, m_defs->house.get(), true,
                                       std::vector<std::unique_ptr<CityItemData>>(), nullptr));
    city.AddBuildingData(
        std::make_unique<BuildingData>("workshop-uid", 20, 10, m_defs->workshop.get(), false,
                                       std::vector<std::unique_ptr<CityItemData>>(), nullptr));
    city.m_buildingData[1]->SetBuildingDoor(kBuildingDoor, 40);
    // Walls A, B and C, C given first: the save sorts them.
    AddWall(city, kWall2, true, Directions::Left, 6, 4);
    AddWall(city, kWall, false, Directions::Up, 3, 4);
    AddWall(city, kWall, false, Directions::Right, 5, 4);
    const std::string houseCrafting = city.m_buildingData[0]->CraftingId();
    // Filed under the building's unique id, while the next task uses the workshop's CraftingId().
    // Both kinds of key have to be translated to the new ids on loading.
    const TaskDataPtr construction = m_tasks->CreateTask(
        kHouse, 1, "house-uid", 60, TaskStatus::Progress, TaskTypes::Construction, 0);
    const TaskDataPtr crafting =
        m_tasks->CreateTask(ItemIds(900), 2, city.m_buildingData[1]->CraftingId(), 30,
                            TaskStatus::Pending, TaskTypes::CraftingBench, 0);
    // Kept as strings, since the tasks are removed before the ids are compared.
    const std::string oldIds[] = {construction->GetId(), crafting->GetId()};

    SerializableCityData written;
    Converter::CityToData(city, &written);
    platform::BinaryWriter writer;
    written.Serialize(writer);
    const Bytes bytes = writer.TakeData();

    // The city level is 0 (flag bit 3, no level byte); no technologies and no
    // removed objects, so the walls end the bytes. The converter leaves the
    // walls' level at its cleared 0: two runs, A and B intact of type 117,
    // then C broken of type 118.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 0x08);
    const Bytes walls = {0x02, 0x00, 0x02, 0x83, 0x04, 0x05, 0x04, 0x81, 0x01, 0x06, 0x84};
    // Guards the iterator arithmetic below: with fewer than 11 bytes the start would lie before
    // the beginning of the buffer.
    ASSERT_GE(bytes.size(), walls.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(walls.size()), bytes.end()), walls);

    // Without this the old tasks would still be running, and the checks below could not tell them
    // from tasks restored out of the bytes.
    RemoveAllTasks();
    platform::BinaryReader reader(bytes);
    SerializableCityData read;
    read.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
    ASSERT_TRUE(reader.Ok());
    // The reader has to stop exactly at the end; a field written but not read would leave a
    // remainder even when Ok() is true.
    EXPECT_EQ(reader.Position(), bytes.size());
    CityData loaded;
    Converter::CityFromData(read, loaded);

    ASSERT_EQ(loaded.m_buildingData.size(), 2u);
    const BuildingData& house = *loaded.m_buildingData[0];
    const BuildingData& workshop = *loaded.m_buildingData[1];
    EXPECT_EQ(house.m_uniqueId, "Building 0");
    EXPECT_EQ(house.m_itemId, kHouse);
    EXPECT_EQ(house.m_nodeXIndex, 10);
    EXPECT_TRUE(house.m_buildingInConstruction);
    // The test never set a door on the house, yet it loads with the standard one at full life,
    // 100. The workshop's 40 below shows that a set value is kept and not reset to this.
    EXPECT_EQ(house.m_buildingDoorData.m_buildingDoorId, kBuildingDoor);
    EXPECT_EQ(house.m_buildingDoorData.m_life, 100);
    EXPECT_EQ(workshop.m_uniqueId, "Building 1");
    EXPECT_EQ(workshop.m_nodeXIndex, 20);
    EXPECT_FALSE(workshop.m_buildingInConstruction);
    EXPECT_EQ(workshop.m_buildingDoorData.m_life, 40);
    ASSERT_NE(workshop.Inventory(), nullptr) << "the workshop's bench inventory";
    EXPECT_EQ(workshop.Inventory()->SlotCount(), 2);

    struct Wall {
        const char* uniqueId;
        ItemIds id;
        int x, z;
        Directions rotation;
        bool destroyed;
    };
    // One counter numbers buildings and items together: the buildings take 0 and 1, so the walls
    // start at 2. The wall at x 6 was added first but comes last, behind the two of the other
    // type.
    const Wall expected[] = {{"CityItem 2", kWall, 3, 4, Directions::Up, false},
                             {"CityItem 3", kWall, 5, 4, Directions::Right, false},
                             {"CityItem 4", kWall2, 6, 4, Directions::Left, true}};
    ASSERT_EQ(loaded.m_cityItemsData.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CityItemData& wall = *loaded.m_cityItemsData[i];
        EXPECT_EQ(wall.m_uniqueId, expected[i].uniqueId);
        EXPECT_EQ(wall.m_itemId, expected[i].id) << expected[i].uniqueId;
        EXPECT_EQ(wall.m_nodeXIndex, expected[i].x) << expected[i].uniqueId;
        EXPECT_EQ(wall.m_nodeZIndex, expected[i].z) << expected[i].uniqueId;
        EXPECT_EQ(wall.m_rotation, expected[i].rotation) << expected[i].uniqueId;
        EXPECT_EQ(wall.m_isDestroyed, expected[i].destroyed) << expected[i].uniqueId;
    }
    EXPECT_EQ(loaded.GetWallsCount(), 3);

    // Each task runs again under its building's new id, with a new id of its own.
    const std::vector<TaskDataPtr> houseTasks = TasksOf(house.m_uniqueId);
    ASSERT_EQ(houseTasks.size(), 1u);
    EXPECT_EQ(houseTasks[0]->type, TaskTypes::Construction);
    const std::vector<TaskDataPtr> workshopTasks = TasksOf(workshop.CraftingId());
    ASSERT_EQ(workshopTasks.size(), 1u);
    EXPECT_EQ(workshopTasks[0]->type, TaskTypes::CraftingBench);
    EXPECT_EQ(workshopTasks[0]->targetQuantity, 2);
    EXPECT_TRUE(TasksOf("house-uid").empty());
    EXPECT_TRUE(TasksOf("workshop-uid").empty());
    // The restored tasks are new ones: an id remembered from before the save no longer names
    // either of them.
    for (const std::string& old : oldIds) {
        EXPECT_NE(houseTasks[0]->GetId(), old);
        EXPECT_NE(workshopTasks[0]->GetId(), old);
    }
    CityItemData* bench = nullptr;
    // Looks the bench up from the task's side, as the id stored in the task must lead back to the
    // loaded workshop itself.
    ASSERT_TRUE(loaded.GetBenchData(workshopTasks[0]->GetWhoProcessTheTaskID(), bench));
    EXPECT_EQ(bench, &workshop) << "the crafting task finds its bench";
    ASSERT_TRUE(loaded.GetBenchDataOfBuilding(kWorkshop, bench));
    EXPECT_EQ(bench->CraftingId(), workshopTasks[0]->GetWhoProcessTheTaskID());
    // A wall has no bench. The failed lookup also has to clear the pointer, which still held the
    // workshop from the call before.
    EXPECT_FALSE(loaded.GetBenchDataOfBuilding(kWall, bench));
    EXPECT_EQ(bench, nullptr);
}

}  // namespace
}  // namespace game
