/*
 * Covers hex parsing and printing, byte conversion, HSV and colour arithmetic. Float colours are
 * compared through the approximate operator==, and text results through their bytes, because hex
 * text keeps only 8 bits per component. The cases centre on limits: clamping, half-way rounding,
 * NaN and hues at the wrap point.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/math/MathTesting.h"

using namespace platform;

namespace {

// The loops set SCOPED_TRACE before calling this, so a failure reported from here still names its
// case.
void ExpectBytes(Color32 c, int r, int g, int b, int a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

}  // namespace

TEST(ColorTest, HtmlStringsParseInEveryForm) {
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    // Short forms double each digit: 8 becomes 0x88, or 136, and c becomes 0xCC, or 204. In the
    // long form, 80 is 128.
    const Case cases[] = {
        {"#FF8000", 255, 128, 0, 255}, {"#ff800080", 255, 128, 0, 128},
        {"#F80", 255, 136, 0, 255},    {"#f80c", 255, 136, 0, 204},
        {"#00000000", 0, 0, 0, 0},     {"#aBcDeF", 171, 205, 239, 255},
    };
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        SCOPED_TRACE(c.text);
        ExpectBytes(Color32(color), c.r, c.g, c.b, c.a);
    }
}

TEST(ColorTest, MalformedHtmlStringsAreRejectedAndLeaveTheColour) {
    // Covers wrong lengths, a missing or doubled '#', stray spaces and characters that are not hex
    // digits.
    const char* bad[] = {"",        "#",       "FF8000",   "#FF800",   "#FF80000", "#FF8000000",
                         "#GG0000", "#FF 000", " #FF8000", "#FF8000 ", "##FF800",  "#-12345"};
    for (const char* text : bad) {
        // Cyan acts as a marker: if parsing wrote anything before failing, the comparison below
        // would show it.
        Color color = Color::cyan();
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << '"' << text << '"';
        EXPECT_EQ(color, Color::cyan()) << text;
    }
}

TEST(ColorTest, HtmlStringsRoundTrip) {
    const Color colors[] = {Color::white(), Color::clear(), Color::yellow(),
                            Color(0.2f, 0.4f, 0.6f, 0.8f), Color(1.0f, 0.5f, 0.0f, 1.0f)};
    for (const Color& c : colors) {
        const std::string rgba = ColorUtility::ToHtmlStringRGBA(c);
        Color parsed;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + rgba, parsed)) << rgba;
        const Color32 expected = c, actual = parsed;
        SCOPED_TRACE(rgba);
        ExpectBytes(actual, expected.r, expected.g, expected.b, expected.a);
    }
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1.0f, 0.5f, 0.0f, 0.0f)), "FF800000");
    // 2 clamps to FF, -1 clamps to 00, and 0.2 * 255 is 51, which is 33 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2.0f, -1.0f, 0.2f)), "FF0033");
}

TEST(ColorTest, Color32ConversionClampsAndRoundsHalvesToEven) {
    // 0.5 is 127.5 steps: the even neighbour, 128.
    ExpectBytes(Color32(Color(0.5f, 1.5f, -1.0f, 1.0f)), 128, 255, 0, 255);
    // 0.25 gives 63.75 and rounds up to 64; 0.75 gives 191.25 and rounds down to 191.
    ExpectBytes(Color32(Color(0.25f, 0.75f, 0.2f, 0.0f)), 64, 191, 51, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectBytes(Color32(Color(nan, 0, 0, 0)), 0, 0, 0, 0);
    const Color back = Color32(255, 0, 51, 128);
    EXPECT_EQ(back, Color(1.0f, 0.0f, 0.2f, 128.0f / 255.0f));
}

TEST(ColorTest, HsvConversionsRoundTripAndHitKnownColours) {
    float h, s, v;
    Color::RGBToHSV(Color::red(), h, s, v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    Color::RGBToHSV(Color::gray(), h, s, v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    EXPECT_FLOAT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green());
    EXPECT_EQ(Color::HSVToRGB(2.0f / 3.0f, 1, 1), Color::blue());
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red());
    // Subtracting the floor of -1 rounds to exactly 1.0f, which must fall back to hue 0 rather
    // than select a seventh sextant.
    EXPECT_EQ(Color::HSVToRGB(-1e-9f, 1, 1), Color::red());
    // With zero saturation the hue is ignored and value fills all three components.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 0, 0.25f), Color(0.25f, 0.25f, 0.25f));

    const Color colors[] = {Color::yellow(),         Color::magenta(),
                            Color::cyan(),           Color(0.2f, 0.7f, 0.4f),
                            Color(0.9f, 0.1f, 0.5f), Color(0.3f, 0.3f, 0.8f)};
    for (const Color& c : colors) {
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << ::testing::PrintToString(c);
    }
}

TEST(ColorTest, ArithmeticLerpAndApproximateEquality) {
    const Color a(0.2f, 0.4f, 0.6f, 1.0f), b(0.6f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.4f, 0.2f, 0.8f, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, 5.0f), b);
    EXPECT_EQ(Color::Lerp(a, b, -5.0f), a);
    EXPECT_EQ(a + b, Color(0.8f, 0.4f, 1.6f, 1.0f));
    EXPECT_EQ(a * b, Color(0.12f, 0.0f, 0.6f, 0.0f));
    // Arithmetic does not clamp, so alpha reaches 2 here.
    EXPECT_EQ(a * 2.0f, Color(0.4f, 0.8f, 1.2f, 2.0f));
    // The squared difference is about 2.5e-11, under the limit of roughly 1e-10; the next line's
    // 4e-10 is over it.
    EXPECT_EQ(a, Color(0.2f, 0.4f, 0.6f, 1.000005f));
    EXPECT_NE(a, Color(0.2f, 0.4f, 0.6f, 1.00002f));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
}
