// The scriptable renderer of the render pipeline stand-in: what a camera's
// rendering knows (camera, lights, shadows), passes with their event,
// renderer features that queue passes per camera, and the renderer base
// that keeps the camera's pass queue, sorts it by event (stable: equal
// events run in queue order) and runs it against the camera's targets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderPipelineAsset.h"

namespace platform {

class Camera;

// Where a pass runs in the frame; passes are sorted by these numbers.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    AfterRenderingShadows = 100,
    BeforeRenderingPrepasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

enum class CameraType { Game, SceneView, Preview, Reflection };
enum class AntialiasingMode {
    None,
    FastApproximateAntialiasing,
    SubpixelMorphologicalAntiAliasing
};
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// The render-queue ranges of the object drawing passes.
struct RenderQueueRange {
    int lowerBound = 0;
    int upperBound = 5000;
    static constexpr RenderQueueRange opaque() { return {0, 2500}; }
    static constexpr RenderQueueRange transparent() { return {2501, 5000}; }
    static constexpr RenderQueueRange all() { return {0, 5000}; }
    bool operator==(const RenderQueueRange&) const = default;
};

enum class CompareFunction {
    Disabled,
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
enum class StencilOp {
    Keep,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    IncrementWrap,
    DecrementWrap
};

struct StencilState {
    bool enabled = false;
    int readMask = 255;
    int writeMask = 255;
    CompareFunction compareFunction = CompareFunction::Always;
    StencilOp passOperation = StencilOp::Keep;
    StencilOp failOperation = StencilOp::Keep;
    StencilOp zFailOperation = StencilOp::Keep;
};

// A capture action of a camera: given the final colour and a buffer to fill.
using CaptureAction = std::function<void(RenderTargetIdentifier, CommandBuffer&)>;

struct CameraData {
    Camera* camera = nullptr;
    CameraType cameraType = CameraType::Game;
    // The first enabled camera tagged "MainCamera".
    bool isMainCamera = false;
    // The camera's pixels scaled by the render scale, with its format and
    // samples: what an intermediate colour target is made from.
    RenderTextureDescriptor cameraTargetDescriptor;
    // The camera renders into a texture rather than the screen; its
    // descriptor then.
    bool hasTargetTexture = false;
    RenderTextureDescriptor targetTextureDescriptor;
    float renderScale = 1.0f;
    bool isSceneViewCamera = false;
    bool isStereoEnabled = false;
    bool isHdrEnabled = false;
    bool isDefaultViewport = true;
    bool requiresDepthTexture = false;
    bool requiresOpaqueTexture = false;
    Downsampling opaqueTextureDownsampling = Downsampling::_2xBilinear;
    bool postProcessEnabled = false;
    AntialiasingMode antialiasing = AntialiasingMode::None;
    float maxShadowDistance = 0.0f;
    bool clearsToSky = true;
    bool hasSkyMaterial = true;
    // The display needs a blit from an intermediate target to the back
    // buffer (never headless).
    bool requiresBlitToBackbuffer = false;
    const std::vector<CaptureAction>* captureActions = nullptr;  // null: none
    bool hasCaptureActions() const { return captureActions != nullptr && !captureActions->empty(); }
};

// A light seen by the camera this frame.
struct VisibleLight {
    Light* light = nullptr;
    LightType lightType = LightType::Point;
    Color finalColor;
    Matrix4x4 localToWorldMatrix;
    float range = 0.0f;
    float spotAngle = 0.0f;
};

struct LightData {
    // Index of the main light in visibleLights, -1 for none.
    int mainLightIndex = -1;
    int additionalLightsCount = 0;
    int maxPerObjectAdditionalLightsCount = 4;
    const std::vector<VisibleLight>* visibleLights = nullptr;
    bool supportsMixedLighting = true;
};

struct ShadowData {
    bool supportsMainLightShadows = false;
    bool supportsAdditionalLightShadows = false;
    bool requiresScreenSpaceShadowResolve = false;
    int mainLightShadowmapWidth = 2048;
    int mainLightShadowmapHeight = 2048;
    int additionalLightsShadowmapWidth = 512;
    int additionalLightsShadowmapHeight = 512;
};

struct RenderingData {
    CameraData cameraData;
    LightData lightData;
    ShadowData shadowData;
    bool useStructuredBuffers = false;
    // Per-object light indices of the visible lights (-1: none), filled by
    // a renderer that maps lights to objects.
    std::vector<int>* perObjectLightIndices = nullptr;
};

struct ScriptableCullingParameters {
    bool cullShadowCasters = true;
    float shadowDistance = 0.0f;
};

class ScriptableRenderer;

// One step of a camera's rendering. A pass is configured every frame
// before it is queued; its event places it in the queue.
class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    int event() const { return static_cast<int>(renderPassEvent); }
    // The pass's name in the plan and its buffers' name.
    const std::string& profilingName() const { return m_profilingName; }
    void SetProfilingName(std::string_view name) { m_profilingName = name; }

