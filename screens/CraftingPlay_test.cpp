// The crafting window at a bench played headless: the survivor walks with
// the HUD's joystick up to the workshop's bench, presses the contextual
// button, and the shipped crafting window opens over the bench's recipes; a
// finger picks a recipe, raises the quantity and taps the cost button, the
// order shows in the window's task list, and once the clock has run its time
// the planks lie in the bench's inventory. The close button ends the visit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "city/CityData.h"
#include "core/input/InputController.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/tasks/TaskManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntity.h"
#include "screens/CraftingTaskUI.h"
#include "screens/GeneralCraftingWindow.h"
#include "ui/popups/DualOptionPopUp.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;
using testing::SurvivorPlayTest;

namespace fs = std::filesystem;

const fs::path kAssets = SURVIVOR_ASSETS_DIR;
constexpr int kFrameCap = 600;
// Frames enough for the task manager's next look at its tasks.
constexpr int kEvaluationFrames = 60;
// The workshop's record in the player's city: its unique id is the crafting
// id of its bench's tasks.
constexpr const char* kWorkshopId = "workshop-1";

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The fixture's survivor with the contextual button's user and sequence.
std::string ContextualSurvivor() {
    nlohmann::json survivor = nlohmann::json::parse(testing::kSurvivor);
    for (auto& component : survivor["components"]) {
        if (component["type"] == "SequencePlayer")
            component["sequenceTemplates"] = {"ContextualActionSequence"};
    }
    survivor["components"].push_back({{"type", "ContextualActionUser"}});
    return survivor.dump();
}

// The shipped bench as the shipped first woodworking building houses it:
// its source's target is the building's bench rather than a generic one.
std::string WorkshopBench() {
    nlohmann::json bench = ReadJson(kAssets / "templates" / "Bench.json");
    bench["name"] = "Workshop Bench";
    auto& components = bench["components"];
    for (auto& component : components) {
        if (component["type"] == "GenericContextualActionSource")
            component["type"] = "ContextualActionSource";
    }
    const nlohmann::json target = {{"type", "BuildingBenchContextualTarget"},
                                   {"m_buildingSO", "items/WoodworkingLevel1"}};
    components.insert(components.begin(), target);
    return bench.dump();
}

// The shipped gameplay scene's game UI and its crafting controller.
void AddShippedGameplay(nlohmann::json& level) {
    const nlohmann::json gameplay = ReadJson(kAssets / "templates" / "Master Gameplay.json");
    for (const auto& child : gameplay["children"]) {
        const std::string name = child.value("name", "");
        if (name == "Game UI" || child.value("template", "") == "CraftingController")
            level["objects"].push_back(child);
    }
}

