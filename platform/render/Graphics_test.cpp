/*
 * Checks the pixels that Graphics writes and the instanced draws it records. The atlas tests share
 * a fixture whose 8 x 8 target starts grey, so a pixel that is still grey was not written. They
 * set optional colour adjustments and then go through one Draw helper, which packs the rect, mask
 * and blend switch into a material. The instanced test works on Engine frames instead, because
 * recorded draws belong to the frame in which they were made.
 */
#include "platform/render/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/time/Engine.h"

using namespace platform;

namespace {

void ExpectPixel(Color32 actual, Color32 expected, const char* where = "") {
    EXPECT_EQ(actual.r, expected.r) << where;
    EXPECT_EQ(actual.g, expected.g) << where;
    EXPECT_EQ(actual.b, expected.b) << where;
    EXPECT_EQ(actual.a, expected.a) << where;
}

// Linear like the atlas, so source and target share one colour space.
std::shared_ptr<Texture> Solid(int size, Color32 colour) {
    auto texture = std::make_shared<Texture>(size, size, ColorSpace::Linear);
    texture->Fill(colour);
    return texture;
}

// Mask pixel covering fully, in the given channel step (0 skin, 1 A ... 5 E).
Color32 MaskChannel(int step) {
    // 51 is a fifth of 255, so steps 0 to 5 spread evenly over the red byte: step 2 gives 102 and
    // step 5 gives 255. Alpha holds the coverage, here full.
    return Color32(static_cast<std::uint8_t>(step * 51), 0, 0, 255);
}

constexpr Color32 kGrey(10, 10, 10, 255);

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() : atlas(8, 8, 0, ColorSpace::Linear) { Graphics::Clear(atlas, Color32(kGrey)); }

    // The rect's x and y place the square's lower left corner as fractions of the atlas, and z
    // divides the atlas side to give the square's side. On 8 pixels, (0.5, 0.25, 2) starts at (4,
    // 2) and is 4 wide. A null mask covers the whole square.
    void Draw(const Texture* source, Vector4 rect, std::shared_ptr<Texture> mask, bool recolour) {
        Material blit("Blit");
        blit.SetVector("_TextureOffsetAndScale", rect);
        blit.SetTexture("_MaskTex", std::move(mask));
        blit.SetFloat("_Blend", recolour ? 1.0f : 0.0f);
        for (const auto& [name, adjust] : adjustments)
            blit.SetVector(name, adjust);
        Graphics::BlitMaskedPart(source, atlas, blit);
    }

    RenderTexture atlas;
    // Names are kept as bare pointers, so they must outlive the Draw call; the string literals
    // used here do.
    std::vector<std::pair<const char*, Vector4>> adjustments;
};

TEST_F(GraphicsTest, PartFillsOnlyItsSquareScaledFromTheSource) {
    // A 2 x 2 source into the 4 x 4 square at (0.5, 0.25) of an 8 x 8 atlas.
    Texture source(2, 2, ColorSpace::Linear);
    const Color32 a(255, 0, 0, 255), b(0, 255, 0, 255), c(0, 0, 255, 255), d(9, 9, 9, 9);
    // Pixels run row by row from the bottom: a and b are the lower row, c and d the upper one.
    source.SetPixels({a, b, c, d});
    Draw(&source, {0.5f, 0.25f, 2.0f, 0.0f}, nullptr, false);

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color32 expected = kGrey;
            if (x >= 4 && y >= 2 && y < 6) {
                // Each source pixel is stretched to 2 x 2 atlas pixels, so the colour changes at x
                // = 6 and y = 4, halfway through the square that starts at (4, 2).
                const bool right = x >= 6, top = y >= 4;
                expected = top ? (right ? d : c) : (right ? b : a);
            }
            ExpectPixel(atlas.GetPixel(x, y), expected,
                        ("pixel " + std::to_string(x) + "," + std::to_string(y)).c_str());
        }
    }
}

TEST_F(GraphicsTest, MasksDecideWhichOfTwoOverlappingPartsWritesEachPixel) {
    // Body over the whole atlas, legs over its top-right quarter; in the
    // overlap the body's mask gives up the right column, the legs' mask the
    // left one, so each pixel there is written by exactly one part.
    auto bodyMask = std::make_shared<Texture>(8, 8, ColorSpace::Linear);
    bodyMask->Fill(MaskChannel(0));
    // Alpha 0 means no coverage. The body's mask matches the atlas pixel for pixel, so this frees
    // column 7 in rows 4 to 7, the right edge of the overlap.
    for (int y = 4; y < 8; ++y)
        bodyMask->SetPixel(7, y, Color32(0, 0, 0, 0));
    auto legsMask = std::make_shared<Texture>(4, 4, ColorSpace::Linear);
    legsMask->Fill(Color32(0, 0, 0, 0));
    // The legs' mask spans only the legs' square, so its column 3 lands on atlas column 4 + 3 = 7,
    // just where the body left off.
    for (int y = 0; y < 4; ++y)
        legsMask->SetPixel(3, y, MaskChannel(0));

    const Color32 body(200, 0, 0, 255), legs(0, 0, 200, 255);
    Draw(Solid(8, body).get(), {0, 0, 1, 0}, bodyMask, false);
    Draw(Solid(4, legs).get(), {0.5f, 0.5f, 2, 0}, legsMask, false);

    ExpectPixel(atlas.GetPixel(0, 0), body);
    // The legs are drawn second, yet (6, 6) must keep the body's colour because their mask is
    // empty there. (7, 6) shows the opposite case, and (7, 3) lies just below the overlap.
    ExpectPixel(atlas.GetPixel(6, 6), body);
    ExpectPixel(atlas.GetPixel(7, 6), legs);
    ExpectPixel(atlas.GetPixel(7, 3), body);
}

