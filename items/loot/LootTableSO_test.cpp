#include "items/loot/LootTableSO.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/inventory/InventoryItemData.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

using testing::TestItemSO;

class TestInventoryItemSO : public InventoryItemSO {
public:
    TestInventoryItemSO(ItemIds id, ItemCategories category) {
        m_id = id;
        m_category = category;
        m_maxStackPerSlot = 10;
    }
};

class LootTableTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LootTableSO::RunOnStart();
        HardCoinLootTableSO::SetHardCoinCounter(0);
        platform::Clock::SetUtcNow(platform::DateTime::UnixEpoch().AddDays(20000));
    }
    void TearDown() override {
        LootTableSO::RunOnStart();
        HardCoinLootTableSO::SetHardCoinCounter(0);
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
    const TestItemSO* Make(TestItemSO::Fields fields) {
        m_owned.push_back(std::make_unique<TestItemSO>(fields));
        return m_owned.back().get();
    }
    ItemDatabase& Database() {
        ItemDatabase* database =
            platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(m_items);
        database->Init();
        return *database;
    }
    // Five level-0 items of rising weight, a HardCoin and Nothing.
    void MakeFixtureItems() {
        const ItemIds ids[] = {ItemIds::TestItem1, ItemIds::TestItem2, ItemIds::TestItem3,
                               ItemIds::TestItem4, ItemIds::TestItem5};
        float weight = 1.0f;
        for (ItemIds id : ids) {
            m_items.push_back(Make({.id = id, .dropWeight = weight}));
            weight += 1.0f;
        }
        m_items.push_back(Make({.id = ItemIds::HardCoin, .category = ItemCategories::Resources}));
        m_items.push_back(Make({.id = ItemIds::Nothing}));
    }
    static LootTableItem Entry(const GameItemSO* item, float weight, int quantity = 0) {
        LootTableItem entry;
        entry.m_entry = item;
        entry.m_overrideDropWeight = true;
        entry.m_dropWeight = weight;
        entry.m_overrideQuantity = quantity > 0;
        entry.m_quantity = quantity;
        return entry;
    }

    std::vector<std::unique_ptr<TestItemSO>> m_owned;
    std::vector<const GameItemSO*> m_items;
};

TEST_F(LootTableTest, SeededRollsAreReproducibleForEveryTableKind) {
    MakeFixtureItems();
    Database();
    LootTableSO query;
    query.m_type = LootTableType::Query;
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    for (size_t i = 0; i < 5; ++i)
        fixed.m_fixedItems.push_back(Entry(m_items[i], float(i + 1)));
    LootTableSO parent;
    parent.m_subTables.resize(2);
    parent.m_subTables[0].m_entry = &query;
    parent.m_subTables[1].m_entry = &fixed;

    for (LootTableSO* table : {&query, &fixed, &parent}) {
        auto roll = [&] {
            platform::Random::ScopedSeed seed(1234);
            std::vector<ItemIds> ids;
            for (int i = 0; i < 40; ++i)
                ids.push_back(table->GetReward(0, nullptr, false, false)->Type());
            return ids;
        };
        const std::vector<ItemIds> first = roll();
        const std::vector<ItemIds> second = roll();
        ASSERT_EQ(first.size(), 40u);
        EXPECT_EQ(first, second);
        // More than one item is drawn, so the seed and not a constant decides.
        EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 40);
    }
}

TEST_F(LootTableTest, RecentRewardsDampTheWeightAndForgetTheOldestBeyondOneHundred) {
    MakeFixtureItems();
    Database();
    const GameItemSO* a = m_items[0];
    const GameItemSO* b = m_items[1];
    LootTableItem entry = Entry(a, 3.0f);
    LootTableSO::UpdateRecentRewards(Reward(a->Id(), 1, Rarity::R1, 1.0f));
    EXPECT_FLOAT_EQ(entry.DropWeight(), 3.0f / 1.5f);
    for (int i = 1; i < 16; ++i)
        LootTableSO::UpdateRecentRewards(Reward(a->Id(), 1, Rarity::R1, 1));
    EXPECT_EQ(a->TimesAwardedRecently(), 16);
    EXPECT_FLOAT_EQ(entry.DropWeight(), 3.0f / 5.0f);

    LootTableSO::UpdateRecentRewards(Reward(ItemIds::Nothing, 1, Rarity::None, 1));
    LootTableSO::UpdateRecentRewards(Reward(ItemIds::None, 1, Rarity::None, 1));
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 16u);

    for (int i = 0; i < 84; ++i)
        LootTableSO::UpdateRecentRewards(Reward(b->Id(), 1, Rarity::R1, 1));
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 100u);
    LootTableSO::UpdateRecentRewards(Reward(b->Id(), 1, Rarity::R1, 1));
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 100u);
    EXPECT_EQ(a->TimesAwardedRecently(), 15);
    EXPECT_EQ(b->TimesAwardedRecently(), 85);
}

