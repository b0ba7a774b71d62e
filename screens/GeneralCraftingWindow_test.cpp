// The crafting window over a small city of its own: bench orders split into
// stack-sized tasks, melting orders merge, building orders start their
// construction, the quantity follows stock and room, refused orders pay
// nothing, and the tab badge follows the new-recipe marks.
#include "screens/GeneralCraftingWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "items/transactions/TransactionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "screens/CraftingTaskUI.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/GameUITesting.h"
#include "ui/windows/WindowDirectory.h"

using namespace game;
using namespace game::crafting_test;
using platform::GameObject;

namespace {

constexpr const char* kBench = "bench-1";

// Each test runs on a city, bag and game UI of its own, built by SetUp(). The recipes share rope
// and wood, so a test can follow an order by counting the wood left in the bag and the units in
// the tasks.
class GeneralCraftingWindowTest : public CraftingTest {
protected:
    void SetUp() override {
        CraftingTest::SetUp();
        GameObject::Create("Transactions")->AddComponent<TransactionManager>();
        MakeGameUI();
        // Rope stacks to ten, which fixes the size of a task: an order of 25 ropes becomes tasks
        // of 10, 10 and 5.
        m_rope = Define<TestItem>(ItemIds::Rope, 10);
        // A wood stack holds 50, so the largest supply used here, 30, fits into the single slot
        // that Stock() fills.
        m_wood = Define<TestItem>(ItemIds::Wood1Log, 50);
        m_workshop = Define<TestBench>(ItemIds::BenchTailor, 3, 3);
        m_smelter = Define<TestBench>(ItemIds::BenchFoundry, 1, 3);
        m_shelter = Define<TestBuilding>(ItemIds::AnchorableChestLevel1);
        // One wood per rope keeps the arithmetic plain: the units that can be ordered equal the
        // wood in the bag.
        m_ropeAtBench = Recipe(
            {.result = m_rope, .taskType = TaskTypes::CraftingBench, .ingredients = {{m_wood, 1}}});
        // The recipe type differs from that of the hand recipe, so a window offering both has to
        // give this one a tab of its own.
        m_melting = Recipe({.result = m_rope,
                            .taskType = TaskTypes::Melting,
                            .ingredients = {{m_wood, 1}},
                            .recipeType = RecipeTypes::MaterialBlueprint});
        // Two wood per rope, unlike the bench recipe, so that a single wood in the bag cannot pay
        // for even one unit by hand.
        m_ropeByHand = Recipe({.result = m_rope, .ingredients = {{m_wood, 2}}});
        m_building = Recipe({.result = m_shelter,
                             .timeToCraft = 60,
                             .taskType = TaskTypes::Construction,
                             .ingredients = {{m_wood, 5}},
                             .recipeType = RecipeTypes::BuildingBlueprint});
        StartDatabase();
    }

