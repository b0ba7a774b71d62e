/*
 * Drives a TerrainManager through engine frames and checks the grid, grass mask, batches, skin and
 * ground levels it produces. The fixture places one downward-looking main camera; a test then
 * creates the terrain, changes its settings, publishes the terrain rectangle if it needs one, and
 * runs a frame so that the grid is computed. Expected values come from the lattice geometry, or
 * from a forced full recompute compared with what an ordinary frame left behind. Shader globals,
 * the gamma and the definitions folder outlive a single terrain, so the fixture or the test itself
 * puts them back.
 */
#include "presentation/world/TerrainManager.h"
#include "presentation/QualityController.h"
#include "presentation/world/RealtimeLightmap.h"
#include "presentation/world/TerrainSkinSO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/grid/GridEntityTesting.h"
#include "core/grid/GridManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;
using platform::Vector4;

namespace {

// Compares the lattice point, the jittered position, the type and the random values with exact
// equality, because a shifted cell has to equal a recomputed one to the last bit. m_isVisible is
// left out, since it depends on the camera and may differ for the same cell. Two null cells
// compare unequal, as their m_z is NaN.
bool SameContents(const TerrainGridCell& a, const TerrainGridCell& b) {
    return a.m_x0 == b.m_x0 && a.m_z0 == b.m_z0 && a.m_x == b.m_x && a.m_z == b.m_z &&
           a.m_type == b.m_type && a.m_random == b.m_random && a.m_random2 == b.m_random2 &&
           a.m_random3 == b.m_random3;
}

// Holds the camera and the terrain under test. m_terrain stays null until MakeTerrain runs, so
// MoveCamera works without a terrain but Cells does not.
class TerrainManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Globals such as _TerrainBounds are process-wide; a rectangle left by an earlier test
        // would change which mask bit a position reads.
        platform::Shader::ResetGlobals();
        platform::GameObject* go = platform::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        m_camera = go->AddComponent<platform::Camera>();
        // Fixes the aspect ratio at 16:9, which the test comparing the grid's width and depth
        // relies on.
        m_camera->SetPixelRect({0.0f, 0.0f, 1920.0f, 1080.0f});
        // Straight down from 20 above the ground.
        go->transform()->SetPositionAndRotation({0.0f, 20.0f, 0.0f},
                                                platform::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        platform::Shader::ResetGlobals();
        EngineTest::TearDown();
    }
    // Returns before any frame has run, so settings changed on the result take effect in the first
    // grid. The terrain is registered as the instance by then: the ground level test reads the
    // static getters without running a frame.
    TerrainManager* MakeTerrain() {
        m_terrain = platform::GameObject::Create("Terrain")->AddComponent<TerrainManager>();
        return m_terrain;
    }
    // The terrain rectangle the splat map publishes.
    static void SetTerrainBounds(Vector4 bounds) {
        // The vector holds the origin in x and y and the size in z and w: (-8, -8, 16, 16) spans
        // -8 to 8 on both axes.
        platform::Shader::SetGlobalVector(platform::Shader::PropertyToID("_TerrainBounds"), bounds);
    }
    platform::Transform* View() const { return m_camera->transform(); }
    // Moves relative to the current position, so calls add up: 0.4 and then 0.2 leave the camera
    // 0.6 from its start. The frame lets the terrain's Update react to the move.
    void MoveCamera(Vector3 by) {
        View()->SetPosition(View()->position() + by);
        Frames(1);
    }
    // Takes a snapshot by value, so later grid updates leave it alone. The first index is the
    // outer one: cell (i, j) sits at i * GetLength(1) + j, and its neighbour in x lies
    // GetLength(1) entries further on.
    std::vector<TerrainGridCell> Cells() const {
        std::vector<TerrainGridCell> cells;
        m_terrain->GridOp([&cells](TerrainGridCell cell) { cells.push_back(cell); });
        return cells;
    }

    platform::Camera* m_camera = nullptr;
    TerrainManager* m_terrain = nullptr;
};

