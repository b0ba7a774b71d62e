#include "core/math/KQZ_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace game;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

TEST(KQZ_MathTest, FibonacciStartsAtOneAndWrapsAt32Bits) {
    const int expected[] = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55};
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(KQZ_Math::GetFibonacci(i), expected[i]) << i;
    EXPECT_EQ(KQZ_Math::GetFibonacci(-3), 0);
    EXPECT_EQ(KQZ_Math::GetFibonacci(46), 1836311903);
    EXPECT_EQ(KQZ_Math::GetFibonacci(47), -1323752223) << "F(47) wraps";
}

TEST(KQZ_MathTest, PhyllotaxisPlacesSeedsOnTheSpiral) {
    const Vector2 p = KQZ_Math::CalculatePhyllotaxis(90.0f, 2.0f, 4);
    // Radius 2 * sqrt(4) = 4, at 360 degrees.
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    const auto path = KQZ_Math::CalculatePhyllotaxisPath(137.5f, 1.0f, 3, 6);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[2], KQZ_Math::CalculatePhyllotaxis(137.5f, 1.0f, 5));
    EXPECT_TRUE(KQZ_Math::CalculatePhyllotaxisPath(137.5f, 1.0f, 6, 6).empty());
    EXPECT_TRUE(KQZ_Math::CalculatePhyllotaxisPath(137.5f, 1.0f, 6, 2).empty());
}

TEST(KQZ_MathTest, NaNGuards) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(KQZ_Math::NaNToZero(nan), 0.0f);
    EXPECT_EQ(KQZ_Math::NaNToZero(2.5f), 2.5f);
    EXPECT_EQ(KQZ_Math::NaNToEpsilon(nan), std::numeric_limits<float>::denorm_min());
    float n = nan;
    EXPECT_TRUE(KQZ_Math::SetNaNToZero(n));
    EXPECT_EQ(n, 0.0f);
    EXPECT_FALSE(KQZ_Math::SetNaNToZero(n));
    EXPECT_TRUE(KQZ_Math::IsEven(-4));
    EXPECT_FALSE(KQZ_Math::IsEven(-3));
}

TEST(KQZ_MathTest, WeightedIndexCountsAnEqualRunningTotal) {
    const std::vector<float> weights = {1, 0, 3};
    struct Case {
        float random;
        int expected;
    };
    const Case cases[] = {{0.0f, 0}, {0.25f, 0}, {0.26f, 2}, {1.0f, 2}, {2.0f, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(KQZ_Math::WeightedRandomIndex(weights, c.random), c.expected) << c.random;
    EXPECT_EQ(KQZ_Math::WeightedRandomIndex(std::vector<float>{0, 0}, 0.5f), 0);
    EXPECT_EQ(KQZ_Math::WeightedRandomIndex(std::vector<float>{}, 0.5f), -1);
}

TEST(KQZ_MathTest, NormalizeDividesBySumAndZeroSumGivesZeros) {
    EXPECT_EQ(KQZ_Math::Normalize(std::vector<float>{1, 3}), (std::vector<float>{0.25f, 0.75f}));
    std::vector<float> buffer = {9, 9, 9, 9};
    KQZ_Math::Normalize(std::vector<float>{0, 0}, buffer);
    EXPECT_EQ(buffer, (std::vector<float>{0, 0}));
}

TEST(KQZ_MathTest, CheapDistanceIsTheMeanSquaredDifference) {
    EXPECT_EQ(KQZ_Math::DistanceCheap(Vector2(0, 0), Vector2(2, 2)), 4.0f);
    EXPECT_EQ(KQZ_Math::DistanceCheap(Vector3(0, 0, 0), Vector3(1, 2, 2)), 3.0f);
    EXPECT_EQ(KQZ_Math::DistanceCheap(Vector4(0, 0, 0, 0), Vector4(1, 1, 1, 1)), 1.0f);
}
