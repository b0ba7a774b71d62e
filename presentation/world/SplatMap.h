// The terrain's layout for its shaders and the cameras: the terrain's
// rectangle and height range, which brush lies where (the splat texture) and
// the height map, published as global shader values; the rectangle, with
// margins, bounds the top-down camera, the minimap and, optionally, the city
// grid.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Texture;
}

namespace game {

class SplatMap : public platform::Component {
public:
    // Publishes the rectangle and the textures and sets the camera (and grid)
    // bounds from the object's mesh renderer, else its collider, else an
    // empty box at the origin.
    void Refresh();

    const std::shared_ptr<platform::Texture>& Splat() const { return m_splatMap; }
    void SetSplat(std::shared_ptr<platform::Texture> splat) { m_splatMap = std::move(splat); }
    void SetHeightMap(std::shared_ptr<platform::Texture> heightMap) {
        m_heightMap = std::move(heightMap);
    }
    // Extra camera range: x to -X, y to +X, z to -Z, w to +Z.
    void SetCameraMargin(const platform::Vector4& margin) { m_cameraMargin = margin; }
    void SetManageGridBounds(bool value) { m_manageGridBounds = value; }
    const platform::Vector3& BoundsCenter() const { return m_boundsCenter; }
    const platform::Vector3& BoundsSize() const { return m_boundsSize; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Fields, all optional: "m_splatMap" and "m_heightMap" (texture names),
    // "m_bakeResolution", "m_cameraMargin", "m_manageGridBounds",
    // "m_miniMapBounds", "m_miniMapTravelZone", "m_miniMapScale".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::shared_ptr<platform::Texture> m_splatMap;
    std::shared_ptr<platform::Texture> m_heightMap;
    int m_bakeResolution = 256;
    platform::Vector4 m_cameraMargin;
    bool m_manageGridBounds = false;
    bool m_miniMapBounds = false;
    bool m_miniMapTravelZone = false;
    float m_miniMapScale = 1.0f;
    platform::Vector3 m_boundsCenter;
    platform::Vector3 m_boundsSize;
    platform::Vector4 m_bounds2;
    bool m_isPlaying = false;
    bool m_setMiniMap = false;
};

}  // namespace game
