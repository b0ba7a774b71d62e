/*
 * Keeps a grid of grass cells under the camera's view and feeds it to the GPU batches that draw
 * the grass. The view's footprint on the ground sizes and places the grid; each cell then gets its
 * type, noise and visibility from the city grid, the grass mask and its world position. Update
 * checks each frame whether the camera moved far enough, and either shifts the cells or recomputes
 * them all. The batches are filled after that pass, because they use the camera angle it records.
 * The class also applies the terrain skin and answers ground height and cell queries.
 */
#include "presentation/world/TerrainManager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/grid/GridManager.h"
#include "core/util/RenderExtensionMethods.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Shader.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/QualityController.h"
#include "presentation/render/CustomShadows.h"
#include "presentation/render/HiddenEffectsCamera.h"
#include "presentation/render/SSAOFeature.h"
#include "presentation/world/RealtimeLightmap.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {

REGISTER_COMPONENT(TerrainManager);
REGISTER_COMPONENT(TerrainTools);

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// In seconds: the wait before the second recalculation that RecalculateVisibility and Init
// schedule after their immediate one.
constexpr float RECALCULATE_DELAY = 0.15f;

// The ground query reads the grass mask through the scene's terrain.
ITerrainGrass* FindTerrainGrass() {
    return TerrainManager::Instance();
}
// The initializer matters for its side effect, installing the hook during static initialization;
// the constant itself is not read.
[[maybe_unused]] const bool kGroundFindsTheGrass = ITerrainGrass::FindHook.Set(&FindTerrainGrass);

// Rounds half to even; the value must be finite and within int's range.
int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// A cell count from a finite, non-negative extent.
int CellCount(float value) {
    return value > 0.0f ? RoundToInt(value) : 0;
}

// Leaves y out, since the grid is laid out from x and z alone.
bool IsFinite(const platform::Bounds& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.z) && std::isfinite(b.extents.x) &&
           std::isfinite(b.extents.z);
}

// A mask index from a position along one side: clamped into the mask
// (NaN, from a terrain rectangle of no size, counts as 0) and rounded.
int MaskIndex(float offset, int side, float length) {
    // With side 8 and length 100, offset 30 gives 2.4 and so index 2, while offset 100 gives 8 and
    // is clamped to 7. fmax returns its other argument for a NaN, which is how 0 / 0 ends up as 0.
    const float scaled = offset * static_cast<float>(side) / length;
    const float clamped = std::fmin(std::fmax(scaled, 0.0f), static_cast<float>(side - 1));
    return RoundToInt(clamped);
}

// The rectangle is x and z of the low corner, then width and depth. The property id is looked up
// once and kept.
Vector4 TerrainBounds() {
    static const int id = platform::Shader::PropertyToID("_TerrainBounds");
    return platform::Shader::GetGlobalVector(id);
}

}  // namespace

float TerrainManager::GroundLevel() {
    const TerrainManager* terrain = Instance();
    return terrain != nullptr ? terrain->LocalGroundLevel() : 0.0f;
}

float TerrainManager::LocalGroundLevel() const {
    return transform()->position().y + m_defaultGroundLevel;
}

float TerrainManager::GetCameraTargetGroundLevel() {
    TerrainManager* terrain = Instance();
    return terrain != nullptr ? terrain->TargetGroundLevel() : 0.0f;
}

// Prefers the height of what the live virtual camera follows. MainCamera is called for its side
// effect, as it fills m_brain; if the brain, the live camera or its target is absent, the
// terrain's own level is used.
float TerrainManager::TargetGroundLevel() {
    MainCamera();
    if (const platform::CameraBrain* brain = m_brain.Get()) {
        if (const platform::VirtualCamera* live = brain->ActiveVirtualCamera()) {
            if (const platform::Transform* target = live->follow.Get())
                return target->position().y;
        }
    }
    return LocalGroundLevel();
}

