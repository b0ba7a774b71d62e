/*
 * Records one plan per enabled camera each time Render is called. Render picks and sorts the
 * cameras and hands each to RenderOne, which fills in that camera's data and lights and runs the
 * asset's renderer over them between the two camera events. The work shares one static State: the
 * renderer, the reused plans and the scratch lists. RenderCamera takes the same path into the
 * caller's own plan, leaving the frame's plans and the frame count alone.
 */
#include "platform/render/RenderPipelineManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/Visibility.h"
#include "platform/time/Engine.h"

namespace platform {

namespace {

struct State {
    // The asset the renderer was built for.
    const RenderPipelineAsset* asset = nullptr;
    std::unique_ptr<ScriptableRenderer> renderer;
    // Plans are kept and reused, so a frame records without allocating;
    // the first planCount are this frame's.
    std::vector<CameraPlan> plans;
    size_t planCount = 0;
    std::vector<Camera*> cameras;
    // Refilled by FillLights for each camera; RenderingData only points at it, so one camera's
    // light data holds until the next camera's is built.
    std::vector<VisibleLight> visibleLights;
    std::vector<int> perObjectLightIndices;
    Event<ScriptableRenderContext&, Camera*> begin;
    Event<ScriptableRenderContext&, Camera*> end;
    int renderedFrames = 0;
};

// Built on first call, so it doesn't depend on the order of static initialisation. Its address is
// also the key of the frame subscription.
State& S() {
    static State state;
    return state;
}

REGISTER_RUN_STATE_RESET(RenderPipelineManager::Reset);
REGISTER_RUN_STATE_RESET(GraphicsDevice::Reset);

// Rebuilds the renderer when the asset differs from the last one. A null renderer also counts as
// stale, so an asset that gave none is tried again on each call. A rebuild destroys the old
// renderer, and pointers from earlier calls end with it.
ScriptableRenderer* RendererFor(const RenderPipelineAsset* asset) {
    State& s = S();
    if (asset != s.asset || s.renderer == nullptr) {
        s.renderer.reset();
        s.asset = asset;
        if (asset != nullptr && asset->rendererData() != nullptr)
            s.renderer = asset->rendererData()->Create();
    }
    return s.renderer.get();
}

// Any value but 1 and 2 gives None, so 0 and an unknown 7 both turn antialiasing off.
AntialiasingMode ModeOf(int value) {
    switch (value) {
        case 1:
            return AntialiasingMode::FastApproximateAntialiasing;
        case 2:
            return AntialiasingMode::SubpixelMorphologicalAntiAliasing;
        default:
            return AntialiasingMode::None;
    }
}

// Only UsePipelineSettings lets the asset's value through; On gives true and anything else false,
// even when the asset says true.
bool Requires(CameraOverrideOption option, bool pipelineSetting) {
    return option == CameraOverrideOption::UsePipelineSettings ? pipelineSetting
                                                               : option == CameraOverrideOption::On;
}

// Combines the camera, its optional AdditionalCameraData and the asset. Without that component the
// camera follows the asset's depth and opaque texture settings, keeps shadows, and has no
// post-processing or antialiasing.
void FillCameraData(Camera& camera, const RenderPipelineAsset& asset, CameraData& data) {
    data = CameraData();
    data.camera = &camera;
    const AdditionalCameraData* extra = camera.GetComponent<AdditionalCameraData>();
    const RenderTexture* target = camera.targetTexture().get();
    data.hasTargetTexture = target != nullptr;
    if (target != nullptr)
        data.targetTextureDescriptor = target->descriptor();
    // A camera drawing into a texture draws it at its own size.
    data.renderScale = target != nullptr ? 1.0f : asset.renderScale();
    data.isHdrEnabled = camera.allowHDR() && asset.supportsHDR();
    const Rect rect = camera.rect();
    data.isDefaultViewport =
        rect.x == 0.0f && rect.y == 0.0f && rect.width == 1.0f && rect.height == 1.0f;
    const bool requiresDepth = extra != nullptr ? Requires(extra->requiresDepthOption(),
                                                           asset.supportsCameraDepthTexture())
                                                : asset.supportsCameraDepthTexture();
    const bool requiresColour = extra != nullptr ? Requires(extra->requiresColorOption(),
                                                            asset.supportsCameraOpaqueTexture())
                                                 : asset.supportsCameraOpaqueTexture();
    data.requiresDepthTexture = requiresDepth;
    data.requiresOpaqueTexture = requiresColour;
    data.opaqueTextureDownsampling = asset.opaqueDownsampling();
    data.postProcessEnabled = extra != nullptr && extra->renderPostProcessing();
    data.antialiasing = extra != nullptr ? ModeOf(extra->antialiasing()) : AntialiasingMode::None;
    const bool shadows = extra == nullptr || extra->renderShadows();
    // Zero doubles as the shadows-off mark that FillLights tests. Otherwise the nearer limit wins:
    // a shadow distance of 50 with a far plane at 30 gives 30.
    data.maxShadowDistance =
        shadows ? std::min(asset.shadowDistance(), camera.farClipPlane()) : 0.0f;
    data.clearsToSky = camera.clearsToSkybox();
    data.captureActions = &camera.captureActions();

    RenderTextureDescriptor& desc = data.cameraTargetDescriptor;
    // A target texture brings its own size, format and sample count; the HDR and MSAA choices
    // shape only the descriptor built in the other branch.
    if (target != nullptr) {
        desc = target->descriptor();
    } else {
        desc = RenderTextureDescriptor();
        // The cast drops the fraction: 1001 pixels at scale 0.5 give 500.
        desc.width = static_cast<int>(static_cast<float>(camera.pixelWidth()) * data.renderScale);
        desc.height = static_cast<int>(static_cast<float>(camera.pixelHeight()) * data.renderScale);
        desc.colorFormat =
            data.isHdrEnabled ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::ARGB32;
        desc.depthBufferBits = 32;
        desc.msaaSamples = camera.allowMSAA() ? asset.msaaSampleCount() : 1;
        desc.sRGB = true;
    }
}

// Must run after FillCameraData, since a maxShadowDistance of zero switches both kinds of shadow
// off here.
void FillLights(const RenderPipelineAsset& asset, RenderingData& data) {
    State& s = S();
    s.visibleLights.clear();
    int mainLight = -1;
    // Starting below zero lets a directional light of intensity 0 still become the main light; the
    // strict comparison keeps the first of equals.
    float brightest = -1.0f;
    for (const Ref<Light>& ref : Light::activeLights()) {
        Light* light = ref.Get();
        if (light == nullptr)
            continue;
        VisibleLight& visible = s.visibleLights.emplace_back();
        visible.light = light;
        visible.lightType = light->type();
        visible.finalColor = light->finalColor();
        const Transform* t = light->transform();
        visible.localToWorldMatrix = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
        visible.range = light->range();
        visible.spotAngle = light->spotAngle();
        if (light->type() == LightType::Directional && light->intensity() > brightest) {
            brightest = light->intensity();
            mainLight = static_cast<int>(s.visibleLights.size()) - 1;
        }
    }
    LightData& lights = data.lightData;
    lights.visibleLights = &s.visibleLights;
    lights.mainLightIndex = mainLight;
    // With one spot and two directional lights, one directional is main and two lights are
    // additional; with the spot alone, none is main and one is additional.
    lights.additionalLightsCount =
        static_cast<int>(s.visibleLights.size()) - (mainLight >= 0 ? 1 : 0);
    data.perObjectLightIndices = &s.perObjectLightIndices;
    data.useStructuredBuffers = asset.useStructuredBuffers();

    ShadowData& shadows = data.shadowData;
    const bool shadowDistance = data.cameraData.maxShadowDistance > 0.0f;
    // The index test comes before the element access, which -1 would take out of range.
    shadows.supportsMainLightShadows =
        asset.supportsMainLightShadows() && shadowDistance && mainLight >= 0 &&
        s.visibleLights[static_cast<size_t>(mainLight)].light->shadows() != LightShadows::None;
    shadows.supportsAdditionalLightShadows = false;
    if (asset.supportsAdditionalLightShadows() && shadowDistance) {
        for (size_t i = 0; i < s.visibleLights.size(); ++i) {
            if (static_cast<int>(i) != mainLight &&
                s.visibleLights[i].light->shadows() != LightShadows::None)
                shadows.supportsAdditionalLightShadows = true;
        }
    }
    shadows.requiresScreenSpaceShadowResolve =
        shadows.supportsMainLightShadows && asset.screenSpaceShadows();
}

bool RenderOne(Camera& camera, bool isMain, CameraPlan& plan) {
    const RenderPipelineAsset* asset = GraphicsSettings::renderPipelineAsset();
    ScriptableRenderer* renderer = RendererFor(asset);
    plan.Clear();
    if (renderer == nullptr)
        return false;
    plan.camera = &camera;
    plan.cameraName = camera.gameObject()->name();
    State& s = S();
    ScriptableRenderContext context(plan);
    s.begin.Invoke(context, &camera);
    // Culled after the begin notification, which may move the camera.
    Visibility::Cull(camera, plan.visibleRenderers);
    // Read after the begin notification, which may change the render scale.
    RenderingData data;
    FillCameraData(camera, *asset, data.cameraData);
    // Set after FillCameraData, which resets the whole struct and would wipe it.
    data.cameraData.isMainCamera = isMain;
    FillLights(*asset, data);
    renderer->Clear();
    ScriptableCullingParameters culling;
    renderer->SetupCullingParameters(culling, data.cameraData);
    renderer->Setup(context, data);
    renderer->SetupLights(context, data);
    renderer->Execute(context, data);
    s.end.Invoke(context, &camera);
    return true;
}

}  // namespace

void GraphicsDevice::Reset() {
    supportsTextureCopy = true;
    supportsDepthRenderTexture = true;
    supportsMultisampledTextures = true;
    supportsMultisampleAutoResolve = false;
    antiAliasing = 1;
}

// Passing null keeps the subscription; Render then finds no renderer, empties the frame's plans
// and returns.
void GraphicsSettings::SetRenderPipelineAsset(const RenderPipelineAsset* asset) {
    s_renderPipelineAsset = asset;
    if (asset != nullptr)
        Engine::afterLateUpdate().Subscribe(&S(), [] { RenderPipelineManager::Render(); });
}

Event<ScriptableRenderContext&, Camera*>& RenderPipelineManager::beginCameraRendering() {
    return S().begin;
}

Event<ScriptableRenderContext&, Camera*>& RenderPipelineManager::endCameraRendering() {
    return S().end;
}

void RenderPipelineManager::Render() {
    State& s = S();
    // Zeroed before the early return, so a frame without a renderer doesn't show the last frame's
    // plans. The old entries stay in the vector for reuse.
    s.planCount = 0;
    if (RendererFor(GraphicsSettings::renderPipelineAsset()) == nullptr)
        return;
    Camera::GetAllCameras(s.cameras);
    std::erase_if(s.cameras, [](const Camera* camera) {
        return !camera->enabled() || !camera->gameObject()->activeInHierarchy();
    });
    Visibility::BeginFrame();
    // Chosen before the sort, so with several tagged cameras the first in GetAllCameras order is
    // main, whatever its depth.
    const Camera* mainCamera = nullptr;
    for (const Camera* camera : s.cameras) {
        if (camera->gameObject()->CompareTag("MainCamera")) {
            mainCamera = camera;
            break;
        }
    }
    // Stable, so cameras of equal depth keep their order relative to each other.
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    for (Camera* camera : s.cameras) {
        if (s.planCount == s.plans.size())
            s.plans.emplace_back();
        // Counting only after RenderOne returns lets a failed camera's slot be used again. It also
        // means that a handler of the end event doesn't yet find this camera in framePlans.
        if (RenderOne(*camera, camera == mainCamera, s.plans[s.planCount]))
            ++s.planCount;
    }
    Visibility::EndFrame();
    CullingGroup::EvaluateAll();
    if (s.planCount > 0)
        ++s.renderedFrames;
}

bool RenderPipelineManager::RenderCamera(Camera& camera, CameraPlan& plan) {
    return RenderOne(camera, camera.gameObject()->CompareTag("MainCamera"), plan);
}

// The span looks straight into the kept vector: the next Render rewrites the entries and may move
// them, and Reset destroys them.
std::span<const CameraPlan> RenderPipelineManager::framePlans() {
    const State& s = S();
    return {s.plans.data(), s.planCount};
}

const CameraPlan* RenderPipelineManager::PlanOf(const Camera* camera) {
    for (const CameraPlan& plan : framePlans()) {
        if (plan.camera == camera)
            return &plan;
    }
    return nullptr;
}

ScriptableRenderer* RenderPipelineManager::currentRenderer() {
    return RendererFor(GraphicsSettings::renderPipelineAsset());
}

int RenderPipelineManager::renderedFrames() {
    return S().renderedFrames;
}

// Setting a null asset doesn't subscribe, so the Unsubscribe that follows holds until an asset is
// set again.
void RenderPipelineManager::Reset() {
    State& s = S();
    s.renderer.reset();
    s.asset = nullptr;
    s.plans.clear();
    s.planCount = 0;
    s.cameras.clear();
    s.visibleLights.clear();
    s.perObjectLightIndices.clear();
    s.begin.Clear();
    s.end.Clear();
    s.renderedFrames = 0;
    GraphicsSettings::SetRenderPipelineAsset(nullptr);
    Engine::afterLateUpdate().Unsubscribe(&S());
}

}  // namespace platform
