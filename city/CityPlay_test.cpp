// The city played headless on the shipped "City" scene: the player enters
// it, opens the commander view, builds a bench building on the settable
// clock, crafts at its bench, closes the view and leaves; the city written
// to save bytes there loads back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city/Building.h"
#include "city/CityData.h"
#include "city/CityItem.h"
#include "city/CityItemSO.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "core/pools/AssetLoader.h"
#include "flow/CityInitBootstrap.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TasksTestSupport.h"
#include "items/transactions/TransactionManager.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SerializableCityData.h"
#include "save/SerializableGameData.h"
#include "save/SerializableSurvivorData.h"
#include "screens/GeneralCraftingWindow.h"
#include "screens/RecipeTabButton.h"
#include "ui/GameUITesting.h"

namespace game {
namespace {

using platform::AssetDatabase;
using platform::GameObject;
using platform::SceneManager;

// Runs three scenarios against the shipped definitions, templates and scene rather than hand-made
// doubles. The fixture builds what a city needs around it: a task manager, an item database, one
// local player with a stocked bag, and a crafting controller. EnterCity then loads the scene and
// waits for its bootstrap, after which the managers' Instance() pointers can be used until the
// scene is unloaded. The player's CityData is the state shared by all of them: placing,
// cancelling, saving and re-entering act on that one record, which outlives the scene. Time stands
// still for tasks unless a test calls Run.
const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

// Holds raw pointers to components that belong to their game objects; only the bag is owned here.
// The quantities put into the bag matter: 20 logs and 10 stone are exactly the price of one
// workshop, so one placement empties both stacks.
class CityPlayTest : public tasks_test::ServerClockTest {
protected:
    // The folders are set before the first Load, since each key below is looked up in them. A
    // failed ASSERT in here makes gtest skip the test body, so the tests use the loaded
    // definitions without checking them again.
    void SetUp() override {
        ServerClockTest::SetUp();
        SceneManager::SetScenesFolder(kAssets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        // The city survivors' looks.
        platform::AnimatorController::SetFolder(kAssets / "controllers");
        AddTimeManager();
        // The city survivors' objects come through the loader.
        GameObject::Create("Loader")->AddComponent<AssetLoader>();
        m_tasks = GameObject::Create("Tasks")->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);

        // The item database knows nothing beyond this list. An item that a new recipe or a changed
        // scene refers to has to be added here as well.
        std::vector<const GameItemSO*> items;
        for (const char* key :
             {"items/StorageLevel1", "items/WoodworkingLevel1", "items/BenchWoodworking",
              "items/ChestBox1", "items/Wood1Log", "items/Wood1Planks", "items/Stone1",
              "items/BuildingDoorLevel1", "items/CitySurvivorMale1"}) {
            const auto* item = AssetDatabase::Load<GameItemSO>(key);
            ASSERT_NE(item, nullptr) << key;
            items.push_back(item);
        }
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        // The items are handed over before Init, and the local vector must not be read after the
        // move.
        database->SetItems(std::move(items));
        database->Init();
        m_workshop = AssetDatabase::Load<CraftRecipeSO>("recipes/WoodworkingLevel1");
        m_planks = AssetDatabase::Load<CraftRecipeSO>("recipes/Wood1Planks");
        ASSERT_NE(m_workshop, nullptr);
        ASSERT_NE(m_planks, nullptr);

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "player-1", 1, 0.0f, Teams::None);
        m_player->SetFtueCompleted(true);
        // Four slots, of which two are filled. Put takes the first free slot, so the logs land in
        // slot 0 and the stone in slot 1; the unpaid construction test empties slot 0 on the
        // strength of this order.
        m_bag = std::make_unique<Inventory>(InventoryTypes::Bag, 4, "Bag", 0);
        Put(*m_bag, "items/Wood1Log", 20);
        Put(*m_bag, "items/Stone1", 10);
        // The pool receives a plain pointer and the fixture keeps the ownership, which is why
        // TearDown has to take the bag out again.
        m_player->InventoryPool().AddInventory(m_bag.get());
        m_survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
        m_player->SetSurvivor(m_survivor);
        GameObject::Create("Transactions")->AddComponent<TransactionManager>();
        m_crafting = GameObject::Create("Crafting")->AddComponent<CraftingController>();
        // The storage recipe is left out here. The building menu test sets a longer list of its
        // own.
        m_crafting->SetRecipesSO({m_workshop, m_planks});
        m_crafting->Initialize(m_player);
    }
    // The bag leaves the pool first, while the player can still be reached; the inventory itself
    // is destroyed later, with the fixture. The definitions are reset last, after the base class
    // has finished its own teardown.
    void TearDown() override {
        m_player->InventoryPool().RemoveInventory(m_bag.get());
        ServerClockTest::TearDown();
        AssetDatabase::Reset();
    }

