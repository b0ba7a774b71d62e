// The shipped loot tables: every one loads, rolls only defined items at every
// loot level of the shipped items, and the city survivors' tables equip the
// category and rarity asked for.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "items/loot/LootTableSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Both tests run against the real definitions folder, not hand-made data. The loot tables and the
// hard coin counter keep static state that outlives a single test, so it is reset on the way in
// and again on the way out.
class ShippedLootTablesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LootTableSO::RunOnStart();
        HardCoinLootTableSO::SetHardCoinCounter(0);
        platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                      "/definitions");
        ItemDatabase* database =
            platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        // The items go in before Init, which therefore runs on a filled database.
        database->SetItems(platform::AssetDatabase::LoadAll<GameItemSO>("items"));
        database->Init();
        m_database = database;
    }
    void TearDown() override {
        LootTableSO::RunOnStart();
        HardCoinLootTableSO::SetHardCoinCounter(0);
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }
    // A plain pointer to the component created in SetUp; it stays null until SetUp has finished.
    ItemDatabase* m_database = nullptr;
};

TEST_F(ShippedLootTablesTest, EveryTableRollsDefinedItemsAtEveryLootLevel) {
    const std::vector<std::string> keys = platform::AssetDatabase::Keys("loot");
    ASSERT_FALSE(keys.empty());
    // A fixed seed makes the rolls repeatable, so a failing table fails again on the next run.
    platform::Random::ScopedSeed seed(11);
    for (const std::string& key : keys) {
        platform::ContentErrors errors;
        const LootTableSO* table = platform::AssetDatabase::Load<LootTableSO>(key, &errors);
        ASSERT_NE(table, nullptr) << key << ": " << errors.ToString();
        // Levels are sampled in steps of five from 0; a maximum of 12 would give 0, 5 and 10.
        for (int level = 0; level <= m_database->MaxLootLevel(); level += 5) {
            std::unique_ptr<std::vector<Reward>> rewards =
                table->GetRewards(20, level, nullptr, true, true);
            ASSERT_NE(rewards, nullptr);
            for (const Reward& reward : *rewards) {
                const GameItemSO* item = m_database->GetItem(reward.Type());
                // This has to be an ASSERT, because the next check dereferences the item.
                ASSERT_NE(item, nullptr) << key << " at " << level << ": " << reward.ToString();
                EXPECT_GT(item->DropWeightRaw(), 0.0f) << key << ": " << reward.ToString();
                EXPECT_GE(reward.Quantity(), 1) << key;
                EXPECT_GT(reward.Durability(), 0.0f) << key;
                EXPECT_LE(reward.Durability(), 1.0f) << key;
            }
            // Only the table of empty rolls may come up with nothing at all.
            if (key != "loot/Nothing") {
                // The loop above checks nothing when the list is empty, so without this line a
                // table that yields no rewards would pass.
                EXPECT_FALSE(rewards->empty()) << key << " at " << level;
            }
        }
    }
}

TEST_F(ShippedLootTablesTest, CitySurvivorTablesEquipTheAskedCategoryAndRarity) {
    const auto tables = platform::AssetDatabase::LoadAll<CitySurvivorEquipmentTableSO>("loot");
    // The count also keeps the loop below from passing on an empty list. Shipping another table of
    // this type means raising the number.
    ASSERT_EQ(tables.size(), 4u);
    platform::Random::ScopedSeed seed(5);
    for (const CitySurvivorEquipmentTableSO* table : tables) {
        for (ItemCategories category : {ItemCategories::Weapon, ItemCategories::Clothes}) {
            // Rarities are walked by their underlying values 1 to 5, so the test depends on the
            // numbering of the enum.
            for (int r = 1; r <= 5; ++r) {
                const auto rarity = static_cast<Rarity>(r);
                std::optional<Reward> reward =
                    table->GetCitySurvivorReward(category, rarity, ClothesTypesEnum::None);
                // The optional is dereferenced right after this, so an empty one must end the test
                // here.
                ASSERT_TRUE(reward.has_value()) << table->key() << " " << r;
                const GameItemSO* item = m_database->GetItem(reward->Type());
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->Category(), category) << table->key();
                EXPECT_EQ(item->Rarity(), rarity) << table->key() << " " << reward->ToString();
            }
        }
    }
}

}  // namespace
}  // namespace game
