// The crafting screens' helpers: which benches make a recipe, room for the
// result, units the stock pays for, tasks started with the right processor,
// and the window parameter records.
#include "items/crafting/CraftingUtils.h"

#include <gtest/gtest.h>

#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorsReductionTimeCurveSO.h"

#include "items/crafting/CraftingItemsWithoutBenchSO.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/crafting/CraftingWindowOpenParam.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/ui/UiTesting.h"
#include "ui/GameUITesting.h"
#include "ui/windows/WindowDirectory.h"

using namespace game;
using namespace game::crafting_test;
using platform::LogCapture;
using platform::LogType;

namespace {

// Adds the technology that TestBench leaves unset, since the bench search matches on it. A limit
// of 0 tasks gives a bench that never has room.
class TechBench : public BenchSO {
public:
    TechBench(ItemIds id, TechnologyTypes technology, int maxTasks) {
        m_id = id;
        m_containTypeTechnology = technology;
        m_maxTasks = maxTasks;
        m_inventoryBenchCapacity = 3;
        m_maxStackPerSlot = 1;
    }
};

// A bench whose tasks the city's survivors shorten by an attribute.
class SurvivorBench : public BenchSO {
public:
    SurvivorBench(ItemIds id, CitySurvivorAttributeTypes attribute) {
        m_id = id;
        m_citySurvivorAttributeToModifiedTask = attribute;
        m_maxTasks = 3;
        m_inventoryBenchCapacity = 3;
        m_maxStackPerSlot = 1;
    }
};

// Houses a bench, so that a placed building with this id is resolved to that bench and found
// through its technology.
class BenchBuilding : public BuildingSO {
public:
    BenchBuilding(ItemIds id, const BenchSO* bench) {
        m_id = id;
        m_benchSO = bench;
        m_maxStackPerSlot = 1;
    }
};

// SetUp defines the shared items and recipes but does not start the database. Each test does that
// itself, which lets it add its own definitions first.
class CraftingUtilsTest : public CraftingTest {
protected:
    void SetUp() override {
        CraftingTest::SetUp();
        m_wood = Define<TestItem>(ItemIds::Wood1Planks, 20);
        m_nails = Define<TestItem>(ItemIds::ScrewsAndNails, 20);
        m_rope = Define<TestItem>(ItemIds::Rope, 10);
        m_apple = Define<TestItem>(ItemIds::Apple, 10);
        m_armoryBench = Define<TechBench>(ItemIds::BenchArmory, TechnologyTypes::ArmoryTech, 3);
        m_foundryBench = Define<TechBench>(ItemIds::BenchFoundry, TechnologyTypes::FoundryTech, 3);
        // The bench has to be defined before the building that points at it. The armory technology
        // comes from that bench and not from the building's id.
        m_armoryBuilding = Define<BenchBuilding>(ItemIds::InfirmaryLevel1, m_armoryBench);
        // Keeps the defaults of TestRecipe, so it is a hand recipe of 10 seconds. One rope costs 2
        // planks and 1 nail.
        m_ropeByHand = Recipe({.result = m_rope, .ingredients = {{m_wood, 2}, {m_nails, 1}}});
        // The same result made at a bench. The armory technology required here is what BenchIds
        // searches for when the player is the owner.
        m_ropeAtBench = Recipe({.result = m_rope,
                                .taskType = TaskTypes::CraftingBench,
                                .ingredients = {{m_wood, 2}},
                                .technologyRequired = {TechnologyTypes::ArmoryTech, 1}});
    }
    BuildingData& PlaceBuilding(const std::string& id, ItemIds item, bool inConstruction) {
        auto& buildings = m_player->CityData().m_buildingData;
        buildings.push_back(std::make_unique<BuildingData>(id, 0, 0, item, nullptr));
        buildings.back()->m_buildingInConstruction = inConstruction;
        return *buildings.back();
    }
    // Writes into a chosen slot, which gives the tests full control over which stacks are open,
    // full or missing.
    void Put(int slot, const InventoryItemSO* item, int quantity) {
        m_bag->AddItem(
            slot, InventorySlot(InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr));
    }
    // Takes out the whole stack, so that a following Put fills an empty slot instead of meeting
    // the old item.
    void Empty(int slot) {
        InventorySlot* content = m_bag->GetSlot(slot);
        content->RemoveQuantity(content->Quantity());
    }
    // Expects the search itself to succeed, so an empty result means that no bench was found and
    // not that the owner was refused. The ids keep the order of the search.
    std::vector<std::string> BenchIds(std::string_view owner, bool unrestricted) {
        std::vector<CityItemData*> benches;
        EXPECT_TRUE(
            CraftingUtils::GetAllBuildingOfBenchType(owner, m_ropeAtBench, unrestricted, benches));
        std::vector<std::string> ids;
        for (CityItemData* bench : benches)
            ids.push_back(bench->CraftingId());
        return ids;
    }

