// Crafting orders as timed tasks: delivery of finished units, the bench
// queue and its limits, melting merges, back-to-back queues, construction
// and research results.
#include <gtest/gtest.h>

#include "city/CityManager.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "services/analytics/AnalyticsService.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

using namespace game;
using namespace game::crafting_test;
using platform::LogCapture;
using platform::LogType;

namespace {

constexpr const char* kBench = "bench-1";

// Keeps what analytics would send.
class EventLog : public AAnalyticsTracker {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    void TrackEvent(const IAnalyticsEvent& event) override {
        if (event.GetEventKey() != "finish_task")
            sent.emplace_back(event.GetEventKey(), event.GetTrackingFields());
    }
    AnalyticsValue Field(size_t index, const std::string& name) const {
        for (const auto& [key, value] : sent.at(index).second) {
            if (key == name)
                return value;
        }
        return std::string("missing");
    }
    std::vector<std::pair<std::string, AnalyticsFields>> sent;
};

class Recorder : public ICraftingControllerListener {
public:
    void CraftingTaskUpdated(const TaskDataPtr& task) override { heard.push_back(task); }
    std::vector<TaskDataPtr> heard;
};

class CraftingTaskTest : public CraftingTest {
protected:
    void SetUp() override {
        CraftingTest::SetUp();
        m_rope = Define<TestItem>(ItemIds::Rope, 10);
        m_apple = Define<TestItem>(ItemIds::Apple, 10);
        m_tailor = Define<TestBench>(ItemIds::BenchTailor, 3, 3);
        m_foundry = Define<TestBench>(ItemIds::BenchFoundry, 2, 3);
        m_armory = Define<TestBench>(ItemIds::BenchArmory, 1, 3);
        m_ropeByHand = Recipe({.result = m_rope, .timeToCraft = 10});
        m_ropeAtBench =
            Recipe({.result = m_rope, .timeToCraft = 10, .taskType = TaskTypes::CraftingBench});
        m_melting = Recipe({.result = m_rope, .timeToCraft = 10, .taskType = TaskTypes::Melting});
    }
    void Order(const CraftRecipeSO* recipe, int quantity, const std::string& processor) {
        m_controller->CreateCraftingTask(recipe, quantity, processor, 0, 1.0f);
    }
    // Fills every empty bag slot with a full stack of apples.
    void FillBag() {
        for (int i = 0; i < m_bag->SlotCount(); ++i) {
            if (m_bag->GetSlot(i)->IsEmpty())
                m_bag->AddItem(i, InventorySlot(InventorySlotType::All, m_apple, 10, Rarity::R1,
                                                1.0f, nullptr));
        }
    }
    static std::vector<int> Units(const std::vector<TaskDataPtr>& tasks) {
        std::vector<int> units;
        for (const TaskDataPtr& task : tasks)
            units.push_back(task->targetQuantity);
        return units;
    }

    const TestItem* m_rope = nullptr;
    const TestItem* m_apple = nullptr;
    const TestBench* m_tailor = nullptr;
    const TestBench* m_foundry = nullptr;
    const TestBench* m_armory = nullptr;
    const CraftRecipeSO* m_ropeByHand = nullptr;
    const CraftRecipeSO* m_ropeAtBench = nullptr;
    const CraftRecipeSO* m_melting = nullptr;
};

}  // namespace

TEST_F(CraftingTaskTest, OrderDeliversEachUnitIntoTheBagAsItCompletes) {
    StartDatabase();
    Recorder recorder;
    m_controller->AddListener(&recorder);
    Order(m_ropeByHand, 3, kPlayerId);
    ASSERT_EQ(TasksOf(kPlayerId).size(), 1u);
    const TaskDataPtr task = TasksOf(kPlayerId)[0];
    EXPECT_EQ(task->status, TaskStatus::Progress);
    EXPECT_DOUBLE_EQ(task->lengthInSeconds, 30.0);
    EXPECT_EQ(m_player->CraftedItemsCounter(), 1);

    Run(15.0);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Rope), 1);
    Run(15.0);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Rope), 3);
    EXPECT_EQ(task->quantityCollected, 3);
    EXPECT_TRUE(TasksOf(kPlayerId).empty());
    EXPECT_EQ(task->status, TaskStatus::Finished);
    EXPECT_FALSE(recorder.heard.empty());
    m_controller->RemoveListener(&recorder);
}

