// The item database: look-ups by id and by name, category and full queries,
// recent-reward counters and its registration as the one instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "actors/boosters/BoosterSO.h"
#include "actors/stats/ActorStatModule.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemQuery.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/loot/LootTableSO.h"
#include "needs/Condition.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

using namespace game;
using game::testing::TestItemSO;

namespace {

// The fixture owns the item definitions and the database only holds raw pointers to them, so items
// from Make must not be dropped while a database uses them.
class ItemDatabaseTest : public platform::testkit::EngineTest {
protected:
    // SetItems has to come before Init, because Init builds the tables from the list. The
    // component belongs to its GameObject, so a test that wants another registered database must
    // first destroy that object.
    ItemDatabase& Database(const std::vector<const GameItemSO*>& items) {
        platform::GameObject* go = platform::GameObject::Create("Database");
        ItemDatabase* database = go->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        return *database;
    }
    // The pointer stays valid when m_owned grows, since the vector moves the unique_ptrs and not
    // the items they own.
    const TestItemSO* Make(TestItemSO::Fields fields) {
        m_owned.push_back(std::make_unique<TestItemSO>(fields));
        return m_owned.back().get();
    }
    std::vector<const GameItemSO*> EveryIdBut(ItemIds missing) {
        std::vector<const GameItemSO*> items;
        for (int id = 0; id < ITEM_IDS_COUNT; ++id) {
            if (static_cast<ItemIds>(id) != missing)
                items.push_back(Make({.id = static_cast<ItemIds>(id)}));
        }
        return items;
    }

