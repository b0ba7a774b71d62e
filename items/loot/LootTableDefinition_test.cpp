// Loot tables read from definition files: nested tables and items resolved by
// key at load, every kind and subclass, and broken files refused with the file
// and the field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "items/loot/LootTableSO.h"
#include "platform/codec/ContentError.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"

namespace game {
namespace {

class LootTableDefinitionTest : public testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        LootTableSO::RunOnStart();
        WriteFile("definitions/items/Rope.json", R"({"type": "InventoryItemSO", "m_id": "Rope",
            "m_category": "Resources", "m_rarity": "R1", "m_maxStackPerSlot": 50})");
        WriteFile("definitions/items/Tape.json", R"({"type": "InventoryItemSO", "m_id": "Tape",
            "m_category": "Resources", "m_rarity": "R2", "m_maxStackPerSlot": 50})");
        WriteFile("definitions/items/Bat.json", R"({"type": "MeleeWeaponSO",
            "m_id": "MeleeBluntTwohandBat", "m_category": "Weapon", "m_rarity": "R1",
            "m_lootLevel": 2, "m_maxStackPerSlot": 1, "m_weaponType": "Melee",
            "m_subType": "Club"})");
    }
    void TearDown() override {
        LootTableSO::RunOnStart();
        DefinitionsTest::TearDown();
    }
    void WriteTable(const std::string& id, const std::string& json) {
        WriteFile("definitions/loot/" + id + ".json", json);
    }
    const LootTableSO* Load(const std::string& key, platform::ContentErrors& errors) {
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        return platform::AssetDatabase::Load<LootTableSO>(key, &errors);
    }
    ItemDatabase& Database() {
        std::vector<const GameItemSO*> items;
        for (const char* key : {"items/Rope", "items/Tape", "items/Bat"})
            items.push_back(platform::AssetDatabase::Load<GameItemSO>(key));
        ItemDatabase* database =
            platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        return *database;
    }
    static std::vector<ItemIds> Roll(const LootTableSO& table, int seed) {
        platform::Random::ScopedSeed scoped(seed);
        std::vector<ItemIds> ids;
        for (int i = 0; i < 40; ++i) {
            std::optional<Reward> reward = table.GetReward(2, nullptr, false, false);
            ids.push_back(reward ? reward->Type() : ItemIds::None);
        }
        return ids;
    }
};

TEST_F(LootTableDefinitionTest, NestedTablesAndItemsResolveAndSeededRollsRepeat) {
    WriteTable("Resources", R"({"type": "LootTableSO", "m_type": "Fixed", "m_tag": "",
        "m_overrideDurability": true, "m_minDurability": 0.5, "m_maxDurability": 0.5,
        "m_fixedItems": [
          {"m_name": "rope", "m_entry": "items/Rope", "m_overrideDropWeight": true,
           "m_dropWeight": 3, "m_overrideQuantity": true, "m_quantity": 4},
          {"m_entry": "items/Tape", "m_overrideRarity": true, "m_rarity": "R5"}]})");
    WriteTable("Weapons", R"({"type": "LootTableSO", "m_type": "Query",
        "m_query": {"m_category": "Weapon", "m_maxLootLevel": 10},
        "m_lootLevelCurve": {"m_lowerCurveWidth": 2, "m_upperCurveWidth": 2}})");
    WriteTable("Coins", R"({"type": "HardCoinLootTableSO", "m_type": "Fixed",
        "m_counterLimit": 30, "m_counterResetDays": 2,
        "m_fixedItems": [{"m_entry": "items/Tape"}]})");
    WriteTable("Chest", R"({"type": "LootTableSO", "m_type": "SubTables", "m_subTables": [
        {"m_name": "res", "m_entry": "loot/Resources", "m_dropWeight": 2},
        {"m_entry": "loot/Weapons"}, {"m_entry": "loot/Coins", "m_dropWeight": 0.5}]})");
    platform::ContentErrors errors;
    const LootTableSO* chest = Load("loot/Chest", errors);
    ASSERT_NE(chest, nullptr) << errors.ToString();
    Database();

    ASSERT_EQ(chest->m_subTables.size(), 3u);
    const LootTableSO* resources = chest->m_subTables[0].Value();
    EXPECT_EQ(resources, platform::AssetDatabase::Load<LootTableSO>("loot/Resources"));
    EXPECT_FLOAT_EQ(chest->m_subTables[0].m_dropWeight, 2.0f);
    ASSERT_EQ(resources->m_fixedItems.size(), 2u);
    EXPECT_EQ(resources->m_fixedItems[0].Value(), ItemDatabase::Instance()->GetItem(ItemIds::Rope));
    EXPECT_EQ(resources->m_fixedItems[1].Rarity(), Rarity::R5);
    const auto* coins = dynamic_cast<const HardCoinLootTableSO*>(chest->m_subTables[2].Value());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->m_counterLimit, 30);
    EXPECT_FLOAT_EQ(coins->m_counterResetDays, 2.0f);

    const std::vector<ItemIds> first = Roll(*chest, 7);
    EXPECT_EQ(Roll(*chest, 7), first);
    EXPECT_NE(Roll(*chest, 8), first);
    for (ItemIds id : {ItemIds::Rope, ItemIds::Tape, ItemIds::MeleeBluntTwohandBat})
        EXPECT_NE(std::find(first.begin(), first.end(), id), first.end()) << ToString(id);

    platform::Random::ScopedSeed scoped(3);
    std::optional<Reward> rope;
    while (!rope || rope->Type() != ItemIds::Rope)
        rope = resources->GetReward(0, nullptr, false, false);
    EXPECT_EQ(rope->Quantity(), 4);
    EXPECT_FLOAT_EQ(rope->Durability(), 0.5f);
}