TEST_F(CraftingTaskTest, UnitsThatFindNoRoomStayInTheTaskUntilThereIsRoom) {
    StartDatabase();
    m_bag->AddItem(0, InventorySlot(InventorySlotType::All, m_rope, 8, Rarity::R1, 1.0f, nullptr));
    FillBag();
    Order(m_ropeByHand, 5, kPlayerId);
    {
        LogCapture log;
        Run(50.0);  // all five at once: two top up the rope stack, three find no room
        EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Item Rope can not be added"));
    }
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Rope), 10);
    ASSERT_EQ(TasksOf(kPlayerId).size(), 1u);
    const TaskDataPtr held = TasksOf(kPlayerId)[0];
    EXPECT_EQ(held->status, TaskStatus::Completed);
    EXPECT_EQ(held->GetQuantityNoCollected(), 3);

    // Room is made; the held units go out when the next unit of the player
    // completes, before that unit.
    m_bag->DeleteItem(1);
    Order(m_ropeByHand, 1, kPlayerId);
    Run(10.0);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Rope), 14);
    EXPECT_EQ(held->status, TaskStatus::Finished);
    EXPECT_TRUE(TasksOf(kPlayerId).empty());
}

TEST_F(CraftingTaskTest, HeldBenchUnitsGoOutWhenTheProductionIsTaken) {
    StartDatabase();
    CityItemData& bench = PlaceBench(kBench, ItemIds::BenchTailor);
    Order(m_ropeAtBench, 2, kBench);
    Order(m_ropeAtBench, 1, kBench);
    for (int i = 0; i < bench.Inventory()->SlotCount(); ++i)
        bench.Inventory()->AddItem(
            i, InventorySlot(InventorySlotType::All, m_apple, 10, Rarity::R1, 1.0f, nullptr));
    {
        LogCapture log;
        Run(20.0);
    }
    std::vector<TaskDataPtr> tasks = TasksOf(kBench);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->status, TaskStatus::Completed);
    EXPECT_EQ(tasks[0]->GetQuantityNoCollected(), 2);
    // The full bench has no room for ropes, so the waiting order stays waiting.
    EXPECT_EQ(tasks[1]->status, TaskStatus::Pending);

    m_bag->AddSlots(4);
    m_controller->TakeBuildingProduction(bench);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Apple), 30);
    EXPECT_EQ(bench.Inventory()->GetItemCount(ItemIds::Rope), 2);
    tasks = TasksOf(kBench);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->status, TaskStatus::Progress);
}

TEST_F(CraftingTaskTest, BenchRunsOneTaskAndLimitsOnlyTheWaitingOnes) {
    StartDatabase();
    PlaceBench(kBench, ItemIds::BenchTailor);
    for (int i = 0; i < 4; ++i)
        Order(m_ropeAtBench, 1, kBench);
    std::vector<TaskDataPtr> tasks = TasksOf(kBench);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0]->status, TaskStatus::Progress);
    for (size_t i = 1; i < tasks.size(); ++i)
        EXPECT_EQ(tasks[i]->status, TaskStatus::Pending) << i;

    int free = -1;
    EXPECT_FALSE(m_controller->CanCraft(m_ropeAtBench, 1, kBench, free));
    LogCapture log;
    Order(m_ropeAtBench, 1, kBench);
    EXPECT_TRUE(log.Contains(LogType::Warning, "[WARNING] Max tasks reached in this building."));
    EXPECT_EQ(TasksOf(kBench).size(), 4u);
    EXPECT_EQ(m_player->CraftedItemsCounter(), 4);
}

