// Item ids: the fixed numbers the code relies on, and names that read back.
#include <gtest/gtest.h>

#include "items/definitions/ItemIds.h"

using namespace game;

// Walks every number below ITEM_IDS_COUNT, so a gap in the numbering or two ids sharing a name
// fails. The values just outside both ends must give an empty name.
TEST(ItemIdsTest, EveryNameParsesBackToItsValue) {
    for (int i = 0; i < ITEM_IDS_COUNT; ++i) {
        const auto id = static_cast<ItemIds>(i);
        ASSERT_FALSE(ItemIdsName(id).empty()) << i;
        EXPECT_EQ(ParseItemIds(ItemIdsName(id)), id) << i;
    }
    EXPECT_EQ(ToString(static_cast<ItemIds>(ITEM_IDS_COUNT)), "");
    EXPECT_EQ(ToString(static_cast<ItemIds>(-1)), "");
}

// Parsing is exact: wrong case, digits, empty text and surrounding spaces are all refused.
TEST(ItemIdsTest, ParseRefusesOtherSpellingsAndNumbers) {
    for (const char* text : {"hardcoin", "1", "", " HardCoin", "HardCoin "})
        EXPECT_FALSE(ParseItemIds(text).has_value()) << '"' << text << '"';
}

// Pins single numbers, because the round trip above would still pass if ids were renumbered
// consistently.
TEST(ItemIdsTest, NumbersTheCodeReliesOnAreFixed) {
    const std::pair<ItemIds, int> fixed[] = {
        {ItemIds::None, 0},          {ItemIds::HardCoin, 1},
        {ItemIds::LearningPoint, 2}, {ItemIds::GrilledMeat, 88},
        {ItemIds::UnarmedFist, 109}, {ItemIds::RawMeat, 193},
        {ItemIds::Nothing, 222},     {ItemIds::SkillPoint, 253},
        {ItemIds::TravelPoint, 259}, {ItemIds::TravelPointVehicle, 260},
        {ItemIds::Crocodile, 393},
    };
    for (const auto& [id, number] : fixed) {
        EXPECT_EQ(static_cast<int>(id), number) << ToString(id);
        EXPECT_EQ(ParseItemIds(ToString(id)), id);
    }
}