    // Adds a new stack in the first free slot and never tops up an existing one. On a full
    // inventory the ASSERT ends only this helper, so the calling test would run on without the
    // item.
    static void Put(Inventory& inventory, const char* key, int quantity) {
        int index = -1;
        ASSERT_TRUE(inventory.GetFirstSlotFree(InventorySlotType::All, index));
        inventory.GetSlot(index)->SetInventoryItemData(std::make_shared<InventoryItemData>(
            AssetDatabase::Load<InventoryItemSO>(key), quantity, Rarity::R1, 1.0f));
    }
    // Compares addresses and does not look into the inventory, so it can also be asked about one
    // that the pool has already dropped.
    bool InPool(const Inventory* inventory) const {
        const auto& all = m_player->InventoryPool().Inventories();
        return std::find(all.begin(), all.end(), inventory) != all.end();
    }
    // Loads the scene next to the objects made in SetUp, which stay in use, and drives its
    // bootstrap to the end. A failed ASSERT returns from this helper only; that is why the tests
    // check CityManager::Instance() themselves afterwards. It can be called again once the city
    // has been unloaded.
    void EnterCity() {
        ASSERT_TRUE(SceneManager::LoadScene("City", platform::LoadSceneMode::Additive));
        Frames(1);
        CityInitBootstrap* bootstrap = nullptr;
        // Only the root objects' own components are searched, so the bootstrap has to sit on a
        // root of the scene, not on a child.
        for (GameObject* root : SceneManager::GetSceneByName("City").GetRootGameObjects()) {
            if (auto* found = root->GetComponent<CityInitBootstrap>())
                bootstrap = found;
        }
        ASSERT_NE(bootstrap, nullptr);
        bool finished = false, success = false;
        bootstrap->StartInit([&](bool ok, InitBootstrap*) {
            finished = true;
            success = ok;
        });
        // Initialization may take several frames, or none if the callback already ran inside
        // StartInit. The limit of 20 turns a bootstrap that never answers into a failed test
        // instead of an endless loop.
        for (int i = 0; i < 20 && !finished; ++i)
            Frames(1);
        // Covers both a timeout and an init that answered with failure; the bootstrap's own error
        // list goes into the message.
        ASSERT_TRUE(finished && success) << bootstrap->InitErrors().ToString();
    }
    // The game UI with the shipped crafting window in its directory.
    GeneralCraftingWindow* MakeGameUI() {
        // A missing template, object or component ends up as a null window, which the caller has
        // to check.
        const testing::TestGameUI ui = testing::BuildGameUI();
        const auto windowTemplate = platform::ObjectTemplate::Load("GeneralCraftingWindow");
        GameObject* windowObject =
            windowTemplate != nullptr ? windowTemplate->Instantiate(ui.WindowParent()) : nullptr;
        auto* window =
            windowObject != nullptr ? windowObject->GetComponent<GeneralCraftingWindow>() : nullptr;
        ui.Start({window});
        return window;
    }
    // Moving the clock does not finish a task by itself; the evaluation afterwards does. It runs
    // once per call, after the whole interval has passed, so states in between are not seen.
    void Run(double seconds) {
        Advance(seconds);
        m_tasks->EvaluateTasks();
    }

