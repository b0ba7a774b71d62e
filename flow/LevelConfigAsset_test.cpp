// Level configurations read from definition files with their loot options and
// limits, the limits' counts and caps, and broken files refused with the file
// and the field named.
#include "flow/LevelConfigAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/definitions/ItemsTestSupport.h"
#include "items/loot/LootTableSO.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "world_map/MissionBaseSO.h"

namespace game {
namespace {

using Limits = LevelConfigAsset;

// Every test starts from the same small content set: one item, one loot table, one mission and one
// template. The definition under test refers to these by path, so a reference that fails to
// resolve is the fault of the JSON being tried and not of the setup.
class LevelConfigAssetTest : public testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        WriteItem("Rope", R"({"type": "InventoryItemSO", "m_id": "Rope",
            "m_category": "Resources", "m_rarity": "R1", "m_maxStackPerSlot": 50})");
        WriteFile("definitions/loot/Crates.json", R"({"type": "LootTableSO", "m_type": "Fixed",
            "m_fixedItems": [{"m_entry": "items/Rope"}]})");
        // The type alone is enough here, because the tests need only an asset of the right class
        // for m_missionConfigParent to point at.
        WriteFile("definitions/missions/Harbour.json", R"({"type": "MissionBaseSO"})");
        // Templates lie beside the definitions folder, not inside it, and are referred to with
        // their folder, as in templates/Barrel. No Crane template is written, which one of the
        // broken-file cases relies on.
        WriteFile("templates/Barrel.json", R"({"name": "Barrel"})");
    }
    // Writes the JSON to one fixed file and loads it back by its path without the extension. The
    // result is null when the definition is refused, with the reasons left in errors, so callers
    // check the pointer before using it. A second call in one test overwrites the file of the
    // first.
    const LevelConfigAsset* Load(const std::string& json, platform::ContentErrors& errors) {
        WriteFile("definitions/levels/Harbour_0.json", json);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        return platform::AssetDatabase::Load<LevelConfigAsset>("levels/Harbour_0", &errors);
    }
};

