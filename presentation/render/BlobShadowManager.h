// The scene's one drawer of blob shadows: it keeps the registered shadows
// that lie in the ground area the game camera sees, and each frame places
// one instance per visible shadow on the ground and draws them all with one
// instanced draw of the shadow quad.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace platform {
class Camera;
class Material;
class Mesh;
}  // namespace platform

namespace game {

class BlobShadow;

class BlobShadowManager : public platform::Component {
public:
    static constexpr int MAX_INSTANCES = 1023;
    static constexpr float CULL_INTERVAL = 0.5f;
    // The visible ground quad is the camera's, enlarged by this about the
    // ground under the screen centre.
    static constexpr float CULL_SCALE = 1.35f;
    static constexpr int DEFAULT_RAY_LAYERS = (1 << 1) | (1 << 15);

    // The first manager enabled; none without one.
    static BlobShadowManager* Instance() { return s_instance.Get(); }

    // Add or remove a shadow; either lets the next frame's cull see it.
    void Register(BlobShadow* shadow);
    void Deregister(BlobShadow* shadow);
    // The height of the ground under position (0 when nothing is hit, the
    // normal then left as it is), by a ray from 1 unit above it.
    float Raycast(platform::Vector3 position, platform::Vector3& normal) const;

    // What this frame drew: the instance count, transforms and data
    // (opacity, size factor, ground normal x and z).
    int Count() const { return m_count; }
    const std::vector<platform::Matrix4x4>& Matrices() const { return m_matrices; }
    const std::vector<platform::Vector4>& DataArray() const { return m_dataArray; }
    size_t RegisteredCount() const { return m_blowShadows.size(); }
    size_t VisibleCount() const { return m_afterCulling.size(); }
    float NextCull() const { return m_nextCull; }

    // The shadow quad and its instancing material, given by the scene's code.
    void SetMesh(std::shared_ptr<platform::Mesh> mesh) { m_mesh = std::move(mesh); }
    void SetMaterial(std::shared_ptr<platform::Material> material) {
        m_material = std::move(material);
    }

    // Fields (all optional): "m_layer", "m_raycast", "m_rayDist", "m_rayLayer".
    void Deserialize(platform::JsonReader& reader) override;
    void OnEnable() override;
    void OnDestroy() override;
    // After the casters moved: cull, then draw.
    void LateUpdate() override;

    int m_layer = 0;
    bool m_raycast = false;
    float m_rayDist = 10.0f;
    int m_rayLayer = DEFAULT_RAY_LAYERS;

private:
    void Cull();
    void Draw();

    static inline platform::Ref<BlobShadowManager> s_instance;

    std::shared_ptr<platform::Mesh> m_mesh;
    std::shared_ptr<platform::Material> m_material;
    std::vector<platform::Ref<BlobShadow>> m_blowShadows;
    std::vector<platform::Ref<BlobShadow>> m_afterCulling;
    std::vector<platform::Matrix4x4> m_matrices;
    std::vector<platform::Vector4> m_dataArray;
    std::array<platform::Vector3, 4> m_corners{};
    std::optional<platform::MaterialPropertyBlock> m_properties;
    platform::Ref<platform::Camera> m_mainCamera;
    float m_nextCull = 0.0f;
    int m_count = 0;
};

}  // namespace game
