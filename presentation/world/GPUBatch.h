// One kind of ground cover of the terrain (a grass blade, a tuft): a mesh
// and material drawn by instancing at the visible cells of the terrain grid
// whose grass type it takes, turned, flipped and stretched by the cells'
// noise. Up to MAX_BATCH instances, one draw call a frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math/MinMax.h"
#include "core/util/Array2D.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "presentation/render/BatchAtlas.h"
#include "presentation/world/TerrainGridCell.h"

namespace platform {
class JsonReader;
class Material;
class Mesh;
}  // namespace platform

namespace game {

// The grass types a batch takes: bit 1 << t selects type t (CellType).
struct CellTypeMask {
    int m_mask = static_cast<int>(CellType::ShortGrass);

    CellTypeMask() = default;
    CellTypeMask(int mask) : m_mask(mask) {}  // NOLINT: converted to and from int
    operator int() const { return m_mask; }   // NOLINT
};

// Per-cell grass state the shaders could animate with; declared for the
// grass, not used by the game yet.
struct GrassData {
    float m_extraTime = 0.0f;
    float m_agitation = 0.0f;
    int m_xIndex = 0;
    int m_yIndex = 0;
    bool m_isEmpty = false;
};

class GPUBatch {
public:
    static constexpr int MAX_BATCH = 1023;

    // The instance arrays are made here, at their full size, once.
    GPUBatch();

    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool enabled) { m_isEnabled = enabled; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    const std::vector<platform::Matrix4x4>& Matrices() const { return m_matrices; }
    const std::vector<platform::Vector4>& DataArray() const { return m_dataArray; }

    // Fills the instances from the grid's visible cells of the batch's grass
    // types and drop range, first index outer, up to MAX_BATCH. cameraYaw
    // (degrees) turns billboard batches towards the camera.
    void Fill(const Array2D<TerrainGridCell>& grid, float cameraYaw);
    // One instanced draw of the filled instances; the transparent material
    // while ambient occlusion is on, when the batch has one.
    void Draw();
    // Stores the ambient-occlusion state when it differs.
    void SetSSAOMode(bool isSSAOActive);
    bool IsSSAOActive() const { return m_isSSAOActive; }

    // "{0},{1},{2},{3},{4},{5},{6}": enabled, billboard, rotation range,
    // mask, height scale, drop range, atlas.
    std::string ToString() const;

    // Fields (all optional): "m_name", "m_isEnabled", "m_isBillboard",
    // "m_canFlip", "m_rotationRange", "m_heightScale" and "m_dropRange" (each
    // [min, max]), "m_cellTypeMask", "m_atlas", "m_layer". The mesh and materials are
    // given by code.
    bool Deserialize(platform::JsonReader& reader);

    std::string m_name = "Batch";
    std::shared_ptr<platform::Mesh> m_mesh;  // sub-mesh 0 is drawn
    std::shared_ptr<platform::Material> m_material;
    std::shared_ptr<platform::Material> m_transpMaterial;  // while ambient occlusion is on
    bool m_isBillboard = true;
    bool m_canFlip = false;
    MinMaxFloat m_rotationRange{-180.0f, 180.0f, -25.0f, 25.0f};  // yaw spread, degrees
    MinMaxFloat m_heightScale{0.0f, 2.0f, 0.75f, 1.25f};
    CellTypeMask m_cellTypeMask;
    MinMaxFloat m_dropRange{0.0f, 1.0f, 0.0f,
                            1.0f};  // cells whose m_random2 lies outside are skipped
    BatchAtlas m_atlas;             // where the material picks each instance's sprite
    int m_layer = 15;

private:
    bool m_isEnabled = true;
    std::vector<platform::Matrix4x4> m_matrices;
    std::vector<platform::Vector4> m_dataArray;
    std::optional<platform::MaterialPropertyBlock> m_properties;  // made on the first draw
    bool m_isSSAOActive = false;
    bool m_hasTransp = false;
    int m_count = 0;
};

}  // namespace game