    // The game UI with a crafting window and a two-option window.
    void MakeGameUI() {
        const game::testing::TestGameUI ui = game::testing::BuildGameUI();
        GameObject* craftingObject = GameObject::Create("Crafting");
        craftingObject->transform()->SetParent(ui.WindowParent(), false);
        m_window = craftingObject->AddComponent<GeneralCraftingWindow>();
        m_title = Child(craftingObject, "Title")->AddComponent<platform::Text>();
        m_error = Child(craftingObject, "Error")->AddComponent<platform::Text>();
        GameObject* costObject = Child(craftingObject, "Cost");
        costObject->AddComponent<platform::Button>();
        m_cost = costObject->AddComponent<ResourcesButton>();
        // The quantity text and the blueprint list are passed as null. The window has to work
        // without the text, and the tab test still reads Blueprints(), so the window must provide
        // the list itself.
        m_window->SetParts(m_title, nullptr, m_error, m_cost, nullptr);
        ui.Start({m_window, ui.AddWindow(WindowTypes::DualOption)});
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // Fills slot 0 of the bag, the same slot the case loop empties with DeleteItem(0) before it
    // stocks the next case.
    void Stock(int wood) {
        m_bag->AddItem(
            0, InventorySlot(InventorySlotType::All, m_wood, wood, Rarity::R1, 1.0f, nullptr));
    }
    // Opens through the window directory instead of calling Initialize() directly, so the
    // parameter table is built the way the game builds it. The result is returned for the caller
    // to assert on, as nothing after a refused opening would make sense.
    bool OpenAt(const std::string& opener, std::vector<const CraftRecipeSO*> recipes,
                bool benchMode) {
        // Starts as null so that an opening that hands back no window fails the comparison below.
        Window* window = nullptr;
        const bool opened = WindowDirectory::OpenGeneralCraftingWindow(
            WindowOpenModes::Single, std::move(recipes),
            CraftingWindowOpenParam(opener, "CRAFTING_WINDOW_TITLE", benchMode, false, false),
            window);
        EXPECT_EQ(window, m_window);
        return opened;
    }
    // The target quantities in list order, so one comparison checks the number of tasks, their
    // sizes and their order.
    static std::vector<int> Units(const std::vector<TaskDataPtr>& tasks) {
        std::vector<int> units;
        for (const TaskDataPtr& task : tasks)
            units.push_back(task->targetQuantity);
        return units;
    }

    // These pointers own nothing. SetUp() fills them again for each test, since the test framework
    // makes a new fixture object every time.
    GeneralCraftingWindow* m_window = nullptr;
    platform::Text* m_title = nullptr;
    platform::Text* m_error = nullptr;
    ResourcesButton* m_cost = nullptr;
    const TestItem* m_rope = nullptr;
    const TestItem* m_wood = nullptr;
    const TestBench* m_workshop = nullptr;
    const TestBench* m_smelter = nullptr;
    const TestBuilding* m_shelter = nullptr;
    const CraftRecipeSO* m_ropeAtBench = nullptr;
    const CraftRecipeSO* m_melting = nullptr;
    const CraftRecipeSO* m_ropeByHand = nullptr;
    const CraftRecipeSO* m_building = nullptr;
};

}  // namespace

TEST_F(GeneralCraftingWindowTest, BenchOrderIsPaidAndSplitIntoStackSizedTasks) {
    PlaceBench(kBench, ItemIds::BenchTailor);
    Stock(30);
    ASSERT_TRUE(OpenAt(kBench, {m_ropeAtBench}, true));
    EXPECT_TRUE(m_window->BenchMode());
    EXPECT_EQ(m_window->SelectedRecipe(), m_ropeAtBench);
    EXPECT_EQ(m_window->ProcessorId(), kBench);
    m_window->SetQuantity(25);
    // Asserted rather than expected, because the cost, the split and the wood left below all
    // follow from 25 being accepted.
    ASSERT_EQ(m_window->Quantity(), 25);
    ASSERT_EQ(m_cost->Resources().size(), 1u);
    // The button shows the cost of the whole order, not of one unit: 25 ropes at one wood each
    // make 25.
    EXPECT_EQ(m_cost->Resources()[0].Quantity(), 25);

    // The order goes through the cost button instead of Craft(), which also proves that the window
    // has subscribed to the button's click.
    m_cost->OnClick();

    EXPECT_EQ(Units(m_window->Tasks()), (std::vector<int>{10, 10, 5}));
    // Of the 30 wood, 25 are paid and 5 stay, and those 5 then cap the quantity that the window
    // keeps selected.
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 5);
    EXPECT_EQ(m_window->Quantity(), 5) << "the stock left limits the next order";
}

TEST_F(GeneralCraftingWindowTest, MeltingOrderMergesIntoTheRunningTaskAndIsLimitedByItsRoom) {
    PlaceBench(kBench, ItemIds::BenchFoundry);
    Stock(30);
    // Queued at the controller, past the window, so this task costs no wood and the bag still
    // holds 30 when the window opens.
    m_controller->CreateCraftingTask(m_melting, 7, kBench, 0, 1.0f);
    ASSERT_TRUE(OpenAt(kBench, {m_melting}, true));
    // One task slot of ten units holds seven: three more fit.
    EXPECT_EQ(m_window->MaxQuantity(), 3);
    // Thirty wood would pay for eight units, so it is the room in the task that cuts the quantity
    // down to three.
    m_window->SetQuantity(8);
    EXPECT_EQ(m_window->Quantity(), 3);

    EXPECT_TRUE(m_window->Craft());

    // The three new units join the seven already there in one task of ten; a list of {7, 3} would
    // mean that the order had not merged.
    EXPECT_EQ(Units(m_window->Tasks()), std::vector<int>{10});
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 27);
    EXPECT_EQ(m_window->MaxQuantity(), 0);
    // With no room left the quantity can only be 0, yet the refusal has to name the missing space,
    // which the player can act on, and not the quantity. The 27 wood would still pay, so Stock
    // would be wrong too.
    EXPECT_FALSE(m_window->Craft());
    EXPECT_EQ(m_window->LastRefusal(), CraftRefusal::Space);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 27);
}

