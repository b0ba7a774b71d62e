/*
 * Records the pipeline's standard passes as commands: a draw or blit each, plus the temporary
 * targets these need. A pass that has a Setup takes its sizes, handles or flags there, so Setup
 * has to run before Configure and Execute use them. Configure creates a target and selects it
 * where the pass overrides it, Execute fills a pooled command buffer through Record, and
 * FrameCleanup releases what the pass created. Passes are linked by render target handles: one
 * writes to a handle that another is given as its source. Passes without a Configure create no
 * target ahead of Execute.
 */
#include "platform/render/StandardPasses.h"

#include <utility>

#include "platform/assets/AssetDatabase.h"

namespace platform {

REGISTER_ASSET(PostProcessData);

namespace {
constexpr FilterMode kPoint = FilterMode::Point;
constexpr FilterMode kBilinear = FilterMode::Bilinear;

// Runs the buffer of a pass: taken from the pool, filled, executed, given back.
template <class Fill>
void Record(ScriptableRenderContext& context, std::string_view name, Fill&& fill) {
    // The fill runs at once, before Record returns, so the callers' lambdas may capture by
    // reference. The buffer goes back to the pool only after the context has executed it, and must
    // not be kept or used by the fill afterwards.
    CommandBuffer* cmd = CommandBufferPool::Get(name);
    fill(*cmd);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}
}  // namespace

MainLightShadowCasterPass::MainLightShadowCasterPass(RenderPassEvent event) {
    renderPassEvent = event;
    SetProfilingName("Render Main Shadowmap");
    m_shadowmap.Init("_MainLightShadowmapTexture");
}

// Returns false without touching the stored size, so the caller should queue the pass only on
// true. The size stays 0 by 0 until a first successful Setup.
bool MainLightShadowCasterPass::Setup(const RenderingData& renderingData) {
    if (!renderingData.shadowData.supportsMainLightShadows)
        return false;
    m_width = renderingData.shadowData.mainLightShadowmapWidth;
    m_height = renderingData.shadowData.mainLightShadowmapHeight;
    return true;
}

// The map's size comes from the shadow data saved by Setup, not from the camera, so the camera
// descriptor is ignored.
void MainLightShadowCasterPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    cmd.GetTemporaryRT(m_shadowmap.id,
                       RenderTextureDescriptor(m_width, m_height, RenderTextureFormat::Depth, 16),
                       kBilinear);
    // The same texture is given as both colour and depth target, since a shadow map has depth
    // alone.
    ConfigureTarget(m_shadowmap.Identifier(), m_shadowmap.Identifier());
}

void MainLightShadowCasterPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        cmd.Draw(Shader::PropertyToID("Shadow Casters"));
        // Recorded after the draw, so the map is published under its global id once the casters
        // are in it. FrameCleanup later frees the texture but does not clear this global.
        cmd.SetGlobalTexture(m_shadowmap.id, m_shadowmap.Identifier());
    });
}

void MainLightShadowCasterPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_shadowmap.id);
}

DepthOnlyPass::DepthOnlyPass(RenderPassEvent event, RenderQueueRange range, int layerMask)
    : m_range(range), m_layerMask(layerMask) {
    renderPassEvent = event;
    SetProfilingName("Depth Prepass");
}

// Keeps the camera's size but turns the copy into a single-sampled depth texture. Configure uses
// this copy and ignores the descriptor it is passed, so a change of camera size takes effect only
// through a new Setup.
void DepthOnlyPass::Setup(const RenderTextureDescriptor& camera, RenderTargetHandle depth) {
    m_depth = depth;
    m_descriptor = camera;
    m_descriptor.colorFormat = RenderTextureFormat::Depth;
    m_descriptor.depthBufferBits = 32;
    m_descriptor.msaaSamples = 1;
}

void DepthOnlyPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    cmd.GetTemporaryRT(m_depth.id, m_descriptor, kPoint);
    ConfigureTarget(m_depth.Identifier(), m_depth.Identifier());
}

void DepthOnlyPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // The draw is identified by the profiling name, so renaming the pass also changes the id
        // recorded here. The last argument is the flag that DrawObjectsPass fills with its opaque
        // setting.
        cmd.Draw(Shader::PropertyToID(profilingName()), m_layerMask, true);
    });
}

void DepthOnlyPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_depth.id);
}

ScreenSpaceShadowResolvePass::ScreenSpaceShadowResolvePass(RenderPassEvent event,
                                                           std::shared_ptr<Material> material)
    : m_material(std::move(material)) {
    renderPassEvent = event;
    SetProfilingName("Resolve Shadows");
    m_shadowmap.Init("_ScreenSpaceShadowmapTexture");
}

// The resolved shadows are a screen-sized colour image, so the camera's depth bits and
// multisampling are dropped.
void ScreenSpaceShadowResolvePass::Setup(const RenderTextureDescriptor& camera) {
    m_descriptor = camera;
    m_descriptor.depthBufferBits = 0;
    m_descriptor.msaaSamples = 1;
    m_descriptor.colorFormat = RenderTextureFormat::ARGB32;
}

