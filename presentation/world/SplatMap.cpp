/*
 * Measures the terrain once per Refresh and hands the result to shaders, camera bounds and grid,
 * keeping the widened box in members. Update later passes that stored box to the minimap, which
 * may not be ready when the terrain is enabled. Refresh therefore has to run before Update, which
 * OnEnable and Start see to.
 */
#include "presentation/world/SplatMap.h"

#include <string>

#include "camera_hud/MiniMap.h"
#include "camera_hud/RTSCameraBounds.h"
#include "core/grid/GridManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/NamedTexture.h"

namespace game {

REGISTER_COMPONENT(SplatMap);

void SplatMap::Refresh() {
    platform::Bounds bounds;
    if (const auto* renderer = GetComponent<platform::MeshRenderer>())
        bounds = renderer->bounds();
    else if (const auto* collider = GetComponent<platform::Collider>())
        bounds = collider->bounds();
    const platform::Vector3 min = bounds.min();
    const platform::Vector3 size = bounds.size();
    const float x0 = min.x;
    const float z0 = min.z;
    const float width = size.x;
    const float depth = size.z;
    const float heightRange = size.y;
    const float y0 = min.y;

    // Margins widen only the camera and minimap box. With x0 = 0, width = 100 and margins x = 5, y
    // = 10, xMin is -5 and xMax 110, giving a centre of 52.5 and a size of 115. Unequal margins
    // thus shift the centre as well.
    const float xMin = x0 - m_cameraMargin.x;
    const float xMax = x0 + width + m_cameraMargin.y;
    const float zMin = z0 - m_cameraMargin.z;
    const float zMax = z0 + depth + m_cameraMargin.w;
    m_boundsCenter = platform::Vector3((xMin + xMax) * 0.5f, 0.0f, (zMin + zMax) * 0.5f);
    m_boundsSize = platform::Vector3(xMax - xMin, 0.1f, zMax - zMin);
    m_bounds2 = platform::Vector4(heightRange, y0, 0.0f, 0.0f);

    using platform::Shader;
    // Shaders get the rectangle without margins, as origin x, origin z, width and depth; the
    // second vector adds the height range and the lowest y.
    Shader::SetGlobalVector(Shader::PropertyToID("_TerrainBounds"),
                            platform::Vector4(x0, z0, width, depth));
    Shader::SetGlobalVector(Shader::PropertyToID("_TerrainBounds2"), m_bounds2);
    Shader::SetGlobalTexture(Shader::PropertyToID("_SplatMap"), m_splatMap);
    Shader::SetGlobalTexture(Shader::PropertyToID("_TerrainHeightMap"), m_heightMap);

    // Passing this identifies whose bounds they are, matching the pointer given in OnDestroy.
    RTSCameraBounds::SetBounds(m_boundsCenter, m_boundsSize, this);
    if (m_manageGridBounds) {
        if (GridManager* grid = GetComponent<GridManager>())
            grid->SetBounds(x0, z0, width, depth);
    }
}

void SplatMap::OnEnable() {
    Refresh();
}

void SplatMap::Start() {
    m_isPlaying = true;
    // Repeats what OnEnable published, picking up bounds or textures changed in between.
    Refresh();
}

void SplatMap::Update() {
    if (m_setMiniMap)
        return;
    MiniMap* miniMap = MiniMap::Instance();
    // Tries again each frame until the minimap exists and has its player transform.
    if (miniMap == nullptr || !miniMap->HasPlayerTransform())
        return;
    // Set once the minimap is ready, so the bounds are handed over a single time and a later
    // Refresh does not resend them.
    m_setMiniMap = true;
    miniMap->SetMapBounds(m_boundsCenter, platform::Vector2(m_boundsSize.x, m_boundsSize.z),
                          m_miniMapScale, m_miniMapTravelZone, m_miniMapBounds);
}

void SplatMap::OnDestroy() {
    RTSCameraBounds::NotifyBoundsDestroyed(this);
}

void SplatMap::Deserialize(platform::JsonReader& reader) {
    ReadNamedTexture(reader, "m_splatMap", m_splatMap);
    ReadNamedTexture(reader, "m_heightMap", m_heightMap);
    reader.Optional("m_bakeResolution", m_bakeResolution);
    reader.Optional("m_cameraMargin", m_cameraMargin);
    reader.Optional("m_manageGridBounds", m_manageGridBounds);
    reader.Optional("m_miniMapBounds", m_miniMapBounds);
    reader.Optional("m_miniMapTravelZone", m_miniMapTravelZone);
    reader.Optional("m_miniMapScale", m_miniMapScale);
}

}  // namespace game