    std::vector<std::unique_ptr<TestItemSO>> m_owned;
};

// Sorting makes the comparison independent of the order in which the query returned the items;
// duplicates stay, so 2, 3, 2 becomes 2, 2, 3.
std::vector<int> LootLevels(const std::vector<const GameItemSO*>& items) {
    std::vector<int> levels;
    for (const GameItemSO* item : items)
        levels.push_back(item->LootLevel());
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace

TEST_F(ItemDatabaseTest, GetItemFindsDefinedIdsOnly) {
    ItemDatabase& database = Database(EveryIdBut(ItemIds::TestItem7));
    EXPECT_EQ(ItemDatabase::Instance(), &database);
    ASSERT_NE(database.GetItem(ItemIds::HardCoin), nullptr);
    EXPECT_EQ(database.GetItem(ItemIds::HardCoin)->Id(), ItemIds::HardCoin);
    // Only one id inside the table has no definition, so at most one of 150 and 394 can be that
    // hole and the other has to lie past the end.
    EXPECT_EQ(database.GetItem(150), nullptr);
    EXPECT_EQ(database.GetItem(394), nullptr);
    EXPECT_EQ(database.GetItem(-1), nullptr);
    EXPECT_EQ(database.GetItem("HardCoin"), database.GetItem(ItemIds::HardCoin));
    EXPECT_EQ(database.GetItem("hardcoin"), nullptr);
    EXPECT_EQ(database.GetItem("1"), nullptr);
    EXPECT_NE(database.GetItem<TestItemSO>(ItemIds::Rope), nullptr);
    EXPECT_EQ(database.GetItem<InventoryItemSO>(ItemIds::Rope), nullptr);
}

TEST_F(ItemDatabaseTest, CategoryQueryWalksTheCategoryByLootLevel) {
    std::vector<const GameItemSO*> items;
    // The five weapons share one id. A look-up by id can return just one of them, but the category
    // list keeps all five.
    for (int level : {4, 2, 1, 3, 2})
        items.push_back(Make(
            {.id = ItemIds::RangedBow, .category = ItemCategories::Weapon, .lootLevel = level}));
    items.push_back(Make({.id = ItemIds::Rope, .lootLevel = 2}));
    ItemDatabase& database = Database(items);
    EXPECT_EQ(database.MaxLootLevel(), 4);

    std::vector<const GameItemSO*> result;
    ItemQuery query(ItemCategories::Weapon, Rarity::None, false);
    // Both ends of the range count: of the levels 4, 2, 1, 3, 2 the two 2s and the 3 pass, while 1
    // and 4 fall outside.
    query.SetLootLevelRange(2, 3);
    database.Query(&query, &result);
    EXPECT_EQ(LootLevels(result), (std::vector<int>{2, 2, 3}));

    // The vector still holds three items from the query before. A size of 5 and not 8 shows that
    // Query replaces the contents instead of appending to them.
    query.SetLootLevelRange(0, database.MaxLootLevel());
    database.Query(&query, &result);
    EXPECT_EQ(result.size(), 5u);

    ItemQuery clothes(ItemCategories::Clothes, Rarity::None, false);
    database.Query(&clothes, &result);
    EXPECT_TRUE(result.empty());
    database.Query(nullptr, &result);
    database.Query(&clothes, nullptr);
}

TEST_F(ItemDatabaseTest, OnlyTheWalkWithoutCategoryAppliesLootOnlyAndNothing) {
    const GameItemSO* nothing = Make({.id = ItemIds::Nothing, .category = ItemCategories::Loot});
    const GameItemSO* lootOnly =
        Make({.id = ItemIds::Laptop, .category = ItemCategories::Loot, .onlyLootable = true});
    ItemDatabase& database = Database({nothing, lootOnly});

    // Each item fails a different filter: the first is refused as Nothing, the laptop because it
    // is only lootable. Without a category both filters apply, so nothing remains.
    ItemQuery query;
    query.SetIncludeNothing(false);
    query.SetLootFilter(ItemLootFilter::NonLootOnly);
    std::vector<const GameItemSO*> result;
    database.Query(&query, &result);
    EXPECT_TRUE(result.empty());

    // The query keeps both filters and only gains a category. That switches Query to the
    // category's range, which ignores them, so the same two items now come back.
    query.SetCategory(ItemCategories::Loot);
    database.Query(&query, &result);
    EXPECT_EQ(result.size(), 2u);
}

TEST_F(ItemDatabaseTest, CategoryQueryAppliesRarityKeywordsTagsAndWeight) {
    auto* sharp =
        Make({.id = ItemIds::RangedBow, .category = ItemCategories::Weapon, .rarity = Rarity::R2});
    sharp->AddKeyword("Sharp");
    const GameItemSO* rare = Make(
        {.id = ItemIds::RangedRifleAK47, .category = ItemCategories::Weapon, .rarity = Rarity::R5});
    const GameItemSO* tagged = Make({.id = ItemIds::RangedRifleMP5,
                                     .category = ItemCategories::Weapon,
                                     .rarity = Rarity::R2,
                                     .tag = "Event"});
    const GameItemSO* weightless = Make({.id = ItemIds::RangedRifleLMG,
                                         .category = ItemCategories::Weapon,
                                         .rarity = Rarity::R2,
                                         .dropWeight = 0.0f});
    ItemDatabase& database = Database({sharp, rare, tagged, weightless});
    std::vector<const GameItemSO*> result;

    // Each of the other three fails for one reason: rare is R5, tagged carries a tag the query
    // doesn't name, and weightless has a drop weight of 0.
    ItemQuery query(ItemCategories::Weapon, Rarity::R2, false);
    database.Query(&query, &result);
    EXPECT_EQ(result, (std::vector<const GameItemSO*>{sharp}));
    // The table tag admits tagged items next to untagged ones, giving sharp and tagged. The tag
    // set afterwards narrows the result to the items that carry it.
    query.SetTableTag("Event");
    database.Query(&query, &result);
    EXPECT_EQ(result.size(), 2u);
    query.SetTag("Event");
    database.Query(&query, &result);
    EXPECT_EQ(result, (std::vector<const GameItemSO*>{tagged}));

    // No rarity is asked for and the last argument lets in items without drop weight, so the
    // keyword is what keeps rare and weightless out.
    ItemQuery keyword(ItemCategories::Weapon, Rarity::None, true);
    keyword.SetKeywordStr("Sharp");
    database.Query(&keyword, &result);
    EXPECT_EQ(result, (std::vector<const GameItemSO*>{sharp}));
    keyword.SetKeywordStr("");
    keyword.Init();
    database.Query(&keyword, &result);
    EXPECT_EQ(result.size(), 3u);  // weightless included, tagged refused
}

TEST_F(ItemDatabaseTest, RecentRewardsCountPerListedEntry) {
    const GameItemSO* rope = Make({.id = ItemIds::Rope, .dropWeight = 10.0f});
    const GameItemSO* tape = Make({.id = ItemIds::Tape});
    ItemDatabase& database = Database({rope, tape});
    tape->SetTimesAwardedRecently(5);

    // Null leaves the counters alone, unlike the empty list further down, which sets them back to
    // 0.
    database.SetRecentRewards(nullptr);
    EXPECT_EQ(tape->TimesAwardedRecently(), 5);
    // Sixteen entries of the same id count sixteen times and lower the rope's drop weight from 10
    // to 2. Tape isn't listed, so its 5 falls to 0.
    const std::vector<ItemIds> recent(16, ItemIds::Rope);
    database.SetRecentRewards(&recent);
    EXPECT_EQ(rope->TimesAwardedRecently(), 16);
    EXPECT_EQ(tape->TimesAwardedRecently(), 0);
    EXPECT_FLOAT_EQ(rope->DropWeight(), 2.0f);
    const std::vector<ItemIds> none;
    database.SetRecentRewards(&none);
    EXPECT_EQ(rope->TimesAwardedRecently(), 0);
}

TEST_F(ItemDatabaseTest, InitCountsTheLootTablesRecentRewardsWhenThereAreAny) {
    // The recent rewards are static state of LootTableSO, so they are cleared first; otherwise
    // rewards from an earlier test could be counted here.
    LootTableSO::RunOnStart();
    const GameItemSO* rope = Make({.id = ItemIds::Rope});
    rope->SetTimesAwardedRecently(4);
    Database({rope});
    EXPECT_EQ(rope->TimesAwardedRecently(), 0);
    for (int i = 0; i < 3; ++i)
        LootTableSO::UpdateRecentRewards(Reward(ItemIds::Rope, 1, Rarity::R1, 1.0f));
    // Zeroing the counter ensures that the 3 expected below comes from the second Init.
    rope->SetTimesAwardedRecently(0);
    // The first database has to be gone at once, since a second one created beside it would
    // destroy itself. A deferred Destroy would leave it registered until a frame runs.
    platform::Object::DestroyImmediate(ItemDatabase::Instance()->gameObject());
    Database({rope});
    EXPECT_EQ(rope->TimesAwardedRecently(), 3);
    LootTableSO::RunOnStart();
}

TEST_F(ItemDatabaseTest, NullEntriesAreLoggedAndDropped) {
    const GameItemSO* rope = Make({.id = ItemIds::Rope});
    platform::LogCapture log;
    ItemDatabase& database = Database({nullptr, rope, nullptr});
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Some null items detected in the database. Rebuilding the "
                             "item list"));
    EXPECT_EQ(database.Items(), (std::vector<const GameItemSO*>{rope}));
    EXPECT_EQ(database.GetItem(ItemIds::Rope), rope);
}