// The JSON gives numbers, names, lists and references to other assets in a single file. Some
// entries leave fields out on purpose, so that the defaults are checked beside the values that
// were read.
TEST_F(LevelConfigAssetTest, ReadsEveryFieldWithItsLootOptionsAndLimits) {
    platform::ContentErrors errors;
    const LevelConfigAsset* config = Load(R"({"type": "LevelConfigAsset",
        "m_missionConfigParent": "missions/Harbour",
        "m_levelObjects": ["templates/Barrel"],
        "m_levelAreas": [{"m_areaName": "Docks"}, {"m_areaName": "Yard"}],
        "m_defaultEnemyLoot": {"m_lootLevel": {"m_levelMode": "UseFixedLevel", "m_levelValue": 4}},
        "m_defaultChestLoot": {"m_lootTable": "loot/Crates",
            "m_itemQuery": {"m_category": "Resources"},
            "m_rollsDeprecatedUseWeightedRolls": 1,
            "m_weightedRolls": [{"m_rolls": 2, "m_weight": 3, "m_reductionPerRoll": 0.5},
                                {"m_rolls": 4}],
            "m_useFixedItems": true,
            "m_fixedItems": [{"m_slotType": 4, "m_inventoryItemData": {"m_inventoryItem": "items/Rope",
                "m_quantity": 5, "m_durabilityNormalized": 0.5}}],
            "m_lootLevel": {"m_levelMode": "OffsetToMissionConfig", "m_levelValue": -1}},
        "m_categoriesLimits": [{"m_category": "Weapon", "m_applyLimit": true,
            "m_maxQuantity": 2}],
        "m_itemsLimits": [{"m_itemId": "C4", "m_applyLimit": true, "m_maxQuantity": 3,
            "m_count": 1}, {"m_itemId": "Rope"}],
        "m_requireNavMeshScan": true, "m_useLevelEntryAnimation": false, "m_dayNight": "Night",
        "m_difficultyLevel": {"m_levelMode": "UsePlayerLevel", "m_levelValue": 2}})",
                                          errors);
    // An ASSERT ends the test here on a refused file, before the null pointer is used, and prints
    // what the loader objected to.
    ASSERT_NE(config, nullptr) << errors.ToString();

    // References are compared by pointer: loading missions/Harbour again has to give the very
    // object the level holds, not an equal copy.
    EXPECT_EQ(config->MissionConfigParent(),
              platform::AssetDatabase::Load<MissionBaseSO>("missions/Harbour"));
    ASSERT_EQ(config->LevelObjects().size(), 1u);
    // The file says templates/Barrel, while the id comes back without the folder.
    EXPECT_EQ(config->LevelObjects()[0].TemplateId(), "Barrel");
    ASSERT_EQ(config->LevelAreas().size(), 2u);
    EXPECT_EQ(config->LevelAreas()[0].AreaName(), "Docks");
    EXPECT_EQ(config->LevelAreas()[1].AreaName(), "Yard");

    const LootOptions& chest = config->DefaultChestLoot();
    EXPECT_EQ(chest.LootTable(), platform::AssetDatabase::Load<LootTableSO>("loot/Crates"));
    ASSERT_NE(chest.GetItemQuery(), nullptr);
    EXPECT_EQ(chest.GetItemQuery()->Category(), ItemCategories::Resources);
    ASSERT_EQ(chest.WeightedRolls().size(), 2u);
    EXPECT_EQ(chest.WeightedRolls()[0].Rolls(), 2);
    EXPECT_FLOAT_EQ(chest.WeightedRolls()[0].Weight(), 3.0f);
    EXPECT_FLOAT_EQ(chest.WeightedRolls()[0].ReductionPerRoll(), 0.5f);
    // The second roll gives only m_rolls, so its weight has to be the default of 1.
    EXPECT_FLOAT_EQ(chest.WeightedRolls()[1].Weight(), 1.0f);
    // Both checks hold together: turning the fixed items on does not shut out the loot table.
    EXPECT_TRUE(chest.CanUseFixedItems());
    EXPECT_TRUE(chest.CanUseLootTable());
    ASSERT_EQ(chest.FixedItems().size(), 1u);
    EXPECT_EQ(chest.FixedItems()[0]->Quantity(), 5);
    // The file gives this slot type as the number 4, unlike the categories and level modes, which
    // it gives by name.
    EXPECT_EQ(chest.FixedItems()[0]->SlotType(), InventorySlotType::UsableItem);
    EXPECT_EQ(chest.FixedItems()[0]->InventoryItem(),
              platform::AssetDatabase::Load<GameItemSO>("items/Rope"));
    EXPECT_EQ(chest.LootLevel().m_levelMode, AdaptableLevelModes::OffsetToMissionConfig);
    // A negative level value is kept as it stands; with OffsetToMissionConfig it is an offset of
    // -1.
    EXPECT_EQ(chest.LootLevel().m_levelValue, -1);
    EXPECT_EQ(config->DefaultEnemyLoot().LootLevel().m_levelValue, 4);
    // The enemy loot sets a level but neither a table nor fixed items, so its level is kept
    // although the options cannot be used.
    EXPECT_FALSE(config->DefaultEnemyLoot().CanBeUsed());

    ASSERT_EQ(config->CategoriesLimits().size(), 1u);
    // m_count was left out of this limit and shows as 0, whereas the C4 limit below configures it
    // and shows 1.
    EXPECT_EQ(config->CategoriesLimits()[0].ToString(),
              "m_maxQuantity: 2, m_category: Weapon, m_count: 0");
    ASSERT_EQ(config->ItemsLimits().size(), 2u);
    EXPECT_EQ(config->ItemsLimits()[0].ToString(), "m_maxQuantity: 3, m_itemId: C4, m_count: 1");
    // The Rope limit gives nothing but its id, so it is present in the list but inactive.
    EXPECT_FALSE(config->ItemsLimits()[1].ApplyLimit());
    EXPECT_TRUE(config->RequireNavMeshScan());
    EXPECT_FALSE(config->UseLevelEntryAnimation());
    EXPECT_EQ(config->DayNight(), DayNightEnum::Night);
    EXPECT_EQ(config->DifficultyLevel().m_levelMode, AdaptableLevelModes::UsePlayerLevel);
    EXPECT_EQ(config->DifficultyLevel().m_levelValue, 2);
}