TEST_F(GeneralCraftingWindowTest, BuildingOrderStartsItsConstructionTask) {
    Stock(12);
    ASSERT_TRUE(OpenAt(kPlayerId, {m_building}, false));
    // Twelve wood would pay for two shelters at five each, but a construction order makes one
    // building, so the limit is 1.
    EXPECT_EQ(m_window->MaxQuantity(), 1);

    EXPECT_TRUE(m_window->Craft());

    // The construction belongs to the player who opened the window, not to a bench, so the task is
    // looked up under the player's id.
    const std::vector<TaskDataPtr> tasks = TasksOf(kPlayerId);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->type, TaskTypes::Construction);
    EXPECT_EQ(tasks[0]->targetId, ItemIds::AnchorableChestLevel1);
    // With nothing ahead of it the construction runs at once instead of waiting, and it takes the
    // 60 seconds given by the recipe.
    EXPECT_EQ(tasks[0]->status, TaskStatus::Progress);
    EXPECT_DOUBLE_EQ(tasks[0]->lengthInSeconds, 60.0);
    EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), 7);
}

TEST_F(GeneralCraftingWindowTest, QuantityFollowsStockAndRoomAndRefusalsPayNothing) {
    // The wanted quantity goes through SetQuantity() first; the expected refusal is the answer for
    // the clamped quantity, not for the wanted one.
    struct Case {
        const char* name;
        int wood;
        int ordersBefore;  // single-unit bench orders already queued
        bool hand;
        int wanted;
        int expectedQuantity;
        CraftRefusal refusal;
    };
    // Traced by row: 99 wanted with 7 wood gives 7; by hand 30 wood would pay for 15 ropes but the
    // order stays at 1; no wood gives 0; one wood is short of the two a hand rope costs, so 0
    // again. In the last row the full queue does not lower the quantity, as it would for melting:
    // it stays at 1 and the check refuses it for space.
    const Case cases[] = {
        {"clamped to the stock", 7, 0, false, 99, 7, CraftRefusal::None},
        {"one unit by hand", 30, 0, true, 5, 1, CraftRefusal::None},
        {"no stock", 0, 0, false, 3, 0, CraftRefusal::Stock},
        {"hand without the stock for one", 1, 0, true, 1, 0, CraftRefusal::Stock},
        // Three waiting orders fill the queue of three (the running one does
        // not count).
        {"bench queue full", 30, 4, false, 1, 1, CraftRefusal::Space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the bench's tasks, the bag slot and the placed city
        // items of the previous case go first. Otherwise an earlier order would take up queue room
        // or leave wood behind.
        for (const TaskDataPtr& task : TasksOf(kBench))
            m_tasks->RemoveTask(task);
        m_bag->DeleteItem(0);
        // Removes the bench of the previous case, as the next line places one with the same id
        // again.
        m_player->CityData().m_cityItemsData.clear();
        PlaceBench(kBench, ItemIds::BenchTailor);
        if (c.wood > 0)
            Stock(c.wood);
        // Queued without payment, so the wood of the case is still whole when the window opens and
        // can be compared with c.wood after the refusal.
        for (int i = 0; i < c.ordersBefore; ++i)
            m_controller->CreateCraftingTask(m_ropeAtBench, 1, kBench, 0, 1.0f);
        ASSERT_TRUE(
            OpenAt(c.hand ? kPlayerId : kBench, {c.hand ? m_ropeByHand : m_ropeAtBench}, !c.hand));
        m_window->SetQuantity(c.wanted);
        EXPECT_EQ(m_window->Quantity(), c.expectedQuantity);
        // Where the quantity was clamped to 0 the reason is still the missing stock, not a
        // quantity out of range.
        EXPECT_EQ(m_window->CheckOrder(m_window->Quantity()), c.refusal);
        // A hand order from an earlier case may still be listed for the player, as the cleanup
        // above covers just the bench. A refusal is therefore measured against this count and not
        // against zero.
        const size_t tasksBefore = TasksOf(m_window->ProcessorId()).size();
        EXPECT_EQ(m_cost->interactable(), c.refusal == CraftRefusal::None);

        // Called even when the button is not interactable, since Craft() has to refuse by itself
        // and not rely on the button being disabled.
        const bool ordered = m_window->Craft();

        EXPECT_EQ(ordered, c.refusal == CraftRefusal::None);
        if (c.refusal != CraftRefusal::None) {
            EXPECT_EQ(m_window->LastRefusal(), c.refusal);
            EXPECT_FALSE(m_error->text().empty());
            EXPECT_EQ(TasksOf(m_window->ProcessorId()).size(), tasksBefore);
            EXPECT_EQ(m_bag->GetItemCount(ItemIds::Wood1Log), c.wood) << "nothing paid";
        }
        m_window->Close(WindowCloseModes::NonUserControlled);
    }
}

TEST_F(GeneralCraftingWindowTest, TabBadgeShowsExactlyWhileARecipeOfTheTabIsNew) {
    // The knife borrows the id of another item; the test needs no more than a second result id
    // with a record of its own.
    const TestItem* knife = Define<TestItem>(ItemIds::Apple, 1);
    const CraftRecipeSO* knifeByHand = Recipe({.result = knife,
                                               .ingredients = {{m_wood, 1}},
                                               .recipeType = RecipeTypes::UsableBlueprint});
    // Taken by reference, because the test later reads the mark that the window has cleared in the
    // player's own records. The index 1 used there relies on the list being empty before these two
    // entries.
    auto& records = m_player->CraftingRecipes().CraftRecipesData();
    // Records are found by result item, so this one stands for both the hand and the melting
    // recipe of rope. The first flag is the new mark: clear for rope, set for the knife.
    records.emplace_back(ItemIds::Rope, false, true);
    records.emplace_back(ItemIds::Apple, true, true);
    Stock(10);
    // The melting recipe sits between the two others on purpose. Grouping by type must still give
    // two tabs, with rope and knife together in the first and melting in the second.
    ASSERT_TRUE(OpenAt(kPlayerId, {m_ropeByHand, m_melting, knifeByHand}, false));

    const std::vector<RecipeTabButton*> tabs = m_window->Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->ItemList(), (std::vector<const CraftRecipeSO*>{m_ropeByHand, knifeByHand}));
    EXPECT_EQ(tabs[1]->ItemList(), std::vector<const CraftRecipeSO*>{m_melting});
    EXPECT_EQ(tabs[0]->Label(), "CRAFTING_TAB_UsableBlueprint");
    // The opening has selected the rope recipe, the first of this tab. Being listed beside it does
    // not count as seeing the knife, so its mark stays.
    EXPECT_TRUE(tabs[0]->HasNotification()) << "the knife is new";
    EXPECT_FALSE(tabs[1]->HasNotification());

    m_window->SelectTab(tabs[1]);
    EXPECT_TRUE(tabs[1]->IsVisualSelected());
    EXPECT_FALSE(tabs[0]->IsVisualSelected());
    EXPECT_TRUE(tabs[0]->HasNotification()) << "seeing another tab keeps the mark";

    // The melting tab is selected at this point, so choosing the knife also has to switch back to
    // the first tab, clear the mark in the record and take the badge off.
    ASSERT_TRUE(m_window->SelectRecipe(knifeByHand));
    EXPECT_EQ(m_window->SelectedTab(), tabs[0]);
    EXPECT_FALSE(records[1].IsNew());
    EXPECT_FALSE(tabs[0]->HasNotification());
    ASSERT_NE(m_window->Blueprints()->Selected(), nullptr);
    EXPECT_EQ(m_window->Blueprints()->Selected()->Recipe(), knifeByHand);
    EXPECT_TRUE(m_window->Blueprints()->Selected()->IsHighlighted());
}