TEST_F(CraftingTaskTest, LargeOrdersSplitIntoStacksAtABenchButNotByHand) {
    StartDatabase();
    PlaceBench(kBench, ItemIds::BenchTailor);
    Order(m_ropeAtBench, 25, kBench);
    EXPECT_EQ(Units(TasksOf(kBench)), (std::vector<int>{10, 10, 5}));
    EXPECT_DOUBLE_EQ(TasksOf(kBench)[2]->lengthInSeconds, 50.0);
    Order(m_ropeByHand, 25, kPlayerId);
    EXPECT_EQ(Units(TasksOf(kPlayerId)), std::vector<int>{25});
}

TEST_F(CraftingTaskTest, MeltingMergesIntoTheTaskOfTheSameItemAndDropsWhatFindsNoSlot) {
    StartDatabase();
    PlaceBench(kBench, ItemIds::BenchFoundry);  // two tasks at most
    Order(m_melting, 7, kBench);
    int free = 0;
    EXPECT_TRUE(m_controller->CanCraft(m_melting, 8, kBench, free));
    EXPECT_EQ(free, 3 + 10);
    Order(m_melting, 8, kBench);
    EXPECT_EQ(Units(TasksOf(kBench)), (std::vector<int>{10, 5}));
    EXPECT_DOUBLE_EQ(TasksOf(kBench)[0]->lengthInSeconds, 100.0);

    PlaceBench("bench-2", ItemIds::BenchArmory);  // one task at most
    Order(m_melting, 7, "bench-2");
    LogCapture log;
    Order(m_melting, 8, "bench-2");
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Max tasks reached in this building. Discard 5 elements."));
    EXPECT_EQ(Units(TasksOf("bench-2")), std::vector<int>{10});
}

TEST_F(CraftingTaskTest, NextBenchTaskCountsFromThePreviousCompletionWhileTheGameWasClosed) {
    StartDatabase();
    PlaceBench(kBench, ItemIds::BenchTailor);
    Order(m_ropeAtBench, 1, kBench);
    Order(m_ropeAtBench, 1, kBench);
    Run(3600.0);
    const std::vector<TaskDataPtr> tasks = TasksOf(kBench);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->status, TaskStatus::Progress);
    EXPECT_EQ(tasks[0]->GetUtcStartDate(), tasks_test::kStart.AddSeconds(10.0));
    Run(1.0);
    EXPECT_TRUE(TasksOf(kBench).empty());
}

TEST_F(CraftingTaskTest, CraftedMainWeaponGoesToTheEmptyHandExceptTheTools) {
    const auto* spear =
        Define<TestItem>(ItemIds::MeleePierceTwohandMetalSpear, 1, InventorySlotType::MainWeapon);
    const auto* axe =
        Define<TestItem>(ItemIds::MeleeSlashOnehandToolMetalAxe, 1, InventorySlotType::MainWeapon);
    StartDatabase();
    struct Case {
        const TestItem* item;
        bool inHand;
    };
    for (const Case& c : {Case{axe, false}, Case{spear, true}}) {
        Order(Recipe({.result = c.item, .timeToCraft = 5}), 1, kPlayerId);
        Run(5.0);
        EXPECT_EQ(m_equipment->GetItemCount(c.item->Id()), c.inHand ? 1 : 0)
            << ToString(c.item->Id());
        EXPECT_EQ(m_bag->GetItemCount(c.item->Id()), c.inHand ? 0 : 1) << ToString(c.item->Id());
    }
}

