/*
 * Plans the occlusion, sharpening and anti-aliasing draws for one camera at a time.
 * AddRenderPasses copies the camera's settings into the single pass the feature owns; Configure
 * then sizes and acquires the targets, Execute fills the material and records the blits, and
 * FrameCleanup releases the targets. Execute relies on m_factor and m_descriptor from Configure,
 * so that order must hold. Whether occlusion ran is kept in static members, shared by every
 * instance of the feature.
 */
#include "presentation/render/SSAOFeature.h"

#include <cmath>

#include "platform/core/RunState.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "presentation/render/ConfigSSAO.h"

namespace game {

REGISTER_ASSET(SSAOFeature);
REGISTER_RUN_STATE_RESET(SSAOFeature::ResetShared);

using platform::RenderTargetIdentifier;
using platform::Shader;

namespace {
// These numbers go to Blit as shader pass indices, so their order has to match the passes of the
// material's shader.
enum Pass { kOcclusion = 0, kBlur1 = 1, kBlur2 = 2, kFXAA = 3, kComposite = 4, kSharpen = 5 };
}  // namespace

SSAOPass::SSAOPass(std::string_view tag) {
    renderPassEvent = platform::RenderPassEvent::BeforeRenderingTransparents;
    SetProfilingName(tag);
    m_sourceCopy.Init("_SSAOSourceCopy");
    m_target1.Init("_SSAOTarget1");
    m_target2.Init("_SSAOTarget2");
    m_targetFXAA.Init("_SSAOTargetFXAA");
}

void SSAOPass::Setup(RenderTargetIdentifier source, platform::RenderTargetHandle destination) {
    m_source = source;
    m_lastDest = source;
    m_dest = destination;
}

void SSAOPass::OcclusionSize(float downsample, int width, int height, float& factor,
                             int& occlusionWidth, int& occlusionHeight) {
    factor = downsample;
    const float h = static_cast<float>(height);
    // The limit is 541 but the cap is 540, so a product of exactly 541 stays: 0.5 x 1082 gives 541
    // rows. A factor of 1 at 1600 x 1200 drops to 0.45, which gives 720 x 540; the width uses the
    // lowered factor too, so the proportions hold.
    if (factor * h > 541.0f)
        factor = 540.0f / h;
    occlusionWidth = platform::Mathf::RoundToInt(factor * static_cast<float>(width));
    occlusionHeight = platform::Mathf::RoundToInt(factor * h);
}

void SSAOPass::Configure(platform::CommandBuffer& cmd,
                         const platform::RenderTextureDescriptor& camera) {
    m_descriptor = camera;
    m_descriptor.depthBufferBits = 0;
    OcclusionSize(m_downsample, m_descriptor.width, m_descriptor.height, m_factor, m_occlusionWidth,
                  m_occlusionHeight);
    m_acquired1 = m_useSSAO;
    // The blur goes from the first target to the second and back, so the second is needed only
    // when there is a blur.
    m_acquired2 = m_useSSAO && m_blur > 0.0f;
    m_acquiredFXAA = m_useFXAA;
    constexpr auto kBilinear = platform::FilterMode::Bilinear;
    platform::RenderTextureDescriptor occlusion = m_descriptor;
    occlusion.width = m_occlusionWidth;
    occlusion.height = m_occlusionHeight;
    if (m_acquired1)
        cmd.GetTemporaryRT(m_target1.id, occlusion, kBilinear);
    if (m_acquired2)
        cmd.GetTemporaryRT(m_target2.id, occlusion, kBilinear);
    // Anti-aliasing works on the image itself, so its target has the camera's full size, unlike
    // the occlusion targets.
    if (m_acquiredFXAA)
        cmd.GetTemporaryRT(m_targetFXAA.id, m_descriptor, kBilinear);
}

void SSAOPass::Render(RenderTargetIdentifier dest, int pass) {
    Render(m_lastDest, dest, pass);
}

void SSAOPass::Render(RenderTargetIdentifier source, RenderTargetIdentifier dest, int pass) {
    // A negative pass blits without the material, which makes a plain copy. Recording dest
    // afterwards lets the two-argument overload continue from the latest result.
    m_cmd->Blit(source, dest, pass >= 0 ? m_material : nullptr, pass);
    m_lastDest = dest;
}

void SSAOPass::Execute(platform::ScriptableRenderContext& context,
                       platform::RenderingData& renderingData) {
    m_cmd = platform::CommandBufferPool::Get(profilingName());
    const platform::CameraData& cameraData = renderingData.cameraData;

    if (m_material != nullptr && cameraData.camera != nullptr) {
        const platform::Camera& camera = *cameraData.camera;
        const float t = std::tan(0.5f * camera.fieldOfView() * platform::Mathf::Deg2Rad);
        const float e = camera.orthographic() ? camera.orthographicSize() : 2.0f * t;
        // The camera's pixel size is that of the screen, so the render scale is applied along with
        // the occlusion factor. At 1920 x 1080, factor 0.5 and scale 1, w and h are 960 and 540.
        const float s = m_factor * cameraData.renderScale;
        const float w = s * static_cast<float>(camera.pixelWidth());
        const float h = s * static_cast<float>(camera.pixelHeight());
        // This equals t x w / h, the half width of the view at depth 1, as t is the half height.
        // At 60 degrees t is about 0.577, and for 960 x 540 x is about 1.026.
        const float x = 1.0f / ((1.0f / t) * (h / w));
        const float y = t;
        static const int kRadius = Shader::PropertyToID("_Radius");
        static const int kBias = Shader::PropertyToID("_Bias");
        static const int kTexel = Shader::PropertyToID("_AO_Target_TexelSize");
        static const int kUVToView = Shader::PropertyToID("_AO_UVToView");
        static const int kHalfProj = Shader::PropertyToID("_AO_HalfProjScale");
        static const int kBlur = Shader::PropertyToID("_Blur");
        static const int kPower = Shader::PropertyToID("_Power");
        static const int kTint = Shader::PropertyToID("_Tint");
        static const int kData = Shader::PropertyToID("_DataVector");
        m_material->SetFloat(kRadius, m_radius);
        m_material->SetFloat(kBias, m_bias);
        m_material->SetVector(kTexel, platform::Vector4(1.0f / w, 1.0f / h, w, h));
        // Read as a scale and an offset, this takes a coordinate from 0..1 to -x..x and -y..y: 0
        // gives -x, 1 gives 2x - x = x.
        m_material->SetVector(kUVToView, platform::Vector4(2.0f * x, 2.0f * y, -x, -y));
        m_material->SetFloat(kHalfProj, h / (2.0f * e));
        // The blur shrinks with the targets: 1.8 at factor 0.5 becomes 0.9.
        m_material->SetFloat(kBlur, m_factor * m_blur);
        m_material->SetFloat(kPower, m_exponent);
        m_material->SetColor(kTint, m_tint);
        m_material->SetVector(kData, platform::Vector4(m_sharpening, 0.0f, 0.0f, 0.0f));
    }

    int final;
    bool drawnDirectly = false;
    if (m_useSSAO) {
        Render(m_source, m_target1.Identifier(), kOcclusion);
        if (m_blur > 0.0f) {
            Render(m_target2.Identifier(), kBlur1);
            Render(m_target1.Identifier(), kBlur2);
        }
        static const int kTexBlurred = Shader::PropertyToID("_TexBlurred");
        // With or without the blur the result ends in the first target, so the composite reads the
        // same one in both cases.
        m_cmd->SetGlobalTexture(kTexBlurred, m_target1.Identifier());
        // Occlusion takes precedence over the sharpening pass; the sharpening amount still reaches
        // the material through _DataVector.
        final = kComposite;
    } else if (m_sharpening > 0.0f) {
        final = kSharpen;
    } else {
        final = kFXAA;
        // Anti-aliasing is itself the last draw here, and this flag keeps it from also running as
        // a step before it.
        drawnDirectly = true;
    }
    const bool fxaaDrawn = !drawnDirectly && m_useFXAA;
    if (fxaaDrawn)
        Render(m_source, m_targetFXAA.Identifier(), kFXAA);

    m_acquiredCopy = false;
    if (m_debugMode && m_useSSAO) {
        // The occlusion alone: the composite drawn with no image beneath.
        m_cmd->Blit(RenderTargetIdentifier::None(), m_source, m_material, kComposite);
        // The blit above bypasses Render, so the last destination has to be updated by hand.
        m_lastDest = m_source;
    } else if (!fxaaDrawn) {
        // The last draw writes into m_source and so cannot read from it as well; it reads a copy
        // instead. After anti-aliasing no copy is needed, because the image already lies in
        // m_targetFXAA.
        m_acquiredCopy = true;
        m_cmd->GetTemporaryRT(m_sourceCopy.id, m_descriptor, platform::FilterMode::Bilinear);
        Render(m_source, m_sourceCopy.Identifier(), -1);
        Render(m_sourceCopy.Identifier(), m_source, final);
    } else {
        Render(m_targetFXAA.Identifier(), m_source, final);
    }
    context.ExecuteCommandBuffer(*m_cmd);
    platform::CommandBufferPool::Release(m_cmd);
    m_cmd = nullptr;
}

void SSAOPass::FrameCleanup(platform::CommandBuffer& cmd) {
    if (m_acquired1)
        cmd.ReleaseTemporaryRT(m_target1.id);
    if (m_acquired2)
        cmd.ReleaseTemporaryRT(m_target2.id);
    if (m_acquiredFXAA)
        cmd.ReleaseTemporaryRT(m_targetFXAA.id);
    if (m_acquiredCopy)
        cmd.ReleaseTemporaryRT(m_sourceCopy.id);
    // Cleared so that a further clean-up without a new Configure releases nothing twice.
    m_acquired1 = m_acquired2 = m_acquiredFXAA = m_acquiredCopy = false;
}

std::unique_ptr<platform::ScriptableRendererFeature> SSAOFeature::Clone() const {
    // The copy constructor copies only the base, so the clone has no pass until its own Create
    // runs, and AddRenderPasses dereferences m_pass without a check.
    return std::make_unique<SSAOFeature>(*this);
}

void SSAOFeature::Create() {
    m_pass = std::make_unique<SSAOPass>(name());
}

void SSAOFeature::AddRenderPasses(platform::ScriptableRenderer& renderer,
                                  platform::RenderingData& renderingData) {
    platform::Camera* camera = renderingData.cameraData.camera;
    IConfigSSAO* config = camera != nullptr ? camera->GetComponent<IConfigSSAO>() : nullptr;
    if (config == nullptr || !config->HasPostOpaqueFX()) {
        // Only the flag is cleared. m_lastSSAO stays, so IsSSAOActive can remain true for a short
        // while after another camera's occlusion.
        m_isActive = false;
        return;
    }
    SSAOPass& pass = *m_pass;
    // The debug view is drawn after everything else, so that transparent objects do not cover it.
    pass.renderPassEvent = config->DebugSSAO()
                               ? platform::RenderPassEvent::AfterRendering
                               : platform::RenderPassEvent::BeforeRenderingTransparents;
    pass.Setup(renderer.cameraColorTarget(), platform::RenderTargetHandle::CameraTarget());
    pass.m_material = config->MaterialSSAO();
    pass.m_debugMode = config->DebugSSAO();
    pass.m_sharpening = config->Sharpening();
    pass.m_useSSAO = config->HasSSAO();
    pass.m_useFXAA = config->AntiAliasing();
    if (const ConfigSSAO* values = config->GetConfigSSAO()) {
        pass.m_tint = values->m_color;
        pass.m_radius = values->m_radius;
        pass.m_bias = values->m_bias;
        // The enum's number is the divisor: x4 gives 0.25, or 270 rows out of 1080. The cast to
        // int comes first because an enum class does not convert by itself.
        pass.m_downsample = 1.0f / static_cast<float>(static_cast<int>(values->m_downsampling));
        pass.m_exponent = values->m_exponent;
        pass.m_blur = values->m_blur;
    }
    renderer.EnqueuePass(&pass);
    // A camera that only sharpens or anti-aliases clears the flag as well, since the pass is
    // enqueued without occlusion.
    m_isActive = pass.m_useSSAO;
    if (m_isActive)
        m_lastSSAO = platform::Time::unscaledTime();
}

bool SSAOFeature::IsSSAOActive() {
    // The comparison is strict: after a run at time 1 with frames of 0.125, the answer is true at
    // 1.125 and false at 1.25. The initial -1 keeps time 0 from counting as a recent run at such
    // frame times.
    return m_isActive ||
           platform::Time::unscaledTime() < m_lastSSAO + 2.0f * platform::Time::unscaledDeltaTime();
}

void SSAOFeature::ResetShared() {
    m_isActive = false;
    m_lastSSAO = -1.0f;
}

}  // namespace game