TEST_F(TerrainManagerTest, GridCoversTheFootprintOnTheLatticeWithEveryFreeCellGrassOfTheDefault) {
    // A type other than the default of 1 shows that the setting is read. With no mask and no city
    // grid in the scene, nothing rules a cell out, so every cell must carry it.
    MakeTerrain()->m_advanced.m_defaultGrassType = 2;
    Frames(1);
    ASSERT_TRUE(m_terrain->IsGridReady());
    const Array2D<TerrainGridCell>& grid = m_terrain->Grid();
    // The 16:9 view from 20 above, its far edge pushed 7.5 on, grown by 5 on
    // every side: wider than deep, one cell per unit.
    EXPECT_GT(grid.GetLength(0), grid.GetLength(1));
    // The margins and the pushed edge give about 17.5 units of depth (5 + 5 + 7.5), so passing 30
    // needs the view itself to contribute the rest.
    EXPECT_GT(grid.GetLength(1), 30);
    EXPECT_FLOAT_EQ(m_terrain->GridSpacing().x, 1.0f);
    // A whole-numbered centre at a spacing of 1 means that the grid is snapped to the lattice and
    // not to the camera's exact position.
    const platform::Bounds& bounds = m_terrain->GridBounds();
    EXPECT_FLOAT_EQ(bounds.center.x, std::nearbyint(bounds.center.x));
    EXPECT_FLOAT_EQ(bounds.center.z, std::nearbyint(bounds.center.z));

    int visible = 0;
    for (const TerrainGridCell& cell : Cells()) {
        EXPECT_EQ(cell.m_type, 2);
        // The jitter of 1.75 cells is the full spread, half to either side: at most 0.875 from the
        // lattice point. The small tolerance absorbs float rounding.
        EXPECT_LE(std::abs(cell.m_x - cell.m_x0), 1.75f * 0.5f + 1e-4f);
        EXPECT_GE(cell.m_random3, 0.0f);
        EXPECT_LE(cell.m_random3, 1.0f);
        visible += cell.m_isVisible ? 1 : 0;
    }
    // The camera sees the middle; the margins lie outside the view.
    EXPECT_TRUE(m_terrain->GetCell({0.0f, 0.0f, 0.0f}).m_isVisible);
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, grid.GetLength(0) * grid.GetLength(1));
}

// Checks both ends of the lookup: the first and last cells belong to the grid, and one spacing
// beyond either end gives the null cell. Before the first frame there is no grid, and the lookup
// must cope with that too.
TEST_F(TerrainManagerTest, PositionsOutsideTheGridGiveTheNullCell) {
    MakeTerrain();
    EXPECT_TRUE(m_terrain->GetCell({0.0f, 0.0f, 0.0f}).IsNull());  // no grid yet
    Frames(1);
    const Array2D<TerrainGridCell>& grid = m_terrain->Grid();
    const int lastX = grid.GetLength(0) - 1;
    const int lastZ = grid.GetLength(1) - 1;
    const TerrainGridCell last = grid(lastX, lastZ);
    const TerrainGridCell first = grid(0, 0);
    struct Case {
        float x, z;
        bool isNull;
    };
    // The probes use lattice points, not jittered positions, as a cell is found by its place on
    // the lattice. The 1e30 probe gives an index far outside the range of an int, so it covers the
    // lookup where a plain conversion would be undefined.
    const Case cases[] = {
        {last.m_x0, last.m_z0, false},         {first.m_x0, first.m_z0, false},
        {last.m_x0 + 1.0f, last.m_z0, true},  // one beyond the last column
        {last.m_x0, last.m_z0 + 1.0f, true},  // one beyond the last row
        {first.m_x0 - 1.0f, first.m_z0, true}, {1e30f, 0.0f, true},
    };
    for (const Case& c : cases) {
        const TerrainGridCell cell = m_terrain->GetCell({c.x, 0.0f, c.z});
        EXPECT_EQ(cell.IsNull(), c.isNull) << c.x << ", " << c.z;
        if (!c.isNull) {
            EXPECT_EQ(cell.m_x0, c.x);
        }
    }
    // The NaN in m_z sets the null cell apart from real cells, whose coordinates are finite; it
    // must be tested with IsNull or isnan, since NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(TerrainGridCell::NullCell().m_z));
    EXPECT_FALSE(TerrainGridCell(3.0f, 4.0f).IsNull());
}