TEST_F(CraftingTaskTest, ConstructionTaskFinishesOrUndoesItsBuilding) {
    const auto* storage = Define<TestBuilding>(ItemIds::StorageLevel1);
    StartDatabase();
    CityData& city = m_player->CityData();
    auto* manager = platform::GameObject::Create("City")->AddComponent<CityManager>();
    manager->SetCityData(&city);
    for (const auto& [id, x] : {std::pair{"built", 1}, std::pair{"undone", 4}}) {
        city.m_buildingData.push_back(
            std::make_unique<BuildingData>(id, x, 5, ItemIds::StorageLevel1, nullptr));
        city.m_buildingData.back()->m_buildingInConstruction = true;
    }
    const CraftRecipeSO* build =
        Recipe({.result = storage, .timeToCraft = 60, .taskType = TaskTypes::Construction});
    Order(build, 1, "built");
    Order(build, 1, "undone");
    m_controller->CancelTask(TasksOf("undone")[0]);
    Run(60.0);

    ASSERT_NE(city.GetBuildingData("built"), nullptr);
    EXPECT_FALSE(city.GetBuildingData("built")->m_buildingInConstruction);
    EXPECT_EQ(city.GetBuildingData("undone"), nullptr);
    EXPECT_TRUE(m_tasks->GetAllActiveTasks().empty());
}

TEST_F(CraftingTaskTest, CompletedResearchRaisesTheCityTechnology) {
    const auto* research =
        Define<TestTechnologyItem>(ItemIds::ArmoryTechnologyLevel2, TechnologyTypes::ArmoryTech, 2);
    StartDatabase();
    Order(Recipe({.result = research, .timeToCraft = 30, .taskType = TaskTypes::Technology}), 1,
          kPlayerId);
    EXPECT_EQ(m_controller->GetCurrentLevelOfTechnology(TechnologyTypes::ArmoryTech), 1);
    Run(30.0);
    EXPECT_EQ(m_controller->GetCurrentLevelOfTechnology(TechnologyTypes::ArmoryTech), 2);
    EXPECT_TRUE(TasksOf(kPlayerId).empty());
}

TEST_F(CraftingTaskTest, StartedTasksAreReportedWithAOneSecondTimeAsZero) {
    StartDatabase();
    PlaceBench(kBench, ItemIds::BenchTailor);
    EventLog events;
    AnalyticsService::Initialize(&events);
    struct Case {
        int seconds;
        const char* processor;
        int32_t reported;
        const char* from;
    };
    const Case cases[] = {
        {1, kPlayerId, 0, "menu"}, {2, kPlayerId, 2, "menu"}, {3, kBench, 3, "BenchTailor"}};
    for (const Case& c : cases) {
        const bool atBench = std::string(c.processor) == kBench;
        Order(Recipe({.result = m_rope,
                      .timeToCraft = c.seconds,
                      .taskType = atBench ? TaskTypes::CraftingBench : TaskTypes::CraftingPlayer}),
              1, c.processor);
    }
    AnalyticsService::ResetForTests();
    ASSERT_EQ(events.sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events.sent[i].first, "craft_item");
        EXPECT_EQ(std::get<int32_t>(events.Field(i, "time_to_finish")), cases[i].reported) << i;
        EXPECT_EQ(std::get<std::string>(events.Field(i, "crafted_from")), cases[i].from) << i;
        EXPECT_EQ(std::get<std::string>(events.Field(i, "item_id")), "Rope") << i;
    }
}

TEST_F(CraftingTaskTest, MeltingPausesWhileTheBenchIsFullAndResumesWhenTheProductionIsTaken) {
    StartDatabase();
    CityItemData& bench = PlaceBench(kBench, ItemIds::BenchFoundry);
    Inventory& output = *bench.Inventory();
    output.AddItem(0,
                   InventorySlot(InventorySlotType::All, m_apple, 10, Rarity::R1, 1.0f, nullptr));
    output.AddItem(1,
                   InventorySlot(InventorySlotType::All, m_apple, 10, Rarity::R1, 1.0f, nullptr));
    output.AddItem(2, InventorySlot(InventorySlotType::All, m_rope, 5, Rarity::R1, 1.0f, nullptr));
    Order(m_melting, 10, kBench);
    const TaskDataPtr task = TasksOf(kBench).at(0);

    Run(50.0);
    EXPECT_EQ(task->status, TaskStatus::Pending);
    EXPECT_EQ(output.GetItemCount(ItemIds::Rope), 10);
    Run(100.0);
    EXPECT_EQ(task->quantityCompleted, 5);

    m_controller->TakeBuildingProduction(bench);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Rope), 10);
    EXPECT_EQ(task->status, TaskStatus::Progress);
    Run(50.0);
    EXPECT_EQ(output.GetItemCount(ItemIds::Rope), 5);
    EXPECT_TRUE(TasksOf(kBench).empty());
}