TEST_F(GeneralCraftingWindowTest, SkippingATaskBuysItsTimeAndReportsTheSpeedUp) {
    PlaceBench(kBench, ItemIds::BenchTailor);
    Stock(5);
    ASSERT_TRUE(OpenAt(kBench, {m_ropeAtBench}, true));
    // Two units fit into one stack of ten, so the order makes exactly one task to skip.
    m_window->SetQuantity(2);
    ASSERT_TRUE(m_window->Craft());
    const std::vector<TaskDataPtr> tasks = m_window->Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    // Read before the skip, which changes the time left. The cast gives the value the same type as
    // the event field, because the comparison below covers type as well as value.
    const auto remaining = static_cast<int32_t>(tasks[0]->GetRemainingTime());
    game::testing::RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);

    m_window->SkipTask(tasks[0]);

    // Comes before the checks, so that a failed assertion, which leaves the test early, cannot
    // leave the service pointing at the local tracker.
    AnalyticsService::ResetForTests();
    EXPECT_TRUE(tasks[0]->SpeedUp());
    const std::vector<AnalyticsFields> sent = tracker.FieldsOf("speed_up_task");
    ASSERT_EQ(sent.size(), 1u);
    // The category and the currency amount are copied from the event itself. The test thus fixes
    // the names and the order of all six fields, but the values of just the other four.
    const AnalyticsFields expected = {{"item_id", std::string("Rope")},
                                      {"item_category_id", sent[0].at(1).second},
                                      {"remaining_time", remaining},
                                      {"task_type", std::string("CRAFT")},
                                      {"currency_type", std::string("HARD_COIN")},
                                      {"currency_amount", sent[0].at(5).second}};
    EXPECT_EQ(sent[0], expected);
}

