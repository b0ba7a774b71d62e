// The crafting model: recipe lists, the player's recipe records, the city's
// technology levels and the pricing of a craft.
#include "items/crafting/CraftingController.h"

#include <gtest/gtest.h>

#include "devtools/VantorDebug.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/transactions/TransactionManager.h"
#include "platform/log/Debug.h"

using namespace game;
using namespace game::crafting_test;
using platform::LogCapture;
using platform::LogType;

namespace {

class CraftingModelTest : public CraftingTest {
protected:
    void SetUp() override {
        CraftingTest::SetUp();
        m_rope = Define<TestItem>(ItemIds::Rope, 10);
        m_apple = Define<TestItem>(ItemIds::Apple, 10);
        StartDatabase();
    }
    const TestItem* m_rope = nullptr;
    const TestItem* m_apple = nullptr;
};

}  // namespace

TEST_F(CraftingModelTest, RecipeRecordsAreNewUnlessLearnedFreeAtLevelOne) {
    const CraftRecipeSO* free = Recipe(
        {.result = m_rope, .ingredients = {{m_apple, 1}}, .levelToUnlock = 1, .pointsToLearn = 0});
    const CraftRecipeSO* costly = Recipe(
        {.result = m_apple, .ingredients = {{m_rope, 1}}, .levelToUnlock = 1, .pointsToLearn = 2});

    m_controller->LearnCraftRecipe(free, true, false);
    m_controller->LearnCraftRecipe(costly, true, false);
    ASSERT_NE(m_controller->GetCraftRecipeData(ItemIds::Rope), nullptr);
    EXPECT_FALSE(m_controller->GetCraftRecipeData(ItemIds::Rope)->IsNew());
    EXPECT_TRUE(m_controller->GetCraftRecipeData(ItemIds::Rope)->Learned());
    EXPECT_TRUE(m_controller->GetCraftRecipeData(ItemIds::Apple)->IsNew());

    // The same free recipe offered at level-up is new, and learned at once.
    m_player->SetCraftingRecipes(LearnData());
    const CraftRecipeSO* later = Recipe(
        {.result = m_apple, .ingredients = {{m_rope, 1}}, .levelToUnlock = 3, .pointsToLearn = 0});
    const CraftRecipeSO* offered[] = {free, costly, later};
    m_controller->AddNewRecipesDataIfNeed(offered, 1);
    ASSERT_EQ(m_player->CraftingRecipes().CraftRecipesData().size(), 2u);
    const CraftRecipeData* rope = m_controller->GetCraftRecipeData(ItemIds::Rope);
    EXPECT_TRUE(rope->IsNew());
    EXPECT_TRUE(rope->Learned());
    EXPECT_FALSE(m_controller->GetCraftRecipeData(ItemIds::Apple)->Learned());

    m_controller->SetCraftRecipeDataAsBeenSeen(ItemIds::Rope);
    EXPECT_FALSE(m_controller->GetCraftRecipeData(ItemIds::Rope)->IsNew());
    LogCapture log;
    m_controller->SetCraftRecipeDataAsBeenSeen(ItemIds::IronOre);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Craft recipe data IronOre not found."));
}

TEST_F(CraftingModelTest, TechnologyLevelsStartAtOneAndOnlyRise) {
    EXPECT_EQ(m_controller->GetCurrentLevelOfTechnology(TechnologyTypes::FoundryTech), 1);
    m_controller->UpgradeTechnology(TechnologyLevelData(TechnologyTypes::FoundryTech, 2));
    EXPECT_EQ(m_controller->GetCurrentLevelOfTechnology(TechnologyTypes::FoundryTech), 2);

    LogCapture log;
    m_controller->UpgradeTechnology(TechnologyLevelData(TechnologyTypes::FoundryTech, 2));
    EXPECT_TRUE(log.Contains(LogType::Error, "can not be less to current value (2)."));
    EXPECT_EQ(m_controller->GetCurrentLevelOfTechnology(TechnologyTypes::FoundryTech), 2);
    EXPECT_EQ(m_player->CityData().m_technologiesLevelData.size(), 1u);
}