TEST_F(CraftingTaskTest, ProductionThatDoesNotFitOpensTheLootWindowAndTheBenchGoesOnWhenItCloses) {
    // A game UI with one window level and the loot window.
    platform::GameObject* root = platform::GameObject::Create("GameUI");
    root->SetActive(false);
    platform::GameObject* level = platform::GameObject::Create("WindowLevel1");
    level->transform()->SetParent(root->transform(), false);
    level->AddComponent<platform::CanvasGroup>();
    std::vector<GameUILayer> layers;
    layers.emplace_back(GameUILayerTypes::WindowLevel1, level->AddComponent<platform::Canvas>(),
                        true);
    root->AddComponent<GameUI>()->SetLayers(std::move(layers));
    root->AddComponent<WindowManager>();
    platform::GameObject* lootObject = platform::GameObject::Create("Loot");
    lootObject->transform()->SetParent(root->transform(), false);
    auto* loot = lootObject->AddComponent<Window>();
    loot->SetWindowType(WindowTypes::TwoInventories);
    root->AddComponent<WindowDirectory>()->SetWindows({loot});
    root->SetActive(true);

    StartDatabase();
    CityItemData& bench = PlaceBench(kBench, ItemIds::BenchFoundry);
    Inventory& output = *bench.Inventory();
    for (int i = 0; i < output.SlotCount(); ++i)
        output.AddItem(
            i, InventorySlot(InventorySlotType::All, m_apple, 10, Rarity::R1, 1.0f, nullptr));
    for (int i = 0; i < m_bag->SlotCount(); ++i)
        m_bag->AddItem(
            i, InventorySlot(InventorySlotType::All, m_rope, 10, Rarity::R1, 1.0f, nullptr));
    Order(m_melting, 1, kBench);
    const TaskDataPtr task = TasksOf(kBench).at(0);
    ASSERT_EQ(task->status, TaskStatus::Pending) << "the bench is full";

    const size_t subscriptions = loot->Closed.Count();
    m_controller->TakeBuildingProduction(bench);
    ASSERT_TRUE(loot->IsActive());
    std::vector<Inventory*> shown;
    ASSERT_TRUE(loot->GetValueParameter("Inventories", shown, true));
    EXPECT_EQ(shown, std::vector<Inventory*>{&output});
    std::string title;
    std::string opener;
    SurvivorPlayer* player = nullptr;
    ASSERT_TRUE(loot->GetValueParameter("LOOT_WINDOW_TITLE_KEY", title, true));
    ASSERT_TRUE(loot->GetValueParameter("ANALYTIC_OPENER_VALUE", opener, true));
    ASSERT_TRUE(loot->GetValueParameter("Survivor", player, true));
    EXPECT_EQ(title, "CHEST_MANAGEMENT_WINDOW_TITLE");
    EXPECT_EQ(opener, "CHEST");
    EXPECT_EQ(player, m_player);

    // The player makes room in the window; the bench waits for its close.
    output.DeleteItem(0);
    EXPECT_EQ(task->status, TaskStatus::Pending);
    loot->OnCloseButton();
    EXPECT_EQ(task->status, TaskStatus::Progress);
    EXPECT_EQ(loot->Closed.Count(), subscriptions) << "the check went with the close";
}