TEST_F(GraphicsTest, EachMaskChannelGetsItsOwnAdjustment) {
    // Six source pixels of pure red, one per channel; each channel turns the
    // hue to its own colour at full saturation and tint.
    adjustments = {{"_HSLAAdjustSkin", {0.0f, 1, 0, 1}},          // stays red
                   {"_HSLAAdjustA", {120.0f / 360.0f, 1, 0, 1}},  // green
                   {"_HSLAAdjustB", {240.0f / 360.0f, 1, 0, 1}},  // blue
                   {"_HSLAAdjustC", {120.0f / 360.0f, 1, 0.25f, 1}},
                   {"_HSLAAdjustD", {120.0f / 360.0f, 1, 0, 0.5f}},
                   {"_HSLAAdjustE", {0.0f, 0, 0, 1}}};  // grey of the same lightness
    // Source and mask both span the whole atlas at its own size, so mask pixel (step, 0) governs
    // atlas pixel (step, 0).
    auto mask = std::make_shared<Texture>(8, 8, ColorSpace::Linear);
    mask->Fill(Color32(0, 0, 0, 0));
    for (int step = 0; step < 6; ++step)
        mask->SetPixel(step, 0, MaskChannel(step));
    Draw(Solid(8, {255, 0, 0, 255}).get(), {0, 0, 1, 0}, mask, true);

    // Worked out from pure red, whose lightness is 0.5. For C, lightness 0.75 at full saturation
    // leaves a spread of 0.5 between the channels, so green is 1.0 and the others 0.5, or 128. D's
    // tint of 0.5 averages (1, 0, 0) with (0, 1, 0). E has no saturation, so all three channels
    // equal the lightness, 0.5.
    const Color32 expected[] = {
        {255, 0, 0, 255},     {0, 255, 0, 255},
        {0, 0, 255, 255},     {128, 255, 128, 255},  // lightness 0.5 + 0.25
        {128, 128, 0, 255},                          // half way from red to green
        {128, 128, 128, 255},
    };
    for (int step = 0; step < 6; ++step)
        ExpectPixel(atlas.GetPixel(step, 0), expected[step],
                    ("channel " + std::to_string(step)).c_str());
    ExpectPixel(atlas.GetPixel(0, 1), kGrey, "unmasked");
}

TEST_F(GraphicsTest, NormalPassCopiesWithoutRecolouringAndPartialCoverageMixes) {
    // Half a turn of hue would make the colour visibly different if it were applied, so an
    // unchanged normal proves that a blend of 0 skips the adjustments.
    adjustments = {{"_HSLAAdjustSkin", {0.5f, 1, 0, 1}}};
    // A single mask pixel stretches over the whole square and gives it uniform coverage.
    auto mask = std::make_shared<Texture>(1, 1, ColorSpace::Linear);
    mask->Fill(Color32(0, 0, 0, 255));
    const Color32 normal(128, 128, 255, 255);
    Draw(Solid(2, normal).get(), {0, 0, 1, 0}, mask, false);
    ExpectPixel(atlas.GetPixel(3, 3), normal);

    Graphics::Clear(atlas, Color32(0, 0, 0, 255));
    // 51 / 255 = 0.2, so white over black gives 0.2 * 255 = 51 in each colour channel. Alpha stays
    // 255 because both sides have it.
    mask->Fill(Color32(0, 0, 0, 51));  // a fifth
    Draw(Solid(2, {255, 255, 255, 255}).get(), {0, 0, 1, 0}, mask, false);
    ExpectPixel(atlas.GetPixel(3, 3), {51, 51, 51, 255});
}

// A null source still writes its square, as if it were a fully transparent black picture. The
// scale of 2 limits it to the lower left 4 x 4 pixels, so (4, 4) is the first diagonal pixel
// outside.
TEST_F(GraphicsTest, MissingSourceCoversWithTransparentBlack) {
    Draw(nullptr, {0, 0, 2, 0}, nullptr, true);
    ExpectPixel(atlas.GetPixel(0, 0), {0, 0, 0, 0});
    ExpectPixel(atlas.GetPixel(4, 4), kGrey);
}