TEST_F(CraftingModelTest, RecipeListsFilterByBenchAndBuildingsAlreadyBuilt) {
    const auto* chest = Define<TestBuilding>(ItemIds::AnchorableChestLevel1);
    const CraftRecipeSO* bench = Recipe({.result = m_rope,
                                         .taskType = TaskTypes::CraftingBench,
                                         .technologyRequired = {TechnologyTypes::TailorTech, 1}});
    const CraftRecipeSO* research =
        Recipe({.result = m_apple,
                .taskType = TaskTypes::Technology,
                .recipeType = RecipeTypes::TechnologyLevelBlueprint,
                .technologyRequired = {TechnologyTypes::TailorTech, 1}});
    const CraftRecipeSO* chestRecipe = Recipe({.result = chest, .levelToUnlock = 2});
    m_controller->SetRecipesSO({bench, research, chestRecipe});

    EXPECT_EQ(m_controller->GetRecipesByBench(TechnologyTypes::TailorTech),
              std::vector<const CraftRecipeSO*>{bench});
    EXPECT_EQ(m_controller->GetNewRecipesInLevel(2),
              std::vector<const CraftRecipeSO*>{chestRecipe});
    CityData& city = m_player->CityData();
    EXPECT_EQ(m_controller->GetBuildingRecipes(city),
              (std::vector<const CraftRecipeSO*>{research, chestRecipe}));
    city.m_buildingData.push_back(
        std::make_unique<BuildingData>("chest-1", 0, 0, ItemIds::AnchorableChestLevel1, nullptr));
    EXPECT_EQ(m_controller->GetBuildingRecipes(city), std::vector<const CraftRecipeSO*>{research});
    EXPECT_TRUE(m_controller->ExistTheBuilding(chestRecipe));
}

TEST_F(CraftingModelTest, CraftTransactionMultipliesCostsAndDebugTime) {
    platform::GameObject::Create("Transactions")->AddComponent<TransactionManager>();
    const CraftRecipeSO* recipe =
        Recipe({.result = m_rope, .timeToCraft = 600, .ingredients = {{m_apple, 2}}});

    VantorDebug::SetDebugCraftingTime(true);
    const TransactionPtr priced = m_controller->GenerateCraftTransaction(recipe, 3);
    VantorDebug::SetDebugCraftingTime(false);
    ASSERT_NE(priced, nullptr);
    EXPECT_FLOAT_EQ(priced->Time(), 30.0f);
    EXPECT_EQ(priced->ResultId(), "Rope");
    EXPECT_EQ(priced->Reason(), TransactionReasons::ItemCraft);
    EXPECT_EQ(priced->Context(), "Crafting");
    ASSERT_EQ(priced->Costs().size(), 1u);
    EXPECT_EQ(priced->Costs()[0].Quantity(), 6);

    m_controller->ToggleSkipIngredients();
    const TransactionPtr free = m_controller->GenerateCraftTransaction(recipe, 3);
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->Costs().empty());
    EXPECT_FLOAT_EQ(free->Time(), 1800.0f);
}

class CraftingControllerTest : public platform::testkit::EngineTest {};

TEST_F(CraftingControllerTest, FirstControllerIsInstanceAndUseBeforeInitializeIsLogged) {
    auto* controller = platform::GameObject::Create("Crafting")->AddComponent<CraftingController>();
    EXPECT_EQ(CraftingController::Instance(), controller);
    auto* second = platform::GameObject::Create("Other")->AddComponent<CraftingController>();
    EXPECT_EQ(CraftingController::Instance(), controller);
    LogCapture log;
    bool called = false;
    EXPECT_EQ(controller->GenerateCraftTransaction(nullptr, 1), nullptr);
    controller->ProcessCraftTransactionAndOpenShop(nullptr, [&](bool) { called = true; });
    controller->CancelCraftingTasks("bench");
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(LogType::Error, CraftingController::NOT_INITIALIZED_LOG));
    (void)second;
}
