/*
 * Checks pixel order, edge handling and mip averaging of textures on images small enough to work
 * out by hand, then the same storage rules for volumes. Expected values are exact bytes, so a
 * change in rounding or colour space handling shows up as a failure.
 */
#include "platform/render/Texture.h"
#include "platform/render/Texture3D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

void ExpectPixel(Color32 actual, Color32 expected) {
    // These checks are not fatal, so one failure reports every channel that differs.
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

TEST(TextureTest, PixelsRunFromTheBottomRowAndClampAtTheEdges) {
    Texture texture(2, 2, ColorSpace::Linear);
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255),
        white(255, 255, 255, 255);
    // The list fills the bottom row with red and green, then the top row with blue and white.
    ASSERT_TRUE(texture.SetPixels({red, green, blue, white}));
    ExpectPixel(texture.GetPixel(1, 0), green);
    ExpectPixel(texture.GetPixel(0, 1), blue);
    // x = -3 clamps to 0 and y = 7 to 1, the top-left pixel.
    ExpectPixel(texture.GetPixel(-3, 7), blue);
    ExpectPixel(texture.SamplePoint(0.99f, 0.99f), white);
    // u = 1.5 clamps to the right column and v = -1 to the bottom row.
    ExpectPixel(texture.SamplePoint(1.5f, -1.0f), green);

    texture.SetPixel(2, 0, blue);  // outside: ignored
    ExpectPixel(texture.GetPixel(1, 0), green);
    EXPECT_FALSE(texture.SetPixels({red}));
    // The refused one-pixel list must not have touched the texture.
    ExpectPixel(texture.GetPixel(0, 0), red);
}

TEST(TextureTest, MipChainHalvesEachSideDownToOnePixel) {
    RenderTexture texture(8, 2, 0, ColorSpace::Linear, true);
    // The mipmap flag passed above is only recorded; no level is built until GenerateMips runs.
    EXPECT_EQ(texture.mipmapCount(), 1);
    texture.GenerateMips();
    ASSERT_EQ(texture.mipmapCount(), 4);
    // The short side reaches 1 first and stays there while the long side goes on halving.
    const int widths[] = {8, 4, 2, 1};
    const int heights[] = {2, 1, 1, 1};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(texture.MipWidth(level), widths[level]);
        EXPECT_EQ(texture.MipHeight(level), heights[level]);
        EXPECT_EQ(texture.GetPixels(level).size(),
                  static_cast<size_t>(widths[level] * heights[level]));
    }
}

TEST(TextureTest, LinearMipIsTheMeanOfItsBlock) {
    Texture texture(2, 2, ColorSpace::Linear);
    texture.SetPixels({{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 100, 0, 0}, {255, 100, 40, 0}});
    texture.GenerateMips();
    // (0 + 255 + 0 + 255) / 4 = 127.5 rounds to even; alpha 510 / 4.
    ExpectPixel(texture.GetPixel(0, 0, 1), {128, 50, 10, 128});
}

TEST(TextureTest, SrgbMipAveragesInLinearLight) {
    // Half black and half white is 0.5 in linear light, 0.7354 once encoded.
    Texture texture(2, 2, ColorSpace::sRGB);
    texture.SetPixels({{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}});
    texture.GenerateMips();
    // 0.7354 * 255 is about 187.5, stored as 188. Averaging the stored bytes directly would give
    // 128 instead.
    ExpectPixel(texture.GetPixel(0, 0, 1), {188, 188, 188, 255});
}

TEST(TextureTest, SingleRowMipAveragesAlongTheRow) {
    Texture texture(4, 1, ColorSpace::Linear);
    texture.SetPixels({{0, 0, 0, 255}, {100, 0, 0, 255}, {200, 0, 0, 255}, {40, 0, 0, 255}});
    texture.GenerateMips();
    ASSERT_EQ(texture.mipmapCount(), 3);
    // The single row is read twice, which leaves the mean unchanged: (0 + 100 + 0 + 100) / 4 = 50,
    // and likewise 120 for the other pair.
    ExpectPixel(texture.GetPixel(0, 0, 1), {50, 0, 0, 255});
    ExpectPixel(texture.GetPixel(1, 0, 1), {120, 0, 0, 255});
    // Level 2 is built from level 1, not from level 0: (50 + 120) / 2 = 85.
    ExpectPixel(texture.GetPixel(0, 0, 2), {85, 0, 0, 255});
}

TEST(TextureTest, SizeBelowOneBecomesOnePixel) {
    RenderTexture texture(0, -4);
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.height(), 1);
    EXPECT_EQ(texture.format(), RenderTextureFormat::ARGB32);
    EXPECT_EQ(texture.depth(), 0);
    texture.GenerateMips();
    // A 1 x 1 texture has nothing left to halve, so level 0 is its whole chain.
    EXPECT_EQ(texture.mipmapCount(), 1);
}

}  // namespace

TEST(Texture3DTest, TexelsRunXFirstAndAnAlphaVolumeKeepsOnlyAlpha) {
    struct Case {
        TextureFormat format;
        Color32 expected;
    };
    // The same colour goes through both formats: 0.2 * 255 = 51, 0.4 * 255 = 102, 1.5 clamps to
    // 255, and the alpha comes back as 128.
    for (const Case& c : {Case{TextureFormat::RGBA32, Color32(51, 102, 255, 128)},
                          Case{TextureFormat::Alpha8, Color32(0, 0, 0, 128)}}) {
        Texture3D volume(2, 3, 4, c.format, false);
        EXPECT_EQ(volume.mipmapCount(), 1);
        std::vector<Color> colors(2 * 3 * 4, Color::clear());
        // This is index 23 of 24, the far corner, so the clamped read at (9, 9, 9) below must find
        // the same texel.
        colors[1 + 2 * (2 + 3 * 3)] = Color(0.2f, 0.4f, 1.5f, 128.0f / 255.0f);
        ASSERT_TRUE(volume.SetPixels(colors));
        const Color32 texel = volume.GetPixel32(1, 2, 3);
        EXPECT_EQ(texel.r, c.expected.r);
        EXPECT_EQ(texel.g, c.expected.g);
        EXPECT_EQ(texel.b, c.expected.b);
        EXPECT_EQ(texel.a, c.expected.a);
        EXPECT_EQ(volume.GetPixel32(9, 9, 9).a, c.expected.a) << "clamped to the far corner";
        // The neighbour at index 22 stays clear; a mix-up in the axis order would not fill the
        // expected texel.
        EXPECT_EQ(volume.GetPixel32(0, 2, 3).a, 0);
        EXPECT_FALSE(volume.SetPixels(std::vector<Color>(5))) << "wrong length";
        EXPECT_EQ(volume.GetPixel32(1, 2, 3).a, c.expected.a);
    }
    EXPECT_EQ(Texture3D(64, 64, 64, TextureFormat::Alpha8, true).mipmapCount(), 7);
}