TEST_F(GraphicsTest, UnusableSquareDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: a zero scale, which would divide by zero, a negative scale, NaN as scale, NaN as
    // offset, and a square lying wholly outside the atlas. All are drawn into the same atlas, so
    // one check at the end covers them.
    const Vector4 rects[] = {
        {0, 0, 0, 0}, {0, 0, -2, 0}, {0, 0, nan, 0}, {nan, 0, 1, 0}, {2, 2, 1, 0}};
    for (const Vector4& rect : rects)
        Draw(Solid(2, {255, 255, 255, 255}).get(), rect, nullptr, false);
    for (Color32 pixel : atlas.GetPixels())
        ExpectPixel(pixel, kGrey);
}

TEST(GraphicsAdjustTest, GreyTakesTheAdjustmentsHueAndSaturation) {
    const Color out = Graphics::AdjustHsla({0.5f, 0.5f, 0.5f, 0.25f}, {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_NEAR(out.r, 0.75f, 1e-5f);
    EXPECT_NEAR(out.g, 0.25f, 1e-5f);
    EXPECT_NEAR(out.b, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(out.a, 0.25f);
    // No tint leaves the colour as it is, whatever else the adjustment says.
    const Color same = Graphics::AdjustHsla({0.2f, 0.4f, 0.6f, 1}, {0.3f, 1, -1, 0});
    EXPECT_EQ(same, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(GraphicsBlitTest, PlainBlitStretchesTheSourceOverTheTarget) {
    Texture source(2, 1, ColorSpace::Linear);
    source.SetPixels({{255, 0, 0, 255}, {0, 255, 0, 255}});
    RenderTexture target(4, 2);
    Graphics::Blit(&source, target);
    // Two source columns over four target columns: 0 and 1 are red, 2 and 3 green. Columns 1 and 2
    // touch the boundary, so any blending between the source pixels would show here.
    ExpectPixel(target.GetPixel(1, 1), {255, 0, 0, 255});
    ExpectPixel(target.GetPixel(2, 0), {0, 255, 0, 255});
    // Unlike the masked blit, a plain blit with a null source leaves the target as it was.
    Graphics::Blit(nullptr, target);
    ExpectPixel(target.GetPixel(2, 0), {0, 255, 0, 255});
}

TEST(GraphicsInstancedTest, DrawsAreRecordedForTheirFrameWithCopiesOfMatricesAndBlock) {
    // Recorded draws are shared state, so the test starts from a reset engine.
    Engine::Reset();
    auto mesh = std::make_shared<Mesh>("Blade");
    auto material = std::make_shared<Material>("Grass");
    std::vector<Matrix4x4> matrices(5);
    // A marker in one matrix; it is overwritten after the draw to tell a copy from a reference.
    matrices[1].m03 = 7.0f;
    MaterialPropertyBlock block;
    const std::vector<Vector4> data = {{0.5f, 0, 0, 0}};
    block.SetVectorArray("_DataArray", data);

    Engine::RunFrame(0.02f);
    Graphics::DrawMeshInstanced(mesh, 0, material, matrices, 2, &block, ShadowCastingMode::Off,
                                false, 15);
    // Counts beyond the matrices, and draws lacking something, are cut or
    // dropped.
    Graphics::DrawMeshInstanced(mesh, 0, material, matrices, 9);
    Graphics::DrawMeshInstanced(mesh, 0, nullptr, matrices, 2);
    Graphics::DrawMeshInstanced(nullptr, 0, material, matrices, 2);
    Graphics::DrawMeshInstanced(mesh, 0, material, matrices, 0);
    // Changing the caller's matrices and block now must not reach the recorded draws, which still
    // have to show 7 and one array entry.
    matrices[1].m03 = 1.0f;
    block.Clear();

    std::span<const InstancedDraw> draws = Graphics::InstancedDraws();
    // Five calls leave two draws: the request for 9 is cut to the 5 matrices given, while a null
    // material, a null mesh and a count of 0 record nothing.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].mesh, mesh);
    EXPECT_EQ(draws[0].material, material);
    EXPECT_EQ(draws[0].count(), 2);
    EXPECT_FLOAT_EQ(draws[0].matrices[1].m03, 7.0f);
    ASSERT_EQ(draws[0].properties.GetVectorArray("_DataArray").size(), 1u);
    EXPECT_EQ(draws[0].castShadows, ShadowCastingMode::Off);
    EXPECT_FALSE(draws[0].receiveShadows);
    EXPECT_EQ(draws[0].layer, 15);
    EXPECT_EQ(draws[1].count(), 5);
    EXPECT_TRUE(draws[1].properties.isEmpty());

    // The next frame starts empty and keeps only its own draws.
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(Graphics::InstancedDraws().empty());
    Graphics::DrawMeshInstanced(mesh, 0, material, matrices, 1);
    EXPECT_EQ(Graphics::InstancedDraws().size(), 1u);
    Engine::Reset();
    EXPECT_TRUE(Graphics::InstancedDraws().empty());
}

}  // namespace
