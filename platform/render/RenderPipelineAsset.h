// The render pipeline's settings asset (resolution scale, depth and opaque
// copies, HDR, multisampling, shadows) and the renderer data it builds its
// renderer from, plus the one project-wide setting that picks the asset in
// force. Quality levels switch assets and change the render scale at run
// time; the renderer reads both every frame.
//   { "type": "RenderPipelineAsset", "m_RendererData": "render/ForwardRenderer",
//     "m_RenderScale": 1, "m_SupportsCameraOpaqueTexture": true }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace platform {

class ScriptableRenderer;
class ScriptableRendererFeature;

// How the opaque colour copy is reduced: halved with a bilinear filter,
// quartered with a box or a bilinear filter, or kept at full size.
enum class Downsampling { None, _2xBilinear, _4xBox, _4xBilinear };

// The list of renderer features and the renderer type they run in. The
// game's renderer data derives from it and makes its own renderer.
class ScriptableRendererData : public ScriptableObject {
public:
    // The features in the asset's order. Shared content: a renderer works
    // on copies of its own (ScriptableRendererFeature::Clone).
    const std::vector<const ScriptableRendererFeature*>& rendererFeatures() const {
        return m_RendererFeatures;
    }
    // A new renderer for this data; the caller owns it.
    virtual std::unique_ptr<ScriptableRenderer> Create() const = 0;

    // Field "m_RendererFeatures": keys of feature assets, optional. A
    // missing key or an asset that is not a feature is an error.
    void Deserialize(JsonReader& reader) override;

private:
    std::vector<const ScriptableRendererFeature*> m_RendererFeatures;
};

class RenderPipelineAsset : public ScriptableObject {
public:
    const ScriptableRendererData* rendererData() const { return m_RendererData; }

    // The factor from the camera's pixels to the rendered ones. Run-time
    // state on shared content, as on the engine's asset: a quality level
    // sets it on the asset it makes active. Kept within [0.1, 2].
    float renderScale() const { return m_RenderScale; }
    void SetRenderScale(float scale) const;

    bool supportsCameraDepthTexture() const { return m_SupportsCameraDepthTexture; }
    bool supportsCameraOpaqueTexture() const { return m_SupportsCameraOpaqueTexture; }
    Downsampling opaqueDownsampling() const { return m_OpaqueDownsampling; }
    bool supportsHDR() const { return m_SupportsHDR; }
    // 1, 2, 4 or 8.
    int msaaSampleCount() const { return m_MSAA; }
    bool supportsMainLightShadows() const { return m_MainLightShadowsSupported; }
    bool supportsAdditionalLightShadows() const { return m_AdditionalLightShadowsSupported; }
    // Whether the main light's shadows are gathered into a screen-space
    // texture before the opaque objects are drawn.
    bool screenSpaceShadows() const { return m_ScreenSpaceShadows; }
    bool useStructuredBuffers() const { return m_UseStructuredBuffers; }
    // Run-time state like the render scale: the post-processing settings of
    // the cameras read and the quality level may change them.
    float shadowDistance() const { return m_ShadowDistance; }
    void SetShadowDistance(float distance) const { m_ShadowDistance = distance; }
    float shadowDepthBias() const { return m_ShadowDepthBias; }
    void SetShadowDepthBias(float bias) const { m_ShadowDepthBias = bias; }
    float shadowNormalBias() const { return m_ShadowNormalBias; }
    void SetShadowNormalBias(float bias) const { m_ShadowNormalBias = bias; }

    // Fields, all optional: "m_RendererData" (a key), "m_RenderScale",
    // "m_SupportsCameraDepthTexture", "m_SupportsCameraOpaqueTexture",
    // "m_OpaqueDownsampling" ("None", "_2xBilinear", "_4xBox", "_4xBilinear"),
    // "m_SupportsHDR", "m_MSAA", "m_MainLightShadowsSupported",
    // "m_AdditionalLightShadowsSupported", "m_ScreenSpaceShadows",
    // "m_UseStructuredBuffers", "m_ShadowDistance", "m_ShadowDepthBias",
    // "m_ShadowNormalBias".
    void Deserialize(JsonReader& reader) override;

private:
    const ScriptableRendererData* m_RendererData = nullptr;
    mutable float m_RenderScale = 1.0f;
    bool m_SupportsCameraDepthTexture = false;
    bool m_SupportsCameraOpaqueTexture = false;
    Downsampling m_OpaqueDownsampling = Downsampling::_2xBilinear;
    bool m_SupportsHDR = true;
    int m_MSAA = 1;
    bool m_MainLightShadowsSupported = true;
    bool m_AdditionalLightShadowsSupported = false;
    bool m_ScreenSpaceShadows = false;
    bool m_UseStructuredBuffers = false;
    mutable float m_ShadowDistance = 50.0f;
    mutable float m_ShadowDepthBias = 1.0f;
    mutable float m_ShadowNormalBias = 1.0f;
};

// The project's graphics settings: which pipeline asset draws the cameras.
class GraphicsSettings {
public:
    GraphicsSettings() = delete;

    // Null while none is set: then no camera is planned.
    static const RenderPipelineAsset* renderPipelineAsset() { return s_renderPipelineAsset; }
    // The pipeline rebuilds its renderer for a different asset before the
    // next camera; from the first asset on, the engine renders every frame.
    static void SetRenderPipelineAsset(const RenderPipelineAsset* asset);

private:
    static inline const RenderPipelineAsset* s_renderPipelineAsset = nullptr;
};

}  // namespace platform
