#include "core/math/MinMax.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"

using namespace game;
using platform::Random;

TEST(MinMaxTest, ValuesAreClampedAndSampledWithinTheRange) {
    MinMax m(2.0f, 10.0f, 6.0f, 20.0f);
    EXPECT_EQ(m.GetValue(), 2.0f) << "starts at min";
    m.SetValue(9.0f);
    EXPECT_EQ(m.GetValue(), 6.0f);
    EXPECT_EQ(m.Sample(0.5f), 4.0f);
    EXPECT_EQ(m.Sample(-1.0f), 2.0f);
    EXPECT_EQ(m.SampleWithData(15.0f), 4.0f);
    EXPECT_EQ(m.SampleWithData(40.0f), 6.0f);
    EXPECT_EQ(m.SetPercentage(0.25f), 3.0f);
    EXPECT_EQ(m.GetPercentage(), 0.5f) << "current / max, not a share of the range";
    EXPECT_EQ(m.ToString(), "[MinMax: Value=3]");

    const MinMax copy = MinMax::Clone(m);
    EXPECT_EQ(copy.currentValue, 3.0f);
    EXPECT_EQ(copy.valueForMax, 20.0f);
}

TEST(MinMaxTest, EqualDrivingValuesGiveAStepInsteadOfNaN) {
    MinMax m(1.0f, 5.0f, 3.0f, 5.0f);
    EXPECT_EQ(m.SampleWithData(4.0f), 1.0f);
    EXPECT_EQ(m.SampleWithData(5.0f), 3.0f);
    EXPECT_EQ(m.SampleWithData(6.0f), 3.0f);
}

TEST(MinMaxTest, RandomValuesStayInTheRangeAndIntegersExcludeTheTop) {
    Random::ScopedSeed seed(7);
    MinMax m(1.0f, 0.0f, 3.0f, 1.0f);
    bool sawOne = false, sawTwo = false;
    for (int i = 0; i < 200; ++i) {
        const float f = m.SetWithRandomValue();
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
        const int n = m.SetWithRandomValueInt();
        EXPECT_TRUE(n == 1 || n == 2) << n;
        EXPECT_EQ(m.GetValue(), static_cast<float>(n));
        sawOne |= n == 1;
        sawTwo |= n == 2;
    }
    EXPECT_TRUE(sawOne && sawTwo);
    // trunc(1.5) = 1 lies below min and is clamped up to it, then truncated.
    MinMax fractional(1.5f, 0.0f, 2.5f, 1.0f);
    for (int i = 0; i < 20; ++i) {
        const int n = fractional.SetWithRandomValueInt();
        EXPECT_TRUE(n == 1 || n == 2) << n;
        EXPECT_GE(fractional.GetValue(), 1.5f);
    }
}

TEST(MinMaxTest, ReadsItsFieldsFromContent) {
    const auto json = nlohmann::json::parse(R"({"min": 1, "max": 4, "valueForMax": 2})");
    platform::ContentErrors errors;
    platform::JsonReader reader(json, "test.json", "", errors);
    MinMax m;
    m.Deserialize(reader);
    EXPECT_TRUE(reader.Finish());
    EXPECT_EQ(m.min, 1.0f);
    EXPECT_EQ(m.max, 4.0f);
    EXPECT_EQ(m.valueForMax, 2.0f);
    EXPECT_EQ(m.valueForMin, 0.0f);
}

TEST(MinMaxFloatTest, SettersClampToTheLimitsButTheConstructorDoesNot) {
    MinMaxFloat defaults;
    EXPECT_EQ(defaults.Min(), 0.75f);
    EXPECT_EQ(defaults.Max(), 1.25f);
    EXPECT_EQ(defaults.ToString(), "0.75,1.25");

    MinMaxFloat r(0.0f, 10.0f, -5.0f, 20.0f);
    EXPECT_EQ(r.Min(), -5.0f);
    EXPECT_EQ(r.Range(), 25.0f);
    r.SetMin(-1.0f);
    r.SetMax(12.0f);
    EXPECT_EQ(r.Min(), 0.0f);
    EXPECT_EQ(r.Max(), 10.0f);
    EXPECT_EQ(r.Get(0.3f), 3.0f);
    EXPECT_EQ(r.Get(2.0f), 10.0f);
    EXPECT_EQ(r.GetFast(2.0f), 20.0f);
}

TEST(MinMaxRandomTest, DrawsWithinItsBounds) {
    Random::ScopedSeed seed(3);
    const MinMaxRandom r(0.8f, 1.2f);
    for (int i = 0; i < 100; ++i) {
        const float v = r.GetRandom();
        EXPECT_GE(v, 0.8f);
        EXPECT_LE(v, 1.2f);
    }
}

TEST(IntervalRangeTest, DefaultsNeverFallInsideTheForbiddenMiddle) {
    Random::ScopedSeed seed(11);
    const IntervalRange range;
    int low = 0, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = range.GetRandomValue();
        EXPECT_TRUE((v >= -10.0f && v <= -5.0f) || (v >= 5.0f && v <= 10.0f)) << v;
        (v < 0 ? low : high)++;
    }
    EXPECT_GT(low, 800);
    EXPECT_GT(high, 800);
}

TEST(IntervalRangeTest, AnEmptyBandIsNeverChosenAndBandsWeighByLength) {
    Random::ScopedSeed seed(5);
    const IntervalRange noLow(-5.0f, 10.0f, -5.0f, 8.0f);
    const IntervalRange noHigh(-10.0f, 5.0f, -2.0f, 5.0f);
    const IntervalRange uneven(-1.0f, 13.0f, 0.0f, 4.0f);  // lengths 1 and 9
    int unevenLow = 0;
    for (int i = 0; i < 1000; ++i) {
        const float a = noLow.GetRandomValue();
        EXPECT_TRUE(a >= 8.0f && a <= 10.0f) << a;
        const float b = noHigh.GetRandomValue();
        EXPECT_TRUE(b >= -10.0f && b <= -2.0f) << b;
        unevenLow += uneven.GetRandomValue() <= 0.0f ? 1 : 0;
    }
    EXPECT_GT(unevenLow, 50);
    EXPECT_LT(unevenLow, 160);

    for (int i = 0; i < 100; ++i) {
        const float m = IntervalRange(-10, 10, -2, 3).GetRandomBetweenMinAndMax();
        EXPECT_TRUE(m >= -2.0f && m <= 3.0f) << m;
        const float g = IntervalRange::GetRandom(4.0f, 6.0f);
        EXPECT_TRUE(g >= 4.0f && g <= 6.0f) << g;
    }
}