    TaskManager* m_tasks = nullptr;
    SurvivorPlayer* m_player = nullptr;
    Survivor* m_survivor = nullptr;
    CraftingController* m_crafting = nullptr;
    std::unique_ptr<Inventory> m_bag;
    // The recipes are compared by address with what the window reports, so they must be the same
    // objects the crafting controller was given.
    const CraftRecipeSO* m_workshop = nullptr;
    const CraftRecipeSO* m_planks = nullptr;
};

// One long run in which each phase builds on the one before: the placement uses up the bag, the
// finished building supplies the bench, and the city loaded from the bytes replaces the player's
// own for the second visit. Moving a phase changes what the later ones start from.
TEST_F(CityPlayTest, BuildACraftingBuildingInCommanderViewCraftAtItAndLeave) {
    EnterCity();
    CityManager* city = CityManager::Instance();
    ASSERT_NE(city, nullptr);
    // An address check: the manager works on the player's own record, not on a copy, so the later
    // checks can read every change through m_player.
    ASSERT_EQ(city->CityData(), &m_player->CityData());
    EXPECT_FLOAT_EQ(city->Progress(), 1.0f);
    const std::vector<CityItemData*> chests = m_player->CityData().GetAllCityChest();
    ASSERT_EQ(chests.size(), 1u);
    Inventory* chest = chests[0]->Inventory();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(InPool(chest));

    // The HUD's button: the main local player, no building.
    CommanderManager* commander = CommanderManager::Instance();
    ASSERT_NE(commander, nullptr);
    ASSERT_TRUE(city->GoToCommanderMode(-1, nullptr));
    EXPECT_TRUE(commander->IsInCommanderMode());
    EXPECT_EQ(commander->CommanderSurvivor(), m_survivor);
    // With the view already open, a second request is refused rather than repeated.
    EXPECT_FALSE(city->GoToCommanderMode(-1, nullptr));

    ConstructionEditBuildingStep step(*city);
    ASSERT_TRUE(step.Select(m_workshop));
    // The initial storage stands at (10, 10).
    EXPECT_EQ(step.MoveGhost(10, 10), PlacementResult::NodeTaken);
    // Confirming on a taken node gives the same answer as moving there and leaves the step active,
    // so the ghost can be moved on without selecting again. Nothing is paid either: the bag still
    // covers the full price at (20, 20).
    EXPECT_EQ(step.Confirm(), PlacementResult::NodeTaken);
    EXPECT_TRUE(step.IsActive());
    ASSERT_EQ(step.MoveGhost(20, 20), PlacementResult::Ok);
    BuildingData* built = nullptr;
    bool answered = false;
    // No frame runs between this call and the checks below, so the answer has to arrive within
    // Confirm. The separate flag tells an answer that never came from one that carried no
    // building.
    ASSERT_EQ(step.Confirm([&](BuildingData* placed) {
        answered = true;
        built = placed;
    }),
              PlacementResult::Ok);
    EXPECT_FALSE(step.IsActive());
    ASSERT_TRUE(answered);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->m_buildingInConstruction);
    // The building construction was paid from the bag.
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 0);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Stone1), 0);
    // The construction task is filed under the building's unique id, whereas bench work is filed
    // under CraftingId(). Asking with the wrong one of the two finds nothing.
    const std::string buildingId = built->m_uniqueId;
    std::vector<TaskDataPtr> tasks;
    m_tasks->GetActiveTasks(buildingId, tasks);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->type, TaskTypes::Construction);
    // A second building of the kind is refused while the first is built.
    ASSERT_TRUE(step.Select(m_workshop));
    // The nodes at (25, 25) are not the reason: the refusal is by kind, and a building still under
    // construction already counts.
    EXPECT_EQ(step.MoveGhost(25, 25), PlacementResult::BuildingExists);
    // False does not mean that the cancel failed. The result tells whether the crafting window
    // should come back, and that was not asked for here.
    EXPECT_FALSE(step.Cancel());

    // Brackets the end of the construction. With a time of 60 seconds, the clock would stop at 59,
    // still building, and then at 61, finished.
    Run(m_workshop->TimeToCraft() - 1);
    EXPECT_TRUE(built->m_buildingInConstruction);
    Run(2);
    // The same pointer as before: finishing updates the record in place, so references to the
    // building stay valid.
    ASSERT_EQ(m_player->CityData().GetBuildingData(buildingId), built);
    EXPECT_FALSE(built->m_buildingInConstruction);
    // The vector still holds the construction task from the earlier query. That it ends up empty
    // shows that GetActiveTasks replaces the contents and does not append.
    m_tasks->GetActiveTasks(buildingId, tasks);
    EXPECT_TRUE(tasks.empty());

    // The finished building's bench crafts.
    ASSERT_TRUE(built->HasBench());
    ASSERT_NE(built->Inventory(), nullptr);
    // Starts the task directly on the bench. The planks are expected in the building's own
    // inventory, not in the player's bag.
    m_crafting->CreateCraftingTask(m_planks, 1, built->CraftingId(), 0, 1.0f);
    m_tasks->GetActiveTasks(built->CraftingId(), tasks);
    ASSERT_EQ(tasks.size(), 1u);
    Run(m_planks->TimeToCraft() + 1);
    EXPECT_EQ(built->Inventory()->GetItemCount(ItemIds::Wood1Planks), 1);

    ASSERT_TRUE(commander->ExitCommanderMode());
    EXPECT_FALSE(commander->IsInCommanderMode());
    // Leaving twice is reported as false, matching the refused second entry above.
    EXPECT_FALSE(commander->ExitCommanderMode());

    // Written in the city and read back: the same buildings at the same
    // places, the new one finished.
    SerializableCityData written;
    GameStateToGameDataConverter::CityToData(m_player->CityData(), &written);
    platform::BinaryWriter writer;
    written.Serialize(writer);
    const std::vector<uint8_t> bytes = writer.TakeData();
    platform::BinaryReader reader(bytes);
    SerializableCityData read;
    read.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
    ASSERT_TRUE(reader.Ok());
    CityData loaded;
    GameStateToGameDataConverter::CityFromData(read, loaded);
    const auto& before = m_player->CityData().m_buildingData;
    // Must hold before the loop, which uses one index for both lists. Unique ids are left out of
    // the comparison because loading hands out new ones; the order of the buildings is what pairs
    // them.
    ASSERT_EQ(loaded.m_buildingData.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(loaded.m_buildingData[i]->m_itemId, before[i]->m_itemId);
        EXPECT_EQ(loaded.m_buildingData[i]->m_nodeXIndex, before[i]->m_nodeXIndex);
        EXPECT_EQ(loaded.m_buildingData[i]->m_nodeZIndex, before[i]->m_nodeZIndex);
        EXPECT_EQ(loaded.m_buildingData[i]->m_buildingInConstruction,
                  before[i]->m_buildingInConstruction);
    }
    EXPECT_EQ(loaded.GetChestCount(), 1);

    // Leaving the city takes the chests out of the pool.
    SceneManager::UnloadSceneAsync("City");
    Frames(2);
    EXPECT_EQ(CityManager::Instance(), nullptr);
    EXPECT_FALSE(InPool(chest));

    // The loaded city, entered again, shows the same pieces on the same
    // nodes, and its active survivors walk in it.
    CityData& own = m_player->CityData();
    // The records are exchanged while no city scene is loaded, so no scene object still refers to
    // the old ones. The pointers taken earlier, built and chest among them, must not be used past
    // this point.
    own.m_buildingData = std::move(loaded.m_buildingData);
    own.m_cityItemsData = std::move(loaded.m_cityItemsData);
    // The order fixes the indexes used below: entry 0 is the active survivor, entry 1 the resting
    // one.
    for (const bool active : {true, false}) {
        SerializableSurvivorData record;
        record.SetUniqueID(active ? "active" : "resting");
        record.SetName(active ? "Ana" : "Bo");
        record.SetIsActive(active);
        record.SetType(ItemIds::CitySurvivorMale1);
        own.m_citySurvivorsData.push_back(std::make_unique<CitySurvivorData>(record, 0));
    }
    EnterCity();
    city = CityManager::Instance();
    ASSERT_NE(city, nullptr);
    // One scene object for each record, buildings and other city items together.
    ASSERT_EQ(city->SceneItems().size(), own.m_buildingData.size() + own.m_cityItemsData.size());
    for (const auto& building : own.m_buildingData) {
        CityItem* shown = city->GetSceneItem(*building);
        // Fails for a missing object as well as for one of another type, so shown can be
        // dereferenced on the next line.
        ASSERT_NE(dynamic_cast<Building*>(shown), nullptr) << building->m_uniqueId;
        EXPECT_EQ(shown->transform()->position(),
                  CityGrid::GetNodePosition(CityGrid::GetNode(*building)));
    }
    CitySurvivorsManager* survivors = CitySurvivorsManager::Instance();
    ASSERT_NE(survivors, nullptr);
    CitySurvivor* actor = nullptr;
    ASSERT_TRUE(survivors->GetCitySurvivorInScene(*own.m_citySurvivorsData[0], actor, true));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->gameObject()->name(), "Ana");
    // The survivor just found with true is not returned when the last argument is false.
    EXPECT_FALSE(survivors->GetCitySurvivorInScene(*own.m_citySurvivorsData[0], actor, false));
    EXPECT_FALSE(survivors->GetCitySurvivorInScene(*own.m_citySurvivorsData[1], actor, true))
        << "an inactive survivor stays out of the scene";
    EXPECT_EQ(actor, nullptr);
    // The failed lookup cleared actor, so it is fetched again before the handle is taken from it.
    ASSERT_TRUE(survivors->GetCitySurvivorInScene(*own.m_citySurvivorsData[0], actor, true));
    // A Ref turns false once its object is destroyed. A raw pointer would keep its old value and
    // could not show that the survivor is gone.
    platform::Ref<GameObject> walker(actor->gameObject());
    SceneManager::UnloadSceneAsync("City");
    Frames(2);
    EXPECT_FALSE(walker) << "the survivors leave with the city";
}

