// Item queries: each filter of the item test, combining and copying queries,
// and the loot curves that weigh and clamp loot levels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "items/definitions/ItemQuery.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/LootLevelCurve.h"
#include "platform/log/Debug.h"

using namespace game;
using game::testing::TestItemSO;

namespace {

// Six items that differ in what the filters look at, so each case below can be told apart by which
// ids survive. Fields not named keep the test support's defaults; the expected lists rely on those
// giving a positive drop weight and no loot-only flag.
struct Catalogue {
    TestItemSO axe{{.id = ItemIds::MeleeSlashTwohandFireAxe,
                    .category = ItemCategories::Weapon,
                    .rarity = Rarity::R2,
                    .lootLevel = 3}};
    // The only loot-only item, and so the only one LootOnly accepts.
    TestItemSO rifle{{.id = ItemIds::RangedRifleAK47,
                      .category = ItemCategories::Weapon,
                      .rarity = Rarity::R4,
                      .lootLevel = 9,
                      .onlyLootable = true}};
    TestItemSO rope{{.id = ItemIds::Rope, .rarity = Rarity::R1, .lootLevel = 1}};
    // Tagged, so the default query hides it. It appears as Tape in the expected lists.
    TestItemSO eventRope{{.id = ItemIds::Tape, .rarity = Rarity::R1, .tag = "Event"}};
    // R3 lies inside the rarity ranges tested below, yet this item stays out of those results
    // because its weight is zero.
    TestItemSO unweighted{{.id = ItemIds::Laptop, .rarity = Rarity::R3, .dropWeight = 0.0f}};
    TestItemSO nothing{{.id = ItemIds::Nothing, .category = ItemCategories::Loot}};

    Catalogue() {
        // Stored as "WeaponType:Melee", the same text one of the cases writes by hand.
        axe.AddKeyword(WeaponType::Melee);
        axe.AddKeyword("Sharp");
        rifle.AddKeyword(WeaponType::Ranged);
    }
    // The order is fixed, and the expected lists must follow it because whole vectors are
    // compared.
    std::vector<const GameItemSO*> All() const {
        return {&axe, &rifle, &rope, &eventRope, &unweighted, &nothing};
    }
};

// The query is not const because CheckItem may parse its keywords.
std::vector<ItemIds> Matching(ItemQuery& query, const Catalogue& catalogue) {
    std::vector<ItemIds> ids;
    for (const GameItemSO* item : catalogue.All()) {
        if (query.CheckItem(item))
            ids.push_back(item->Id());
    }
    return ids;
}

}  // namespace

// Runs each case on a fresh query, so a setting cannot leak into the next case. Most cases change
// one filter and leave the default exclusions in force, which is why the tagged and the unweighted
// item are missing from most lists.
TEST(ItemQueryTest, EachFilterAcceptsOnlyItsItems) {
    struct Case {
        const char* name;
        std::function<void(ItemQuery&)> setUp;
        std::vector<ItemIds> expected;
    };
    const Case cases[] = {
        {"default",
         [](ItemQuery&) {},
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope,
          ItemIds::Nothing}},
        {"category",
         [](ItemQuery& q) { q.SetCategory(ItemCategories::Weapon); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47}},
        {"rarity range",
         [](ItemQuery& q) { q.SetRarityRange(Rarity::R2, Rarity::R4); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47}},
        {"minimum rarity only",
         [](ItemQuery& q) { q.SetRarityRange(Rarity::R3, Rarity::None); },
         {ItemIds::RangedRifleAK47}},
        {"loot level",
         [](ItemQuery& q) { q.SetLootLevelRange(1, 3); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::Rope}},
        {"tag", [](ItemQuery& q) { q.SetTag("Event"); }, {ItemIds::Tape}},
        {"table tag",
         [](ItemQuery& q) { q.SetTableTag("Event"); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope, ItemIds::Tape,
          ItemIds::Nothing}},
        {"zero weight included",
         [](ItemQuery& q) { q.SetIncludeDropWeightZero(true); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope,
          ItemIds::Laptop, ItemIds::Nothing}},
        {"nothing excluded",
         [](ItemQuery& q) { q.SetIncludeNothing(false); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope}},
        {"loot only",
         [](ItemQuery& q) { q.SetLootFilter(ItemLootFilter::LootOnly); },
         {ItemIds::RangedRifleAK47}},
        {"non loot only",
         [](ItemQuery& q) { q.SetLootFilter(ItemLootFilter::NonLootOnly); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::Rope, ItemIds::Nothing}},
        {"two keyword lines",
         [](ItemQuery& q) {
             // An item needs both keywords. The axe has them, while the rifle has neither.
             q.SetKeywordStr("WeaponType:Melee\nSharp");
             q.Init();
         },
         {ItemIds::MeleeSlashTwohandFireAxe}},
        {"keyword text never initialised",
         [](ItemQuery& q) { q.SetKeywordStr("Sharp"); },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope,
          ItemIds::Nothing}},
        {"empty keyword text",
         [](ItemQuery& q) {
             // Empty text removes the keyword test, so the result equals the default one.
             q.SetKeywordStr("");
             q.Init();
         },
         {ItemIds::MeleeSlashTwohandFireAxe, ItemIds::RangedRifleAK47, ItemIds::Rope,
          ItemIds::Nothing}},
        {"keyword text ending in a line feed",
         [](ItemQuery& q) {
             // Parses to "Sharp" and an empty keyword. No item carries an empty keyword, so even
             // the axe is refused.
             q.SetKeywordStr("Sharp\n");
             q.Init();
         },
         {}},
        {"enumeration keyword",
         [](ItemQuery& q) { q + WeaponType::Ranged; },
         {ItemIds::RangedRifleAK47}},
    };
    const Catalogue catalogue;
    platform::LogCapture log;
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share one EXPECT line.
        SCOPED_TRACE(c.name);
        ItemQuery query;
        c.setUp(query);
        EXPECT_EQ(Matching(query, catalogue), c.expected);
    }
    ItemQuery query;
    EXPECT_FALSE(query.CheckItem(nullptr));
}