// Each loading of a level counts on its own copy; the definition keeps the
// configured counts.
TEST_F(LevelConfigAssetTest, ACopyCountsOnItsOwnFromTheConfiguredCounts) {
    platform::ContentErrors errors;
    const LevelConfigAsset* config = Load(R"({"type": "LevelConfigAsset",
        "m_defaultChestLoot": {"m_lootTable": "loot/Crates", "m_weightedRolls": [{}]},
        "m_itemsLimits": [{"m_itemId": "Rope", "m_applyLimit": true, "m_maxQuantity": 2,
            "m_count": 1}]})",
                                          errors);
    ASSERT_NE(config, nullptr) << errors.ToString();
    // The loaded definition is const and GetItemLimits hands out pointers through which counts
    // change, so the counting is done on a copy.
    LevelConfigAsset level = *config;
    const testing::TestItemSO rope({.id = ItemIds::Rope});
    LevelConfigAsset::CategoryLimit* category = nullptr;
    LevelConfigAsset::ItemLimit* item = nullptr;
    level.GetItemLimits(&rope, category, item);
    ASSERT_NE(item, nullptr);
    // The configured count is 1 and the maximum is 2, so one more Increase brings the count to 2
    // and reaches the limit.
    EXPECT_FALSE(item->LimitReached());
    item->Increase();
    EXPECT_TRUE(item->LimitReached());

    // The definition still counts 1 after the copy has gone to 2, and a further copy taken now
    // starts from 1 again.
    EXPECT_EQ(config->ItemsLimits()[0].Count(), 1);
    EXPECT_EQ(LevelConfigAsset(*config).ItemsLimits()[0].Count(), 1);
    // Copying duplicates the counts but not the assets referred to: both levels point at the same
    // loot table.
    EXPECT_EQ(level.DefaultChestLoot().LootTable(), config->DefaultChestLoot().LootTable());
}

TEST(LevelConfigLimitTest, ALimitIsReachedOnlyWhenActiveAndCountedUpToItsMaximum) {
    struct Case {
        const char* name;
        bool apply;
        // The last number is how many times Increase is called between the two checks of the case.
        int max, count, increases;
        bool reachedBefore, reachedAfter;
    } cases[] = {
        {"inactive never reached", false, 0, 10, 1, false, false},
        {"active with maximum 0 reached from the start", true, 0, 0, 0, true, true},
        {"maximum 2: not after one increase", true, 2, 0, 1, false, false},
        {"maximum 2: after two increases", true, 2, 0, 2, false, true},
        {"configured count counts", true, 2, 1, 1, false, true},
        {"beyond the maximum stays reached", true, 1, 3, 1, true, true},
    };
    for (const Case& c : cases) {
        // The same numbers go through an item limit and a category limit, since both have to
        // follow one rule.
        Limits::ItemLimit item(ItemIds::C4, c.apply, c.max, c.count);
        Limits::CategoryLimit category(ItemCategories::Weapon, c.apply, c.max, c.count);
        EXPECT_EQ(item.LimitReached(), c.reachedBefore) << c.name;
        EXPECT_EQ(category.LimitReached(), c.reachedBefore) << c.name;
        for (int i = 0; i < c.increases; ++i) {
            item.Increase();
            category.Increase();
        }
        EXPECT_EQ(item.LimitReached(), c.reachedAfter) << c.name;
        EXPECT_EQ(category.LimitReached(), c.reachedAfter) << c.name;
        // Increase goes on counting whether or not the limit is active or already reached: the
        // inactive case goes from 10 to 11 and the one beyond its maximum from 3 to 4.
        EXPECT_EQ(item.Count(), c.count + c.increases) << c.name;
    }
    // A count above the maximum is printed as it is, 4 against 3, without being cut down.
    Limits::ItemLimit c4(ItemIds::C4, true, 3, 4);
    EXPECT_EQ(c4.ToString(), "m_maxQuantity: 3, m_itemId: C4, m_count: 4");
}