TEST_F(LootTableTest, RollsRecordOnlyWhenAskedAndDampenedItemsComeUpLess) {
    MakeFixtureItems();
    Database();
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[0], 1.0f), Entry(m_items[1], 1.0f)};
    LootTableSO parent;
    parent.m_subTables.resize(1);
    parent.m_subTables[0].m_entry = &fixed;

    platform::Random::ScopedSeed seed(99);
    parent.GetReward(0, nullptr, false, false);
    EXPECT_TRUE(LootTableSO::RecentRewards().empty());
    parent.GetReward(0, nullptr, false, true);
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 1u);

    LootTableSO::RunOnStart();
    for (int i = 0; i < 16; ++i)
        LootTableSO::UpdateRecentRewards(Reward(m_items[0]->Id(), 1, Rarity::R1, 1));
    int first = 0;
    for (int i = 0; i < 2000; ++i) {
        if (fixed.GetReward(0, nullptr, false, false)->Type() == m_items[0]->Id())
            ++first;
    }
    // Weights 1/5 against 1: about one roll in six.
    EXPECT_GT(first, 2000 / 6 - 100);
    EXPECT_LT(first, 2000 / 6 + 100);
}

TEST_F(LootTableTest, HardCoinTableWeighsNothingOnceTheWeeklyCapIsReachedUntilThePeriodEnds) {
    MakeFixtureItems();
    Database();
    HardCoinLootTableSO coins;
    coins.m_type = LootTableType::Fixed;
    coins.m_fixedItems = {Entry(m_items[5], 1.0f, 5)};
    SubLootTable sub;
    sub.m_entry = &coins;

    const platform::DateTime start = platform::Clock::UtcNow();
    coins.GetReward(0, nullptr, false, false);
    EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 5);
    EXPECT_EQ(HardCoinLootTableSO::ResetCounter(), start.AddDays(7));

    HardCoinLootTableSO::SetHardCoinCounter(99);
    EXPECT_FLOAT_EQ(sub.CalculateDropWeight(0, nullptr), 1.0f);
    // A direct roll is never capped and may pass the limit.
    platform::Clock::Advance(platform::TimeSpan::FromDays(3));
    coins.GetReward(0, nullptr, false, false);
    EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 104);
    EXPECT_EQ(HardCoinLootTableSO::ResetCounter(), start.AddDays(7));
    EXPECT_FLOAT_EQ(sub.CalculateDropWeight(0, nullptr), 0.0f);

    LootTableSO parent;
    parent.m_subTables = {sub};
    EXPECT_FALSE(parent.GetReward(0, nullptr, false, false).has_value());

    platform::Clock::Advance(platform::TimeSpan::FromDays(4) + platform::TimeSpan::FromSeconds(1));
    EXPECT_FLOAT_EQ(sub.CalculateDropWeight(0, nullptr), 1.0f);
    EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 0);
}

TEST_F(LootTableTest, SubTableThatCannotYieldIsNeverPicked) {
    MakeFixtureItems();
    Database();
    LootTableSO empty;
    empty.m_type = LootTableType::Fixed;
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[2], 1.0f)};
    LootTableSO parent;
    parent.m_subTables.resize(2);
    parent.m_subTables[0].m_entry = &empty;
    parent.m_subTables[0].m_dropWeight = 1000.0f;
    parent.m_subTables[1].m_entry = &fixed;
    platform::Random::ScopedSeed seed(5);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(parent.GetReward(0, nullptr, false, false)->Type(), m_items[2]->Id());
    }
    EXPECT_FLOAT_EQ(parent.m_subTables[0].DropWeight(), 0.0f);
}

TEST_F(LootTableTest, FlexibleSearchWithoutQueryTriesLevelsUpThenDownAndKeepsTheLevel) {
    m_items.push_back(Make({.id = ItemIds::TestItem1, .lootLevel = 8}));
    Database();
    LootTableSO empty;
    empty.m_type = LootTableType::Fixed;
    int level = 3;
    int attempts = 0;
    EXPECT_EQ(empty.ModifySearch(level, nullptr, attempts), nullptr);
    // Levels 3 to 8, then 3 down to 0.
    EXPECT_EQ(attempts, 10);
    EXPECT_EQ(level, 3);
    EXPECT_FALSE(empty.GetReward(3, nullptr, true, true).has_value());
}