// The centre snaps to the nearest lattice point: an offset of 0.4 rounds back to the old centre,
// and 0.6 rounds to the next one. The test runs both moves on one terrain, then compares the
// shifted grid with a full computation.
TEST_F(TerrainManagerTest, SlidingShiftsWholeCellsWhileLessThanHalfACellChangesNothing) {
    MakeTerrain();
    Frames(1);
    const std::vector<TerrainGridCell> before = Cells();
    const Vector3 centre = m_terrain->GridBounds().center;

    MoveCamera({0.4f, 0.0f, 0.0f});
    EXPECT_EQ(m_terrain->GridBounds().center, centre);
    const std::vector<TerrainGridCell> still = Cells();
    // Visibility is compared as well here, because a move that does not change the snapped centre
    // must leave the whole cell untouched.
    for (size_t n = 0; n < before.size(); ++n) {
        EXPECT_TRUE(SameContents(still[n], before[n]));
        EXPECT_EQ(still[n].m_isVisible, before[n].m_isVisible);
    }

    // 0.6 cells on from where the grid was computed: the snapped centre moves
    // by one cell and the cells move with it.
    MoveCamera({0.2f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(m_terrain->GridBounds().center.x, centre.x + 1.0f);
    const std::vector<TerrainGridCell> slid = Cells();
    const int lengthZ = m_terrain->Grid().GetLength(1);
    // One cell in x is one block of lengthZ entries in the flat list, so new entry n must be old
    // entry n + lengthZ. The bound leaves out the last column, which has no old counterpart.
    for (size_t n = 0; n + static_cast<size_t>(lengthZ) < before.size(); ++n)
        EXPECT_TRUE(SameContents(slid[n], before[n + static_cast<size_t>(lengthZ)]));
    // The newly uncovered column, and every other cell, as a full
    // computation gives them.
    m_terrain->RecalculateVisibilityNow();
    // This equality holds only if jitter, type and randoms depend on the cell's world lattice
    // point and not on its index in the array; otherwise grass would jump as the camera slides.
    const std::vector<TerrainGridCell> full = Cells();
    for (size_t n = 0; n < full.size(); ++n)
        EXPECT_TRUE(SameContents(slid[n], full[n])) << n;
}

// Tells a full recompute from a step by visibility. A step carries over the visibility of cells
// that stay in the grid, while a recompute derives it from the present view. From a lower camera
// less ground is seen, so carried-over cells at the rim still count as visible and differ from the
// full result.
TEST_F(TerrainManagerTest, ACameraAboveTheLastFullHeightRecomputesEveryCellAndOneBelowSteps) {
    struct Case {
        float rise;
        bool recomputed;  // the grid is what a full computation gives
    };
    for (const Case c : {Case{3.0f, true}, Case{-3.0f, false}}) {
        // Gives each round a camera at the starting height of 20 and a terrain with no history,
        // since the outcome depends on the height of the last full computation.
        SetUp();
        MakeTerrain();
        Frames(1);
        // The move of 1 in x makes the grid slide by a cell in both rounds, so the height is what
        // decides between step and recompute.
        MoveCamera({1.0f, c.rise, 0.0f});
        // Must be taken before the forced recompute, which overwrites the grid.
        const std::vector<TerrainGridCell> moved = Cells();
        m_terrain->RecalculateVisibilityNow();
        const std::vector<TerrainGridCell> full = Cells();
        int sameVisibility = 0;
        for (size_t n = 0; n < full.size(); ++n)
            sameVisibility += moved[n].m_isVisible == full[n].m_isVisible ? 1 : 0;
        // A step keeps the shifted cells' visibility of the higher view.
        EXPECT_EQ(sameVisibility == static_cast<int>(full.size()), c.recomputed) << c.rise;
        TearDown();
    }
    // The test framework runs its own TearDown after the body, so the fixture has to be set up
    // again once the loop has torn it down.
    SetUp();
}

TEST_F(TerrainManagerTest, ACellUnderACityBuildingGrowsNoGrass) {
    // The city grid and its building exist before the terrain's first frame, so the first
    // computation already sees them.
    GridManager* city = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
    // City cells of 2 units centred on even coordinates.
    PlainGridEntity building(EntityType::Building, {0.0f, 0.0f, 0.0f});
    // Occupies the city cell centred on (0, 0), which reaches 1 unit to each side. The probe (0.5,
    // -0.5) falls inside it, while (10, 10) is the centre of a different, free cell.
    city->RefreshGridPosition(&building, building.m_position, building.m_gridX, building.m_gridY,
                              building.m_mask);
    EXPECT_FALSE(TerrainManager::CheckIfCityGridCellIsEmpty(0.5f, -0.5f));
    EXPECT_TRUE(TerrainManager::CheckIfCityGridCellIsEmpty(10.0f, 10.0f));
    MakeTerrain();
    Frames(1);
    // A type of -1 marks a cell without grass; the free cell gets the default type, 1.
    EXPECT_EQ(m_terrain->GetCell({0.0f, 0.0f, 0.0f}).m_type, -1);
    EXPECT_EQ(m_terrain->GetCell({10.0f, 0.0f, 10.0f}).m_type, 1);
    // The grid was given the address of a local object and lives on until TearDown, so the
    // building has to leave it before the function returns.
    city->RemoveFromGrid(&building);
}

// The side is the square root of the bit count, rounded to nearest. 33 bytes are 264 bits, root
// 16.25, side 16: some bits go unused. 35 bytes are 280 bits, root 16.73, side 17: the square
// wants 289 bits, 9 more than there are, and that is reported.
TEST_F(TerrainManagerTest, MaskSideComesFromItsSizeAndBitsPastItsEndReadAsNoGrass) {
    struct Case {
        size_t bytes;
        int side;
        bool reported;  // the square has more bits than the mask
    };
    const Case cases[] = {{32, 16, false}, {35, 17, true}, {33, 16, false},
                          {50, 20, false}, {1, 3, true},   {2, 4, false}};
    for (const Case& c : cases) {
        SetUp();
        platform::LogCapture log;
        MakeTerrain()->SetGrassMask(std::vector<uint8_t>(c.bytes, 0xFF));
        // One mask bit per world unit, from the origin.
        SetTerrainBounds({0.0f, 0.0f, static_cast<float>(c.side), static_cast<float>(c.side)});
        // Runs three frames while expecting at most one warning, so an oversized side must be
        // reported on loading and not once per frame.
        Frames(3);
        EXPECT_EQ(m_terrain->BinaryMaskSize(), c.side) << c.bytes;
        EXPECT_EQ(log.Count(platform::LogType::Warning), c.reported ? 1u : 0u) << c.bytes;
        EXPECT_EQ(log.Contains("grass mask"), c.reported);
        // The far corner is the square's final bit, side * side - 1. For side 17 that is 288,
        // while 35 bytes end at bit 279, so it reads as no grass; for side 16 it is 255, the last
        // bit of 32 bytes.
        const float last = static_cast<float>(c.side - 1);
        // Every bit inside the bytes is set; the last bit of the square lies
        // past their end exactly when the square is too big.
        EXPECT_TRUE(m_terrain->GetIsGrass(0.0f, 0.0f));
        EXPECT_EQ(m_terrain->GetIsGrass(last, last), !c.reported) << c.bytes;
        // Beyond the terrain rectangle: the mask's last row and column.
        EXPECT_EQ(m_terrain->GetIsGrass(last + 40.0f, last + 40.0f), !c.reported);
        // Positions before the origin are clamped to the first row, so this reads bit 0, which is
        // set in every case.
        EXPECT_TRUE(m_terrain->GetIsGrass(-40.0f, 0.0f));
        TearDown();
    }
    SetUp();
}

TEST_F(TerrainManagerTest, MaskBitsDecideWhichCellsGrowGrass) {
    // 16 x 16 bits over the rectangle (-8, -8) to (8, 8); bit ix * 16 + iz,
    // least significant first: only the row ix = 10 (x = 2) is grass.
    std::vector<uint8_t> mask(32, 0);
    // Row 10 covers bits 10 * 16 = 160 to 175, which are bytes 20 and 21. World x = 2 lands there
    // because 2 - (-8) = 10 at one bit per unit.
    mask[20] = 0xFF;
    mask[21] = 0xFF;
    SetTerrainBounds({-8.0f, -8.0f, 16.0f, 16.0f});
    // Only stores the bytes; the next refresh unpacks them, so the query before the frame still
    // finds no mask.
    MakeTerrain()->SetGrassMask(mask);
    EXPECT_FALSE(m_terrain->GetIsGrass(2.0f, 0.0f));  // not loaded yet
    Frames(1);
    EXPECT_TRUE(m_terrain->GetIsGrass(2.0f, 0.0f));
    // x = 2.4 still falls in row 10, and z = -7 is column 1 of it; x = 3 is already row 11.
    EXPECT_TRUE(m_terrain->GetIsGrass(2.4f, -7.0f));
    EXPECT_FALSE(m_terrain->GetIsGrass(3.0f, 0.0f));
    EXPECT_EQ(m_terrain->GetCell({2.0f, 0.0f, 0.0f}).m_type, 1);
    EXPECT_EQ(m_terrain->GetCell({1.0f, 0.0f, 0.0f}).m_type, -1);
    // Lies outside the rectangle, so it takes the clamped row 0, which is empty.
    EXPECT_EQ(m_terrain->GetCell({-20.0f, 0.0f, 0.0f}).m_type, -1);
}

TEST_F(TerrainManagerTest, CellsWithinARadiusAndAnAngle) {
    MakeTerrain();
    Frames(1);
    // The disc is centred on a lattice point taken from the grid itself, because the expected
    // counts hold only for such a centre.
    const TerrainGridCell middle = m_terrain->GetCell({0.0f, 0.0f, 0.0f});
    const Vector3 centre(middle.m_x0, 0.0f, middle.m_z0);
    // The full disc of radius 2 has 13 lattice points: the centre, 4 at distance 1, 4 at 1.41 and
    // 4 at 2. Leaving out the upper index in each direction drops (2, 0) and (0, 2).
    const std::vector<TerrainGridCell> round = m_terrain->GetCells(centre, 2.0f);
    // The lattice points within 2 of a lattice point, the index ranges'
    // upper ends left out: 11 of them.
    EXPECT_EQ(round.size(), 11u);
    for (const TerrainGridCell& cell : round)
        EXPECT_LE(std::hypot(cell.m_x0 - centre.x, cell.m_z0 - centre.z), 2.0f + 1e-4f);
    // The forward direction is flattened to XZ first. Taken in three dimensions, (1, 5, 0) points
    // almost 79 degrees away from +x, and no cell would lie within 50 degrees of it. The diagonal
    // neighbours, at 45 degrees, just fit.
    const std::vector<TerrainGridCell> ahead =
        m_terrain->GetCells(centre, 2.0f, {1.0f, 5.0f, 0.0f}, 50.0f);
    // Within 50 degrees of +x; the centre itself (direction zero) dropped.
    for (const TerrainGridCell& cell : ahead)
        EXPECT_GE(cell.m_x0 - centre.x, std::abs(cell.m_z0 - centre.z) - 1e-4f);
    EXPECT_EQ(ahead.size(), 3u);  // one on: (1, -1), (1, 0), (1, 1)
    // A disc that misses the grid altogether gives an empty list, not clamped border cells.
    EXPECT_TRUE(m_terrain->GetCells({1e6f, 0.0f, 0.0f}, 2.0f).empty());
}

// A batch selects types by bit: mask 2 is 1 << 1 and takes type 1, mask 4 is 1 << 2 and takes type
// 2. The cells here have the default type 1, so the second batch stays empty and issues no draw.
TEST_F(TerrainManagerTest, EachFrameDrawsEveryBatchFromTheVisibleCellsOfItsTypes) {
    MakeTerrain();
    for (int mask : {2, 4}) {
        GPUBatch batch;
        batch.m_mesh = std::make_shared<platform::Mesh>("Blade");
        batch.m_material = std::make_shared<platform::Material>("Grass");
        batch.m_cellTypeMask = mask;
        m_terrain->m_batches.push_back(batch);
    }
    Frames(1);
    // Counts by hand what the first batch should hold; the draw is capped at MAX_BATCH instances
    // even if more cells are visible.
    int seen = 0;
    for (const TerrainGridCell& cell : Cells())
        seen += cell.m_isVisible && cell.m_type == 1 ? 1 : 0;
    // Only the short-grass batch has cells to draw.
    const auto draws = platform::Graphics::InstancedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count(), std::min(seen, GPUBatch::MAX_BATCH));
    EXPECT_EQ(m_terrain->m_batches[1].Count(), 0);
    Frames(1);
    // Still one after a second frame: the batch is drawn anew in each frame, and the list of draws
    // does not pile up.
    EXPECT_EQ(platform::Graphics::InstancedDraws().size(), 1u);
}

// Runs Init without and then with a lightmap in the scene. Both runs write the log line, but only
// the second bakes and recomputes the grid.
TEST_F(TerrainManagerTest, InitBakesTheRealtimeLightmapAndRecomputesTheGridOnlyWithOne) {
    for (const bool withLightmap : {false, true}) {
        SetUp();
        MakeTerrain();
        RealtimeLightmap* lightmap = nullptr;
        if (withLightmap) {
            platform::GameObject* object = platform::GameObject::Create("Lightmap");
            lightmap = object->AddComponent<RealtimeLightmap>();
            platform::GameObject* view = platform::GameObject::Create("Lightmap Camera");
            view->transform()->SetParent(object->transform());
            view->transform()->SetPositionAndRotation(
                {0.0f, 50.0f, 0.0f}, platform::Quaternion::Euler(90.0f, 0.0f, 0.0f));
            auto* camera = view->AddComponent<platform::Camera>();
            camera->SetOrthographic(true);
            lightmap->SetCamera(camera);
        }
        // The grid must exist before a cell can be spoiled.
        Frames(1);
        // A cell made stale by hand: only a recompute puts it right.
        platform::LogCapture log;
        // Grid() gives a const view of a member that is not const itself, so the cast is well
        // defined. Type 5 is not a value this terrain assigns, so its survival shows that no
        // recompute took place.
        const_cast<TerrainGridCell&>(m_terrain->Grid()(0, 0)).m_type = 5;
        m_terrain->Init();
        EXPECT_TRUE(
            log.Contains("Init: Terrain Blending, Grass, Hidden Effects, Realtime Lightmap"));
        EXPECT_EQ(m_terrain->Grid()(0, 0).m_type == 5, !withLightmap);
        if (withLightmap) {
            EXPECT_TRUE(lightmap->HasBaked());
        }
        TearDown();
    }
    SetUp();
}

TEST_F(TerrainManagerTest, TheSkinIsAppliedAgainOnlyWhenTheGammaOrTheAppliedSkinChanged) {
    const int terrainData = platform::Shader::PropertyToID("_TerrainData");
    TerrainSkinSO summer;
    TerrainSkinSO winter;
    // The terrain keeps a plain pointer to the skin, so both skins are declared before it is given
    // one.
    MakeTerrain()->m_advanced.m_defaultSkin = &summer;
    Frames(1);
    // Without a skin of its own the terrain takes the default one.
    EXPECT_EQ(m_terrain->Skin(), &summer);
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), summer.GetInstanceID());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool applied;
    };
    // The cases run in order on one terrain. The gamma stays at 1.02 for the third, so only the
    // changed skin id can cause that application.
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"the gamma moved by 0.02", [] { QualityController::SetGammaCorrection(1.02f); }, true},
        {"another skin was applied", [&] { winter.Apply(nullptr, false); }, true},
    };
    for (const Case& c : cases) {
        // The third change applies winter behind the terrain's back; on the next frame the terrain
        // sees a foreign current id and puts summer back.
        c.change();
        // Only an application writes the skin's values again.
        platform::Shader::SetGlobalVector(terrainData, Vector4());
        Frames(1);
        EXPECT_EQ(platform::Shader::GetGlobalVector(terrainData) != Vector4(), c.applied) << c.what;
        EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), summer.GetInstanceID()) << c.what;
    }
    // Setting a skin applies it at once, with no frame in between.
    m_terrain->SetSkin(&winter);
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), winter.GetInstanceID());
    // The gamma is static and would carry over into later tests.
    QualityController::SetGammaCorrection(1.0f);
}