// A null skin makes ApplySkin fall back to the default skin.
void TerrainManager::SetSkin(const TerrainSkinSO* skin) {
    m_skin = skin;
    ApplySkin(false);
}

// Runs every frame from Update, so it returns early unless the skin, the quality level or the
// gamma differs from what was last applied. Gamma is compared with the last applied value, so
// small changes add up until they pass 0.01. Comparing with the current skin id also reapplies
// this skin after another one was made current.
void TerrainManager::ApplySkin(bool skipLUT) {
    if (m_skin == nullptr)
        m_skin = m_advanced.m_defaultSkin;
    if (m_skin == nullptr)
        return;
    const int quality = static_cast<int>(QualityController::QualityLevel());
    const float gamma = QualityController::GammaCorrection();
    const bool current = m_skinSet && quality == m_lastQuality &&
                         std::abs(gamma - m_lastGamma) <= 0.01f &&
                         m_skin->GetInstanceID() == TerrainSkinSO::CurrentSkinId();
    if (current)
        return;
    m_skin->Apply(m_advanced.m_customShadows.Get(), skipLUT);
    m_lastQuality = quality;
    m_lastGamma = gamma;
    m_skinSet = true;
}

const std::string& TerrainManager::CurrentSkinLut() const {
    // Static, so that a reference can be returned when there is no skin or no profile.
    static const std::string none;
    const PostProcessingSO* profile = m_skin != nullptr ? m_skin->PostProcessing() : nullptr;
    return profile != nullptr ? profile->Lut() : none;
}

// Only stores the bytes; the next Refresh puts them to use. Until then the terrain counts as
// having no mask, so free cells all get grass while GetIsGrass answers false. Empty bytes leave it
// in that state.
void TerrainManager::SetGrassMask(std::vector<uint8_t> bytes) {
    m_grassMask = std::move(bytes);
    m_hasGrassMask = false;
}

void TerrainManager::Refresh() {
    if (!m_grassMask.empty() && !m_hasGrassMask) {
        m_binaryMaskArr = m_grassMask;
        // The mask is a square of single bits, so its side is the root of the bit count: 32 bytes
        // are 256 bits and give side 16. 3 bytes are 24 bits, whose root of about 4.9 rounds to 5;
        // the 25 bits needed exceed 24 and the warning is logged.
        const double bits = 8.0 * static_cast<double>(m_binaryMaskArr.size());
        m_binaryMaskSize = static_cast<int>(std::nearbyint(std::sqrt(bits)));
        m_hasGrassMask = true;
        const double side = static_cast<double>(m_binaryMaskSize);
        if (side * side > bits) {
            platform::Debug::LogWarning(platform::Format(
                "TerrainManager: the grass mask of {0} bytes is too short for its {1} x {1} "
                "bits; the bits past its end count as no grass",
                static_cast<int>(m_binaryMaskArr.size()), m_binaryMaskSize));
        }
    }
    // CreateGrid keeps an existing array, so the old grid must be dropped for changed settings to
    // change its size. If no grid can be made now, m_hasGrid stays false and Update tries again
    // while grass is enabled.
    m_grid = Array2D<TerrainGridCell>();
    m_hasGrid = false;
    CreateGrid();
    TransformAndCullGrid(false);
    PrepareBatches();
}

platform::Camera* TerrainManager::MainCamera() {
    if (!m_camera)
        m_camera = platform::Camera::main();
    // The brain may join the camera after the terrain found it.
    if (!m_brain && m_camera)
        m_brain = m_camera->GetComponent<platform::CameraBrain>();
    return m_camera.Get();
}

