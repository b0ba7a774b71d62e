#include "core/math/PeltoMaths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

TEST(PeltoMathsTest, SignedAngleIsNegativeForATurnFromXTowardsZ) {
    EXPECT_NEAR(PeltoMaths::GetSignedAngle({1, 0, 0}, {0, 0, 1}), -90.0f, 1e-4f);
    EXPECT_NEAR(PeltoMaths::GetSignedAngle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(PeltoMaths::GetSignedAngle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(PeltoMaths::GetSignedAngle({0, 0, 0}, {1, 2, 3}), 0.0f);
    // Parallel vectors whose cosine may round past 1 must not give NaN.
    for (float k : {2.0f, 3.0f, 7.0f, 13.0f}) {
        const float angle =
            PeltoMaths::GetSignedAngle({0.1f, 0.3f, 0.7f}, {0.1f * k, 0.3f * k, 0.7f * k});
        EXPECT_FALSE(std::isnan(angle)) << k;
        EXPECT_NEAR(angle, 0.0f, 0.05f) << k;
    }
}

TEST(PeltoMathsTest, SignedAngleAboutUpIgnoresTheUpComponents) {
    // Steep vectors whose flat parts are a quarter turn apart.
    EXPECT_NEAR(PeltoMaths::GetSignedAngle({0, 1, 0}, {1, 5, 0}, {0, -3, 1}), -90.0f, 1e-3f);
    // _up is not normalised: a long up removes four times its part, so (1, 1, 0)
    // becomes (1, -3, 0), 71.57 degrees from x, instead of being flattened.
    EXPECT_NEAR(PeltoMaths::GetSignedAngle({0, 2, 0}, {1, 1, 0}, {1, 0, 0}), 71.565051f, 1e-3f);
}

TEST(PeltoMathsTest, AngleSignedFollowsTheAxisAndConeExcludesItsEdge) {
    EXPECT_NEAR(PeltoMaths::AngleSigned({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(PeltoMaths::AngleSigned({0, 0, 1}, {1, 0, 0}, {0, -1, 0}), -90.0f, 1e-4f);

    const Vector3 origin(1, 0, 1);
    EXPECT_TRUE(PeltoMaths::IsWithinTheCone(origin, {0, 0, 1}, 90.0f, {1.5f, 0, 3}));
    EXPECT_FALSE(PeltoMaths::IsWithinTheCone(origin, {0, 0, 1}, 90.0f, {4, 0, 1.5f}));
    EXPECT_TRUE(PeltoMaths::IsWithinTheCone(origin, {0, 0, 1}, -90.0f, {1.5f, 0, 3}))
        << "the opening counts by its size";
    EXPECT_FALSE(PeltoMaths::IsWithinTheCone(origin, {0, 0, 1}, 0.0f, {1, 0, 5}))
        << "a zero opening holds nothing, not even straight ahead";
}

TEST(PeltoMathsTest, ProjectionsRotationsAndFieldOfView) {
    EXPECT_EQ(PeltoMaths::VectorProjectionOverPlane({1, 2, 3}, {0, 1, 0}), Vector3(1, 0, 3));
    const Vector3 p = PeltoMaths::RotatePointAroundAxis({1, 0, 1}, {0, 1, 0}, 90.0f, {1, 0, 2});
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    EXPECT_NEAR(PeltoMaths::GetFovXRad(1.0f, 90.0f), 1.5707964f, 1e-5f);
    EXPECT_NEAR(PeltoMaths::GetFovXRad(2.0f, 60.0f), 2.0f * std::atan(std::tan(0.5235988f) * 2.0f),
                1e-5f);
}

TEST(PeltoMathsTest, ModWrapsNegativesAndSurvivesZeroAndMinusOne) {
    struct Case {
        int a, b, expected;
    };
    const Case cases[] = {
        {-1, 3, 2}, {7, 3, 1},        {-7, 3, 2},   {6, 3, 0}, {7, 0, 7},
        {5, -1, 0}, {INT_MIN, -1, 0}, {-1, -3, -4},  // negative remainders take b, whatever its
                                                     // sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeltoMaths::Mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    EXPECT_EQ(PeltoMaths::Max(INT64_C(1) << 40, 3), INT64_C(1) << 40);
    EXPECT_EQ(PeltoMaths::Min(-(INT64_C(1) << 40), 3), -(INT64_C(1) << 40));
}

TEST(PeltoMathsTest, NLargestAndSmallestKeepSlotOrder) {
    const std::vector<float> values = {3, 1, 4, 1, 5};
    EXPECT_EQ(PeltoMaths::GetNMaxValues(values, 2), (std::vector<float>{5, 4}));
    EXPECT_EQ(PeltoMaths::GetNMaxValues(values, 3), (std::vector<float>{3, 5, 4}));
    // Slots start as 3, 1; the second 1 replaces the 3, the largest kept value.
    EXPECT_EQ(PeltoMaths::GetNMinValues(values, 2), (std::vector<float>{1, 1}));
    EXPECT_EQ(PeltoMaths::GetNMinValues(std::vector<float>{5, 4, 9, 2}, 2),
              (std::vector<float>{2, 4}));
    EXPECT_EQ(PeltoMaths::GetNMaxValues(values, 5), values);
}

TEST(PeltoMathsTest, NValuesLogForZeroOrTooManyRequested) {
    const std::vector<float> values = {3, 1};
    for (auto get : {&PeltoMaths::GetNMaxValues, &PeltoMaths::GetNMinValues}) {
        LogCapture log;
        EXPECT_TRUE(get(values, 0).empty());
        EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Trying to return a 0 value"));
        EXPECT_TRUE(get(values, -2).empty()) << "a negative count is refused like zero";
        EXPECT_EQ(get(values, 3), values);
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Trying to return a more values than the lenght of the "
                                 "array. Returnign whole array"));
        EXPECT_EQ(log.Count(LogType::Error), 3u);
    }
}
