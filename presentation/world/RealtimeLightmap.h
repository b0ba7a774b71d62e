// The scene's top-down lightmap of baked point and spot lights: an
// orthographic camera follows the view over the ground, two full-screen
// passes of one material draw up to 50 lights into a colour and a direction
// target, and global shader values let ground and scenery shaders look their
// position up in that map. The same manager owns the static mesh batches of
// the scenery and re-sorts a part when its baked flag or partition changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"

namespace platform {
class Shader;
class Transform;
}  // namespace platform

namespace game {

class Batchable;
class BatchedMesh;
class MixedLight;

class RealtimeLightmap : public platform::Component {
public:
    static constexpr int MAX_LIGHTS = 50;
    static constexpr int MAX_LIGHT_CULL = 250;
    // Seconds of unscaled time a bake waits after a change, and at most after
    // the first change of a burst.
    static constexpr float REBAKE_DELTA_TIME = 0.25f;
    static constexpr float REBAKE_DELTA_TIME_MAX = 0.75f;
    static constexpr float FRUSTUM_TO_LMAP_SCALE = 1.0f;

    RealtimeLightmap();
    ~RealtimeLightmap() override;

    // The first lightmap made or enabled; null when there is none.
    static RealtimeLightmap* Instance() { return s_instance.Get(); }

    // Fits the lightmap camera over the main camera's view of the ground:
    // with resize its size follows the view; it re-centres once the view has
    // moved 45 % of its size away. Either asks for a bake.
    void ConfigureCamera(bool resize);
    // Draws the map now and rebuilds every static batch.
    void RebakeNow();

    // For the mixed lights.
    void Register(MixedLight* light);
    void Deregister(MixedLight* light);
    // A light turned baked or real-time: baked ones are drawn by a bake
    // 0.25 s after the last change of a burst (at most 0.75 s after its
    // first); one that turns real-time leaves the map at once.
    void LightStatusChanged(MixedLight* light);
    // For the batchable parts: moves the part between merged meshes.
    void BatchStatusChanged(Batchable* part);
    // The merged mesh the part goes into (made when none fits): its index.
    int InsertBatch(Batchable* part);
    // The part's own partition, or "X:{0}, Z:{1}" of the square it lies in.
    std::string ProcessPartition(const Batchable* part) const;
    void GatherLights();
    void GatherBatches();
    void BakeBatches();
    // The registered lights become every mixed light of the loaded scenes.
    void FindAllLights();
    void CheckRTFormat() const;

    // Scene set-up and what tests read.
    platform::Camera* LightmapCamera() const { return m_camera.Get(); }
    void SetCamera(platform::Camera* camera);
    const std::shared_ptr<platform::RenderTexture>& Lightmap() const { return m_lightmap; }
    const std::shared_ptr<platform::RenderTexture>& LightmapDir() const { return m_lightmapDir; }
    void SetTargets(std::shared_ptr<platform::RenderTexture> lightmap,
                    std::shared_ptr<platform::RenderTexture> lightmapDir);
    void SetBlitShader(std::shared_ptr<const platform::Shader> shader);
    // Made at the first bake; none before.
    platform::Material* BlitMaterial() const { return m_blitMaterial.get(); }
    float PartitionSize() const { return m_partitionSize; }
    void SetPartitionSize(float size) { m_partitionSize = size; }
    float LightCullDistance() const { return m_lightCullDistance; }
    void SetLightCullDistance(float distance) { m_lightCullDistance = distance; }
    float StepScale() const { return m_stepScale; }
    void SetStepScale(float scale) { m_stepScale = scale; }
    const std::vector<platform::Ref<platform::Light>>& Lights() const { return m_lights; }
    const std::vector<platform::Ref<MixedLight>>& AllLights() const { return m_allLights; }
    const std::vector<platform::Ref<BatchedMesh>>& BatchedMeshes() const { return m_batchedMeshes; }
    bool RebakeRequired() const { return m_rebakeRequired; }
    bool HasBaked() const { return m_hasBaked; }
    // Unscaled time after which the pending bake runs.
    float NextRebake() const { return m_nextRebake; }
    const platform::Bounds& ViewBounds() const { return m_bounds; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Fields, all optional: "m_blitShader" (a shader name), "m_camera" (the
    // path of an object with a Camera below this one), "m_partitionSize",
    // "m_lightCullDistance", "m_stepScale", "m_lightmapSize" (the targets'
    // side in pixels, 256 unless set).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void RefreshLightArrays();
    void BakeLightmap();
    void EnsureTargets();
    bool Contains(const platform::Light* light) const;
    // Asks for a bake 0.25 s from now.
    void RequestSoon();
    platform::Routine BakeAfterStart();

    std::shared_ptr<const platform::Shader> m_blitShader;
    platform::Ref<platform::Camera> m_camera;
    std::string m_cameraPath;
    std::shared_ptr<platform::RenderTexture> m_lightmap;
    std::shared_ptr<platform::RenderTexture> m_lightmapDir;
    int m_lightmapSize = 256;
    float m_partitionSize = 100.0f;
    float m_lightCullDistance = 32.0f;
    float m_stepScale = 1.0f;
    std::shared_ptr<platform::Material> m_blitMaterial;
    std::vector<platform::Ref<platform::Light>> m_lights;
    std::vector<platform::Ref<MixedLight>> m_allLights;
    std::vector<platform::Vector4> m_positions;
    std::vector<platform::Vector4> m_colors;
    std::vector<platform::Vector4> m_spotDirs;
    std::vector<platform::Vector4> m_atten;
    std::array<platform::Vector3, 4> m_corners{};
    platform::Bounds m_bounds;
    bool m_rebakeRequired = false;
    bool m_hasBaked = false;
    bool m_hasMainCamera = false;
    bool m_hasCamera = false;
    bool m_lightsAssigned = false;
    float m_nextRebake = 0.0f;
    float m_maxRebakeWait = 0.0f;
    std::vector<platform::Ref<MixedLight>> m_lightsToRefresh;
    std::vector<platform::Ref<BatchedMesh>> m_batchedMeshes;
    platform::Ref<platform::Transform> m_batchRoot;
    platform::Ref<platform::Transform> m_camTransform;
    platform::Ref<platform::Camera> m_mainCamera;

    static inline platform::Ref<RealtimeLightmap> s_instance;
};

}  // namespace game
