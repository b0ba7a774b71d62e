#include "items/loot/LootOptions.h"

#include <gtest/gtest.h>

#include <vector>

#include "items/loot/LootTableSO.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using Rolls = LootOptions::RollsWeightedData;

std::vector<int> Draw(LootOptions& options, int count) {
    std::vector<int> rolls;
    for (int i = 0; i < count; ++i)
        rolls.push_back(options.GetRolls());
    return rolls;
}

TEST(LootOptionsTest, UsabilityFollowsTheFixedSlotsTheTableAndTheRolls) {
    LootTableSO table;
    struct Case {
        const char* name;
        bool useFixed;
        bool hasFixedSlot;
        bool hasTable;
        std::vector<Rolls> rolls;
        bool fixed, hasRolls, lootTable;
    } cases[] = {
        {"nothing", false, false, false, {}, false, false, false},
        {"fixed flag without slots", true, false, false, {}, false, false, false},
        {"slots without the flag", false, true, false, {}, false, false, false},
        {"fixed slots", true, true, false, {}, true, false, false},
        {"table without rolls", false, false, true, {}, false, false, false},
        {"table with zero-roll entry", false, false, true, {Rolls(0, 1.0f)}, false, false, false},
        {"table with weightless entry", false, false, true, {Rolls(2, 0.0f)}, false, false, false},
        {"rolls without table", false, false, false, {Rolls(2, 1.0f)}, false, true, false},
        {"table and rolls",
         false,
         false,
         true,
         {Rolls(0, 1.0f), Rolls(2, 1.0f)},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LootOptions options;
        options.m_useFixedItems = c.useFixed;
        if (c.hasFixedSlot)
            options.FixedItems().push_back(std::make_unique<InventorySlot>());
        options.SetLootTable(c.hasTable ? &table : nullptr);
        options.SetWeightedRolls(c.rolls);
        EXPECT_EQ(options.CanUseFixedItems(), c.fixed);
        EXPECT_EQ(options.HasRolls(), c.hasRolls);
        EXPECT_EQ(options.CanUseLootTable(), c.lootTable);
        EXPECT_EQ(options.CanBeUsed(), c.fixed || c.lootTable);
    }
}

TEST(LootOptionsTest, RollsFallBackToTheFixedNumberWhenTheDrawGivesNone) {
    LootOptions options;
    options.m_rollsDeprecatedUseWeightedRolls = 4;
    EXPECT_EQ(options.GetRolls(), 4);  // no entries at all
    options.SetWeightedRolls({Rolls(0, 1.0f)});
    EXPECT_EQ(Draw(options, 3), (std::vector<int>{4, 4, 4}));
    options.SetWeightedRolls({Rolls(3, 1.0f)});
    EXPECT_EQ(Draw(options, 3), (std::vector<int>{3, 3, 3}));
}

TEST(LootOptionsTest, DrawsDriftWithTheReductionAndRefillOnceNothingIsLeft) {
    LootOptions options;
    // Each draw empties its entry, so every pair of draws takes both entries.
    options.SetWeightedRolls({Rolls(1, 1.0f, 1.0f), Rolls(5, 1.0f, 1.0f)});
    platform::Random::ScopedSeed seed(7);
    const std::vector<int> rolls = Draw(options, 6);
    for (size_t i = 0; i < rolls.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_NE(rolls[i], rolls[i + 1]);
        EXPECT_EQ(rolls[i] + rolls[i + 1], 6);
    }
}

TEST(LootOptionsTest, SeededDrawsAreReproducible) {
    LootOptions options;
    options.SetWeightedRolls({Rolls(1, 1.0f), Rolls(2, 2.0f), Rolls(3, 3.0f)});
    auto run = [&] {
        LootOptions fresh = options;
        platform::Random::ScopedSeed seed(99);
        return Draw(fresh, 30);
    };
    const std::vector<int> first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 30);
}

TEST(LootOptionsTest, ACopyHasItsOwnSlotsAndAFreshPicker) {
    LootOptions original;
    original.SetWeightedRolls({Rolls(1, 1.0f, 1.0f), Rolls(2, 1.0f, 1.0f)});
    original.m_useFixedItems = true;
    original.FixedItems().push_back(std::make_unique<InventorySlot>(InventorySlotType::All, nullptr,
                                                                    3, Rarity::R1, 1.0f, nullptr));
    original.FixedItems().push_back(nullptr);
    const int firstDraw = original.GetRolls();

    LootOptions copy = original;
    // The original's picker has the drawn entry at weight 0; the copy's
    // starts afresh over its own entries, so both entries are drawable.
    std::vector<int> seen;
    for (int i = 0; i < 2; ++i)
        seen.push_back(copy.GetRolls());
    EXPECT_EQ(seen[0] + seen[1], 3);
    EXPECT_EQ(original.GetRolls(), 3 - firstDraw);

    ASSERT_EQ(copy.FixedItems().size(), 2u);
    EXPECT_EQ(copy.FixedItems()[1], nullptr);
    copy.FixedItems()[0]->SetQuantity(9);
    EXPECT_EQ(original.FixedItems()[0]->Quantity(), 3);

    // Assigning over a used record replaces its entries and restarts its picker.
    original = LootOptions();
    EXPECT_EQ(original.GetRolls(), 0);
}

TEST(LootOptionsTest, ToStringNamesTheTableTheRollsAndTheChecks) {
    LootOptions options;
    options.m_rollsDeprecatedUseWeightedRolls = 2;
    EXPECT_EQ(options.ToString(),
              "m_lootTable: None, m_rollsDeprecatedUseWeightedRolls: 2, m_useFixedItems: False "
              "CanUseFixedItems(): False CanUseLootTable(): False");
}

}  // namespace
}  // namespace game
