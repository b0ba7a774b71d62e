#include "platform/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/math/MathTesting.h"

using namespace platform;

namespace {

// Red at 0, green at 0.5, blue at 1; alpha 1 at 0.2 and 0 at 0.6.
Gradient ThreeColours(GradientMode mode) {
    Gradient g;
    // Given out of order, to show the keys are sorted.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
              {{0.0f, 0.6f}, {1.0f, 0.2f}});
    g.SetMode(mode);
    return g;
}

::testing::AssertionResult NearColor(Color actual, Color expected) {
    const float tolerance = 1e-5f;
    const Color d = actual - expected;
    if (std::fabs(d.r) <= tolerance && std::fabs(d.g) <= tolerance && std::fabs(d.b) <= tolerance &&
        std::fabs(d.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

}  // namespace

TEST(GradientTest, ADefaultGradientIsOpaqueWhite) {
    const Gradient g;
    EXPECT_TRUE(NearColor(g.Evaluate(0.3f), Color::white()));
    EXPECT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.alphaKeys().size(), 2u);
}

TEST(GradientTest, ColoursAndAlphasEvaluateApartInBothModes) {
    struct Case {
        GradientMode mode;
        float time;
        Color expected;
    };
    const Case cases[] = {
        // Blend: linear between the keys around the time, end values beyond.
        {GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 0.25f, {0.5f, 0.5f, 0, 0.875f}},
        {GradientMode::Blend, 0.4f, {0.2f, 0.8f, 0, 0.5f}},
        {GradientMode::Blend, 0.75f, {0, 0.5f, 0.5f, 0}},
        {GradientMode::Blend, 1.0f, {0, 0, 1, 0}},
        // Fixed: the first key at or after the time.
        {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Fixed, 0.25f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.5f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.1f, {0, 1, 0, 1}},
        {GradientMode::Fixed, 0.51f, {0, 0, 1, 0}},
        // Times outside [0, 1] and NaN are clamped.
        {GradientMode::Blend, -3.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 7.0f, {0, 0, 1, 0}},
        {GradientMode::Blend, std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.time);
        EXPECT_TRUE(NearColor(ThreeColours(c.mode).Evaluate(c.time), c.expected));
    }
}

TEST(GradientTest, KeysAreClampedAndMissingListsFallBackToOpaqueWhite) {
    Gradient g;
    g.SetKeys({{Color::red(), -1.0f}, {Color::blue(), 5.0f}}, {});
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_FLOAT_EQ(g.colorKeys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(g.colorKeys()[1].time, 1.0f);
    EXPECT_TRUE(NearColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}));

    g.SetKeys({}, {{0.25f, std::numeric_limits<float>::infinity()}});
    EXPECT_FLOAT_EQ(g.alphaKeys()[0].time, 0.0f);
    EXPECT_TRUE(NearColor(g.Evaluate(0.9f), {1, 1, 1, 0.25f}));
}
