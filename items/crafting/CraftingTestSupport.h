// Test doubles for the crafting tests: definitions whose fields a test sets
// directly, and a fixture with a settable clock, the task manager, an item
// database, a main local player with a bag and equipment, and the crafting
// controller initialised for that player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"

namespace game::crafting_test {

// Like the other definitions here, it writes the base class's fields straight from its
// constructor, so a test needs no asset loading to get an item with a chosen id and stack limit.
class TestItem : public InventoryItemSO {
public:
    TestItem(ItemIds id, int maxStack, InventorySlotType slotType = InventorySlotType::All) {
        m_id = id;
        m_maxStackPerSlot = maxStack;
        m_slotType = slotType;
        m_rarity = Rarity::R1;
    }
};

class TestBench : public BenchSO {
public:
    TestBench(ItemIds id, int maxTasks, int capacity) {
        m_id = id;
        m_maxTasks = maxTasks;
        m_inventoryBenchCapacity = capacity;
        m_maxStackPerSlot = 1;
    }
};

class TestBuilding : public BuildingSO {
public:
    explicit TestBuilding(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1;
    }
};

class TestTechnologyItem : public TechnologyItemSO {
public:
    TestTechnologyItem(ItemIds id, TechnologyTypes type, int level) {
        m_id = id;
        m_maxStackPerSlot = 1;
        m_technologyLevelData = game::TechnologyLevelData(type, level);
    }
};

class TestRecipe : public CraftRecipeSO {
public:
    // The defaults let a test name only the fields it cares about through designated initialisers.
    // Those must follow the declaration order below, so inserting or reordering members can break
    // existing calls.
    struct Fields {
        const InventoryItemSO* result = nullptr;
        // In seconds, before a bench's time multiplier is applied.
        int timeToCraft = 10;
        TaskTypes taskType = TaskTypes::CraftingPlayer;
        std::vector<ItemAndQuantity> ingredients = {};
        int levelToUnlock = 1;
        int pointsToLearn = 1;
        int orderPriority = 1;
        RecipeTypes recipeType = RecipeTypes::UsableBlueprint;
        TechnologyLevelData technologyRequired = {TechnologyTypes::None, 0};
    };
    // The ingredient list is copied, but `result` and the items inside the ingredients stay plain
    // pointers, so the items must outlive the recipe.
    explicit TestRecipe(const Fields& fields) {
        m_result = fields.result;
        m_timeToCraft = fields.timeToCraft;
        m_taskType = fields.taskType;
        m_ingredients = fields.ingredients;
        m_levelToUnlock = fields.levelToUnlock;
        m_pointsToLearn = fields.pointsToLearn;
        m_orderPriority = fields.orderPriority;
        m_recipeType = fields.recipeType;
        m_technologyRequired = fields.technologyRequired;
    }
};

// Also the processor id of tasks crafted by hand, so tests pass it to TasksOf and as the owner
// when looking for benches.
inline constexpr const char* kPlayerId = "player-1";

class CraftingTest : public tasks_test::ServerClockTest {
protected:
    // The base clock comes first, then the managers, then the player with its inventories. The
    // controller is only created here; it is initialised in StartDatabase, once the definitions
    // exist.
    void SetUp() override {
        ServerClockTest::SetUp();
        AddTimeManager();
        m_tasks = platform::GameObject::Create("Tasks")->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);
        m_player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", kPlayerId, 1, 0.0f, Teams::None);
        m_bag = std::make_unique<Inventory>(InventoryTypes::Bag, 4, "Bag", 0);
        m_player->InventoryPool().AddInventory(m_bag.get());
        m_equipment = Inventory::EmptyEquipmentInventory();
        m_player->SetEquipment(m_equipment.get());
        m_controller = platform::GameObject::Create("Crafting")->AddComponent<CraftingController>();
    }
    // The fixture owns the bag and equipment while the player is given raw pointers to them. Both
    // are detached while m_player is still usable, before the base class tears down.
    void TearDown() override {
        m_player->InventoryPool().RemoveInventory(m_bag.get());
        m_player->SetEquipment(nullptr);
        ServerClockTest::TearDown();
    }

    // The database holds every definition made so far; call once they are.
    void StartDatabase() {
        // The list holds plain pointers, with ownership staying in m_items. An item defined after
        // this call is not in it.
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        m_controller->Initialize(m_player);
    }

    // Returns the concrete type so tests can hand it to recipes and other definitions. The pointer
    // survives later calls, because a growing m_items moves the unique_ptr and not the object.
    template <class T, class... Args>
    const T* Define(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        const T* raw = item.get();
        m_items.push_back(std::move(item));
        return raw;
    }
    // Recipes do not go into the database, so a test may make more of them after StartDatabase.
    const CraftRecipeSO* Recipe(const TestRecipe::Fields& fields) {
        m_recipes.push_back(std::make_unique<TestRecipe>(fields));
        return m_recipes.back().get();
    }
    // A bench placed in the player's city; its crafting id is `id`.
    CityItemData& PlaceBench(const std::string& id, ItemIds benchItem) {
        // Each entry is a separate heap object, so the returned reference stays valid when more
        // benches are placed.
        auto& items = m_player->CityData().m_cityItemsData;
        items.push_back(std::make_unique<CityItemData>(id, 0, 0, benchItem, nullptr));
        return *items.back();
    }
    std::vector<TaskDataPtr> TasksOf(const std::string& processor) const {
        std::vector<TaskDataPtr> list;
        m_tasks->GetActiveTasks(processor, list);
        return list;
    }
    // Moves server time on and lets the task manager evaluate.
    void Run(double seconds) {
        // The clock must move before the evaluation, or the tasks would be judged at the old time.
        Advance(seconds);
        m_tasks->EvaluateTasks();
    }

    TaskManager* m_tasks = nullptr;
    SurvivorPlayer* m_player = nullptr;
    CraftingController* m_controller = nullptr;
    std::unique_ptr<Inventory> m_bag;
    std::unique_ptr<Inventory> m_equipment;
    // Declared before m_recipes and therefore destroyed after them, so the items outlive the
    // recipes that point at them.
    std::vector<std::unique_ptr<GameItemSO>> m_items;
    std::vector<std::unique_ptr<CraftRecipeSO>> m_recipes;
};

}  // namespace game::crafting_test