    const TestItem* m_wood = nullptr;
    const TestItem* m_nails = nullptr;
    const TestItem* m_rope = nullptr;
    const TestItem* m_apple = nullptr;
    const TechBench* m_armoryBench = nullptr;
    const TechBench* m_foundryBench = nullptr;
    const BenchBuilding* m_armoryBuilding = nullptr;
    const CraftRecipeSO* m_ropeByHand = nullptr;
    const CraftRecipeSO* m_ropeAtBench = nullptr;
};

}  // namespace

TEST_F(CraftingUtilsTest, PlayerFindsFinishedBenchesOfTheTechnologyAndLoneBenchesOnlyUnrestricted) {
    StartDatabase();
    // Two buildings with the same bench differ only in their construction state, and two lone
    // benches only in their technology, so each expectation below isolates one filter.
    PlaceBuilding("built", ItemIds::InfirmaryLevel1, false);
    PlaceBuilding("building", ItemIds::InfirmaryLevel1, true);
    PlaceBench("lone-armory", ItemIds::BenchArmory);
    PlaceBench("lone-foundry", ItemIds::BenchFoundry);

    EXPECT_EQ(BenchIds(kPlayerId, false), (std::vector<std::string>{"built"}));
    // Buildings come before lone benches, and the comparison checks that order too. The unfinished
    // building stays out even in unrestricted mode.
    EXPECT_EQ(BenchIds(kPlayerId, true), (std::vector<std::string>{"built", "lone-armory"}));
    // A bench opened directly offers only itself, whatever its technology.
    EXPECT_EQ(BenchIds("lone-foundry", false), (std::vector<std::string>{"lone-foundry"}));
    // An unknown owner is no error: the call still returns true, with an empty list.
    EXPECT_TRUE(BenchIds("unknown", false).empty());

    LogCapture log;
    std::vector<CityItemData*> benches;
    EXPECT_FALSE(CraftingUtils::GetAllBuildingOfBenchType("", m_ropeAtBench, false, benches));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Who open UID can not be null."));
}

TEST_F(CraftingUtilsTest, BenchRecipeWithoutBenchHasRoomOnlyWhenUnrestricted) {
    StartDatabase();
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    int freeSpaces = -1;
    EXPECT_FALSE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeAtBench, RecipeExtraData(false, true, 0, false, {}), freeSpaces, 1));
    EXPECT_EQ(freeSpaces, 0);
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeAtBench, RecipeExtraData(true, true, 0, false, {}), freeSpaces, 1));
}

TEST_F(CraftingUtilsTest, BenchRecipeRoomIsTheBenchTaskRoomUnlessUnrestricted) {
    // Defined before StartDatabase so that it can be looked up. It has the right technology but
    // allows 0 tasks, so only the lack of room can refuse the recipe.
    Define<TechBench>(ItemIds::BenchTailor, TechnologyTypes::ArmoryTech, 0);
    StartDatabase();
    CityItemData& open = PlaceBench("open", ItemIds::BenchArmory);
    CityItemData& full = PlaceBench("full", ItemIds::BenchTailor);
    int freeSpaces = -1;
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeAtBench, RecipeExtraData(false, true, 0, false, {&open}), freeSpaces, 1));
    EXPECT_FALSE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeAtBench, RecipeExtraData(false, true, 0, false, {&full}), freeSpaces, 1));
    // The same full bench passes once the context is unrestricted, as the mode overrides the
    // controller's refusal.
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeAtBench, RecipeExtraData(true, true, 0, false, {&full}), freeSpaces, 1));
}