TEST_F(LootTableTest, TableNestedInItselfYieldsFromItsOtherSubTablesInsteadOfRecursing) {
    MakeFixtureItems();
    Database();
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[0], 1.0f)};
    LootTableSO loop;
    loop.m_subTables.resize(2);
    loop.m_subTables[0].m_entry = &loop;
    loop.m_subTables[0].m_dropWeight = 1000.0f;
    loop.m_subTables[1].m_entry = &fixed;
    platform::Random::ScopedSeed seed(8);
    EXPECT_TRUE(loop.HasAny(0, nullptr));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(loop.GetReward(0, nullptr, false, false)->Type(), m_items[0]->Id());
    }
    std::vector<LootTableItem> list;
    loop.GetAll(&list, 0, nullptr, 100.0f, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].TestPercent(), 100.0f);
}

TEST_F(LootTableTest, GetRewardsDropsNothingAndRefusesNoRolls) {
    MakeFixtureItems();
    Database();
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[6], 1.0f)};
    EXPECT_EQ(fixed.GetRewards(0, 0, nullptr, false, false), nullptr);
    EXPECT_TRUE(fixed.GetRewards(3, 0, nullptr, false, true)->empty());
    EXPECT_TRUE(LootTableSO::RecentRewards().empty());
}

TEST_F(LootTableTest, RewardTextAndDurabilityFollowTheCategory) {
    Reward one(ItemIds::TestItem1, 1, Rarity::None, 0.5f);
    Reward many(ItemIds::TestItem1, 3, Rarity::R2, 0.5f);
    EXPECT_EQ(one.ToString(), "TestItem1  ");
    EXPECT_EQ(many.ToString(), "TestItem1:3  R2");
    EXPECT_FLOAT_EQ(one.GetDurability(ItemCategories::Weapon), 0.5f);
    EXPECT_FLOAT_EQ(one.GetDurability(ItemCategories::Resources), 1.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(LootTableTest, GetAllScalesNestedChancesToTheTopPercent) {
    MakeFixtureItems();
    Database();
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[0], 1.0f), Entry(m_items[1], 3.0f),
                          Entry(m_items[2], 0.0f)};
    LootTableSO other;
    other.m_type = LootTableType::Fixed;
    other.m_fixedItems = {Entry(m_items[3], 1.0f)};
    LootTableSO parent;
    parent.m_subTables.resize(2);
    parent.m_subTables[0].m_entry = &fixed;
    parent.m_subTables[1].m_entry = &other;
    std::vector<LootTableItem> list;
    parent.GetAll(&list, 0, nullptr, 100.0f, true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Value(), m_items[0]);
    EXPECT_FLOAT_EQ(list[0].TestPercent(), 12.5f);
    EXPECT_FLOAT_EQ(list[1].TestPercent(), 37.5f);
    EXPECT_FLOAT_EQ(list[2].TestPercent(), 50.0f);
    EXPECT_EQ(list[2].ToString(), ": 50.0%");
}

TEST_F(LootTableTest, RestoringRecentRewardsRecountsAndResetsWhenTheIdsChanged) {
    MakeFixtureItems();
    Database();
    std::vector<ItemIds> saved(120, m_items[0]->Id());
    saved[0] = m_items[1]->Id();
    LootTableSO::RestoreRecentRewards(saved, ITEM_IDS_COUNT);
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 100u);
    EXPECT_EQ(m_items[0]->TimesAwardedRecently(), 99);
    EXPECT_EQ(m_items[1]->TimesAwardedRecently(), 1);

    platform::LogCapture log;
    LootTableSO::RestoreRecentRewards(saved, ITEM_IDS_COUNT - 1);
    EXPECT_TRUE(LootTableSO::RecentRewards().empty());
    EXPECT_EQ(m_items[0]->TimesAwardedRecently(), 0);
    EXPECT_TRUE(
        log.Contains("<color=orange>The ItemIds enum has been modified.\nResetting "
                     "<b>Recent Rewards</b> to prevent high drop rates!</color>"));
}

TEST_F(LootTableTest, CitySurvivorRewardMatchesCategoryAndRarity) {
    m_items = {
        Make({.id = ItemIds::TestItem1, .category = ItemCategories::Weapon, .rarity = Rarity::R1}),
        Make({.id = ItemIds::TestItem2, .category = ItemCategories::Weapon, .rarity = Rarity::R2}),
        Make({.id = ItemIds::TestItem3, .category = ItemCategories::Tool, .rarity = Rarity::R2})};
    Database();
    CitySurvivorEquipmentTableSO table;
    table.m_type = LootTableType::Query;
    platform::Random::ScopedSeed seed(3);
    for (int i = 0; i < 20; ++i) {
        const std::optional<Reward> reward =
            table.GetCitySurvivorReward(ItemCategories::Weapon, Rarity::R2, ClothesTypesEnum{});
        ASSERT_TRUE(reward.has_value());
        EXPECT_EQ(reward->Type(), ItemIds::TestItem2);
    }
    EXPECT_EQ(LootTableSO::RecentRewards().size(), 20u);
}