// Leaves the ground corners in m_cornersTmp, which CreateGrid and TransformAndCullGrid read
// straight afterwards. Returns false if a corner is not finite; the corners must not be used then.
bool TerrainManager::Footprint(platform::Camera* camera, float height) {
    RenderExtensionMethods::ProjectFrustumToGround(camera, std::span<Vector3, 4>(m_cornersTmp),
                                                   height);
    // Moves a corner further along the line from its partner: from z 0 to z 30 with an extrude of
    // 5, it lands on z 35. Corners that nearly coincide have no usable direction, so the zero
    // vector avoids a division by almost zero.
    const auto push = [this](int corner, int from) {
        Vector3 direction = m_cornersTmp[corner] - m_cornersTmp[from];
        const float length = direction.magnitude();
        direction = length > 0.00001f ? direction / length : Vector3::zero();
        m_cornersTmp[corner] = m_cornersTmp[corner] + direction * m_forwardExtrude;
    };
    push(2, 0);
    push(3, 1);
    for (const Vector3& corner : m_cornersTmp) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.z) || !std::isfinite(corner.y))
            return false;
    }
    return true;
}

// Works out spacing, bounds and cell counts, and leaves blank cells for TransformAndCullGrid to
// fill. Every early return leaves m_hasGrid as it was.
void TerrainManager::CreateGrid() {
    platform::Camera* camera = MainCamera();
    // A view that never meets the ground has no footprint to cover.
    if (camera == nullptr || !Footprint(camera, LocalGroundLevel()))
        return;
    const platform::Bounds b =
        RenderExtensionMethods::GetBounds(std::span<const Vector3>(m_cornersTmp), m_gridExtrude);
    if (!IsFinite(b))
        return;
    const float width = b.extents.x * 2.0f;
    const float depth = b.extents.z * 2.0f;
    int nX = 0;
    int nZ = 0;
    if (m_useNewGridGen) {
        // Written as a negation so that NaN is refused along with zero and negative densities,
        // before the division below.
        if (!(m_grassDensity > 0.0f))
            return;
        // A density of 2 cells per unit over a width of 30 gives 60 cells with a spacing of 0.5.
        nX = CellCount(width * m_grassDensity);
        nZ = CellCount(depth * m_grassDensity);
        m_gridSpacing = Vector3(1.0f / m_grassDensity, 0.0f, 1.0f / m_grassDensity);
        m_gridBounds = b;
    } else {
        // The longer side gets the full resolution and the shorter one its share, with equal
        // spacing on both. A footprint of 80 by 40 at resolution 100 gives spacing 0.8 and 100 by
        // 50 cells. The extents are rebuilt from the rounded counts, so that bounds and cells
        // agree; a square grid takes the longer side both ways.
        const float longest = std::max(width, depth);
        const int r = m_gridResolution;
        if (!(longest > 0.0f) || r <= 0)
            return;
        const int a = CellCount(width / longest * static_cast<float>(r));
        const int c = CellCount(depth / longest * static_cast<float>(r));
        const float spacing = longest / static_cast<float>(r);
        m_gridSpacing = Vector3(spacing, 0.0f, spacing);
        const Vector3 extents = m_advanced.m_squareGrid
                                    ? Vector3(longest / 2.0f, 0.0f, longest / 2.0f)
                                    : Vector3(spacing * static_cast<float>(a) / 2.0f, 0.0f,
                                              spacing * static_cast<float>(c) / 2.0f);
        m_gridBounds = platform::Bounds(b.center, extents * 2.0f);
        nX = m_advanced.m_squareGrid ? r : a;
        nZ = m_advanced.m_squareGrid ? r : c;
    }
    if (!m_hasGrid) {
        m_grid = Array2D<TerrainGridCell>(nX, nZ);
        m_hasGrid = true;
    }
    for (int i = 0; i < m_grid.GetLength(0); ++i) {
        for (int j = 0; j < m_grid.GetLength(1); ++j)
            m_grid(i, j) = TerrainGridCell();
    }
}