// None of these limits sets m_applyLimit, so the test also shows that the lookup returns inactive
// limits. Whoever asks has to go through LimitReached to learn whether a limit counts.
TEST_F(LevelConfigAssetTest, GetItemLimitsFindsTheFirstLimitOfTheIdAndOfTheCategory) {
    platform::ContentErrors errors;
    const LevelConfigAsset* config = Load(R"({"type": "LevelConfigAsset",
        "m_categoriesLimits": [{"m_category": "Weapon", "m_maxQuantity": 1},
                               {"m_category": "Resources", "m_maxQuantity": 2}],
        "m_itemsLimits": [{"m_itemId": "C4", "m_maxQuantity": 3},
                          {"m_itemId": "C4", "m_maxQuantity": 4}]})",
                                          errors);
    ASSERT_NE(config, nullptr) << errors.ToString();
    LevelConfigAsset level = *config;
    struct Case {
        const char* name;
        ItemIds id;
        ItemCategories category;
        int itemMax;  // -1: no item limit
        int categoryMax;
    } cases[] = {
        {"both, the first of two for the id", ItemIds::C4, ItemCategories::Weapon, 3, 1},
        {"category only", ItemIds::Rope, ItemCategories::Resources, -1, 2},
        {"id only", ItemIds::C4, ItemCategories::Tool, 3, -1},
        {"neither for None", ItemIds::None, ItemCategories::None, -1, -1},
    };
    // The maximum quantities differ from entry to entry and so tell which one was found: for C4 a
    // result of 3 means the first entry and 4 would mean the second.
    for (const Case& c : cases) {
        const testing::TestItemSO definition({.id = c.id, .category = c.category});
        Limits::CategoryLimit* category = nullptr;
        Limits::ItemLimit* item = nullptr;
        level.GetItemLimits(&definition, category, item);
        EXPECT_EQ(item != nullptr ? item->MaxQuantity() : -1, c.itemMax) << c.name;
        EXPECT_EQ(category != nullptr ? category->MaxQuantity() : -1, c.categoryMax) << c.name;
    }

    // Both pointers are filled by a lookup that succeeds, so the null call below has to clear
    // them; starting from null would prove nothing.
    const testing::TestItemSO c4({.id = ItemIds::C4, .category = ItemCategories::Weapon});
    Limits::CategoryLimit* category = nullptr;
    Limits::ItemLimit* item = nullptr;
    level.GetItemLimits(&c4, category, item);
    // The capture begins just before the null call, which is the one expected to log the error.
    platform::LogCapture log;
    level.GetItemLimits(nullptr, category, item);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(category, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] We can't registry a item limit of a null item"));
}

// Registering makes the limits match the given ids and categories. Entries that are not named are
// dropped, those that are named keep their settings and place, and missing ones are added behind
// them with default settings.
TEST_F(LevelConfigAssetTest, RegisteringIdsAndCategoriesKeepsSettingsAndOrder) {
    platform::ContentErrors errors;
    const LevelConfigAsset* config = Load(R"({"type": "LevelConfigAsset",
        "m_categoriesLimits": [{"m_category": "Weapon", "m_applyLimit": true, "m_maxQuantity": 5},
                               {"m_category": "Tool"}],
        "m_itemsLimits": [{"m_itemId": "C4", "m_applyLimit": true, "m_maxQuantity": 5,
                           "m_count": 2}, {"m_itemId": "Rope"}]})",
                                          errors);
    ASSERT_NE(config, nullptr) << errors.ToString();
    LevelConfigAsset level = *config;
    // C4 and Weapon are passed last yet have to stay first, which tells keeping the old order
    // apart from taking the order of the arguments.
    level.RegisterItemIdsAndCategories({ItemIds::CleanBandage, ItemIds::C4},
                                       {ItemCategories::Consumable, ItemCategories::Weapon});

    // Rope is gone and CleanBandage has come in, so the size is 2 again by one removal and one
    // addition.
    ASSERT_EQ(level.ItemsLimits().size(), 2u);
    EXPECT_EQ(level.ItemsLimits()[0].ItemId(), ItemIds::C4);
    EXPECT_TRUE(level.ItemsLimits()[0].ApplyLimit());
    EXPECT_EQ(level.ItemsLimits()[0].MaxQuantity(), 5);
    EXPECT_EQ(level.ItemsLimits()[0].Count(), 2);
    EXPECT_EQ(level.ItemsLimits()[1].ItemId(), ItemIds::CleanBandage);
    // A new entry has a maximum of 0 but is inactive, so it does not block its item.
    EXPECT_FALSE(level.ItemsLimits()[1].ApplyLimit());
    EXPECT_EQ(level.ItemsLimits()[1].MaxQuantity(), 0);
    EXPECT_EQ(level.ItemsLimits()[1].Count(), 0);
    ASSERT_EQ(level.CategoriesLimits().size(), 2u);
    EXPECT_EQ(level.CategoriesLimits()[0].Category(), ItemCategories::Weapon);
    EXPECT_EQ(level.CategoriesLimits()[0].MaxQuantity(), 5);
    EXPECT_EQ(level.CategoriesLimits()[1].Category(), ItemCategories::Consumable);
    EXPECT_FALSE(level.CategoriesLimits()[1].ApplyLimit());
}