TEST_F(GeneralCraftingWindowTest, AttributeRequirementsCountOnlyActiveSurvivors) {
    // Derives from the test recipe to fill the attribute requirements, which the recipe fields
    // used by the other tests do not set here.
    struct AttributeRecipe : TestRecipe {
        AttributeRecipe(const Fields& fields, AttributePoints requirement) : TestRecipe(fields) {
            m_attributesRequirements = {requirement};
        }
    };
    const AttributeRecipe recipe(
        {.result = m_rope, .taskType = TaskTypes::CraftingBench, .ingredients = {{m_wood, 1}}},
        {CitySurvivorAttributeTypes::Crafting, 3});
    // Each survivor also gets nine Military points. If points of another attribute were counted,
    // the requirement of three Crafting points would be met at once and the refusal below would
    // not come.
    auto survivor = [](bool active, int points) {
        auto data = std::make_unique<CitySurvivorData>();
        data->SetActive(active);
        int total = 0;
        data->AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, points, total);
        data->AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 9, total);
        return data;
    };
    auto& survivors = m_player->CityData().m_citySurvivorsData;
    // The active survivor brings 2 of the 3 points needed. The inactive one would raise the sum to
    // 7, so the refusal shows that its points are left out.
    survivors.push_back(survivor(true, 2));
    survivors.push_back(survivor(false, 5));
    PlaceBench(kBench, ItemIds::BenchTailor);
    Stock(5);
    ASSERT_TRUE(OpenAt(kBench, {&recipe}, true));
    EXPECT_EQ(m_window->CheckOrder(1), CraftRefusal::Attributes);
    EXPECT_FALSE(m_window->Craft());
    EXPECT_TRUE(m_window->Tasks().empty());

    // Skipping ingredients also lifts the attribute requirement. The switch is a toggle, so the
    // second call below turns it off again and the last check depends on the survivors once more.
    m_controller->ToggleSkipIngredients();
    ASSERT_TRUE(m_window->SelectRecipe(&recipe));
    EXPECT_EQ(m_window->CheckOrder(1), CraftRefusal::None);
    m_controller->ToggleSkipIngredients();

    // Raises the active sum to 2 + 1 = 3, exactly the requirement, so reaching it is enough. The
    // recipe is selected again so that the check works from the new survivors.
    survivors.push_back(survivor(true, 1));
    ASSERT_TRUE(m_window->SelectRecipe(&recipe));
    EXPECT_EQ(m_window->CheckOrder(1), CraftRefusal::None);
}