// Decides between a shift, a full pass and nothing. Clearing the changed flag loses no small
// movement, because distance and angle are measured from the pose stored by the last completed
// pass.
void TerrainManager::CheckGrid() {
    platform::Camera* camera = MainCamera();
    if (camera == nullptr)
        return;
    platform::Transform* view = camera->transform();
    if (!view->hasChanged())
        return;
    view->SetHasChanged(false);
    const Vector3 position = view->position();
    const Vector3 euler = view->eulerAngles();
    const bool moved = Vector3::Distance(position, m_cameraPosition) > m_gridSpacing.x * 0.5f;
    const bool turned = (euler - m_cameraEuler).magnitude() > 0.25f;
    // Shifting suits only a view that kept its angles and is no higher than at the last full pass;
    // a higher camera sees ground the grid was not computed for.
    const bool simpleStep = !turned && position.y <= m_gridCameraHeight + 0.01f;
    if (moved || turned)
        RefreshGrid(simpleStep);
}

// Moves the grid under the current view and refills its cells. A simple step shifts the array and
// computes only cells not marked as reused; otherwise each cell is computed. Returning early
// leaves the stored camera pose unchanged, so a later CheckGrid still sees the movement.
void TerrainManager::TransformAndCullGrid(bool isSimpleStep) {
    platform::Camera* camera = MainCamera();
    if (camera == nullptr || !m_hasGrid)
        return;
    if (!Footprint(camera, TargetGroundLevel()))
        return;
    const platform::Bounds b =
        RenderExtensionMethods::GetBounds(std::span<const Vector3>(m_cornersTmp), m_gridExtrude);
    if (!IsFinite(b))
        return;
    // Snapping the center to whole spacings keeps lattice points at fixed world places while the
    // camera moves: with spacing 0.5, a center of 10.3 becomes 10.5. Without it the grass would
    // slide with the view, and cells could not be reused by shifting.
    const float cx = m_gridSpacing.x * std::nearbyint(b.center.x / m_gridSpacing.x);
    const float cz = m_gridSpacing.z * std::nearbyint(b.center.z / m_gridSpacing.z);
    // Kept in a member because GetIsGrass later reads the mask through the same rectangle.
    m_lastBounds = TerrainBounds();

    if (isSimpleStep) {
        // The shift in whole cells: from center 10.5 to 11.5 with spacing 0.5 it is 2. This must
        // be worked out before the stored center is overwritten.
        const int sx = RoundToInt((cx - m_gridBounds.center.x) / m_gridSpacing.x);
        const int sz = RoundToInt((cz - m_gridBounds.center.z) / m_gridSpacing.z);
        if (sx == 0 && sz == 0)
            return;
        RenderExtensionMethods::Step(m_grid, sx, sz);
    }
    m_gridBounds.center = Vector3(cx, 0.0f, cz);

    const Vector3 centre(cx, 0.0f, cz);
    // Visibility is tested against the corners and not the bounds, so the corners need the margin
    // too.
    if (m_gridExtrude > 0.0f) {
        for (Vector3& corner : m_cornersTmp)
            corner = corner + (corner - centre).normalized() * m_gridExtrude;
    }
    const float x0 = m_gridBounds.center.x - m_gridBounds.extents.x;
    const float z0 = m_gridBounds.center.z - m_gridBounds.extents.z;
    const Vector2 c0 = RenderExtensionMethods::Flatten(m_cornersTmp[0]);
    const Vector2 c1 = RenderExtensionMethods::Flatten(m_cornersTmp[1]);
    const Vector2 c2 = RenderExtensionMethods::Flatten(m_cornersTmp[2]);
    const Vector2 c3 = RenderExtensionMethods::Flatten(m_cornersTmp[3]);
    const float s = m_perlinScale;
    const int defaultType = m_advanced.m_defaultGrassType;

    for (int i = 0; i < m_grid.GetLength(0); ++i) {
        for (int j = 0; j < m_grid.GetLength(1); ++j) {
            TerrainGridCell& cell = m_grid(i, j);
            // The mark spares a cell for one pass only; it is cleared here so that the next step
            // computes the cell unless it is shifted again.
            if (isSimpleStep && cell.m_ignoreRecalc) {
                cell.m_ignoreRecalc = false;
                continue;
            }
            const float x = x0 + m_gridSpacing.x * static_cast<float>(i);
            const float z = z0 + m_gridSpacing.z * static_cast<float>(j);
            int type = defaultType;
            const bool free = CheckIfCityGridCellIsEmpty(x, z);
            // Without a mask, every cell free of buildings grows grass.
            const bool grass = free && (!m_hasGrassMask || MaskBit(x, z, m_lastBounds));
            float px = x;
            float pz = z;
            if (grass) {
                // The noise depends on world position alone, so a lattice point gets the same
                // jitter and values each time it is computed.
                const float noiseA = platform::Mathf::PerlinNoise(x * s, z * s);
                const float noiseB = platform::Mathf::PerlinNoise(x * s + 0.7523f, z * s - 0.3262f);
                const float noiseC =
                    platform::Mathf::PerlinNoise((x * s + 0.7523f) * 0.75f, z * s * -1.15f);
                cell.m_random = noiseA - 0.5f;
                cell.m_random2 = noiseC;
                // Noise of 0.6 gives 0.1 * 6 - 0.25 = 0.35; values below about 0.54 end at 0.
                cell.m_random3 = std::clamp((noiseA - 0.5f) * 6.0f - 0.25f, 0.0f, 1.0f);
                // Noise in [0, 1] moves the instance by at most half a spacing times m_perlin.
                // Noise 0.9 with spacing 0.5 and m_perlin 1 shifts it by 0.2.
                px = x + (noiseA - 0.5f) * m_gridSpacing.x * m_perlin;
                pz = z + (noiseB - 0.5f) * m_gridSpacing.z * m_perlin;
            } else {
                // -1 marks a cell without grass; its noise values are not rewritten, so read them
                // only when the type is not negative.
                type = -1;
            }
            cell.m_x0 = x;
            cell.m_z0 = z;
            cell.m_x = px;
            cell.m_z = pz;
            // Tests the jittered position, the place where the instance stands, and not the
            // lattice point.
            const Vector2 p(px, pz);
            cell.m_isVisible = RenderExtensionMethods::IsInTriangle(p, c0, c1, c2) ||
                               RenderExtensionMethods::IsInTriangle(p, c0, c2, c3);
            cell.m_type = type;
        }
    }
    m_cameraPosition = camera->transform()->position();
    m_cameraEuler = camera->transform()->eulerAngles();
    // A simple step must not change this height: it records the view for which the whole grid was
    // last computed.
    if (!isSimpleStep)
        m_gridCameraHeight = m_cameraPosition.y;
}

