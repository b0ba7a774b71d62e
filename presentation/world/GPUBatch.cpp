/*
 * Turns terrain grid cells into instance matrices and draws them in one instanced call. Fill
 * writes the matrices, the per-instance data and the count; Draw reads them, so a batch shows its
 * last fill until the next one. The arrays keep their full size throughout, and m_count alone says
 * how many entries are current.
 */
#include "presentation/world/GPUBatch.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/math/Mathf.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"

namespace game {

GPUBatch::GPUBatch() : m_matrices(MAX_BATCH), m_dataArray(MAX_BATCH) {}

void GPUBatch::Fill(const Array2D<TerrainGridCell>& grid, float cameraYaw) {
    const float y0 = m_isBillboard ? cameraYaw : 0.0f;
    const float rotationMin = m_rotationRange.Min();
    const float rotationSpan = m_rotationRange.Max() - rotationMin;
    const float heightMin = m_heightScale.Min();
    const float heightSpan = m_heightScale.Max() - heightMin;
    // Mask 2 is 1 << 1 and takes type 1 only; mask 6 takes types 1 and 2. The type is checked to
    // be 0 to 30 before the shift, which keeps the shift defined for an int.
    const int mask = m_cellTypeMask;
    int count = 0;
    const int lengthX = grid.GetLength(0);
    const int lengthZ = grid.GetLength(1);
    for (int i = 0; i < lengthX && count < MAX_BATCH; ++i) {
        for (int j = 0; j < lengthZ && count < MAX_BATCH; ++j) {
            const TerrainGridCell& cell = grid(i, j);
            // Types beyond the mask's bits are never taken.
            if (cell.m_type < 0 || cell.m_type > 30 || !cell.m_isVisible ||
                cell.m_random2 < m_dropRange.Min() || cell.m_random2 > m_dropRange.Max() ||
                (mask & (1 << cell.m_type)) == 0)
                continue;
            // The sine serves as a repeatable coin toss: a cell flips the same way at every fill,
            // so the cover does not flicker. At m_random 0.3, sin(90) in radians is about 0.89, so
            // the instance turns by 180 degrees.
            const float flip = m_canFlip && std::sin(cell.m_random * 300.0f) > 0.0f ? 180.0f : 0.0f;
            // Camera yaw 40, range -20 to 20 and m_random 0.3 give 40 - 20 + 12 = 32 degrees, or
            // 212 with the flip.
            const float yaw =
                (y0 + rotationMin + rotationSpan * cell.m_random + flip) * platform::Mathf::Deg2Rad;
            const float h = heightMin + heightSpan * cell.m_random2;
            const float c = std::cos(yaw);
            const float s = std::sin(yaw);
            platform::Matrix4x4& m = m_matrices[static_cast<size_t>(count)];
            // The slot may hold an instance of an earlier fill, so it is reset first; the elements
            // not set below keep their defaults.
            m = platform::Matrix4x4();
            m.m00 = c;
            m.m02 = s;
            m.m03 = cell.m_x;
            m.m11 = h;
            m.m20 = -s;
            m.m22 = c;
            m.m23 = cell.m_z;
            m_dataArray[static_cast<size_t>(count)].x = cell.m_random3;
            ++count;
        }
    }
    // Entries from count on keep stale data, which Draw leaves out by passing m_count.
    m_count = count;
}

void GPUBatch::Draw() {
    if (!m_isEnabled || m_count <= 0 || m_mesh == nullptr || m_material == nullptr)
        return;
    static const int dataArrayId = platform::Shader::PropertyToID("_DataArray");
    if (!m_properties)
        m_properties.emplace();
    m_properties->SetVectorArray(dataArrayId, m_dataArray);
    // Worked out again at each draw because m_transpMaterial is a public field that can change
    // without SetSSAOMode being called.
    m_hasTransp = m_transpMaterial != nullptr;
    const std::shared_ptr<platform::Material>& material =
        m_hasTransp && m_isSSAOActive ? m_transpMaterial : m_material;
    platform::Graphics::DrawMeshInstanced(m_mesh, 0, material, m_matrices, m_count, &*m_properties,
                                          platform::ShadowCastingMode::Off, false, m_layer);
}

void GPUBatch::SetSSAOMode(bool isSSAOActive) {
    if (m_isSSAOActive == isSSAOActive)
        return;
    m_isSSAOActive = isSSAOActive;
    m_hasTransp = m_transpMaterial != nullptr;
}

std::string GPUBatch::ToString() const {
    return platform::Format("{0},{1},{2},{3},{4},{5},{6}", m_isEnabled, m_isBillboard,
                            m_rotationRange.ToString(), static_cast<int>(m_cellTypeMask),
                            m_heightScale.ToString(), m_dropRange.ToString(), m_atlas.ToString());
}

bool GPUBatch::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_name", m_name);
    reader.Optional("m_isEnabled", m_isEnabled);
    reader.Optional("m_isBillboard", m_isBillboard);
    reader.Optional("m_canFlip", m_canFlip);
    // Starts from the present limits, so a missing key leaves the range as it is.
    const auto range = [&reader](std::string_view key, MinMaxFloat& out) {
        platform::Vector2 minMax(out.Min(), out.Max());
        if (reader.Optional(key, minMax)) {
            out.SetMin(minMax.x);
            out.SetMax(minMax.y);
        }
    };
    range("m_rotationRange", m_rotationRange);
    range("m_heightScale", m_heightScale);
    range("m_dropRange", m_dropRange);
    reader.Optional("m_cellTypeMask", m_cellTypeMask.m_mask);
    reader.Object(
        "m_atlas", [this](platform::JsonReader& atlas) { m_atlas.Deserialize(atlas); }, false);
    reader.Optional("m_layer", m_layer);
    return reader.Finish();
}

}  // namespace game