TEST_F(GeneralCraftingWindowTest, TaskEntryShowsItsTaskStateAndOffersSkipAndCancelOnlyUntilDone) {
    // The entry finds its texts and buttons by the child names given in its fields, so the names
    // in both halves of the template must agree.
    WriteFile("templates/Task Entry.json", R"({ "name": "Task Entry", "components": [
  { "type": "CraftingTaskUI", "m_name": "Name", "m_quantity": "Quantity", "m_state": "State",
    "m_skipButton": "Skip", "m_cancelButton": "Cancel" } ],
  "children": [
    { "name": "Name", "components": [ { "type": "Text" } ] },
    { "name": "Quantity", "components": [ { "type": "Text" } ] },
    { "name": "State", "components": [ { "type": "Text" } ] },
    { "name": "Skip", "components": [ { "type": "Button" }, { "type": "VantorButton" } ] },
    { "name": "Cancel", "components": [ { "type": "Button" }, { "type": "VantorButton" } ] } ] })");
    platform::LogCapture quiet;  // no localization manager: texts are their keys
    GameObject* made = platform::Instantiate("Task Entry");
    ASSERT_NE(made, nullptr);
    auto* entry = made->GetComponent<CraftingTaskUI>();
    ASSERT_NE(entry, nullptr);
    std::vector<CraftingTaskUI*> skipped;
    std::vector<CraftingTaskUI*> cancelled;
    entry->OnSkipClicked.Subscribe(this, [&](CraftingTaskUI* e) { skipped.push_back(e); });
    entry->OnCancelClicked.Subscribe(this, [&](CraftingTaskUI* e) { cancelled.push_back(e); });

    struct Case {
        const char* name;
        TaskStatus status;
        std::string state;  // empty: the time left
        bool actions;
    };
    const Case cases[] = {
        {"waiting", TaskStatus::Pending, CraftingTaskUI::WAITING_KEY, true},
        {"running", TaskStatus::Progress, "", true},
        // Units that found no room at the bench keep a completed task listed.
        {"done", TaskStatus::Completed, CraftingTaskUI::DONE_KEY, false},
    };
    // One entry serves all cases, as the window reuses its entries, so each Initialize() must
    // replace the whole state left by the task before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task =
            std::make_shared<TaskData>(ItemIds::Rope, 3, 90.0, TaskTypes::CraftingBench, kBench, 0);
        task->status = c.status;
        entry->Initialize(task);
        EXPECT_EQ(entry->QuantityText()->text(), "x3");
        EXPECT_EQ(entry->NameText()->text(), m_rope->NameKey());
        EXPECT_EQ(
            entry->StateText()->text(),
            c.state.empty() ? DateTimeUtils::FormatTime(task->GetRemainingSeconds()) : c.state);
        EXPECT_EQ(entry->SkipButton()->gameObject()->activeSelf(), c.actions);
        EXPECT_EQ(entry->CancelButton()->gameObject()->activeSelf(), c.actions);
        // Emptied for each case; a tap recorded for the running task would otherwise count against
        // the done one.
        skipped.clear();
        cancelled.clear();
        // The clicks are sent even when the buttons are hidden, so for the done task neither event
        // may fire although a click arrives.
        entry->SkipButton()->OnClick();
        entry->CancelButton()->OnClick();
        const std::vector<CraftingTaskUI*> tapped =
            c.actions ? std::vector<CraftingTaskUI*>{entry} : std::vector<CraftingTaskUI*>{};
        EXPECT_EQ(skipped, tapped);
        EXPECT_EQ(cancelled, tapped);
    }

    // Without a task: nothing shown, nothing to tap.
    entry->Initialize(nullptr);
    EXPECT_EQ(entry->StateText()->text(), "");
    EXPECT_FALSE(entry->SkipButton()->gameObject()->activeSelf());
}