// Bits run along z first, then x, lowest bit of each byte first. With side 16, indices 2 and 5
// give bit 37, which is bit 5 of byte 4.
bool TerrainManager::MaskBit(float x, float z, const Vector4& bounds) const {
    const int side = m_binaryMaskSize;
    if (side <= 0)
        return false;
    const int ix = MaskIndex(x - bounds.x, side, bounds.z);
    const int iz = MaskIndex(z - bounds.y, side, bounds.w);
    const size_t bit =
        static_cast<size_t>(ix) * static_cast<size_t>(side) + static_cast<size_t>(iz);
    // A mask shorter than its square reads as no grass past its end.
    if (bit / 8 >= m_binaryMaskArr.size())
        return false;
    return (m_binaryMaskArr[bit / 8] >> (bit % 8) & 1) != 0;
}

// Answers from the mask alone, ignoring buildings, and uses the rectangle stored by the last grid
// pass. Without a mask it returns false, although the grid then treats free cells as grass.
bool TerrainManager::GetIsGrass(float x, float z) const {
    return m_hasGrassMask && MaskBit(x, z, m_lastBounds);
}

// Only a building in the Other layer blocks grass; a cell occupied by anything else still counts
// as empty here. With no city grid, all places are free.
bool TerrainManager::CheckIfCityGridCellIsEmpty(float x, float z) {
    GridManager* grid = GridManager::Instance();
    if (grid == nullptr)
        return true;
    const GridCell& cell = grid->GetCell(Vector3(x, 0.0f, z), true);
    if (cell.IsNull() || cell.IsEmpty())
        return true;
    const std::vector<IGridEntity*>* others = cell.GetList(GridLayerType::Other);
    if (others == nullptr)
        return true;
    return std::none_of(others->begin(), others->end(), [](const IGridEntity* entity) {
        return entity != nullptr && entity->Type() == EntityType::Building;
    });
}

