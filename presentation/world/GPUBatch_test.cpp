/*
 * Checks which cells GPUBatch::Fill takes, the matrices it builds from them, and what Draw
 * submits. Grass and Row build small grids with known noise values, so the expected yaw and height
 * can be worked out by hand. The draw test steps the engine one frame before each draw and reads
 * the recorded instanced draws back from Graphics.
 */
#include "presentation/world/GPUBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/time/Engine.h"

using namespace game;

namespace {

// A visible grass cell of type 1 at (x, z) with the noise values given.
TerrainGridCell Grass(float x, float z, float random = 0.1f, float random2 = 0.5f) {
    // The defaults pass a new batch's filters: type 1 matches the default mask and m_random2 0.5
    // lies inside the drop range 0 to 1. A test then changes just the value it is about.
    TerrainGridCell cell(x, z);
    cell.m_type = 1;
    cell.m_isVisible = true;
    cell.m_random = random;
    cell.m_random2 = random2;
    cell.m_random3 = 0.25f;
    return cell;
}

// Lays the cells along the first index with a second length of 1, so Fill visits them in list
// order and instance n comes from the nth accepted cell.
Array2D<TerrainGridCell> Row(std::initializer_list<TerrainGridCell> cells) {
    Array2D<TerrainGridCell> grid(static_cast<int>(cells.size()), 1);
    int i = 0;
    for (const TerrainGridCell& cell : cells)
        grid(i++, 0) = cell;
    return grid;
}

TEST(GPUBatchTest, FillsAtMostTheCapFromTheFirstVisibleCellsInGridOrder) {
    // More cells than MAX_BATCH, all of them acceptable, so only the cap can end the fill.
    Array2D<TerrainGridCell> grid(50, 30);  // 1,500 cells
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 30; ++j)
            grid(i, j) = Grass(static_cast<float>(i), static_cast<float>(j));
    }
    GPUBatch batch;
    batch.Fill(grid, 0.0f);
    ASSERT_EQ(batch.Count(), GPUBatch::MAX_BATCH);
    // Cell 1,022 in grid order, first index outer, is (34, 2).
    EXPECT_FLOAT_EQ(batch.Matrices()[1022].m03, 34.0f);
    // Each first index covers 30 cells: 34 * 30 + 2 = 1,022, the last slot under the cap.
    EXPECT_FLOAT_EQ(batch.Matrices()[1022].m23, 2.0f);
    EXPECT_FLOAT_EQ(batch.DataArray()[1022].x, 0.25f);

    // A second fill with fewer cells counts only those.
    batch.Fill(Row({Grass(1, 1), Grass(2, 2)}), 0.0f);
    // The count starts from zero at each fill; the arrays still hold the 1,023 entries of the
    // first one.
    EXPECT_EQ(batch.Count(), 2);
}

TEST(GPUBatchTest, CellsAreTakenByTypeMaskVisibilityAndDropRangeEndsIncluded) {
    struct Case {
        int type;
        bool visible;
        float random2;
        int mask;
        bool used;
    };
    // Mask -1 has every bit set, so the type -1 row with it can only be rejected by the range
    // check on the type. Mask 6 has bits 1 and 2 set, which lets type 2 through.
    const Case cases[] = {
        {1, true, 0.5f, 2, true},                                  // short grass, the default mask
        {2, true, 0.5f, 2, false},                                 // long grass is not in mask 2
        {0, true, 0.5f, 2, false},    {-1, true, 0.5f, 2, false},  // no grass, whatever the mask
        {-1, true, 0.5f, -1, false},  {2, true, 0.5f, 6, true},
        {1, false, 0.5f, 2, false},  // not seen
        {1, true, 0.7f, 2, true},    // on the drop range's maximum
        {1, true, 0.2f, 2, true},    // on its minimum
        {1, true, 0.7001f, 2, false}, {1, true, 0.1999f, 2, false},
    };
    for (const Case& c : cases) {
        TerrainGridCell cell = Grass(3, 4, 0.1f, c.random2);
        cell.m_type = c.type;
        cell.m_isVisible = c.visible;
        GPUBatch batch;
        batch.m_cellTypeMask = c.mask;
        // The limits use the same float literals as the rows on the ends, so those comparisons are
        // exact and show that both ends are included.
        batch.m_dropRange.SetMin(0.2f);
        batch.m_dropRange.SetMax(0.7f);
        batch.Fill(Row({cell}), 0.0f);
        EXPECT_EQ(batch.Count(), c.used ? 1 : 0)
            << c.type << " " << c.visible << " " << c.random2 << " " << c.mask;
    }
}