// Covers both ways a placement can come to nothing: the price is not met, or the running
// construction is cancelled. In each case no building of the kind may remain in the player's city.
TEST_F(CityPlayTest, AnUnpaidConstructionBuildsNothingAndACancelledOneFreesItsNodes) {
    EnterCity();
    CityManager* city = CityManager::Instance();
    ASSERT_NE(city, nullptr);
    // The 10 stone stay in slot 1, so only part of the price is missing.
    m_bag->GetSlot(0)->SetInventoryItemData(nullptr);  // the logs
    ConstructionEditBuildingStep step(*city);
    ASSERT_TRUE(step.Select(m_workshop));
    ASSERT_EQ(step.MoveGhost(20, 20), PlacementResult::Ok);
    bool answered = false;
    BuildingData* built = nullptr;
    step.Confirm([&](BuildingData* placed) {
        answered = true;
        built = placed;
    });
    // Either outcome is accepted, no answer at all or an answer without a building. The binding
    // check is the next one, on the city record.
    EXPECT_TRUE(!answered || built == nullptr);
    EXPECT_FALSE(m_player->CityData().HasBuilding(ItemIds::WoodworkingLevel1));

    // Slot 0 is free again and takes the new logs. The stone is not refilled, so the paid attempt
    // below also shows that the failed one did not use any of it.
    Put(*m_bag, "items/Wood1Log", 20);
    ASSERT_TRUE(step.Select(m_workshop));
    ASSERT_EQ(step.MoveGhost(20, 20), PlacementResult::Ok);
    ASSERT_EQ(step.Confirm([&](BuildingData* placed) { built = placed; }), PlacementResult::Ok);
    ASSERT_NE(built, nullptr);
    std::vector<TaskDataPtr> tasks;
    m_tasks->GetActiveTasks(built->m_uniqueId, tasks);
    ASSERT_EQ(tasks.size(), 1u);
    // Removes the building record along with the task, so built must not be used after this call.
    m_crafting->CancelTask(tasks[0]);
    EXPECT_FALSE(m_player->CityData().HasBuilding(ItemIds::WoodworkingLevel1));
    // Ok covers two rules at once: the nodes at (20, 20) are free, and the kind is no longer
    // refused as already existing.
    EXPECT_EQ(city->CanPlaceCityItem(*dynamic_cast<const CityItemSO*>(m_workshop->Result()), 20, 20,
                                     Directions::None),
              PlacementResult::Ok);

    // The flag is static and shared by every step. Cancel returns it and clears it, even though
    // this step was already confirmed; left set, it would carry over into the next test.
    ConstructionEditBuildingStep::openCraftingWindowOnCancel = true;
    EXPECT_TRUE(step.Cancel());
    EXPECT_FALSE(ConstructionEditBuildingStep::openCraftingWindowOnCancel);
}