void ScreenSpaceShadowResolvePass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    cmd.GetTemporaryRT(m_shadowmap.id, m_descriptor, kBilinear);
    ConfigureTarget(m_shadowmap.Identifier());
}

void ScreenSpaceShadowResolvePass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // The material does the resolving; the camera target is named as the source of the blit.
        cmd.Blit(RenderTargetIdentifier::CameraTarget(), m_shadowmap.Identifier(), m_material.get(),
                 0);
    });
}

void ScreenSpaceShadowResolvePass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_shadowmap.id);
}

// The data is held as a bare pointer and not owned, so it must outlive every use through data().
ColorGradingLutPass::ColorGradingLutPass(RenderPassEvent event, const PostProcessData* data)
    : m_data(data) {
    renderPassEvent = event;
    SetProfilingName("Color Grading LUT");
}

void ColorGradingLutPass::Setup(RenderTargetHandle lut) {
    m_lut = lut;
}

// The slices lie side by side, which makes the texture 32 * 32 = 1024 wide and 32 high, whatever
// the camera's size. The half-float format can hold colour values above 1.
void ColorGradingLutPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor&) {
    cmd.GetTemporaryRT(
        m_lut.id,
        RenderTextureDescriptor(LUT_SIZE * LUT_SIZE, LUT_SIZE, RenderTextureFormat::ARGBHalf),
        kBilinear);
    ConfigureTarget(m_lut.Identifier());
}

void ColorGradingLutPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(),
           [&](CommandBuffer& cmd) { cmd.Draw(Shader::PropertyToID(profilingName())); });
}

void ColorGradingLutPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_lut.id);
}

// The name serves twice: as the profiling label and as the draw's id, which is looked up once here
// rather than on each Execute.
DrawObjectsPass::DrawObjectsPass(std::string_view name, bool opaque, RenderPassEvent event,
                                 RenderQueueRange range, int layerMask, const StencilState& stencil,
                                 int stencilReference)
    : m_opaque(opaque),
      m_range(range),
      m_layerMask(layerMask),
      m_stencil(stencil),
      m_stencilReference(stencilReference),
      m_drawId(Shader::PropertyToID(name)) {
    renderPassEvent = event;
    SetProfilingName(name);
}

// The recorded draw carries the layer mask and the opaque flag; the queue range and stencil
// settings can be read through the accessors.
void DrawObjectsPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(),
           [&](CommandBuffer& cmd) { cmd.Draw(m_drawId, m_layerMask, m_opaque); });
}

DrawSkyboxPass::DrawSkyboxPass(RenderPassEvent event) : m_drawId(Shader::PropertyToID("Skybox")) {
    renderPassEvent = event;
    SetProfilingName("Draw Skybox");
}

void DrawSkyboxPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) { cmd.Draw(m_drawId); });
}

CopyDepthPass::CopyDepthPass(RenderPassEvent event, std::shared_ptr<Material> material)
    : m_material(std::move(material)) {
    renderPassEvent = event;
    SetProfilingName("Copy Depth");
}

void CopyDepthPass::Setup(RenderTargetHandle source, RenderTargetHandle destination) {
    m_source = source;
    m_destination = destination;
}

// Works on a local copy of the descriptor passed in, so the destination follows the camera's
// current size without a new Setup.
void CopyDepthPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) {
    RenderTextureDescriptor descriptor = camera;
    descriptor.colorFormat = RenderTextureFormat::Depth;
    descriptor.depthBufferBits = 32;
    descriptor.msaaSamples = 1;
    cmd.GetTemporaryRT(m_destination.id, descriptor, kPoint);
    ConfigureTarget(m_destination.Identifier(), m_destination.Identifier());
}

void CopyDepthPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // The source is bound under its global name before the blit, so it is in place when the
        // material's pass runs.
        cmd.SetGlobalTexture(Shader::PropertyToID("_CameraDepthAttachment"), m_source.Identifier());
        cmd.Blit(m_source.Identifier(), m_destination.Identifier(), m_material.get(), 0);
    });
}

// Releases just the destination, which Configure created; the source belongs to whoever supplied
// it.
void CopyDepthPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_destination.id);
}

CopyColorPass::CopyColorPass(RenderPassEvent event, std::shared_ptr<Material> samplingMaterial)
    : m_material(std::move(samplingMaterial)) {
    renderPassEvent = event;
    SetProfilingName("Copy Color");
}

void CopyColorPass::Setup(RenderTargetIdentifier source, RenderTargetHandle destination,
                          Downsampling downsampling) {
    m_source = source;
    m_destination = destination;
    m_downsampling = downsampling;
}