TEST(GPUBatchTest, InstancesTurnWithTheCameraStretchAndFlip) {
    struct Case {
        bool billboard;
        bool canFlip;
        float random;
        float yawDegrees;  // expected
    };
    // Rotation range -20..20 and camera yaw 40: yaw = 40 - 20 + 40 * random.
    const Case cases[] = {
        {false, false, 0.0f, -20.0f},
        {true, false, 0.0f, 20.0f},
        {true, false, 0.25f, 30.0f},
        // sin(0.3 * 300) > 0: turned half around; sin(0.25 * 300) < 0.
        {true, true, 0.3f, 212.0f},
        {true, true, 0.25f, 30.0f},
        {false, true, 0.02f, -20.0f + 0.8f},
    };
    // The last row is no billboard, so the camera's 40 degrees are ignored: -20 + 40 * 0.02 =
    // -19.2. It may flip, but sin(6) is negative, so it does not.
    for (const Case& c : cases) {
        GPUBatch batch;
        batch.m_isBillboard = c.billboard;
        batch.m_canFlip = c.canFlip;
        batch.m_rotationRange.SetMin(-20.0f);
        batch.m_rotationRange.SetMax(20.0f);
        batch.Fill(Row({Grass(5, 6, c.random, 0.5f)}), 40.0f);
        ASSERT_EQ(batch.Count(), 1);
        const platform::Matrix4x4& m = batch.Matrices()[0];
        const float yaw = c.yawDegrees * 3.14159265f / 180.0f;
        // The expected angle is converted to radians here on its own, so the sines and cosines are
        // compared with a tolerance rather than exactly.
        EXPECT_NEAR(m.m00, std::cos(yaw), 1e-4f) << c.random;
        EXPECT_NEAR(m.m02, std::sin(yaw), 1e-4f) << c.random;
        EXPECT_NEAR(m.m20, -std::sin(yaw), 1e-4f) << c.random;
        EXPECT_NEAR(m.m22, std::cos(yaw), 1e-4f) << c.random;
        // Height scale 0.75..1.25 at m_random2 0.5; the cell at height 0.
        EXPECT_FLOAT_EQ(m.m11, 1.0f);
        EXPECT_FLOAT_EQ(m.m03, 5.0f);
        EXPECT_FLOAT_EQ(m.m13, 0.0f);
        EXPECT_FLOAT_EQ(m.m23, 6.0f);
        EXPECT_FLOAT_EQ(m.m33, 1.0f);
    }

    // Unturned: a non-billboard batch of range 0..0 and a cell of noise 0.
    GPUBatch still;
    // With no billboard, the camera yaw of 75 must have no effect. Noise 0 also gives the lower
    // end of the height scale, 0.75.
    still.m_isBillboard = false;
    still.m_rotationRange.SetMin(0.0f);
    still.m_rotationRange.SetMax(0.0f);
    still.Fill(Row({Grass(1, 2, 0.0f, 0.0f)}), 75.0f);
    const platform::Matrix4x4& m = still.Matrices()[0];
    EXPECT_FLOAT_EQ(m.m00, 1.0f);
    EXPECT_FLOAT_EQ(m.m02, 0.0f);
    EXPECT_FLOAT_EQ(m.m11, 0.75f);
}