// Follows the chain from skin to profile to table and breaks it at each link: no skin, a skin
// without a profile, and a profile without a table all give the empty string.
TEST_F(TerrainManagerTest, TheCurrentSkinLutIsTheTableOfTheSkinsPostProcessing) {
    // Loading resolves keys against this folder, so "skins/Dusk" means definitions/skins/Dusk.json
    // under the test's root. The setting is static and is put back at the end.
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    WriteFile("definitions/render/Dusk.json",
              R"({ "type": "PostProcessingSO", "m_lut": "LUT/Dusk" })");
    WriteFile("definitions/render/Plain.json", R"({ "type": "PostProcessingSO" })");
    WriteFile("definitions/skins/Dusk.json",
              R"({ "type": "TerrainSkinSO", "m_postProcessing": "render/Dusk" })");
    WriteFile("definitions/skins/Plain.json",
              R"({ "type": "TerrainSkinSO", "m_postProcessing": "render/Plain" })");
    WriteFile("definitions/skins/Bare.json", R"({ "type": "TerrainSkinSO" })");
    MakeTerrain();
    EXPECT_EQ(m_terrain->CurrentSkinLut(), "");  // no skin
    const std::pair<const char*, const char*> cases[] = {
        {"skins/Dusk", "LUT/Dusk"}, {"skins/Plain", ""}, {"skins/Bare", ""}};
    for (const auto& [key, lut] : cases) {
        const auto* skin = platform::AssetDatabase::Load<TerrainSkinSO>(key);
        ASSERT_NE(skin, nullptr) << key;
        m_terrain->SetSkin(skin);
        EXPECT_EQ(m_terrain->CurrentSkinLut(), lut) << key;
    }
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

TEST_F(TerrainManagerTest, GroundLevelsFollowTheTerrainAndTheCameraTarget) {
    EXPECT_EQ(TerrainManager::GroundLevel(), 0.0f);
    EXPECT_EQ(TerrainManager::GetCameraTargetGroundLevel(), 0.0f);
    MakeTerrain()->m_defaultGroundLevel = 1.5f;
    m_terrain->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    // Height 2 plus the default level 1.5; the value is worked out on request, so no frame is
    // needed.
    EXPECT_FLOAT_EQ(TerrainManager::GroundLevel(), 3.5f);
    // With no camera brain in the scene yet, the target level falls back to the terrain's own.
    EXPECT_FLOAT_EQ(TerrainManager::GetCameraTargetGroundLevel(), 3.5f);

    // A live virtual camera following a survivor on a roof at 6: the grid's
    // footprint is taken at the survivor's height.
    auto* brain = m_camera->gameObject()->AddComponent<platform::CameraBrain>();
    platform::GameObject* survivor = platform::GameObject::Create("Survivor");
    survivor->transform()->SetPosition({0.0f, 6.0f, 0.0f});
    auto* live = platform::GameObject::Create("Follow")->AddComponent<platform::VirtualCamera>();
    live->follow = survivor->transform();
    // The brain picks its live virtual camera during an update, so it must be stepped before the
    // query.
    brain->ManualUpdate(0.02f);
    ASSERT_EQ(brain->ActiveVirtualCamera(), live);
    // The target's height is used as it stands: 6, not 7.5, as the terrain's default level is not
    // added.
    EXPECT_FLOAT_EQ(TerrainManager::GetCameraTargetGroundLevel(), 6.0f);
}

// A scene's terrain reads its settings, its mask in Base64 and its batches;
// a broken mask or batch refuses the scene, the field named.
TEST_F(TerrainManagerTest, AScenesTerrainReadsItsFields) {
    // The mask is pasted between quotes, but the layer goes in as raw JSON, so a caller can pass a
    // number or, with its own quotes, a string of the wrong type.
    const auto scene = [](std::string_view mask, std::string_view layer) {
        return std::string(R"({ "objects": [ { "name": "Terrain", "components": [ {
            "type": "TerrainManager", "m_grassMask": ")") +
               std::string(mask) + R"(", "m_grassDensity": 2, "m_defaultGroundLevel": 0.5,
            "m_defaultGrassType": 2,
            "m_batches": [ { "m_name": "Tufts", "m_cellTypeMask": 4, "m_dropRange": [0.1, 0.9],
                             "m_atlas": { "m_type": "Grid", "m_gridX": 4 }, "m_layer": )" +
               std::string(layer) + " } ] } ] } ] }";
    };
    // 32 bytes of grass (0xFF each).
    const std::string mask = "//////////////////////////////////////////8=";
    // Each broken scene has a single bad field, so the error it logs can be tied to that field:
    // the first has a valid layer, the second an empty mask.
    WriteFile("scenes/Broken.json", scene("not base64!", "15"));
    WriteFile("scenes/BrokenBatch.json", scene("", "\"fifteen\""));
    {
        platform::LogCapture log;
        EXPECT_FALSE(platform::SceneManager::LoadScene("Broken"));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_grassMask"));
        EXPECT_FALSE(platform::SceneManager::LoadScene("BrokenBatch"));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_layer"));
    }
    WriteFile("scenes/Grass.json", scene(mask, "12"));
    ASSERT_TRUE(platform::SceneManager::LoadScene("Grass"));
    // Loading the scene only stores the mask; its side is known after the first refresh.
    Frames(1);
    TerrainManager* loaded = TerrainManager::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->BinaryMaskSize(), 16);
    EXPECT_FLOAT_EQ(loaded->m_grassDensity, 2.0f);
    // The scene gives the object no position, so only the default level of 0.5 counts.
    EXPECT_FLOAT_EQ(TerrainManager::GroundLevel(), 0.5f);
    EXPECT_EQ(loaded->m_advanced.m_defaultGrassType, 2);
    ASSERT_EQ(loaded->m_batches.size(), 1u);
    const GPUBatch& batch = loaded->m_batches[0];
    EXPECT_EQ(batch.m_name, "Tufts");
    EXPECT_EQ(static_cast<int>(batch.m_cellTypeMask), 4);
    EXPECT_FLOAT_EQ(batch.m_dropRange.Min(), 0.1f);
    EXPECT_FLOAT_EQ(batch.m_dropRange.Max(), 0.9f);
    EXPECT_EQ(batch.m_atlas.m_type, BatchAtlas::Type::Grid);
    EXPECT_EQ(batch.m_atlas.m_gridX, 4);
    EXPECT_EQ(batch.m_layer, 12);
}

// Pins the exact text: the values appear in a fixed order without trailing zeros, and booleans as
// True or False. Before the first frame the terrain has no camera and leaves that place empty,
// hence the two commas; afterwards two camera values fill it.
TEST_F(TerrainManagerTest, FingerprintsListTheGridAndBatchParameters) {
    MakeTerrain();
    EXPECT_EQ(m_terrain->HashGridParams(), "30,5,1.75,0.8,False,,True,1");  // no camera yet
    m_terrain->m_batches.emplace_back();
    Frames(1);
    EXPECT_EQ(m_terrain->HashGridParams(), "30,5,1.75,0.8,False,60,False,True,1");
    // The ground level 0 and the forward push 7.5 come first, followed directly by each batch's
    // own text.
    EXPECT_EQ(m_terrain->HashBatchParams(), "0,7.5" + m_terrain->m_batches[0].ToString());
}

}  // namespace