TEST_F(LootTableDefinitionTest, CitySurvivorTableReadsItsAttributeAndQuery) {
    WriteTable("Military", R"({"type": "CitySurvivorEquipmentTableSO", "m_type": "Query",
        "m_citySurvivorAttributeTypes": "Military", "m_isFlexible": false,
        "m_itemQuery": {"m_includeNothing": false}})");
    platform::ContentErrors errors;
    const auto* table =
        dynamic_cast<const CitySurvivorEquipmentTableSO*>(Load("loot/Military", errors));
    ASSERT_NE(table, nullptr) << errors.ToString();
    Database();
    EXPECT_EQ(table->CitySurvivorAttributeTypes(), CitySurvivorAttributeTypes::Military);
    EXPECT_FALSE(table->m_isFlexible);
    std::optional<Reward> reward =
        table->GetCitySurvivorReward(ItemCategories::Resources, Rarity::R2, ClothesTypesEnum::None);
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(reward->Type(), ItemIds::Tape);
    EXPECT_FALSE(table->GetCitySurvivorReward(ItemCategories::Resources, Rarity::R4,
                                              ClothesTypesEnum::None));
}

TEST_F(LootTableDefinitionTest, BrokenTablesAreRefusedNamingFileAndField) {
    WriteTable("Good", R"({"type": "LootTableSO", "m_type": "Fixed",
        "m_fixedItems": [{"m_entry": "items/Rope"}]})");
    WriteTable("Loop", R"({"type": "LootTableSO", "m_subTables": [{"m_entry": "loot/Loop"}]})");
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "LootTableSO", "m_type": "Fixed", "m_fixedItems": [
            {"m_entry": "items/Rope"}, {"m_entry": "items/Missing"}]})",
         "m_fixedItems[1].m_entry", "'items/Missing' couldn't be loaded"},
        {R"({"type": "LootTableSO", "m_subTables": [{"m_entry": "items/Rope"}]})",
         "m_subTables[0].m_entry", "couldn't be loaded"},
        {R"({"type": "LootTableSO", "m_subTables": [{"m_dropWeight": 2}]})",
         "m_subTables[0].m_entry", "missing"},
        {R"({"type": "LootTableSO", "m_subTables": [{"m_entry": "loot/Good", "m_weight": 2}]})",
         "m_subTables[0].m_weight", "unknown field"},
        {R"({"type": "LootTableSO", "m_type": "Fixed", "m_subTables": []})", "m_subTables",
         "only used by SubTables tables"},
        {R"({"type": "LootTableSO", "m_query": {"m_category": "Weapon"}})", "m_query",
         "only used by Query tables"},
        {R"({"type": "LootTableSO", "m_type": "Random"})", "m_type", ""},
        {R"({"type": "LootTableSO", "m_type": "Query", "m_query": {"m_minRarity": "R9"}})",
         "m_query.m_minRarity", ""},
        {R"({"type": "LootTableSO", "m_minDurability": 0.8, "m_maxDurability": 0.2})",
         "m_minDurability", "must not be above m_maxDurability"},
        {R"({"type": "HardCoinLootTableSO", "m_counterResetDays": -1})", "m_counterResetDays",
         "finite number of days"},
        {R"({"type": "CitySurvivorEquipmentTableSO", "m_citySurvivorAttributeTypes": "Cook"})",
         "m_citySurvivorAttributeTypes", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = "Broken" + std::to_string(i);
        WriteTable(id, cases[i].json);
        platform::ContentErrors errors;
        EXPECT_EQ(Load("loot/" + id, errors), nullptr) << cases[i].json;
        bool named = false;
        for (const platform::ContentError& error : errors) {
            named = named || (error.file.ends_with("loot/" + id + ".json") &&
                              error.field == cases[i].field &&
                              error.message.find(cases[i].message) != std::string::npos);
        }
        EXPECT_TRUE(named) << cases[i].field << " in\n" << errors.ToString();
    }

    platform::ContentErrors errors;
    EXPECT_EQ(Load("loot/Loop", errors), nullptr);
    EXPECT_NE(errors.ToString().find("reference cycle"), std::string::npos) << errors.ToString();
}

}  // namespace
}  // namespace game