class CraftingPlayTest : public SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // Played on a phone: the HUD's joystick and buttons are the input.
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 12, 1, 9, 0, 0, 0, platform::DateTimeKind::Utc));
        fs::copy(kAssets / "templates", Root() / "templates",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        for (const char* kind : {"items", "recipes", "timelines", "curves", "loot"})
            fs::copy(kAssets / "definitions" / kind, Root() / "definitions" / kind,
                     fs::copy_options::recursive);
        WriteFile("templates/Survivor Player.json", ContextualSurvivor());
        WriteFile("templates/Workshop Bench.json", WorkshopBench());
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        fs::copy(kAssets / "localization", Root() / "localization", fs::copy_options::recursive);
        nlohmann::json level = nlohmann::json::parse(testing::kLevel);
        level["objects"].push_back({{"name", "SceneManagers"},
                                    {"components",
                                     {{{"type", "ContextualActionManager"}},
                                      {{"type", "LocalizationManager"}},
                                      {{"type", "WindowManager"}},
                                      {{"type", "TaskManager"}},
                                      {{"type", "TransactionManager"}},
                                      {{"type", "ItemDatabase"},
                                       {"m_items",
                                        {"items/Wood1Log", "items/Wood1Planks",
                                         "items/BenchWoodworking", "items/WoodworkingLevel1"}}}}}});
        AddShippedGameplay(level);
        WriteFile("scenes/Level.json", level.dump());
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        platform::Application::SetDataPath(m_previousDataPath);
        SurvivorPlayTest::TearDown();
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
    }

    // The level's crafting system started for the player and the workshop
    // standing in the player's city, as the city's start-up leaves them.
    void StartCity() {
        auto* tasks = TaskManager::Instance();
        ASSERT_NE(tasks, nullptr);
        tasks->Initialize(nullptr);
        CraftingController* crafting = CraftingController::Instance();
        ASSERT_NE(crafting, nullptr) << "the shipped gameplay scene has its crafting controller";
        crafting->Initialize(player);
        const auto* workshop = platform::AssetDatabase::Load<BuildingSO>("items/WoodworkingLevel1");
        ASSERT_NE(workshop, nullptr);
        auto building =
            std::make_unique<BuildingData>(kWorkshopId, 0, 0, workshop, false,
                                           std::vector<std::unique_ptr<CityItemData>>{}, nullptr);
        workshopRecord = building.get();
        player->CityData().AddBuildingData(std::move(building));
        ASSERT_NE(workshopRecord->Inventory(), nullptr) << "a bench keeps its products";
    }

    static bool RunUntil(const std::function<bool()>& condition) {
        return platform::Engine::RunUntil(condition, kFrameCap, kFrame);
    }
    static GeneralCraftingWindow* OpenWindow() {
        auto* window =
            WindowDirectory::GetWindowByType<GeneralCraftingWindow>(WindowTypes::Crafting);
        return window != nullptr && window->IsOpened() ? window : nullptr;
    }
    bool ContextualActionRunning() const {
        BaseSequence* running = nullptr;
        const auto* sequences = survivor->GetComponent<SequencePlayer>();
        return sequences != nullptr &&
               sequences->IsSequenceRunning(SequenceTypes::ContextualAction,
                                            SequenceRunningModes::Running, running);
    }
    ContextualActionSource* Offered() const {
        const auto* user = survivor->GetComponent<ContextualActionUser>();
        return user != nullptr ? user->ActiveContextualActionSource() : nullptr;
    }
    // Lets the device's clock run `seconds` ahead, then frames pass until
    // the task manager has looked at its tasks again.
    static void LetTimePass(double seconds) {
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(seconds));
        platform::Engine::RunFrames(kEvaluationFrames, kFrame);
    }

    CityItemData* workshopRecord = nullptr;
    fs::path m_previousDataPath;
};