TEST_F(ItemDatabaseTest, SecondDatabaseDestroysItselfAndTheFirstUnregisters) {
    ItemDatabase& first = Database({});
    platform::GameObject* other = platform::GameObject::Create("Other");
    // Init isn't called on this one, as Awake already decides the registration. Its destruction,
    // carried out with the frame, must not clear the instance, which still belongs to the first.
    other->AddComponent<ItemDatabase>();
    Frames(1);
    EXPECT_EQ(ItemDatabase::Instance(), &first);
    platform::Object::Destroy(first.gameObject());
    Frames(1);
    EXPECT_EQ(ItemDatabase::Instance(), nullptr);
}

TEST(ItemDatabaseStaticTest, OnlyRawMeatHasACookedVersion) {
    EXPECT_EQ(ItemDatabase::GetCookedVersion(ItemIds::RawMeat), ItemIds::GrilledMeat);
    EXPECT_EQ(ItemDatabase::GetCookedVersion(ItemIds::Potatoes), ItemIds::Potatoes);
}

TEST_F(ItemDatabaseTest, PreviewModuleIsReplacedByEveryPreview) {
    ActorStatSO speed;
    speed.m_actorStatType = ActorStatTypes::Speed;
    speed.m_forceFloatMax = true;
    ActorStatSO melee;
    melee.m_actorStatType = ActorStatTypes::MeleeAttackSpeed;
    melee.m_forceFloatMax = true;
    ItemDatabase& database = Database({});
    const std::vector<SerializableActorStats> first = {{&speed, 3.0f}};
    const std::vector<ActorStatModifierPtr> bonus = {
        MakeActorStatModifier(ActorStatTypes::Speed, ActorStatOperators::Add, 2.0f)};
    ActorStatModule* preview = database.GetActorStatModulePreview(first, bonus);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview, database.gameObject()->GetComponent<ActorStatModule>());
    EXPECT_FLOAT_EQ(preview->GetTotalValue(ActorStatTypes::Speed), 5.0f);

    const std::vector<SerializableActorStats> second = {{&melee, 4.0f}};
    // The same component comes back refilled: Speed is gone and only the melee stat remains. A
    // caller must therefore finish with one preview before asking for the next.
    EXPECT_EQ(database.GetActorStatModulePreview(second, {}), preview);
    EXPECT_EQ(preview->GetActorStat(ActorStatTypes::Speed, false), nullptr);
    EXPECT_FLOAT_EQ(preview->GetTotalValue(ActorStatTypes::MeleeAttackSpeed), 4.0f);
}