// Must follow TransformAndCullGrid, which updates both the cells and the camera yaw passed on
// here. Disabled batches are skipped and keep their earlier contents.
void TerrainManager::PrepareBatches() {
    if (!m_hasGrid || m_batches.empty())
        return;
    for (GPUBatch& batch : m_batches) {
        if (batch.IsEnabled())
            batch.Fill(m_grid, m_cameraEuler.y);
    }
}

void TerrainManager::RefreshGrid(bool isSimpleStep) {
    TransformAndCullGrid(isSimpleStep);
    PrepareBatches();
}

// For changes in the city while the camera stands still: clears the reuse marks and runs a full
// pass, which CheckGrid would not start without movement.
void TerrainManager::RecalculateVisibilityNow() {
    for (int i = 0; i < m_grid.GetLength(0); ++i) {
        for (int j = 0; j < m_grid.GetLength(1); ++j)
            m_grid(i, j).m_ignoreRecalc = false;
    }
    TransformAndCullGrid(false);
    PrepareBatches();
}

platform::Routine TerrainManager::RecalculateLater(float delay) {
    co_await platform::WaitForSeconds(delay);
    RecalculateVisibilityNow();
}

// Recalculates at once and again after the delay. Each call starts its own coroutine, so several
// calls in a row lead to as many later passes.
void TerrainManager::RecalculateVisibility() {
    RecalculateVisibilityNow();
    StartCoroutine(RecalculateLater(RECALCULATE_DELAY));
}

// Without a realtime lightmap nothing after the log line runs. The lightmap camera is configured
// before the rebake, and Refresh comes last because it discards the grid and builds a new one from
// the current view.
void TerrainManager::Init() {
    platform::Debug::Log(
        "Init: Terrain Blending, Grass, Hidden Effects, Realtime Lightmap, Heightmap and Static "
        "Batches");
    RealtimeLightmap* lightmap = RealtimeLightmap::Instance();
    if (lightmap == nullptr)
        return;
    lightmap->ConfigureCamera(true);
    lightmap->RebakeNow();
    if (!m_hasGrid)
        CreateGrid();
    RecalculateVisibilityNow();
    StartCoroutine(RecalculateLater(RECALCULATE_DELAY));
    Refresh();
}

platform::Routine TerrainManager::InitLater(float delay) {
    co_await platform::WaitForSeconds(delay);
    Init();
}

void TerrainManager::DelayedInit(float delay) {
    StartCoroutine(InitLater(delay));
}

void TerrainManager::SetIsInMenu(bool isInMenu) {
    if (m_isInMenu == isInMenu)
        return;
    if (CustomShadows* shadows = m_advanced.m_customShadows.Get()) {
        if (isInMenu) {
            shadows->SetActive(false);
        } else {
            // Forces ApplySkin past its early return: the skin itself may be unchanged, but it has
            // to be applied again to the shadows switched off for the menu.
            m_skinSet = false;
            ApplySkin(true);
        }
    }
    if (HiddenEffectsCamera* hidden = m_advanced.m_hiddenEffects.Get())
        hidden->SetActive(!isInMenu);
    m_isInMenu = isInMenu;
}