// Checks that a chain of + edits the left query in place instead of building a new one.
TEST(ItemQueryTest, OperatorsSetCategoryAndRarityAndAddKeywords) {
    ItemQuery query;
    // Must exist before the chain below, because the message checked at the end is logged while
    // the chain runs.
    platform::LogCapture log;
    ItemQuery& same = query + ItemCategories::Weapon + Rarity::R3 + std::string_view("Sharp");
    // Comparing addresses proves that each step returned the same object.
    EXPECT_EQ(&same, &query);
    EXPECT_EQ(query.Category(), ItemCategories::Weapon);
    EXPECT_EQ(query.MinRarity(), Rarity::R3);
    EXPECT_EQ(query.MaxRarity(), Rarity::R3);
    ASSERT_TRUE(query.Keywords().has_value());
    EXPECT_EQ(*query.Keywords(), std::vector<std::string>{"Sharp"});
    EXPECT_TRUE(log.Contains("add keyword Sharp"));
    EXPECT_EQ(query.ToString(), "Query: 1");
}

// The two queries disagree on nearly every field, so each expectation shows which side wins or how
// the values merge.
TEST(ItemQueryTest, CombiningNarrowsLootLevelsAndResetsIncludeFlags) {
    ItemQuery table;
    table.SetLootLevelRange(5, 10);
    table.SetTag("Event");
    table.SetKeywordStr("A");
    table.SetIncludeNothing(false);
    table.SetIncludeDropWeightZero(true);
    table.SetLootFilter(ItemLootFilter::LootOnly);
    // Sets both rarity bounds to R2; the table has none, so the caller's are used.
    ItemQuery caller(ItemCategories::Weapon, Rarity::R2, true);
    caller.SetLootLevelRange(12, 1000);
    caller.SetTag("Other");
    caller.SetKeywordStr("B");

    const ItemQuery combined = table + caller;
    EXPECT_EQ(combined.MinLootLevel(), 12);
    // The lower maximum is 10, below the higher minimum of 12, so the maximum is raised to 12.
    EXPECT_EQ(combined.MaxLootLevel(), 12);
    EXPECT_EQ(combined.Category(), ItemCategories::Weapon);
    EXPECT_EQ(combined.MinRarity(), Rarity::R2);
    // Both sides have a tag, and the left one wins.
    EXPECT_EQ(combined.Tag(), "Event");
    // Neither side called Init beforehand; the operator parses both texts and puts the left
    // keywords first.
    EXPECT_EQ(*combined.Keywords(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(combined.LootFilter(), ItemLootFilter::LootOnly);
    // The table had switched this off, and both sides had switched zero weights on, yet the result
    // carries the defaults.
    EXPECT_TRUE(combined.IncludeNothing());
    EXPECT_FALSE(combined.IncludeDropWeightZero());
    EXPECT_TRUE(combined.IsInit());

    ItemQuery none;
    ItemQuery other;
    // Without keywords on either side the list stays missing, not empty.
    EXPECT_FALSE((none + other).Keywords().has_value());
}

// Uses values that differ from the defaults, so a field left out of the copy would show.
TEST(ItemQueryTest, CloneCopiesEveryField) {
    EXPECT_EQ(ItemQuery::Clone(nullptr), nullptr);
    ItemQuery query(ItemCategories::Clothes, Rarity::R5, true);
    query.SetIncludeNothing(false);
    query.SetTableTag("Event");
    query.SetKeywordStr("X");
    // Parsed before cloning, so the copy must bring its keyword list along without an Init of its
    // own.
    query.Init();
    const std::unique_ptr<ItemQuery> copy = ItemQuery::Clone(&query);
    EXPECT_FALSE(copy->IncludeNothing());
    EXPECT_TRUE(copy->IncludeDropWeightZero());
    EXPECT_EQ(copy->Category(), ItemCategories::Clothes);
    EXPECT_EQ(copy->TableTag(), "Event");
    EXPECT_EQ(*copy->Keywords(), std::vector<std::string>{"X"});
}

// Evaluate scales each side by its own width. With 5, 7 and 10, the value 3 lies 4 below the
// center over a width of 2, giving -2, and 13 lies 6 above over a width of 3, giving 2. Results
// are not limited to the range -1 to 1.
TEST(CurveSOTest, EvaluateNormalisesAroundTheCenter) {
    CurveSO curve;
    // The identity, so the reading shows the parameter the curve was read at.
    curve.SetCurve(platform::AnimationCurve::Linear(-10.0f, -10.0f, 10.0f, 10.0f));
    // The last two rows have zero width on both sides, where dividing by the width is impossible;
    // one level below must still give -1 and one above 1.
    const struct {
        float x, lower, center, upper, t;
    } cases[] = {
        {5, 5, 7, 10, -1}, {7, 5, 7, 10, 0}, {10, 5, 7, 10, 1}, {3, 5, 7, 10, -2},
        {13, 5, 7, 10, 2}, {6, 7, 7, 7, -1}, {8, 7, 7, 7, 1},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x, c.lower, c.center, c.upper), c.t) << c.x;
    // Without a curve set, the reading is 1, which leaves a weight unchanged when multiplied.
    EXPECT_FLOAT_EQ(CurveSO().Evaluate(0.3f), 1.0f);
}

TEST(LootLevelCurveTest, WeighsByDistanceAndClampsWhereTheCurveIsZero) {
    // A tent that peaks at 1 in the middle and falls in straight lines to 0 at -1 and 1, so the
    // expected weights can be worked out by hand.
    CurveSO tent;
    tent.SetCurve(platform::AnimationCurve({platform::Keyframe(-1.0f, 0.0f, 1.0f, 1.0f),
                                            platform::Keyframe(0.0f, 1.0f, 1.0f, -1.0f),
                                            platform::Keyframe(1.0f, 0.0f, -1.0f, -1.0f)}));
    // With no curve there is no penalty, even 50 levels away.
    EXPECT_FLOAT_EQ(LootLevelCurve().GetDropWeightModifier(0, 50), 1.0f);

    const LootLevelCurve curve(&tent, -2, 4);  // widths count by their size
    EXPECT_FLOAT_EQ(curve.GetDropWeightModifier(10, 10), 1.0f);
    // Two levels below with a lower width of 2 reads the curve at -1, where it is 0.
    EXPECT_FLOAT_EQ(curve.GetDropWeightModifier(8, 10), 0.0f);
    // Two levels above with an upper width of 4 reads the curve at 0.5, halfway down the slope.
    EXPECT_FLOAT_EQ(curve.GetDropWeightModifier(12, 10), 0.5f);

    // Read at the level itself: at 0 the curve is 1, beyond 1 it is 0.
    ItemQuery query;
    curve.ClampQuery(&query, 2);  // a = 0 reads 1: no change; b = 6 reads 0
    EXPECT_EQ(query.MinLootLevel(), 0);
    EXPECT_EQ(query.MaxLootLevel(), 6);
    // Works on the range left by the previous call, 0 to 6, not on a fresh query.
    curve.ClampQuery(&query, 10);  // a = 8 reads 0: raised; b = 14 above the maximum: kept
    EXPECT_EQ(query.MinLootLevel(), 8);
    EXPECT_EQ(query.MaxLootLevel(), 6);
    // A null query must be accepted; there is nothing to check but that the call returns.
    curve.ClampQuery(nullptr, 10);
}