TEST_F(CraftingUtilsTest, HandRecipeHasRoomInAnOpenStackOrWhenPayingFreesTheBag) {
    StartDatabase();
    const RecipeExtraData context(false, true, 0, false, {});
    int freeSpaces = -1;
    // Full bag, no open stack of rope, and the ingredients do not empty a slot.
    for (int i = 0; i < m_bag->SlotCount(); ++i)
        Put(i, m_apple, 10);
    // Every slot holds 10 apples, the limit of their stack. The recipe takes planks and nails, of
    // which the bag has none, so simulating the payment frees nothing.
    EXPECT_FALSE(CraftingUtils::HasFreeSpacesToCraft(m_ropeByHand, context, freeSpaces, 1));
    EXPECT_EQ(freeSpaces, 0);
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(
        m_ropeByHand, RecipeExtraData(true, true, 0, false, {}), freeSpaces, 1));
    // An open stack of the result takes it.
    Empty(0);
    // 9 of at most 10 leaves one place, which is enough for one unit although no slot is empty.
    Put(0, m_rope, 9);
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(m_ropeByHand, context, freeSpaces, 1));
    // A full stack does not, but paying the last two planks frees their slot.
    Empty(0);
    Put(0, m_rope, 10);
    Empty(1);
    // Exactly the 2 planks one rope costs, so removing them empties the slot. The bag has no
    // nails, which shows that this check is about room and not about whether the player can pay.
    Put(1, m_wood, 2);
    EXPECT_TRUE(CraftingUtils::HasFreeSpacesToCraft(m_ropeByHand, context, freeSpaces, 1));
}

TEST_F(CraftingUtilsTest, MaxQuantityIsTheScarcestIngredientsStock) {
    StartDatabase();
    Put(0, m_wood, 7);
    Put(1, m_nails, 5);
    // 7 planks at 2 each give 3 units, with one plank left over; 5 nails at 1 each give 5. The
    // smaller number wins.
    EXPECT_EQ(CraftingUtils::GetMaxCraftQuantityWithStock(m_ropeByHand), 3);
    // A recipe without ingredients gives 0 and not an unlimited quantity.
    EXPECT_EQ(CraftingUtils::GetMaxCraftQuantityWithStock(Recipe({.result = m_rope})), 0);
    // 5 nails do not cover the 6 needed for a single unit, so the division gives 0.
    EXPECT_EQ(CraftingUtils::GetMaxCraftQuantityWithStock(
                  Recipe({.result = m_rope, .ingredients = {{m_nails, 6}}})),
              0);
}

TEST_F(CraftingUtilsTest, CraftActionsRunOnThePlayerOrTheSelectedBench) {
    StartDatabase();
    CityItemData& bench = PlaceBench("lone-armory", ItemIds::BenchArmory);
    // Enough for both actions: the rope made by hand costs 2 planks and 1 nail, and the two made
    // at the bench cost 4 planks.
    Put(0, m_wood, 10);
    Put(1, m_nails, 10);
    CraftingUtils::CraftActionWithoutBench(m_ropeByHand, 0);
    // Asserted and not just expected, because the next line reads the first element.
    ASSERT_EQ(TasksOf(kPlayerId).size(), 1u);
    EXPECT_EQ(TasksOf(kPlayerId)[0]->targetQuantity, 1);

    CraftingUtils::CraftActionWithBench(m_ropeAtBench,
                                        RecipeExtraData(false, true, 0, false, {&bench}), 2, 0);
    // The task is found under the bench's crafting id, which is the id given to PlaceBench and not
    // the id of its item.
    EXPECT_EQ(TasksOf("lone-armory").size(), 1u);

    LogCapture log;
    // A context with no buildings must end in the logged error, since index 0 selects nothing in
    // an empty list.
    CraftingUtils::CraftActionWithBench(m_ropeAtBench, RecipeExtraData(false, true, 0, false, {}),
                                        1, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] The are no buildings in the city."));
}

