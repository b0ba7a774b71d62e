// Mirror images for water and wet floors: the feature queues the reflection
// pass for every camera whose planar-reflection settings are active, and
// switches the materials' reflection keyword with that state. The pass
// renders the scene mirrored at the horizontal plane of the settings into
// "_ReflectionTex".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/object/Object.h"
#include "platform/render/ScriptableRenderer.h"
#include "platform/render/Texture.h"

namespace platform {
class Camera;
class Renderer;
}  // namespace platform

namespace game {

class PlanarReflectionPass : public platform::ScriptableRenderPass {
public:
    static constexpr std::string_view REFLECTION_TEX = "_ReflectionTex";
    static constexpr std::string_view RT_NAME = "Reflection RT";
    static constexpr std::string_view PASS_TAG_FORWARD = "LightweightForward";
    static constexpr std::string_view PASS_TAG_UNLIT = "SRPDefaultUnlit";

    PlanarReflectionPass(std::string_view tag, platform::RenderPassEvent event);

    void SetupPass(int layerMask, platform::Color skyColor, int width, float offset,
                   bool cullingRequired, bool glInvert);
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    // The texture's memory goes back after every frame; it is made again on
    // its next use.
    void FrameCleanup(platform::CommandBuffer& cmd) override;

    // The reflection's height for a width and a camera's aspect: rounded to
    // the nearest, halves to even.
    static int ReflectionHeight(int width, float aspect);

    // Null until the pass first runs.
    const std::shared_ptr<platform::RenderTexture>& reflectionTexture() const { return m_texture; }
    bool reflectionTextureCreated() const { return m_textureCreated; }
    platform::Camera* reflectionCamera() const { return m_reflectionCamera.Get(); }
    // The layers drawn into the reflection: none until set up.
    int filterLayerMask() const { return m_filterLayerMask; }
    // What the last run drew into the reflection: the renderers of its
    // culling results on those layers, in the order they were made. The
    // results are the camera's own, or, with separate culling, those of the
    // reflection camera's view.
    const std::vector<platform::Ref<platform::Renderer>>& drawnRenderers() const { return m_drawn; }

private:
    void MakeResources(const platform::Camera& camera);

    int m_reflectionTexId;
    int m_rtId;
    platform::Color m_skyColor;
    int m_filterLayerMask = 0;
    int m_width = 1000;
    float m_offset = 0.0f;
    bool m_cullingRequired = false;
    bool m_glInvert = true;
    std::shared_ptr<platform::RenderTexture> m_texture;
    bool m_textureCreated = false;
    platform::Ref<platform::Camera> m_reflectionCamera;
    // The rendered camera's own matrices, put back after the reflection.
    platform::Matrix4x4 m_cameraProjection;
    platform::Matrix4x4 m_cameraView;
    // The reflection camera's own culling, kept so that a run allocates
    // nothing once it has grown.
    std::vector<platform::Renderer*> m_reflectionCulling;
    std::vector<platform::Ref<platform::Renderer>> m_drawn;
};

class PlanarReflectionFeature : public platform::ScriptableRendererFeature {
public:
    static constexpr std::string_view KEYWORD = "_PLANAR_REFLECTION";

    PlanarReflectionFeature() = default;
    PlanarReflectionFeature(const PlanarReflectionFeature& other)
        : ScriptableRendererFeature(other) {}

    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override;
    void Create() override;
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;
    // Switches the keyword when the state changes.
    void SetFeatureActive(bool state);

    PlanarReflectionPass* pass() const { return m_pass.get(); }

private:
    std::unique_ptr<PlanarReflectionPass> m_pass;
    bool m_isActive = false;
};

}  // namespace game
