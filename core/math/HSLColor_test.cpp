#include "core/math/HSLColor.h"

#include <gtest/gtest.h>

using namespace game;
using platform::Color;

TEST(HSLColorTest, ConvertsKnownColoursBothWays) {
    struct Case {
        Color rgb;
        float h, s, l;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 0.5f},
        {{0, 1, 0, 1}, 120, 1, 0.5f},
        {{0, 0, 1, 1}, 240, 1, 0.5f},
        {{1, 0, 1, 1}, 300, 1, 0.5f},  // r is the max and g < b: the hue wraps
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{0.75f, 0.25f, 0.25f, 1}, 0, 0.5f, 0.5f},
        {{0.2f, 0.4f, 0.9f, 1}, 222.857f, 0.7777778f, 0.55f},  // l above one half
    };
    for (const Case& c : cases) {
        const HSLColor hsl = HSLColor::FromRGBA(c.rgb);
        EXPECT_NEAR(hsl.h, c.h, 1e-3f);
        EXPECT_NEAR(hsl.s, c.s, 1e-5f);
        EXPECT_NEAR(hsl.l, c.l, 1e-5f);
        const Color back = hsl.ToRGBA();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
}

TEST(HSLColorTest, KeepsAlphaAndConvertsImplicitly) {
    const HSLColor hsl = Color(0, 0, 1, 0.25f);
    EXPECT_EQ(hsl.a, 0.25f);
    const Color c = HSLColor(120, 1, 0.25f);
    EXPECT_EQ(c, Color(0, 0.5f, 0, 1));
    EXPECT_EQ(HSLColor(480, 1, 0.5f).ToRGBA(), Color(0, 1, 0, 1)) << "hue wraps past 360";
}