// Finds the nearest lattice point: with the grid starting at -5 and spacing 0.5, x = -3.8 gives
// 2.4 and so index 2. It does not check that a grid exists, which GetCell does first. The negated
// range test also sends NaN to the null cell.
TerrainGridCell TerrainManager::GetCellUnsafe(float x, float z) const {
    const float x0 = m_gridBounds.center.x - m_gridBounds.extents.x;
    const float z0 = m_gridBounds.center.z - m_gridBounds.extents.z;
    const float fi = std::nearbyint((x - x0) / m_gridSpacing.x);
    const float fj = std::nearbyint((z - z0) / m_gridSpacing.z);
    // Compared as floats, so a position far outside cannot overflow an int.
    if (!(fi >= 0.0f && fi < static_cast<float>(m_grid.GetLength(0)) && fj >= 0.0f &&
          fj < static_cast<float>(m_grid.GetLength(1))))
        return m_nullCell;
    return m_grid(static_cast<int>(fi), static_cast<int>(fj));
}

TerrainGridCell TerrainManager::GetCell(const Vector3& worldPos) const {
    return m_hasGrid ? GetCellUnsafe(worldPos.x, worldPos.z) : m_nullCell;
}

std::vector<TerrainGridCell> TerrainManager::GetCells(const Vector3& worldPos, float radius) const {
    std::vector<TerrainGridCell> cells;
    if (!m_hasGrid)
        return cells;
    const float x0 = m_gridBounds.center.x - m_gridBounds.extents.x;
    const float z0 = m_gridBounds.center.z - m_gridBounds.extents.z;
    // Clamps to the length and not to the last index, because the upper results serve as exclusive
    // loop ends. An area wholly outside the grid gives an empty range.
    const auto index = [](float offset, float spacing, int length) {
        const float f = std::nearbyint(offset / spacing);
        return static_cast<int>(std::fmin(std::fmax(f, 0.0f), static_cast<float>(length)));
    };
    const int nX = m_grid.GetLength(0);
    const int nZ = m_grid.GetLength(1);
    const int i0 = index(worldPos.x - radius - x0, m_gridSpacing.x, nX);
    const int i1 = index(worldPos.x + radius - x0, m_gridSpacing.x, nX);
    const int j0 = index(worldPos.z - radius - z0, m_gridSpacing.z, nZ);
    const int j1 = index(worldPos.z + radius - z0, m_gridSpacing.z, nZ);
    const Vector2 centre(worldPos.x, worldPos.z);
    for (int i = i0; i < i1; ++i) {
        for (int j = j0; j < j1; ++j) {
            const Vector2 point(x0 + m_gridSpacing.x * static_cast<float>(i),
                                z0 + m_gridSpacing.z * static_cast<float>(j));
            // Trims the index rectangle to a circle, measured to lattice points and not to
            // jittered positions.
            if (Vector2::Distance(point, centre) <= radius)
                cells.push_back(m_grid(i, j));
        }
    }
    return cells;
}

// Narrows the circle to a sector around forward. The angle counts to each side, so 45 keeps a
// sector 90 degrees wide; the dot product of flat unit vectors is compared with its cosine, about
// 0.707, which avoids an arc cosine per cell.
std::vector<TerrainGridCell> TerrainManager::GetCells(const Vector3& worldPos, float radius,
                                                      const Vector3& forward, float angle) const {
    std::vector<TerrainGridCell> cells = GetCells(worldPos, radius);
    const Vector3 ahead = RenderExtensionMethods::FlattenNormal(forward);
    const float limit = std::cos(std::clamp(angle, 0.0f, 180.0f) * platform::Mathf::Deg2Rad);
    std::erase_if(cells, [&](const TerrainGridCell& cell) {
        const Vector3 direction = RenderExtensionMethods::FlattenNormal(
            Vector3(cell.m_x0 - worldPos.x, 0.0f, cell.m_z0 - worldPos.z));
        return Vector3::Dot(direction, ahead) < limit;
    });
    return cells;
}

void TerrainManager::GridOp(const std::function<void(int, int)>& operation) const {
    for (int i = 0; i < m_grid.GetLength(0); ++i) {
        for (int j = 0; j < m_grid.GetLength(1); ++j)
            operation(i, j);
    }
}

