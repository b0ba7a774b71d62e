// Recipes as definition assets, their ordering, validity and debug time, and
// the rising-only technology level record.
#include "items/crafting/CraftRecipeSO.h"

#include <gtest/gtest.h>

#include "devtools/VantorDebug.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/definitions/ItemsTestSupport.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"

using namespace game;
using game::crafting_test::TestItem;
using game::crafting_test::TestRecipe;

namespace {

class RecipeDefinitionTest : public game::testing::DefinitionsTest {
protected:
    void WriteRecipe(std::string_view id, std::string_view json) {
        WriteFile("definitions/recipes/" + std::string(id) + ".json", json);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
};

}  // namespace

TEST_F(RecipeDefinitionTest, RecipeAndItsResultReferToEachOtherWithoutACycle) {
    WriteItem(
        "Rope",
        R"({"type": "InventoryItemSO", "m_id": "Rope", "m_category": "Resources", "m_maxStackPerSlot": 10,
        "m_craftRecipe": "recipes/Rope"})");
    WriteItem(
        "Apple",
        R"({"type": "InventoryItemSO", "m_id": "Apple", "m_category": "Resources", "m_maxStackPerSlot": 10})");
    WriteRecipe("Rope", R"({"type": "CraftRecipeSO", "m_recipeType": "MaterialBlueprint",
        "m_levelToUnlock": 3, "m_orderPriority": 7, "m_pointsToLearn": 0,
        "m_ingredients": [{"m_inventoryItem": "items/Apple", "m_quantity": 2}],
        "m_attributesRequirements": [{"m_citySurvivorAttributeType": "Crafting", "m_points": 4}],
        "m_result": "items/Rope", "m_timeToCraft": 30, "m_taskType": "CraftingBench",
        "m_technologyRequired": {"m_technologyType": "TailorTech", "m_level": 2}})");

    platform::ContentErrors errors;
    const auto* item = platform::AssetDatabase::Load<InventoryItemSO>("items/Rope", &errors);
    ASSERT_NE(item, nullptr) << errors.ToString();
    const CraftRecipeSO* recipe = item->CraftRecipe();
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->Result(), item);
    EXPECT_EQ(recipe->RecipeType(), RecipeTypes::MaterialBlueprint);
    EXPECT_EQ(recipe->LevelToUnlock(), 3);
    EXPECT_EQ(recipe->PointsToLearn(), 0);
    ASSERT_EQ(recipe->Ingredients().size(), 1u);
    EXPECT_EQ(recipe->Ingredients()[0].InventoryItem()->Id(), ItemIds::Apple);
    EXPECT_EQ(recipe->Ingredients()[0].Quantity(), 2);
    ASSERT_EQ(recipe->AttributesRequirements().size(), 1u);
    EXPECT_EQ(recipe->AttributesRequirements()[0].Points(), 4);
    EXPECT_EQ(recipe->TimeToCraft(), 30);
    EXPECT_EQ(recipe->TaskType(), TaskTypes::CraftingBench);
    EXPECT_EQ(recipe->TechnologyRequired().TechnologyType(), TechnologyTypes::TailorTech);
    EXPECT_EQ(recipe->TechnologyRequired().Level(), 2);
    EXPECT_TRUE(CraftingController::IsValid(recipe));
}

TEST_F(RecipeDefinitionTest, BadRecipeFieldsAreReportedWithTheField) {
    WriteItem(
        "Rope",
        R"({"type": "InventoryItemSO", "m_id": "Rope", "m_category": "Resources", "m_maxStackPerSlot": 10,
        "m_craftRecipe": "recipes/Missing"})");
    WriteRecipe("Bad", R"({"type": "CraftRecipeSO", "m_result": "items/Rope",
        "m_timeToCraft": -1, "m_taskType": "Juggling"})");

    platform::ContentErrors errors;
    EXPECT_EQ(platform::AssetDatabase::Load<CraftRecipeSO>("recipes/Bad", &errors), nullptr);
    EXPECT_NE(errors.ToString().find("m_timeToCraft"), std::string::npos) << errors.ToString();
    EXPECT_NE(errors.ToString().find("m_taskType"), std::string::npos) << errors.ToString();
    platform::ContentErrors itemErrors;
    EXPECT_EQ(platform::AssetDatabase::Load<InventoryItemSO>("items/Rope", &itemErrors), nullptr);
    EXPECT_NE(itemErrors.ToString().find("m_craftRecipe"), std::string::npos);
}