TEST_F(CraftingPlayTest, ABenchOrderTappedInTheWindowRunsAsATaskAndLeavesItsProductAtTheBench) {
    // The device's first player, whom the HUD's controls feed.
    platform::Input::AddPlayer(0);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    StartCity();
    ASSERT_FALSE(HasFatalFailure());
    const auto* logs = platform::AssetDatabase::Load<InventoryItemSO>("items/Wood1Log");
    const auto* planks = platform::AssetDatabase::Load<CraftRecipeSO>("recipes/Wood1Planks");
    ASSERT_NE(logs, nullptr);
    ASSERT_NE(planks, nullptr);
    ASSERT_EQ(planks->Ingredients().size(), 1u);
    const int logsPerUnit = planks->Ingredients()[0].Quantity();
    // Enough for three units and a part of a fourth.
    Inventory* bag = survivor->GetBag();
    ASSERT_NE(bag, nullptr);
    bag->AddItem(0, InventorySlot(InventorySlotType::All, logs, 3 * logsPerUnit + 1, Rarity::None,
                                  1.0f, nullptr));

    GameObject* bench = platform::Instantiate("Workshop Bench");
    ASSERT_NE(bench, nullptr);
    bench->transform()->SetPosition(Vector3(0, 0, 5));
    ASSERT_TRUE(bench->GetComponent<ServerEntity>()->RegisterInClient("bench-1"));
    auto* source = bench->GetComponent<ContextualActionSource>();
    ASSERT_NE(source, nullptr);

    // Walking up to the bench until the contextual button offers it.
    PlayerUI* hud = PlayerUI::Instance();
    ASSERT_NE(hud, nullptr) << "the shipped game UI has its HUD";
    platform::Engine::RunFrames(5, kFrame);
    EXPECT_NE(Offered(), source) << "too far away";
    ASSERT_TRUE(testing::WalkUntil(
        *hud, 0.0f, 1.0f, [&] { return Offered() == source; }, 400))
        << "the survivor reaches the bench; it stopped at z "
        << survivor->transform()->position().z;
    testing::PressContextualButton(*hud);
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() != nullptr; }))
        << "the bench opens the crafting window";
    GeneralCraftingWindow* window = OpenWindow();
    EXPECT_TRUE(ContextualActionRunning()) << "the survivor stays at the bench";
    EXPECT_FALSE(survivor->GetComponent<InputController>()->Toggled()) << "no walking away";
    EXPECT_TRUE(window->BenchMode());
    EXPECT_FALSE(window->UnrestrictedMode()) << "the bench crafts its technology's recipes";
    EXPECT_EQ(window->WhoOpenUID(), kWorkshopId);
    ASSERT_NE(window->Title(), nullptr);
    EXPECT_EQ(window->Title()->text(), "Woodworking Bench") << "from the localization tables";
    EXPECT_NE(std::find(window->Recipes().begin(), window->Recipes().end(), planks),
              window->Recipes().end());
    for (const CraftRecipeSO* recipe : window->Recipes())
        EXPECT_EQ(recipe->TechnologyRequired().TechnologyType(), TechnologyTypes::WoodTech);
    EXPECT_TRUE(window->TaskViews().empty()) << "the bench has nothing under way";

    // A finger picks the planks: their tab, then their entry.
    RecipeTabButton* tab = nullptr;
    for (RecipeTabButton* shown : window->Tabs()) {
        const auto& list = shown->ItemList();
        if (std::find(list.begin(), list.end(), planks) != list.end())
            tab = shown;
    }
    ASSERT_NE(tab, nullptr);
    platform::EventSystem::Click(tab->gameObject());
    EXPECT_EQ(window->SelectedTab(), tab);
    RecipeItemUITemplate* entry = nullptr;
    for (RecipeItemUITemplate* shown : window->Blueprints()->Templates()) {
        if (shown->Recipe() == planks)
            entry = shown;
    }
    ASSERT_NE(entry, nullptr) << "the list shows the planks";
    EXPECT_TRUE(platform::EventSystem::Click(entry->gameObject()));
    ASSERT_EQ(window->SelectedRecipe(), planks);
    EXPECT_TRUE(entry->IsHighlighted());
    EXPECT_EQ(window->Quantity(), 1);

    // Plus three times: the stock pays for three units only; minus once.
    platform::Transform* plus = window->transform()->Find("Panel/Plus");
    platform::Transform* minus = window->transform()->Find("Panel/Minus");
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    for (int tap = 0; tap < 3; ++tap)
        platform::EventSystem::Click(plus->gameObject());
    EXPECT_EQ(window->Quantity(), 3);
    platform::EventSystem::Click(minus->gameObject());
    EXPECT_EQ(window->Quantity(), 2);
    ASSERT_NE(window->QuantityText(), nullptr);
    EXPECT_EQ(window->QuantityText()->text(), "2");
    ASSERT_NE(window->CostButton(), nullptr);
    EXPECT_TRUE(platform::EventSystem::Click(window->CostButton()->gameObject()));
    EXPECT_EQ(bag->GetItemCount(logs->Id()), logsPerUnit + 1) << "two units paid";

    // The order in the task manager and in the window's task list.
    std::vector<TaskDataPtr> queued;
    TaskManager::Instance()->GetActiveTasks(kWorkshopId, queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->targetId, ItemIds::Wood1Planks);
    EXPECT_EQ(queued[0]->targetQuantity, 2);
    EXPECT_EQ(queued[0]->status, TaskStatus::Progress);
    platform::Engine::RunFrames(2, kFrame);
    std::vector<CraftingTaskUI*> views = window->TaskViews();
    ASSERT_EQ(views.size(), 1u);
    CraftingTaskUI* view = views[0];
    EXPECT_EQ(view->Task(), queued[0]);
    ASSERT_NE(view->NameText(), nullptr) << "the shipped task entry";
    EXPECT_EQ(view->NameText()->text(), "Planks I");
    EXPECT_EQ(view->QuantityText()->text(), "x2");
    const int total = static_cast<int>(2 * planks->TimeToCraft());
    EXPECT_EQ(view->StateText()->text(),
              DateTimeUtils::FormatTime(queued[0]->GetRemainingSeconds()));
    EXPECT_GE(queued[0]->GetRemainingSeconds(), total) << "nothing done yet";
    EXPECT_TRUE(view->SkipButton()->gameObject()->activeSelf());
    EXPECT_TRUE(view->CancelButton()->gameObject()->activeSelf());

    // One more unit waits behind the running task, until its cancel button
    // and the confirmation take it back off the list.
    EXPECT_EQ(window->Quantity(), 1) << "the stock left pays for one";
    platform::EventSystem::Click(window->CostButton()->gameObject());
    EXPECT_EQ(bag->GetItemCount(logs->Id()), 1);
    views = window->TaskViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], view) << "the running task keeps its entry";
    CraftingTaskUI* waiting = views[1];
    ASSERT_NE(waiting->Task(), nullptr);
    EXPECT_EQ(waiting->Task()->status, TaskStatus::Pending);
    EXPECT_EQ(waiting->QuantityText()->text(), "x1");
    EXPECT_EQ(waiting->StateText()->text(), "Waiting") << "from the localization tables";
    platform::EventSystem::Click(waiting->CancelButton()->gameObject());
    auto* confirmation = WindowDirectory::GetWindowByType<DualOptionPopUp>(WindowTypes::DualOption);
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(confirmation->IsOpened()) << "a cancel asks first";
    ASSERT_NE(confirmation->AcceptButton(), nullptr);
    platform::EventSystem::Click(confirmation->AcceptButton()->gameObject());
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_FALSE(confirmation->IsOpened());
    queued.clear();
    TaskManager::Instance()->GetActiveTasks(kWorkshopId, queued);
    ASSERT_EQ(queued.size(), 1u) << "only the waiting task went";
    EXPECT_EQ(queued[0], view->Task());
    EXPECT_EQ(window->TaskViews(), std::vector<CraftingTaskUI*>{view});
    EXPECT_TRUE(window->IsOpened()) << "the crafting window stays";

    // Half the time: the entry counts down, nothing is at the bench yet
    // but what is done.
    LetTimePass(total / 2.0);
    EXPECT_EQ(view->StateText()->text(),
              DateTimeUtils::FormatTime(queued[0]->GetRemainingSeconds()));
    EXPECT_NEAR(queued[0]->GetRemainingSeconds(), total / 2, 1);
    EXPECT_LE(workshopRecord->Inventory()->GetItemCount(ItemIds::Wood1Planks), 1);

    // The whole time: the planks lie in the bench's inventory, the task is
    // gone from both lists.
    LetTimePass(total / 2.0 + 1.0);
    EXPECT_EQ(workshopRecord->Inventory()->GetItemCount(ItemIds::Wood1Planks), 2);
    queued.clear();
    TaskManager::Instance()->GetActiveTasks(kWorkshopId, queued);
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(window->TaskViews().empty());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(view->Task(), nullptr) << "a hidden entry keeps no task";
    EXPECT_EQ(bag->GetItemCount(ItemIds::Wood1Planks), 0) << "made at the bench, not by hand";

    // The close button ends the visit and gives the survivor back.
    ASSERT_NE(window->CloseButton(), nullptr);
    // The tap hides what it tapped: its effects tell that it went through.
    platform::EventSystem::Click(window->CloseButton()->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !ContextualActionRunning(); }));
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(survivor->GetComponent<InputController>()->Toggled()) << "input back";
    EXPECT_TRUE(RunUntil([&] { return Offered() == source; })) << "the bench can be used again";
}

}  // namespace
}  // namespace game
