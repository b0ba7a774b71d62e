#include "core/math/ArrayRandomIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/math/Random.h"

using namespace game;
using platform::Random;

namespace {

// Draws one full cycle.
std::vector<int> DrawCycle(ArrayRandomIndex& r) {
    std::vector<int> cycle;
    for (int i = 0; i < r.Lenght(); ++i)
        cycle.push_back(r.GetRandomNoDuplicate());
    return cycle;
}

bool IsPermutation(std::vector<int> cycle, int n) {
    std::sort(cycle.begin(), cycle.end());
    for (int i = 0; i < n; ++i) {
        if (cycle[static_cast<size_t>(i)] != i)
            return false;
    }
    return static_cast<int>(cycle.size()) == n;
}

}  // namespace

TEST(ArrayRandomIndexTest, EveryCycleStartsWithThePinnedIndexAndHoldsEachOnce) {
    Random::ScopedSeed seed(42);
    ArrayRandomIndex r(4, 2);
    std::set<std::vector<int>> orders;
    for (int c = 0; c < 30; ++c) {
        const auto cycle = DrawCycle(r);
        EXPECT_EQ(cycle[0], 2);
        EXPECT_TRUE(IsPermutation(cycle, 4));
        orders.insert(cycle);
    }
    EXPECT_GT(orders.size(), 3u) << "the rest of each cycle is shuffled";
}

TEST(ArrayRandomIndexTest, WithoutAPinEveryIndexLeadsSomeCycle) {
    Random::ScopedSeed seed(9);
    ArrayRandomIndex r(5);
    std::set<int> leaders;
    for (int c = 0; c < 60; ++c) {
        const auto cycle = DrawCycle(r);
        EXPECT_TRUE(IsPermutation(cycle, 5));
        leaders.insert(cycle[0]);
    }
    EXPECT_EQ(leaders.size(), 5u);
}

TEST(ArrayRandomIndexTest, SkippingTheShuffleAndIgnoringThePin) {
    ArrayRandomIndex r(4, 2);
    r.NewCycle(true);
    EXPECT_EQ(r.Indices(), (std::vector<int>{2, 1, 0, 3})) << "the pin swaps with position 0";
    r.NewCycle(true, true);
    EXPECT_EQ(r.Indices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(r.GetRandomNoDuplicate(true), 0);
}

TEST(ArrayRandomIndexTest, EmptyAndOutOfRangePinsAreHarmless) {
    ArrayRandomIndex empty(0);
    EXPECT_EQ(empty.GetRandomNoDuplicate(), 0);
    EXPECT_EQ(empty.GetRandomNoDuplicate(), 0);
    EXPECT_EQ(empty.Lenght(), 0);

    Random::ScopedSeed seed(1);
    ArrayRandomIndex beyond(3, 7);
    EXPECT_TRUE(IsPermutation(DrawCycle(beyond), 3));
}