TEST(CraftRecipeTest, CompareOrdersByUnlockLevelThenPriority) {
    const TestItem item(ItemIds::Rope, 10);
    struct Case {
        int level1, priority1, level2, priority2, expected;
    };
    const Case cases[] = {
        {1, 5, 1, 6, -1}, {1, 6, 1, 5, 1}, {2, 0, 1, 999, 1}, {1, 999, 2, 0, -1}, {3, 4, 3, 4, 0},
    };
    for (const Case& c : cases) {
        const TestRecipe a(
            {.result = &item, .levelToUnlock = c.level1, .orderPriority = c.priority1});
        const TestRecipe b(
            {.result = &item, .levelToUnlock = c.level2, .orderPriority = c.priority2});
        EXPECT_EQ(CraftingController::Compare(&a, &b), c.expected)
            << c.level1 << "/" << c.priority1 << " vs " << c.level2 << "/" << c.priority2;
    }
    const TestRecipe a({.result = &item});
    EXPECT_EQ(CraftingController::Compare(&a, nullptr), 0);
}

TEST(CraftRecipeTest, IsValidNeedsAResultAndOneRealIngredient) {
    const TestItem result(ItemIds::Rope, 10);
    const TestItem apple(ItemIds::Apple, 10);
    const TestItem none(ItemIds::None, 10);
    struct Case {
        const char* what;
        const InventoryItemSO* result;
        std::vector<ItemAndQuantity> ingredients;
        bool valid;
    };
    const Case cases[] = {
        {"one real ingredient among others",
         &result,
         {{&none, 1}, {nullptr, 2}, {&apple, 1}},
         true},
        {"no result", nullptr, {{&apple, 1}}, false},
        {"no ingredient", &result, {}, false},
        {"ingredient of id None", &result, {{&none, 3}}, false},
        {"ingredient without item", &result, {{nullptr, 3}}, false},
        {"ingredient of quantity 0", &result, {{&apple, 0}}, false},
    };
    for (const Case& c : cases) {
        const TestRecipe recipe({.result = c.result, .ingredients = c.ingredients});
        EXPECT_EQ(CraftingController::IsValid(&recipe), c.valid) << c.what;
    }
    EXPECT_FALSE(CraftingController::IsValid(nullptr));
}

TEST(CraftRecipeTest, DebugCraftingTimeCapsLongUnitsAtTenSeconds) {
    const TestItem item(ItemIds::Rope, 10);
    const TestRecipe slow({.result = &item, .timeToCraft = 600});
    const TestRecipe quick({.result = &item, .timeToCraft = 5});
    EXPECT_EQ(slow.TimeToCraft(), 600);
    VantorDebug::SetDebugCraftingTime(true);
    EXPECT_EQ(slow.TimeToCraft(), 10);
    EXPECT_EQ(quick.TimeToCraft(), 5);
    VantorDebug::SetDebugCraftingTime(false);
}

TEST(TechnologyLevelDataTest, LevelOnlyRises) {
    TechnologyLevelData data(TechnologyTypes::ArmoryTech, 2);
    for (int refused : {2, 1}) {
        platform::LogCapture log;
        data.SetLevel(refused);
        EXPECT_EQ(data.Level(), 2);
        EXPECT_TRUE(
            log.Contains(platform::LogType::Error, "[ERROR] The level (" + std::to_string(refused) +
                                                       ") can not be less to current value (2)."));
    }
    data.SetLevel(3);
    EXPECT_EQ(data.Level(), 3);
    EXPECT_EQ(TechnologyLevelData().Level(), 1);
}