    // The targets the pass draws into; the camera's by default.
    RenderTargetIdentifier colorAttachment() const { return m_colorAttachment; }
    RenderTargetIdentifier depthAttachment() const { return m_depthAttachment; }
    void ConfigureTarget(RenderTargetIdentifier colour,
                         RenderTargetIdentifier depth = RenderTargetIdentifier::CameraTarget()) {
        m_colorAttachment = colour;
        m_depthAttachment = depth;
        m_overridesCameraTarget = true;
    }
    bool overridesCameraTarget() const { return m_overridesCameraTarget; }

    // Before Execute, each frame: make the pass's temporary targets.
    virtual void Configure(CommandBuffer& /*cmd*/, const RenderTextureDescriptor& /*camera*/) {}
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
    // After the camera is rendered: release what Configure made.
    virtual void FrameCleanup(CommandBuffer& /*cmd*/) {}

protected:
    std::string m_profilingName;
    RenderTargetIdentifier m_colorAttachment;
    RenderTargetIdentifier m_depthAttachment;
    bool m_overridesCameraTarget = false;
};

// A renderer feature: content listed in the renderer data, which adds its
// passes for every camera. A renderer runs on copies of its own (Clone),
// made before Create, so two renderers of one data share no pass.
class ScriptableRendererFeature : public ScriptableObject {
public:
    bool isActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

    virtual std::unique_ptr<ScriptableRendererFeature> Clone() const = 0;
    // Once, when the renderer is built.
    virtual void Create() = 0;
    // For every camera: configure the feature's passes and queue them, or
    // queue nothing.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;

    // Field "m_Active" (default true), optional.
    void Deserialize(JsonReader& reader) override;

private:
    bool m_Active = true;
};

// The renderer base: the queue of the camera being rendered and the
// features of the renderer, and the run of one camera (Execute).
class ScriptableRenderer {
public:
    explicit ScriptableRenderer(const ScriptableRendererData& data);
    virtual ~ScriptableRenderer();

    // Plans the camera: queues its passes and sets its targets.
    virtual void Setup(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
    virtual void SetupLights(ScriptableRenderContext& /*context*/,
                             RenderingData& /*renderingData*/) {}
    virtual void SetupCullingParameters(ScriptableCullingParameters& /*parameters*/,
                                        const CameraData& /*cameraData*/) {}
    // After the camera's passes: release the renderer's own targets.
    virtual void FinishRendering(CommandBuffer& /*cmd*/) {}

    // Sorts the queue by event (stable), then for each pass: Configure,
    // Execute; then every pass's FrameCleanup and FinishRendering.
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData);
    // Empties the queue for the next camera.
    void Clear();

    void EnqueuePass(ScriptableRenderPass* pass) { m_activeRenderPassQueue.push_back(pass); }
    // The queue as it stands; null entries may be removed by the renderer.
    std::vector<ScriptableRenderPass*>& activeRenderPassQueue() { return m_activeRenderPassQueue; }
    // The renderer's own feature copies, in the data's order (active or not).
    const std::vector<std::unique_ptr<ScriptableRendererFeature>>& rendererFeatures() const {
        return m_rendererFeatures;
    }

    // The colour and depth targets of the camera being planned.
    void ConfigureCameraTarget(RenderTargetIdentifier colour, RenderTargetIdentifier depth) {
        m_cameraColorTarget = colour;
        m_cameraDepth = depth;
    }
    RenderTargetIdentifier cameraColorTarget() const { return m_cameraColorTarget; }
    RenderTargetIdentifier cameraDepth() const { return m_cameraDepth; }

private:
    std::vector<std::unique_ptr<ScriptableRendererFeature>> m_rendererFeatures;
    std::vector<ScriptableRenderPass*> m_activeRenderPassQueue;
    RenderTargetIdentifier m_cameraColorTarget;
    RenderTargetIdentifier m_cameraDepth;
};

}  // namespace platform