TEST_F(LootTableTest, FixedEntriesAreJudgedByTheirOwnRarityAndWeightAgainstAQuery) {
    MakeFixtureItems();
    Database();
    LootTableItem nothing = Entry(m_items[6], 1.0f);
    LootTableItem rare = Entry(m_items[0], 1.0f);
    rare.m_overrideRarity = true;
    rare.m_rarity = Rarity::R3;
    const LootTableItem off = Entry(m_items[1], 0.0f);

    ItemQuery excludesNothing;
    excludesNothing.SetIncludeNothing(false);
    EXPECT_TRUE(excludesNothing.CheckLootTableFixedItem(&nothing));
    EXPECT_FALSE(excludesNothing.CheckItem(m_items[6]));
    EXPECT_FALSE(excludesNothing.CheckLootTableFixedItem(&off));
    excludesNothing.SetIncludeDropWeightZero(true);
    EXPECT_TRUE(excludesNothing.CheckLootTableFixedItem(&off));
    EXPECT_FALSE(excludesNothing.CheckLootTableFixedItem(nullptr));

    // The item itself is R1: only the entry's overridden rarity lets it pass.
    LootTableSO fixed;
    fixed.m_type = LootTableType::Fixed;
    fixed.m_fixedItems = {Entry(m_items[2], 5.0f), rare};
    ItemQuery r3(ItemCategories::None, Rarity::R3, false);
    platform::Random::ScopedSeed seed(9);
    for (int i = 0; i < 10; ++i) {
        const std::optional<Reward> reward = fixed.GetReward(0, &r3, false, false);
        ASSERT_TRUE(reward.has_value());
        EXPECT_EQ(reward->Type(), m_items[0]->Id());
        EXPECT_EQ(reward->Rarity(), Rarity::R3);
    }
}

TEST_F(LootTableTest, SaveRecordCarriesRecentRewardsAndTheHardCoinPeriod) {
    MakeFixtureItems();
    Database();
    for (int i : {0, 0, 1})
        LootTableSO::UpdateRecentRewards(Reward(m_items[i]->Id(), 1, Rarity::R1, 1.0f));
    const platform::DateTime periodEnd = platform::Clock::UtcNow().AddDays(3);
    HardCoinLootTableSO::SetHardCoinCounter(42);
    HardCoinLootTableSO::SetResetCounter(periodEnd);

    LootTablesSaveRecord record;
    LootTableSO::Serialize(record);
    HardCoinLootTableSO::Serialize(record);
    const std::vector<ItemIds> saved = {m_items[0]->Id(), m_items[0]->Id(), m_items[1]->Id()};
    EXPECT_EQ(record.recentRewards, saved);
    EXPECT_EQ(record.itemIdsCount, ITEM_IDS_COUNT);

    LootTableSO::RunOnStart();
    HardCoinLootTableSO::SetHardCoinCounter(0);
    HardCoinLootTableSO::SetResetCounter(platform::DateTime());
    m_items[0]->SetTimesAwardedRecently(7);
    LootTableSO::Deserialize(record);
    HardCoinLootTableSO::Deserialize(record);
    EXPECT_EQ(LootTableSO::RecentRewards(), saved);
    EXPECT_EQ(m_items[0]->TimesAwardedRecently(), 2);
    EXPECT_EQ(m_items[1]->TimesAwardedRecently(), 1);
    EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 42);
    EXPECT_EQ(HardCoinLootTableSO::ResetCounter(), periodEnd);
}

TEST_F(LootTableTest, InventorySlotKeepsDurabilityOnlyForWornCategories) {
    TestInventoryItemSO weapon(ItemIds::TestItem1, ItemCategories::Weapon);
    TestInventoryItemSO food(ItemIds::TestItem2, ItemCategories::Consumable);
    m_items = {&weapon, &food, Make({.id = ItemIds::TestItem3})};
    Database();
    struct Case {
        ItemIds id;
        bool found;
        float durability;
    };
    const Case cases[] = {{ItemIds::TestItem1, true, 0.25f},
                          {ItemIds::TestItem2, true, 1.0f},
                          {ItemIds::TestItem3, false, 0.0f},
                          {ItemIds::TestItem4, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        std::unique_ptr<InventorySlot> slot = std::make_unique<InventorySlot>();
        ASSERT_EQ(Reward(c.id, 3, Rarity::R2, 0.25f).GetInventorySlot(slot), c.found);
        if (!c.found) {
            EXPECT_EQ(slot, nullptr);
            continue;
        }
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Quantity(), 3);
        EXPECT_FLOAT_EQ(slot->InventoryItemData()->DurabilityNormalized(), c.durability);
    }
}

}  // namespace
}  // namespace game