// The copy keeps the camera's colour format and shrinks by the downsampling mode, with integer
// division: a 1920 x 1080 camera gives 960 x 540 for the 2x mode, 480 x 270 for either 4x mode and
// full size for None. Point filtering is enough for None, where pixels match one to one. No target
// is configured, because the blit in Execute names its destination.
void CopyColorPass::Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) {
    RenderTextureDescriptor descriptor = camera;
    descriptor.msaaSamples = 1;
    descriptor.depthBufferBits = 0;
    if (m_downsampling == Downsampling::_2xBilinear) {
        descriptor.width /= 2;
        descriptor.height /= 2;
    } else if (m_downsampling == Downsampling::_4xBox ||
               m_downsampling == Downsampling::_4xBilinear) {
        descriptor.width /= 4;
        descriptor.height /= 4;
    }
    cmd.GetTemporaryRT(m_destination.id, descriptor,
                       m_downsampling == Downsampling::None ? kPoint : kBilinear);
}

void CopyColorPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // Both 4x modes make the same size of target; they differ here, as the box mode alone goes
        // through the sampling material.
        if (m_downsampling == Downsampling::_4xBox)
            cmd.Blit(m_source, m_destination.Identifier(), m_material.get(), 0);
        else
            cmd.Blit(m_source, m_destination.Identifier());
    });
}

void CopyColorPass::FrameCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(m_destination.id);
}

PostProcessPass::PostProcessPass(RenderPassEvent event, const PostProcessData* data,
                                 std::shared_ptr<Material> blitMaterial)
    : m_data(data), m_blitMaterial(std::move(blitMaterial)) {
    renderPassEvent = event;
    SetProfilingName("Render PostProcessing Effects");
}

// Setup and SetupFinalPass are alternatives that choose the pass's role, and each overwrites the
// flags left by the other. Clearing m_madeDestination forgets an earlier target without releasing
// it, so FrameCleanup has to run before the pass is set up again.
void PostProcessPass::Setup(const RenderTextureDescriptor& camera, RenderTargetIdentifier source,
                            RenderTargetHandle depth, RenderTargetHandle lut,
                            RenderTargetHandle destination, bool hasFinalPass,
                            bool enableSRGBConversion) {
    m_descriptor = camera;
    m_descriptor.msaaSamples = 1;
    m_descriptor.depthBufferBits = 0;
    m_source = source;
    m_depth = depth;
    m_lut = lut;
    m_destination = destination;
    m_isFinalPass = false;
    m_hasFinalPass = hasFinalPass;
    m_enableSRGBConversion = enableSRGBConversion;
    m_madeDestination = false;
}

// The descriptor, depth and table handles keep their earlier values; the final pass creates no
// texture and so needs no descriptor.
void PostProcessPass::SetupFinalPass(RenderTargetHandle source) {
    m_source = source.Identifier();
    m_destination = RenderTargetHandle::CameraTarget();
    m_isFinalPass = true;
    m_hasFinalPass = false;
    m_enableSRGBConversion = true;
    m_madeDestination = false;
}

void PostProcessPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // The destination is created here rather than in a Configure, and only when it is an
        // intermediate texture; the camera target already exists. After Setup with an intermediate
        // handle, a texture is made and material pass 0 is used; after SetupFinalPass, nothing is
        // made and pass 1 writes to the camera.
        if (!m_isFinalPass && !(m_destination == RenderTargetHandle::CameraTarget())) {
            cmd.GetTemporaryRT(m_destination.id, m_descriptor, kPoint);
            m_madeDestination = true;
        }
        cmd.Blit(m_source, m_destination.Identifier(), m_blitMaterial.get(), m_isFinalPass ? 1 : 0);
    });
}

// The flag pairs each release with a creation in Execute. Resetting it makes a second cleanup do
// nothing.
void PostProcessPass::FrameCleanup(CommandBuffer& cmd) {
    if (m_madeDestination)
        cmd.ReleaseTemporaryRT(m_destination.id);
    m_madeDestination = false;
}

FinalBlitPass::FinalBlitPass(RenderPassEvent event, std::shared_ptr<Material> blitMaterial)
    : m_material(std::move(blitMaterial)) {
    renderPassEvent = event;
    SetProfilingName("Final Blit");
}

// The camera descriptor is not needed, as the blit goes straight to the camera target and creates
// no texture.
void FinalBlitPass::Setup(const RenderTextureDescriptor&, RenderTargetHandle source) {
    m_source = source;
}

void FinalBlitPass::Execute(ScriptableRenderContext& context, RenderingData&) {
    Record(context, profilingName(), [&](CommandBuffer& cmd) {
        // Binds the source as a global texture ahead of the blit, as CopyDepthPass does under its
        // own name.
        cmd.SetGlobalTexture(Shader::PropertyToID("_BlitTex"), m_source.Identifier());
        cmd.Blit(m_source.Identifier(), RenderTargetIdentifier::CameraTarget(), m_material.get(),
                 0);
    });
}

}  // namespace platform
