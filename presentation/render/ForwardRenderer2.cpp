/*
 * Plans one camera's frame: Setup chooses the colour and depth targets, lets the features add
 * their passes, then queues the renderer's own passes according to what the camera asks for. The
 * passes and materials are built once in the constructor and reused, with per-camera values handed
 * over just before a pass is queued. The two active attachment handles link the steps: Setup
 * chooses them, CreateCameraRenderTarget allocates what they name, the passes read and write them,
 * and FinishRendering releases them. Light constants are delegated to the ForwardLights2 member.
 */
#include "presentation/render/ForwardRenderer2.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/StandardPasses.h"
#include "presentation/render/ForwardRendererData2.h"
#include "presentation/render/ForwardRendererPasses2.h"

namespace game {

using platform::RenderPassEvent;
using platform::RenderQueueRange;
using platform::RenderTargetHandle;

namespace {
// A material of the named shader, made once when the renderer is built.
std::shared_ptr<platform::Material> PipelineMaterialOf(const std::string& shader) {
    // An empty name falls back to the error shader, so a material is made in either case and the
    // passes never receive a null one from here.
    return std::make_shared<platform::Material>(std::make_shared<const platform::Shader>(
        shader.empty() ? "Hidden/InternalErrorShader" : shader));
}

bool IsCameraTarget(RenderTargetHandle handle) {
    return handle == RenderTargetHandle::CameraTarget();
}
}  // namespace

// Materials and the stencil state are filled before the passes, because the pass constructors take
// them as arguments. The pass queue holds raw pointers, so the renderer has to keep owning these
// passes for as long as they may be queued.
ForwardRenderer2::ForwardRenderer2(const ForwardRendererData2& data) : ScriptableRenderer(data) {
    m_BlitMaterial = PipelineMaterialOf(data.shaders().blitPS);
    m_CopyDepthMaterial = PipelineMaterialOf(data.shaders().copyDepthPS);
    m_SamplingMaterial = PipelineMaterialOf(data.shaders().samplingPS);
    m_ScreenspaceShadowsMaterial = PipelineMaterialOf(data.shaders().screenSpaceShadowPS);

    const StencilStateData& stencil = data.defaultStencilState();
    // When the settings do not override the stencil, the state stays disabled and the copied
    // operations have no effect. The opaque and transparent passes share this state and the
    // reference value.
    m_DefaultStencilState.enabled = stencil.overrideStencilState;
    m_DefaultStencilState.compareFunction = stencil.stencilCompareFunction;
    m_DefaultStencilState.passOperation = stencil.passOperation;
    m_DefaultStencilState.failOperation = stencil.failOperation;
    m_DefaultStencilState.zFailOperation = stencil.zFailOperation;

    m_MainLightShadowCasterPass = std::make_unique<platform::MainLightShadowCasterPass>(
        RenderPassEvent::BeforeRenderingShadows);
    m_AdditionalLightsShadowCasterPass = std::make_unique<AdditionalLightsShadowCasterPass2>(
        RenderPassEvent::BeforeRenderingShadows);
    // Uses the same queue range and layer mask as the opaque pass below, so the depth it lays down
    // matches the objects drawn there. Changing one calls for changing the other.
    m_DepthPrepass = std::make_unique<platform::DepthOnlyPass>(
        RenderPassEvent::BeforeRenderingPrepasses, RenderQueueRange::opaque(),
        data.opaqueLayerMask());
    m_ScreenSpaceShadowResolvePass = std::make_unique<platform::ScreenSpaceShadowResolvePass>(
        RenderPassEvent::BeforeRenderingPrepasses, m_ScreenspaceShadowsMaterial);
    m_ColorGradingLutPass = std::make_unique<platform::ColorGradingLutPass>(
        RenderPassEvent::BeforeRenderingOpaques, data.postProcessData());
    m_RenderOpaqueForwardPass = std::make_unique<platform::DrawObjectsPass>(
        "Render Opaques", true, RenderPassEvent::BeforeRenderingOpaques, RenderQueueRange::opaque(),
        data.opaqueLayerMask(), m_DefaultStencilState, stencil.stencilReference);
    m_CopyDepthPass = std::make_unique<platform::CopyDepthPass>(
        RenderPassEvent::BeforeRenderingOpaques, m_CopyDepthMaterial);
    m_DrawSkyboxPass =
        std::make_unique<platform::DrawSkyboxPass>(RenderPassEvent::BeforeRenderingSkybox);
    m_CopyColorPass = std::make_unique<platform::CopyColorPass>(
        RenderPassEvent::BeforeRenderingTransparents, m_SamplingMaterial);
    m_RenderTransparentForwardPass = std::make_unique<platform::DrawObjectsPass>(
        "Render Transparents", false, RenderPassEvent::BeforeRenderingTransparents,
        RenderQueueRange::transparent(), data.transparentLayerMask(), m_DefaultStencilState,
        stencil.stencilReference);
    m_OnRenderObjectCallbackPass = std::make_unique<InvokeOnRenderObjectCallbackPass2>(
        RenderPassEvent::BeforeRenderingPostProcessing);
    m_PostProcessPass = std::make_unique<platform::PostProcessPass>(
        RenderPassEvent::BeforeRenderingPostProcessing, data.postProcessData(), nullptr);
    // A second instance of the same pass class at a later event, since one frame may need both the
    // main effects and a final step. The separate profiling name tells them apart.
    m_FinalPostProcessPass = std::make_unique<platform::PostProcessPass>(
        RenderPassEvent::AfterRenderingPostProcessing, data.postProcessData(), nullptr);
    m_FinalPostProcessPass->SetProfilingName("Final PostProcessing");
    m_CapturePass = std::make_unique<CapturePass2>(RenderPassEvent::AfterRendering);
    m_FinalBlitPass =
        std::make_unique<platform::FinalBlitPass>(RenderPassEvent::AfterRendering, m_BlitMaterial);

    // Fixed names for the targets the renderer may use. The active attachments are not set here;
    // Setup points them at one of these or at the camera's own target.
    m_CameraColorAttachment.Init("_CameraColorTexture");
    m_CameraDepthAttachment.Init("_CameraDepthAttachment");
    m_DepthTexture.Init("_CameraDepthTexture");
    m_OpaqueColor.Init("_CameraOpaqueTexture");
    m_AfterPostProcessColor.Init("_AfterPostProcessTexture");
    m_ColorGradingLut.Init("_InternalGradingLut");
}

// Defined here rather than in the header, because the header merely forward-declares the pass
// types and destroying a unique_ptr needs the complete type.
ForwardRenderer2::~ForwardRenderer2() = default;

bool ForwardRenderer2::RequiresIntermediateColorTexture(const platform::CameraData& cameraData) {
    const platform::RenderTextureDescriptor& desc = cameraData.cameraTargetDescriptor;
    // Multisampled rendering needs its own target when the device cannot resolve the samples by
    // itself.
    const bool msaaNeedsResolve =
        desc.msaaSamples > 1 && !platform::GraphicsDevice::supportsMultisampleAutoResolve;
    const bool pipelineNeedsIt =
        cameraData.postProcessEnabled || cameraData.requiresOpaqueTexture || msaaNeedsResolve;
    // A camera drawing into a texture skips the conditions below: scale, HDR, target dimension,
    // viewport, capture and back buffer blit do not force an extra target for it.
    if (cameraData.hasTargetTexture)
        return pipelineNeedsIt;
    // Compared with a tolerance so that rounding near 1 does not cost an extra target; a scale of
    // 0.8 does require one.
    const bool scaled = std::fabs(cameraData.renderScale - 1.0f) > 1e-6f;
    const bool plain2D = desc.dimension == platform::TextureDimension::Tex2D;
    const bool blitToBackbuffer =
        !cameraData.isStereoEnabled && cameraData.requiresBlitToBackbuffer;
    return pipelineNeedsIt || scaled || cameraData.isHdrEnabled || !plain2D ||
           !cameraData.isDefaultViewport || cameraData.hasCaptureActions() || blitToBackbuffer;
}

// Targets are settled first, since the passes queued afterwards are given the active handles.
// Features come next, and the renderer's own passes follow.
void ForwardRenderer2::Setup(platform::ScriptableRenderContext& context,
                             platform::RenderingData& renderingData) {
    platform::CameraData& cameraData = renderingData.cameraData;
    const platform::RenderTextureDescriptor& desc = cameraData.cameraTargetDescriptor;

    // A depth-only camera: its own target, the features and the object draws.
    if (cameraData.hasTargetTexture &&
        cameraData.targetTextureDescriptor.colorFormat == platform::RenderTextureFormat::Depth) {
        // Both handles are set to the camera's target even though nothing is allocated, so
        // FinishRendering does not try to release a target chosen for an earlier camera.
        m_ActiveCameraColorAttachment = RenderTargetHandle::CameraTarget();
        m_ActiveCameraDepthAttachment = RenderTargetHandle::CameraTarget();
        ConfigureCameraTarget(m_ActiveCameraColorAttachment.Identifier(),
                              m_ActiveCameraDepthAttachment.Identifier());
        for (const auto& feature : rendererFeatures()) {
            if (feature->isActive())
                feature->AddRenderPasses(*this, renderingData);
        }
        EnqueuePass(m_RenderOpaqueForwardPass.get());
        EnqueuePass(m_DrawSkyboxPass.get());
        EnqueuePass(m_RenderTransparentForwardPass.get());
        return;
    }

    // Each shadow pass reports whether it has work for this camera; the answer decides further
    // down whether it is queued.
    const bool mainLightShadows = m_MainLightShadowCasterPass->Setup(renderingData);
    const bool additionalLightShadows = m_AdditionalLightsShadowCasterPass->Setup(renderingData);
    const bool resolveShadowsInScreenSpace =
        mainLightShadows && renderingData.shadowData.requiresScreenSpaceShadowResolve;

    // Copying depth needs a single-sampled target and device support for either a texture copy or
    // rendering to depth.
    const bool canCopyDepth =
        desc.msaaSamples == 1 && (platform::GraphicsDevice::supportsTextureCopy ||
                                  platform::GraphicsDevice::supportsDepthRenderTexture);
    // With 4 samples and a requested depth texture, copying is impossible and the prepass produces
    // it instead. The screen space shadow resolve and stereo cameras that want depth also force
    // the prepass.
    bool requiresDepthPrepass =
        cameraData.isSceneViewCamera || (cameraData.requiresDepthTexture && !canCopyDepth);
    requiresDepthPrepass |= resolveShadowsInScreenSpace;
    requiresDepthPrepass |= cameraData.isStereoEnabled && cameraData.requiresDepthTexture;

    // Any feature in the list, even an inactive one, forces the intermediate colour target.
    const bool createColorTexture =
        RequiresIntermediateColorTexture(cameraData) || !rendererFeatures().empty();
    // The depth texture comes from the prepass or from a copy, not both: a separate depth target
    // is made just when there is no prepass and its content will be copied later.
    const bool createDepthTexture = cameraData.requiresDepthTexture && !requiresDepthPrepass;

    m_ActiveCameraColorAttachment =
        createColorTexture ? m_CameraColorAttachment : RenderTargetHandle::CameraTarget();
    m_ActiveCameraDepthAttachment =
        createDepthTexture ? m_CameraDepthAttachment : RenderTargetHandle::CameraTarget();
    const bool intermediateRenderTexture = createColorTexture || createDepthTexture;
    // Must follow the choice of the active handles, which the allocation reads. One intermediate
    // target is enough to get here, and the other may still be the camera's own.
    if (intermediateRenderTexture)
        CreateCameraRenderTarget(context, cameraData);
    ConfigureCameraTarget(m_ActiveCameraColorAttachment.Identifier(),
                          m_ActiveCameraDepthAttachment.Identifier());

    if (cameraData.isMainCamera && cameraData.cameraType == platform::CameraType::Game &&
        !cameraData.hasTargetTexture) {
        // Once the scene goes through an intermediate target, the screen itself needs no more than
        // one sample. Only the main game camera drawing to the screen may change this, as the
        // setting is global to the device.
        platform::GraphicsDevice::antiAliasing = intermediateRenderTexture ? 1 : desc.msaaSamples;
    }

    for (const auto& feature : rendererFeatures()) {
        if (feature->isActive())
            feature->AddRenderPasses(*this, renderingData);
    }
    std::vector<platform::ScriptableRenderPass*>& queue = activeRenderPassQueue();
    // Removes null entries before the search below dereferences the passes. Walking backwards
    // keeps the positions still to be visited valid after an erase.
    for (size_t i = queue.size(); i-- > 0;) {
        if (queue[i] == nullptr)
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Has to run before the renderer queues its own passes: the capture and final blit passes use
    // this same event and would otherwise be counted too.
    m_hasAfterRenderingPass =
        std::any_of(queue.begin(), queue.end(), [](const platform::ScriptableRenderPass* pass) {
            return pass->renderPassEvent == RenderPassEvent::AfterRendering;
        });

    if (mainLightShadows)
        EnqueuePass(m_MainLightShadowCasterPass.get());
    if (additionalLightShadows)
        EnqueuePass(m_AdditionalLightsShadowCasterPass.get());
    if (requiresDepthPrepass) {
        // Writes to the same depth texture handle that the copy pass fills in the other case, so
        // readers need not know which of the two ran.
        m_DepthPrepass->Setup(desc, m_DepthTexture);
        EnqueuePass(m_DepthPrepass.get());
    }
    if (resolveShadowsInScreenSpace) {
        m_ScreenSpaceShadowResolvePass->Setup(desc);
        EnqueuePass(m_ScreenSpaceShadowResolvePass.get());
    }
    const bool postProcessing = cameraData.postProcessEnabled;
    if (postProcessing) {
        // The table drawn here is passed by the same handle to the post-processing pass below, so
        // both depend on the same condition.
        m_ColorGradingLutPass->Setup(m_ColorGradingLut);
        EnqueuePass(m_ColorGradingLutPass.get());
    }
    EnqueuePass(m_RenderOpaqueForwardPass.get());
    // The sky is drawn when the camera clears to it and a sky material exists.
    if (cameraData.clearsToSky && cameraData.hasSkyMaterial)
        EnqueuePass(m_DrawSkyboxPass.get());
    if (createDepthTexture) {
        m_CopyDepthPass->Setup(m_ActiveCameraDepthAttachment, m_DepthTexture);
        EnqueuePass(m_CopyDepthPass.get());
    }
    if (cameraData.requiresOpaqueTexture) {
        // Copies the colour target for shaders that sample the opaque scene. Requesting this
        // texture also forces an intermediate colour target, so the source is not the camera's
        // own.
        m_CopyColorPass->Setup(m_ActiveCameraColorAttachment.Identifier(), m_OpaqueColor,
                               cameraData.opaqueTextureDownsampling);
        EnqueuePass(m_CopyColorPass.get());
    }
    EnqueuePass(m_RenderTransparentForwardPass.get());
    EnqueuePass(m_OnRenderObjectCallbackPass.get());

    // This antialiasing mode works on the finished image, so it needs a separate step after the
    // other effects. Without post-processing the mode has no effect here.
    const bool requireFinalPostProcessPass =
        postProcessing &&
        cameraData.antialiasing == platform::AntialiasingMode::FastApproximateAntialiasing;
    const bool afterRenderExists = cameraData.hasCaptureActions() || m_hasAfterRenderingPass;
    // Post-processing forces an intermediate colour target, so this is false whenever
    // post-processing is on.
    const bool activeIsCamera = IsCameraTarget(m_ActiveCameraColorAttachment);

    if (afterRenderExists) {
        if (postProcessing) {
            m_PostProcessPass->Setup(desc, m_ActiveCameraColorAttachment.Identifier(),
                                     m_ActiveCameraDepthAttachment, m_ColorGradingLut,
                                     m_AfterPostProcessColor, requireFinalPostProcessPass,
                                     activeIsCamera);
            EnqueuePass(m_PostProcessPass.get());
        }
        if (!activeIsCamera) {
            if (cameraData.hasCaptureActions()) {
                // The capture reads the intermediate colour target, so it is queued just when
                // there is one.
                m_CapturePass->Setup(m_ActiveCameraColorAttachment);
                EnqueuePass(m_CapturePass.get());
            }
            if (requireFinalPostProcessPass) {
                m_FinalPostProcessPass->SetupFinalPass(m_ActiveCameraColorAttachment);
                EnqueuePass(m_FinalPostProcessPass.get());
            } else {
                m_FinalBlitPass->Setup(desc, m_ActiveCameraColorAttachment);
                EnqueuePass(m_FinalBlitPass.get());
            }
        }
    } else if (postProcessing) {
        if (requireFinalPostProcessPass) {
            // Two steps are chained through a texture: the effects write to the after-post-process
            // target, and the final pass takes that as its source.
            m_PostProcessPass->Setup(desc, m_ActiveCameraColorAttachment.Identifier(),
                                     m_ActiveCameraDepthAttachment, m_ColorGradingLut,
                                     m_AfterPostProcessColor, true, false);
            EnqueuePass(m_PostProcessPass.get());
            m_FinalPostProcessPass->SetupFinalPass(m_AfterPostProcessColor);
            EnqueuePass(m_FinalPostProcessPass.get());
        } else {
            // With no final step, the effects write straight to the camera's target, which makes a
            // blit unnecessary.
            m_PostProcessPass->Setup(desc, m_ActiveCameraColorAttachment.Identifier(),
                                     m_ActiveCameraDepthAttachment, m_ColorGradingLut,
                                     RenderTargetHandle::CameraTarget(), false, true);
            EnqueuePass(m_PostProcessPass.get());
        }
    } else if (!activeIsCamera) {
        // Nothing else has carried the image to the camera's target, so a blit does it. If the
        // scene was drawn there directly, no pass is needed.
        m_FinalBlitPass->Setup(desc, m_ActiveCameraColorAttachment);
        EnqueuePass(m_FinalBlitPass.get());
    }
}

// Each intermediate target in use is made: the colour one carries the depth
// buffer itself when no separate depth target is used.
void ForwardRenderer2::CreateCameraRenderTarget(platform::ScriptableRenderContext& context,
                                                const platform::CameraData& cameraData) {
    platform::CommandBuffer* cmd = platform::CommandBufferPool::Get("Create Camera Texture");
    const platform::RenderTextureDescriptor& desc = cameraData.cameraTargetDescriptor;
    if (!IsCameraTarget(m_ActiveCameraColorAttachment)) {
        platform::RenderTextureDescriptor colour = desc;
        // Gives 32 bits when depth stays on the camera's target and 0 when a separate depth target
        // is allocated below, which avoids holding two depth buffers.
        colour.depthBufferBits = IsCameraTarget(m_ActiveCameraDepthAttachment) ? 32 : 0;
        cmd->GetTemporaryRT(m_ActiveCameraColorAttachment.id, colour,
                            platform::FilterMode::Bilinear);
    }
    if (!IsCameraTarget(m_ActiveCameraDepthAttachment)) {
        // Starts from the camera's descriptor so that size and sample count match the colour
        // target, as attachments used together must agree on them.
        platform::RenderTextureDescriptor depth = desc;
        depth.colorFormat = platform::RenderTextureFormat::Depth;
        depth.depthBufferBits = 32;
        // Binds the raw samples when the target is multisampled, the device does not resolve it
        // automatically and it can read multisampled textures.
        depth.bindMS = desc.msaaSamples > 1 &&
                       !platform::GraphicsDevice::supportsMultisampleAutoResolve &&
                       platform::GraphicsDevice::supportsMultisampledTextures;
        cmd->GetTemporaryRT(m_ActiveCameraDepthAttachment.id, depth, platform::FilterMode::Point);
    }
    // The buffer is executed before it returns to the pool and must not be touched after the
    // release.
    context.ExecuteCommandBuffer(*cmd);
    platform::CommandBufferPool::Release(cmd);
}

void ForwardRenderer2::SetupLights(platform::ScriptableRenderContext& context,
                                   platform::RenderingData& renderingData) {
    m_ForwardLights.Setup(context, renderingData);
}

void ForwardRenderer2::SetupCullingParameters(platform::ScriptableCullingParameters& parameters,
                                              const platform::CameraData& cameraData) {
    // A shadow distance of practically zero means no shadows, so culling can skip the casters.
    // Otherwise the flag keeps the value it came in with.
    if (std::fabs(cameraData.maxShadowDistance) < 1e-6f)
        parameters.cullShadowCasters = false;
    parameters.shadowDistance = cameraData.maxShadowDistance;
}

// Mirrors CreateCameraRenderTarget: the same two tests decide what is released, so the active
// handles must not change between Setup and this call. The camera's own target was not allocated
// here and is left alone.
void ForwardRenderer2::FinishRendering(platform::CommandBuffer& cmd) {
    if (!IsCameraTarget(m_ActiveCameraColorAttachment))
        cmd.ReleaseTemporaryRT(m_ActiveCameraColorAttachment.id);
    if (!IsCameraTarget(m_ActiveCameraDepthAttachment))
        cmd.ReleaseTemporaryRT(m_ActiveCameraDepthAttachment.id);
}

}  // namespace game