TEST_F(CraftingUtilsTest, BenchTasksTakeTheCurveMultiplierOfTheCitysActiveSurvivorsInTheAttribute) {
    // Reuses the id of the foundry bench from SetUp, so the database receives two definitions
    // under it, this one last. The bench placed below refers to that id.
    const auto* craftingBench =
        Define<SurvivorBench>(ItemIds::BenchFoundry, CitySurvivorAttributeTypes::Crafting);
    StartDatabase();
    CityItemData& bench = PlaceBench("foundry", craftingBench->Id());
    Put(0, m_wood, 20);
    // Crafting points over the total cap of 12 halve the time; none leave it.
    CitySurvivorsReductionTimeCurveSO curve;
    curve.SetCitySurvivorAttributeType(CitySurvivorAttributeTypes::Crafting);
    // A straight line from multiplier 1 at share 0 down to 0.5 at share 1.
    curve.SetAnimationCurve(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f));
    auto* factory =
        platform::GameObject::Create("Factory")->AddComponent<CitySurvivorFactoryManager>();
    factory->SetReductionTimeCurves({&curve});
    auto& survivors = m_player->CityData().m_citySurvivorsData;
    // Each survivor has 6 crafting points, so the number of active ones alone sets the total: 0, 6
    // or 18 in the cases below.
    for (int i = 0; i < 3; ++i) {
        survivors.push_back(std::make_unique<CitySurvivorData>("s" + std::to_string(i)));
        int32_t total = 0;
        survivors.back()->AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 6, total);
    }
    // No active survivor leaves 10 s. One gives 6 of 12 points, a share of 0.5 and a multiplier of
    // 0.75, so 7.5 s. Three give 18 points, more than the cap, and the time stops at the curve's
    // end: 0.5 times 10 is 5 s.
    const struct {
        int active;
        double seconds;  // the recipe takes 10 s
    } cases[] = {{0, 10.0}, {1, 7.5}, {3, 5.0}};
    // The clock does not move between cases, so earlier tasks stay in the bench's list and the
    // count grows by one each time. The three cases match the bench's limit of 3 tasks; a further
    // case would need a higher limit.
    size_t tasks = 0;
    for (const auto& c : cases) {
        // Sets every survivor again in each case, so no case depends on what the previous one left
        // active.
        for (int i = 0; i < 3; ++i)
            survivors[i]->SetCitySurvivorActive(i < c.active);
        CraftingUtils::CraftActionWithBench(m_ropeAtBench,
                                            RecipeExtraData(false, true, 0, false, {&bench}), 1, 0);
        const auto list = TasksOf("foundry");
        ASSERT_EQ(list.size(), ++tasks) << c.active;
        // The newest task is the last in the list. The tolerance allows for the multiplier being a
        // float.
        EXPECT_NEAR(list.back()->lengthInSeconds, c.seconds, 1e-4) << c.active;
    }
}

TEST_F(CraftingUtilsTest, PricingWithoutControllerLogsAndGivesNothing) {
    // Destroyed at once and not at the end of a frame, so that the instance is already null at the
    // check below. The database is not started, because neither pricing call gets as far as using
    // an item.
    platform::Object::DestroyImmediate(m_controller->gameObject());
    ASSERT_EQ(CraftingController::Instance(), nullptr);
    LogCapture log;
    EXPECT_EQ(CraftingUtils::GenerateCraftTransaction(ItemIds::Rope, 10.0f), nullptr);
    EXPECT_EQ(CraftingUtils::GenerateCraftTransaction(m_ropeByHand, 1), nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] CraftingController.Instance can not be null."));
}

TEST(RecipeExtraDataTest, SelectedBuildingIsNoneOutsideTheList) {
    CityItemData bench("b", 0, 0, ItemIds::None, nullptr);
    // Starts at a real bench, so the null expected after the failed call proves that the output
    // was reset.
    CityItemData* selected = &bench;
    EXPECT_FALSE(
        RecipeExtraData(false, true, 0, false, {}).GetSelectedBuildingOfBenchType(selected));
    EXPECT_EQ(selected, nullptr);
    // Index 1 is just past the end of a list with one bench, the nearest index that has to be
    // refused.
    EXPECT_FALSE(
        RecipeExtraData(false, true, 1, false, {&bench}).GetSelectedBuildingOfBenchType(selected));
    EXPECT_TRUE(
        RecipeExtraData(false, true, 0, false, {&bench}).GetSelectedBuildingOfBenchType(selected));
    EXPECT_EQ(selected, &bench);
}