// Passes each cell as a copy, so the operation cannot change the grid.
void TerrainManager::GridOp(const std::function<void(TerrainGridCell)>& operation) const {
    for (int i = 0; i < m_grid.GetLength(0); ++i) {
        for (int j = 0; j < m_grid.GetLength(1); ++j)
            operation(m_grid(i, j));
    }
}

// Joins the settings that shape the grid into a text that can be compared for changes. It uses the
// camera already held and does not look for one; without it that part stays empty.
std::string TerrainManager::HashGridParams() const {
    std::string cameraText;
    if (const platform::Camera* camera = m_camera.Get())
        cameraText = platform::Format("{0},{1}", camera->fieldOfView(), camera->orthographic());
    return platform::Format("{0},{1},{2},{3},{4},{5},{6},{7}", m_gridResolution, m_gridExtrude,
                            m_perlin, m_perlinScale, m_advanced.m_squareGrid, cameraText,
                            m_useNewGridGen, m_grassDensity);
}

std::string TerrainManager::HashBatchParams() const {
    std::string text = platform::Format("{0},{1}", m_cameraEuler.y, m_forwardExtrude);
    for (const GPUBatch& batch : m_batches)
        text += batch.ToString();
    return text;
}

// The first terrain to wake becomes the instance; a later one does not replace it while it is
// held.
void TerrainManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void TerrainManager::Start() {
    Refresh();
}

void TerrainManager::Update() {
    // Comes before the grass check, so the skin follows quality and gamma changes even with grass
    // turned off.
    ApplySkin(false);
    if (!QualityController::GrassEnabled())
        return;
    if (!m_hasGrid)
        Refresh();
    CheckGrid();
    // The batches are told about ambient occlusion only when its state changes, not on each frame.
    const bool ssao = SSAOFeature::IsSSAOActive();
    if (ssao != m_isSSAOActive) {
        m_isSSAOActive = ssao;
        for (GPUBatch& batch : m_batches)
            batch.SetSSAOMode(ssao);
    }
    for (GPUBatch& batch : m_batches)
        batch.Draw();
}

void TerrainManager::OnDestroy() {
    // A terrain that was not the registered instance must not clear the one that is.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// Fields absent from the data keep their present values. The mask is only decoded to bytes here;
// Start's Refresh turns it into the bit square. Bad Base64 or a skin that cannot be loaded is
// reported through the reader, and reading goes on.
void TerrainManager::Deserialize(platform::JsonReader& reader) {
    std::string mask;
    if (reader.Optional("m_grassMask", mask) && !mask.empty()) {
        if (!platform::Base64::Decode(mask, m_grassMask))
            reader.Error("m_grassMask", "not Base64");
    }
    reader.Optional("m_perlin", m_perlin);
    reader.Optional("m_perlinScale", m_perlinScale);
    reader.Optional("m_gridResolution", m_gridResolution);
    reader.Optional("m_useNewGridGen", m_useNewGridGen);
    reader.Optional("m_grassDensity", m_grassDensity);
    reader.Optional("m_gridExtrude", m_gridExtrude);
    reader.Optional("m_forwardExtrude", m_forwardExtrude);
    reader.Optional("m_defaultGroundLevel", m_defaultGroundLevel);
    reader.Optional("m_squareGrid", m_advanced.m_squareGrid);
    reader.Optional("m_defaultGrassType", m_advanced.m_defaultGrassType);
    std::string skin;
    if (reader.Optional("m_defaultSkin", skin) && !skin.empty()) {
        m_advanced.m_defaultSkin =
            platform::AssetDatabase::Load<TerrainSkinSO>(skin, &reader.Errors());
        if (m_advanced.m_defaultSkin == nullptr)
            reader.Error("m_defaultSkin", "'" + skin + "' is not a terrain skin");
    }
    reader.Records("m_batches", m_batches, false);
}

}  // namespace game