TEST(GPUBatchTest, DrawsOnceUnshadowedOnItsLayerWithTheTransparentMaterialWhileOcclusionIsOn) {
    // The recorded draws belong to the engine and not to the batch, so it is reset here and again
    // at the end to keep this test apart from others.
    platform::Engine::Reset();
    GPUBatch batch;
    batch.m_mesh = std::make_shared<platform::Mesh>("Blade");
    batch.m_material = std::make_shared<platform::Material>("Grass");
    batch.m_transpMaterial = std::make_shared<platform::Material>("Grass Transparent");
    batch.Fill(Row({Grass(1, 2), Grass(3, 4), Grass(5, 6)}), 0.0f);
    struct Case {
        bool ssao;
        bool transparent;  // the batch has a transparent material
        const char* material;
    };
    // The order of the rows matters: the batch is shared, and once the last row clears the
    // transparent material nothing puts it back. That row also turns occlusion on again, to show
    // the fall back to the ordinary material.
    const Case cases[] = {{false, true, "Grass"},
                          {true, true, "Grass Transparent"},
                          {false, true, "Grass"},
                          {true, false, "Grass"}};
    for (const Case& c : cases) {
        if (!c.transparent)
            batch.m_transpMaterial = nullptr;
        batch.SetSSAOMode(c.ssao);
        // A new frame before each draw lets the check below expect exactly one recorded draw.
        platform::Engine::RunFrame(0.02f);
        batch.Draw();
        const auto draws = platform::Graphics::InstancedDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].material->name(), c.material) << c.ssao;
        EXPECT_EQ(draws[0].count(), 3);
        EXPECT_EQ(draws[0].submeshIndex, 0);
        // Instance 2 is the third cell of the row, at x 5.
        EXPECT_FLOAT_EQ(draws[0].matrices[2].m03, 5.0f);
        EXPECT_EQ(draws[0].castShadows, platform::ShadowCastingMode::Off);
        EXPECT_FALSE(draws[0].receiveShadows);
        EXPECT_EQ(draws[0].layer, 15);
        const auto data = draws[0].properties.GetVectorArray("_DataArray");
        // The data array goes out at full size although only three instances are drawn.
        ASSERT_EQ(data.size(), static_cast<size_t>(GPUBatch::MAX_BATCH));
        EXPECT_FLOAT_EQ(data[2].x, 0.25f);
    }

    // Disabled, empty or without a mesh: no draw.
    const auto drawsAfter = [](GPUBatch b) {
        // The batch comes in by value, so drawing here does not touch the caller's copy.
        platform::Engine::RunFrame(0.02f);
        b.Draw();
        return platform::Graphics::InstancedDraws().size();
    };
    // The batch still has its mesh, material and three instances, so each copy differs from a
    // drawable one in a single respect, and that alone must stop the draw.
    GPUBatch off = batch;
    off.SetIsEnabled(false);
    EXPECT_EQ(drawsAfter(off), 0u);
    GPUBatch empty = batch;
    // The matrices stay filled; a zero count is enough to skip the draw.
    empty.SetCount(0);
    EXPECT_EQ(drawsAfter(empty), 0u);
    GPUBatch meshless = batch;
    meshless.m_mesh = nullptr;
    EXPECT_EQ(drawsAfter(meshless), 0u);
    platform::Engine::Reset();
}

TEST(GPUBatchTest, TextListsTheBatchSettings) {
    GPUBatch batch;
    batch.m_cellTypeMask = 6;
    batch.m_atlas.m_gridX = 4;
    // Each range prints its two chosen values, not its outer limits: the rotation shows -25,25 and
    // not -180,180.
    EXPECT_EQ(batch.ToString(), "True,True,-25,25,6,0.75,1.25,0,1," + batch.m_atlas.ToString());
    // The line above compares the atlas text with itself, so this one makes sure that the grid
    // size really appears in it.
    EXPECT_NE(batch.m_atlas.ToString().find('4'), std::string::npos);
}

}  // namespace