TEST(CraftingWindowOpenParamTest, EmptyOpenerStandsForTheLocalPlayer) {
    const CraftingWindowOpenParam param("", "TITLE", true, false, true);
    // This is a fixed placeholder and not the player's actual id, so code reading it has to map it
    // to the local player.
    EXPECT_EQ(param.WhoOpenUID(), "LOCAL_PLAYER_ID");
    EXPECT_EQ(param.WindowTitleKey(), "TITLE");
    EXPECT_TRUE(param.BenchMode());
    EXPECT_FALSE(param.UnrestrictedMode());
    EXPECT_TRUE(param.IsOutSideBench());
    // A named opener is kept as it is; only the empty one is replaced.
    EXPECT_EQ(CraftingWindowOpenParam("bench-7", "", false, true, false).WhoOpenUID(), "bench-7");
}

namespace {

// A game UI with only the crafting and two-option windows.
class CraftingWindowsTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const game::testing::TestGameUI ui = game::testing::BuildGameUI();
        ui.Start({ui.AddWindow(WindowTypes::Crafting), ui.AddWindow(WindowTypes::DualOption)});
    }
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If
    // the key is missing, the failure names it and the default value is returned, so the caller's
    // own comparison may fail as well.
    template <class T>
    static T Value(Window& window, const char* key) {
        T value{};
        EXPECT_TRUE(window.GetValueParameter(key, value, true)) << key;
        return value;
    }
};

}  // namespace

TEST_F(CraftingWindowsTest, GeneralCraftingWindowGetsTheOpenParametersUnderItsKeys) {
    CraftRecipeSO recipe;
    Window* window = nullptr;
    // The assertion stops the test if the window does not open, since everything after it reads
    // the window's parameters.
    ASSERT_TRUE(WindowDirectory::OpenGeneralCraftingWindow(
        WindowOpenModes::Single, {&recipe}, CraftingWindowOpenParam("", "TITLE", true, false, true),
        window));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Value<std::string>(*window, "WhoOpenUID"), "LOCAL_PLAYER_ID");
    EXPECT_EQ(Value<std::string>(*window, "Title"), "TITLE");
    EXPECT_TRUE(Value<bool>(*window, "BenchMode"));
    EXPECT_FALSE(Value<bool>(*window, "UnrestrictedMode"));
    EXPECT_TRUE(Value<bool>(*window, "OutSideBench"));
    std::vector<const CraftRecipeSO*> recipes;
    EXPECT_TRUE(window->GetObjectParameter("CustomCraftingList", recipes, true));
    // The list must hold the very recipe pointer that was passed in, not a copy of the recipe.
    EXPECT_EQ(recipes, std::vector<const CraftRecipeSO*>{&recipe});
}

TEST_F(CraftingWindowsTest, CancelConfirmationsAskInAnOverlayAndPassTheChoiceOn) {
    // Both cancel functions have the same signature, so a plain function pointer lets one loop
    // check them; they differ only in the description key.
    struct Case {
        void (*cancel)(std::function<void(bool)>);
        const char* description;
    };
    const Case cases[] = {
        {&CraftingUtils::CancelSurvivorTask, "CANCEL_TASK_CONFIRMATION_WINDOW_DESC_KEY"},
        {&CraftingUtils::CancelAllBenchTasks, "CANCEL_BENCH_CONFIRMATION_WINDOW_DESC_KEY"},
    };
    for (const Case& c : cases) {
        // A new list for each case. The callback holds a reference to it, so it must be called
        // before the iteration ends.
        std::vector<bool> choices;
        c.cancel([&choices](bool choice) { choices.push_back(choice); });
        // The cancel functions do not hand back the window they open, so it has to be looked up by
        // its type.
        Window* window = WindowDirectory::GetWindowByType(WindowTypes::DualOption);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->OpenMode(), WindowOpenModes::Overlay);
        // The expected text is the key itself, which is what the localisation lookup gives in this
        // test UI.
        EXPECT_EQ(Value<std::string>(*window, "TitleText"), "PRODUCTION_WINDOW_TITLE_KEY");
        EXPECT_EQ(Value<std::string>(*window, "DescriptionText"), c.description);
        EXPECT_EQ(Value<std::string>(*window, "WarningText"),
                  "CANCEL_CONFIRMATION_WINDOW_WARNING_KEY");
        WindowDirectory::OptionCallback callback;
        // Takes the stored callback from the window and calls it directly, in place of a press on
        // one of the buttons.
        ASSERT_TRUE(window->GetObjectParameter("OptionCallbackBool", callback, true));
        callback(true);
        // Comparing the whole list checks both the value passed on and that the callback ran
        // exactly once.
        EXPECT_EQ(choices, std::vector<bool>{true});
    }
}