// Each case breaks one field, through a missing target, a wrong kind of asset, an unknown name, a
// number out of range, an unknown field or a required one left out.
TEST_F(LevelConfigAssetTest, BrokenFilesAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* json;  // the fields after "type"
        // The full path to the field, with list positions counted from 0, exactly as the error has
        // to give it.
        const char* field;
    } cases[] = {
        {R"("m_defaultChestLoot": {"m_lootTable": "loot/Missing"})",
         "m_defaultChestLoot.m_lootTable"},
        {R"("m_defaultEnemyLoot": {"m_weightedRolls": [{"m_weight": -1}]})",
         "m_defaultEnemyLoot.m_weightedRolls[0].m_weight"},
        {R"("m_defaultChestLoot": {"m_fixedItems": [{"m_inventoryItemData":
            {"m_inventoryItem": "items/Rope", "m_quantity": 0}}]})",
         "m_defaultChestLoot.m_fixedItems[0].m_inventoryItemData.m_quantity"},
        {R"("m_defaultChestLoot": {"m_lootLevel": {"m_levelMode": "Sometimes"}})",
         "m_defaultChestLoot.m_lootLevel.m_levelMode"},
        {R"("m_defaultChestLoot": {"m_rolls": 2})", "m_defaultChestLoot.m_rolls"},
        {R"("m_itemsLimits": [{"m_itemId": "NoSuchItem"}])", "m_itemsLimits[0].m_itemId"},
        {R"("m_itemsLimits": [{"m_maxQuantity": 1}])", "m_itemsLimits[0].m_itemId"},
        {R"("m_itemsLimits": [{"m_itemId": "C4", "m_maxQuantity": -1}])",
         "m_itemsLimits[0].m_maxQuantity"},
        {R"("m_categoriesLimits": [{"m_category": "Weapon", "m_count": -2}])",
         "m_categoriesLimits[0].m_count"},
        {R"("m_categoriesLimits": [{"m_category": "Snacks"}])", "m_categoriesLimits[0].m_category"},
        {R"("m_levelObjects": ["items/Rope"])", "m_levelObjects[0]"},
        {R"("m_levelObjects": ["templates/Crane"])", "m_levelObjects[0]"},
        {R"("m_levelAreas": [{}])", "m_levelAreas[0].m_areaName"},
        {R"("m_levelAreas": [{"m_areaName": ""}])", "m_levelAreas[0].m_areaName"},
        {R"("m_missionConfigParent": "loot/Crates")", "m_missionConfigParent"},
        {R"("m_dayNight": "Dusk")", "m_dayNight"},
        {R"("m_difficultyLevel": {"m_levelValue": "hard"})", "m_difficultyLevel.m_levelValue"},
    };
    for (const Case& c : cases) {
        // All cases use the same file path, so the database is reset to keep one case from
        // answering for the next.
        platform::AssetDatabase::Reset();
        platform::ContentErrors errors;
        const LevelConfigAsset* config =
            Load(std::string(R"({"type": "LevelConfigAsset", )") + c.json + "}", errors);
        EXPECT_EQ(config, nullptr) << c.field;
        // One file may give several errors, so all are searched, but a single error has to carry
        // both the field and the file name.
        bool named = false;
        for (const platform::ContentError& error : errors)
            named |=
                error.field == c.field && error.file.find("Harbour_0.json") != std::string::npos;
        EXPECT_TRUE(named) << c.field << " not in:\n" << errors.ToString();
    }
}

}  // namespace
}  // namespace game