// Takes the player's route through the window and the commander's own building step, where the
// other tests drive a step they made themselves.
TEST_F(CityPlayTest, TheBuildingMenuOffersTheMissingBuildingsAndPlacesTheOneItsButtonsChoose) {
    const auto* storage = AssetDatabase::Load<CraftRecipeSO>("recipes/StorageLevel1");
    ASSERT_NE(storage, nullptr);
    // Replaces the list from SetUp. The storage recipe is added so that the menu has a building to
    // leave out.
    m_crafting->SetRecipesSO({storage, m_workshop, m_planks});
    GeneralCraftingWindow* window = MakeGameUI();
    ASSERT_NE(window, nullptr);
    EnterCity();
    CityManager* city = CityManager::Instance();
    CommanderManager* commander = CommanderManager::Instance();
    ASSERT_NE(city, nullptr);
    ASSERT_NE(commander, nullptr);
    EXPECT_FALSE(commander->OpenBuildingMenu()) << "only in the commander view";
    ASSERT_TRUE(city->GoToCommanderMode(-1, nullptr));

    // The scene shows the initial city, buildings first.
    const CityData& cityData = m_player->CityData();
    // One building, the storage, and one other item, the chest. The same count is expected again
    // after the cancelled construction at the end.
    ASSERT_EQ(city->SceneItems().size(), 2u);
    CityItem* storageObject = city->GetSceneItem(*cityData.m_buildingData[0]);
    ASSERT_NE(dynamic_cast<Building*>(storageObject), nullptr);
    EXPECT_TRUE(storageObject->InCommanderView());
    EXPECT_EQ(storageObject->transform()->position(),
              CityGrid::GetNodePosition(CityGrid::GetNode(*cityData.m_buildingData[0])));
    ASSERT_NE(city->GetSceneItem(*cityData.m_cityItemsData[0]), nullptr);

    // The storage stands already: only the workshop is offered.
    ASSERT_TRUE(commander->OpenBuildingMenu());
    Frames(1);
    ASSERT_TRUE(window->IsOpened());
    EXPECT_FALSE(window->BenchMode());
    EXPECT_EQ(window->TitleKey(), "CRAFT_BUILDINGS_WINDOW_TITLE_KEY");
    // Of the three recipes, the storage drops out because it already stands and the planks because
    // they are not a building.
    EXPECT_EQ(window->Recipes(), std::vector<const CraftRecipeSO*>{m_workshop});

    // Chosen by the window's buttons: its tab, its entry, the order button.
    const std::vector<RecipeTabButton*> tabs = window->Tabs();
    ASSERT_EQ(tabs.size(), 1u);
    platform::EventSystem::Click(tabs[0]->gameObject());
    ASSERT_NE(window->Blueprints(), nullptr);
    const std::vector<RecipeItemUITemplate*> entries = window->Blueprints()->Templates();
    ASSERT_EQ(entries.size(), 1u);
    platform::EventSystem::Click(entries[0]->gameObject());
    EXPECT_EQ(window->SelectedRecipe(), m_workshop);
    ASSERT_NE(window->CostButton(), nullptr);
    platform::EventSystem::Click(window->CostButton()->gameObject());
    Frames(1);
    EXPECT_FALSE(window->IsOpened());
    // This step belongs to the commander and exists because of the order button; the test only
    // borrows it.
    ConstructionEditBuildingStep* step = commander->BuildingStep();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->IsActive());
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 20) << "placing pays, choosing does not";

    // Cancelling the placement brings the menu back.
    EXPECT_TRUE(commander->CancelBuildingPlacement());
    Frames(1);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_FALSE(ConstructionEditBuildingStep::openCraftingWindowOnCancel);

    // Chosen again and placed: the new building gets its scene object.
    platform::EventSystem::Click(window->CostButton()->gameObject());
    Frames(1);
    // Fetched anew, because the pointer from the cancelled placement need not be the current step.
    step = commander->BuildingStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->MoveGhost(20, 20), PlacementResult::Ok);
    BuildingData* built = nullptr;
    ASSERT_EQ(step->Confirm([&](BuildingData* placed) { built = placed; }), PlacementResult::Ok);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 0);
    CityItem* builtObject = city->GetSceneItem(*built);
    ASSERT_NE(builtObject, nullptr);
    EXPECT_TRUE(builtObject->InCommanderView()) << "placed while the view is open";
    // The workshop counts as present while still under construction, so nothing is left to offer.
    EXPECT_EQ(m_crafting->GetBuildingRecipes(cityData).size(), 0u);

    // A cancelled construction takes the object out with the record.
    std::vector<TaskDataPtr> tasks;
    m_tasks->GetActiveTasks(built->m_uniqueId, tasks);
    ASSERT_EQ(tasks.size(), 1u);
    m_crafting->CancelTask(tasks[0]);
    // Gives the scene a frame to follow the record before its objects are counted.
    Frames(1);
    EXPECT_EQ(city->SceneItems().size(), 2u);

    ASSERT_TRUE(commander->ExitCommanderMode());
    EXPECT_FALSE(storageObject->InCommanderView());
}

}  // namespace
}  // namespace game