TEST_F(ItemDatabaseTest, ConditionAndBoosterLookUpsTakeTheFirstOfTheType) {
    ConditionSO fever;
    fever.m_conditionType = ConditionTypes::Fever;
    ConditionSO secondFever;
    secondFever.m_conditionType = ConditionTypes::Fever;
    BoosterSO speed;
    speed.m_boosterType = BoosterTypes::Speed;
    ItemDatabase& database = Database({});
    // These lists are set after Init and still take effect, because no table is built from them.
    // Null entries are skipped.
    database.SetConditions({nullptr, &fever, &secondFever});
    database.SetBoosters({&speed, nullptr});
    EXPECT_EQ(database.Get(ConditionTypes::Fever), &fever);
    EXPECT_EQ(database.Get(ConditionTypes::Stun), nullptr);
    EXPECT_EQ(database.GetBoosterSO(BoosterTypes::Speed), &speed);
    EXPECT_EQ(database.GetBoosterSO(BoosterTypes::Vital), nullptr);
}

TEST_F(ItemDatabaseTest, DatabaseReadsItsListsAndPaletteFromItsTemplate) {
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    // Definitions refer to each other by their path below the definitions folder without the
    // extension: this file is "items/Rope".
    WriteFile("definitions/items/Rope.json", R"({"type": "InventoryItemSO", "m_id": "Rope",
        "m_category": "Resources", "m_maxStackPerSlot": 50, "m_lootLevel": 7})");
    WriteFile("definitions/conditions/Stun.json",
              R"({"type": "ConditionSO", "m_conditionType": "Stun"})");
    WriteFile("definitions/ui/Colors.json", R"({"type": "ColorPaletteSO",
        "m_itemsRarityTypeColorsPalette": [{"m_color": "#000000"}, {"m_color": "#FF0000"}]})");
    WriteFile("definitions/world/MilitaryBlock.json", R"({"type": "RepairKeyLockDefinitionSO",
        "m_repairCosts": [{"m_inventoryItem": "items/Rope", "m_quantity": 3}]})");
    WriteFile("definitions/loot/Default.json", R"({"type": "LootTableSO", "m_type": "Fixed",
        "m_fixedItems": [{"m_entry": "items/Rope"}]})");
    WriteFile("templates/Database.json", R"({"name": "Database", "components": [
        {"type": "ItemDatabase", "m_items": ["items/Rope"], "m_conditions": ["conditions/Stun"],
         "m_gameColors": "ui/Colors", "m_militaryBlock": "world/MilitaryBlock",
         "m_defaultLootTable": "loot/Default", "m_maxRarity": "R4"}]})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    auto tmpl = platform::ObjectTemplate::Load("Database", &errors);
    ASSERT_TRUE(tmpl) << errors.ToString();
    ASSERT_NE(tmpl->Instantiate(nullptr, errors), nullptr) << errors.ToString();
    // Nothing here calls Init: instantiating the template is enough to register the database and
    // build its tables, including the highest loot level, 7 from the rope.
    ItemDatabase* database = ItemDatabase::Instance();
    ASSERT_NE(database, nullptr);
    EXPECT_NE(database->GetItem(ItemIds::Rope), nullptr);
    EXPECT_EQ(database->MaxLootLevel(), 7);
    EXPECT_EQ(database->MaxRarity(), Rarity::R4);
    ASSERT_NE(database->LootTable(), nullptr);
    EXPECT_EQ(database->LootTable()->GetReward(0, nullptr, false, false)->Type(), ItemIds::Rope);
    EXPECT_NE(database->Get(ConditionTypes::Stun), nullptr);
    ASSERT_NE(database->MilitaryBlock(), nullptr);
    ASSERT_EQ(database->MilitaryBlock()->RepairCosts().size(), 1u);
    // Comparing pointers shows that the lock and the database share one loaded rope rather than
    // each holding a copy.
    EXPECT_EQ(database->MilitaryBlock()->RepairCosts()[0].InventoryItem(),
              database->GetItem(ItemIds::Rope));
    EXPECT_EQ(database->MilitaryBlock()->RepairCosts()[0].Quantity(), 3);
    ASSERT_NE(database->GameColors(), nullptr);
    // R2 takes the second palette entry, #FF0000, and a colour written without alpha comes out
    // fully opaque.
    EXPECT_EQ(database->GameColors()->GetItemRarityTypeColor(Rarity::R2),
              platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
    platform::AssetDatabase::Reset();
}
