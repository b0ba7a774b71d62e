/*
 * Draws a camera's effects that follow the transparent objects: bloom, depth of field, fog of war,
 * colour correction and two debug views. AddRenderPasses copies the camera's
 * PostProcessingSettings into the owned pass, fills the material and enqueues the pass. Execute
 * acquires the targets, records the bloom chain and ends with one final shader pass chosen from
 * the settings; FrameCleanup releases the targets. The draws are chained through m_lastDest, so
 * inserting or moving one changes what the next one reads.
 */
#include "presentation/render/VantorPostProcessingFeature.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "presentation/PostProcessingSettings.h"

namespace game {

REGISTER_ASSET(VantorPostProcessingFeature);

using platform::RenderTargetIdentifier;
using platform::Shader;
using Type = VantorPostProcessPass::PostProcessType;

TargetIdPool::TargetIdPool() {
    m_ids.push_back(Shader::PropertyToID("_TargetPool0"));
    // Entry 0 already exists and the cursor starts behind it, so the first Get() returns
    // _TargetPool1; entry 0 is reached only through Get(0).
    m_cursor = 1;
}

int TargetIdPool::Get() {
    return Get(m_cursor++);
}

int TargetIdPool::Get(int index) {
    // Fills every gap up to the index, so that entry n is always named _TargetPool followed by n:
    // Get(3) on a new pool adds 1, 2 and 3. The index must not be negative, as it is cast to
    // size_t below.
    while (static_cast<int>(m_ids.size()) <= index)
        m_ids.push_back(Shader::PropertyToID("_TargetPool" + std::to_string(m_ids.size())));
    return m_ids[static_cast<size_t>(index)];
}

VantorPostProcessPass::VantorPostProcessPass(platform::RenderPassEvent event, std::string_view tag)
    : m_cutoffId(Shader::PropertyToID("_Cutoff")),
      m_intensityId(Shader::PropertyToID("_Intensity")),
      m_scaleId(Shader::PropertyToID("_Scale")),
      m_warpId(Shader::PropertyToID("_Warp")),
      m_lutId(Shader::PropertyToID("_TexLut3D")),
      m_texBlurredId(Shader::PropertyToID("_TexBlurred")),
      m_texBlurred2Id(Shader::PropertyToID("_TexBlurred2")),
      m_texDofId(Shader::PropertyToID("_TexDOF")) {
    renderPassEvent = event;
    SetProfilingName(tag);
    m_tempSourceCopy.Init("_TempSourceCopy");
    // The names count from 1 and the array from 0, so m_rt[0] is _TempTarget1 and m_rt[5] is
    // _TempTarget6.
    for (int i = 0; i < 6; ++i)
        m_rt[i].Init("_TempTarget" + std::to_string(i + 1));
}

void VantorPostProcessPass::Setup(RenderTargetIdentifier source,
                                  platform::RenderTargetHandle destination) {
    m_source = source;
    // The first bloom draw names no source and reads m_lastDest, so the chain has to start at the
    // camera image.
    m_lastDest = source;
    m_dest = destination;
}

void VantorPostProcessPass::SetScale(float x, float y) {
    if (m_material == nullptr)
        return;
    m_material->SetFloat(m_scaleId, x);
    m_material->SetFloat(m_warpId, y);
}

void VantorPostProcessPass::Render(RenderTargetIdentifier dest, PostProcessType type) {
    Render(m_lastDest, dest, type);
}

void VantorPostProcessPass::Render(RenderTargetIdentifier source, RenderTargetIdentifier dest,
                                   PostProcessType type) {
    // The enum value is used directly as the shader pass index, so PostProcessType must keep the
    // order of the shader's passes.
    m_cmd->Blit(source, dest, m_material, static_cast<int>(type));
    m_lastDest = dest;
}

platform::RenderTextureDescriptor VantorPostProcessPass::Scaled(float factor) const {
    // Works on a copy, as m_descriptor is still needed at full size for the source copy. For 1920
    // x 1080, a factor of 0.125 gives 240 x 135.
    platform::RenderTextureDescriptor descriptor = m_descriptor;
    descriptor.width = platform::Mathf::RoundToInt(static_cast<float>(m_descriptor.width) * factor);
    descriptor.height =
        platform::Mathf::RoundToInt(static_cast<float>(m_descriptor.height) * factor);
    return descriptor;
}

void VantorPostProcessPass::Execute(platform::ScriptableRenderContext& context,
                                    platform::RenderingData& renderingData) {
    m_cmd = platform::CommandBufferPool::Get(profilingName());
    m_descriptor = renderingData.cameraData.cameraTargetDescriptor;
    m_descriptor.depthBufferBits = 0;
    m_acquiredBloom = m_bloom;
    // The fifth target serves only the repeated blur steps, so a single step does without it.
    m_acquiredStep5 = m_bloom && m_bloomSteps > 1;
    // Depth of field is drawn inside the bloom branch and reuses its first two targets, so without
    // bloom its own target is not needed either.
    m_acquiredDof = m_bloom && m_depthOfField;
    constexpr auto kBilinear = platform::FilterMode::Bilinear;
    if (m_bloom) {
        m_cmd->GetTemporaryRT(m_rt[0].id, Scaled(0.5f), kBilinear);
        m_cmd->GetTemporaryRT(m_rt[1].id, Scaled(0.25f), kBilinear);
        m_cmd->GetTemporaryRT(m_rt[2].id, Scaled(0.125f), kBilinear);
        m_cmd->GetTemporaryRT(m_rt[3].id, Scaled(0.125f), kBilinear);
        if (m_acquiredStep5)
            m_cmd->GetTemporaryRT(m_rt[4].id, Scaled(0.125f), kBilinear);
        if (m_acquiredDof)
            m_cmd->GetTemporaryRT(m_rt[5].id, Scaled(0.25f), kBilinear);
    }
    if (m_material != nullptr) {
        m_material->SetFloat(m_cutoffId, m_threshold);
        m_material->SetFloat(m_intensityId, m_intensity);
        m_material->SetTexture(m_lutId, m_lut);
    }

    Type final;
    // The first match wins: the debug views come before everything else and skip the bloom chain.
    // Without bloom, only colour correction decides between the two remaining passes, and depth of
    // field and fog of war are not drawn.
    if (m_debugDepth) {
        final = Type::DebugDepth;
    } else if (m_debugHDR) {
        final = Type::DebugHDR;
    } else if (!m_bloom) {
        final = m_colorCorr ? Type::FinalPassNoBloom : Type::BlitCopy;
    } else {
        // The bright parts are taken at half size, reduced to a quarter, and blurred at an eighth,
        // where each blur step touches far fewer pixels.
        Render(m_rt[0].Identifier(), m_antiFlicker ? Type::AntiFlicker : Type::Threshold);
        Render(m_rt[1].Identifier(), Type::BlitCopySafe);
        SetScale(m_radius, m_radius);
        Render(m_rt[2].Identifier(), Type::HorizontalBlur);
        Render(m_rt[3].Identifier(), Type::VerticalBlur);
        if (m_bloomSteps > 1) {
            SetScale(m_radius, m_radius);
            // The first blur stays untouched in m_rt[3] while later steps alternate between
            // m_rt[4] and m_rt[2]. With three steps, i = 1 goes from [3] to [4] to [2]; i = 2 goes
            // from [2] to [4], and then CombineBlur writes [2] with the first blur bound as
            // _TexBlurred2. With two steps only that last round runs, starting from [3].
            for (int i = 1; i < m_bloomSteps; ++i) {
                Render(m_rt[4].Identifier(), Type::HorizontalBlur);
                if (i < m_bloomSteps - 1) {
                    Render(m_rt[2].Identifier(), Type::VerticalBlur);
                } else {
                    m_cmd->SetGlobalTexture(m_texBlurred2Id, m_rt[3].Identifier());
                    Render(m_rt[2].Identifier(), Type::CombineBlur);
                }
            }
        }
        // The result is in m_rt[3] after one step and in m_rt[2] after more, which m_lastDest
        // covers in both cases. It must be read before the depth of field draws move it on.
        m_cmd->SetGlobalTexture(m_texBlurredId, m_lastDest);
        if (m_depthOfField) {
            // The source is named because m_lastDest now points at the bloom. Targets 0 and 1 are
            // free for reuse, while 2 and 3 may hold the bloom that the final pass still reads.
            Render(m_source, m_rt[0].Identifier(), Type::BlitCopySafe);
            SetScale(m_dofRadius, m_dofRadius);
            Render(m_rt[1].Identifier(), Type::VerticalBlur);
            Render(m_rt[5].Identifier(), Type::HorizontalBlur);
            m_cmd->SetGlobalTexture(m_texDofId, m_rt[5].Identifier());
            final = Type::FinalPassDof;
        } else if (m_fogOfWar) {
            final = Type::FinalPassFogOfWar;
        } else {
            final = m_colorCorr ? Type::FinalPass : Type::FinalPassNoCorr;
        }
    }

    // When the result goes back to the camera's own target, that target cannot be read and written
    // in one draw, so the image is copied first. AddRenderPasses always asks for this destination.
    m_acquiredCopy = m_dest == platform::RenderTargetHandle::CameraTarget();
    if (m_acquiredCopy) {
        m_cmd->GetTemporaryRT(m_tempSourceCopy.id, m_descriptor, kBilinear);
        Render(m_source, m_tempSourceCopy.Identifier(), Type::BlitCopy);
        Render(m_tempSourceCopy.Identifier(), m_source, final);
    } else {
        Render(m_dest.Identifier(), final);
    }
    // The commands are handed over before the buffer goes back to the pool, and m_cmd is cleared
    // since it must not be used after that.
    context.ExecuteCommandBuffer(*m_cmd);
    platform::CommandBufferPool::Release(m_cmd);
    m_cmd = nullptr;
}

void VantorPostProcessPass::FrameCleanup(platform::CommandBuffer& cmd) {
    if (m_acquiredBloom) {
        for (int i = 0; i < 4; ++i)
            cmd.ReleaseTemporaryRT(m_rt[i].id);
        if (m_acquiredStep5)
            cmd.ReleaseTemporaryRT(m_rt[4].id);
        if (m_acquiredDof)
            cmd.ReleaseTemporaryRT(m_rt[5].id);
    }
    if (m_acquiredCopy)
        cmd.ReleaseTemporaryRT(m_tempSourceCopy.id);
    // Cleared so that a clean-up with no Execute in between releases nothing a second time.
    m_acquiredBloom = m_acquiredStep5 = m_acquiredDof = m_acquiredCopy = false;
}

// Copies the event but not the pass, so a clone needs its own Create before AddRenderPasses can
// use m_pass.
VantorPostProcessingFeature::VantorPostProcessingFeature(const VantorPostProcessingFeature& other)
    : ScriptableRendererFeature(other), m_event(other.m_event) {}

std::unique_ptr<platform::ScriptableRendererFeature> VantorPostProcessingFeature::Clone() const {
    return std::make_unique<VantorPostProcessingFeature>(*this);
}

void VantorPostProcessingFeature::Create() {
    // The pass takes the event when it is built, so a value read later by Deserialize has effect
    // only from the next Create.
    m_pass = std::make_unique<VantorPostProcessPass>(m_event, name());
}

void VantorPostProcessingFeature::AddRenderPasses(platform::ScriptableRenderer& renderer,
                                                  platform::RenderingData& renderingData) {
    platform::Camera* camera = renderingData.cameraData.camera;
    PostProcessingSettings* settings =
        camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
    // Leaves without enqueuing anything, so a camera without settings or without such effects gets
    // no pass.
    if (settings == nullptr || !settings->HasPostTransparentFX())
        return;
    VantorPostProcessPass& pass = *m_pass;
    // Both flags come from the one mode value, so at most one of them is set.
    pass.m_debugDepth = settings->ModeType() == PostProcessingSettings::Mode::DebugDepth;
    pass.m_debugHDR = settings->ModeType() == PostProcessingSettings::Mode::DebugHDR;
    pass.m_material = settings->PostProcessMaterial();
    pass.m_bloom = settings->HasBloom();
    pass.m_intensity = settings->Intensity();
    pass.m_radius = settings->Radius();
    pass.m_threshold = settings->Cutoff();
    pass.m_bloomSteps = settings->Iterations();
    pass.m_antiFlicker = settings->AntiFlicker();
    pass.m_colorCorr = settings->HasColorCorrection();
    pass.m_lut = settings->LookupTexture3D();
    pass.m_depthOfField = settings->HasDepthOfField();
    pass.m_fogOfWar = settings->HasFogOfWar();
    pass.Setup(renderer.cameraColorTarget(), platform::RenderTargetHandle::CameraTarget());

    if (platform::Material* material = pass.m_material) {
        static const int kData = Shader::PropertyToID("_DataVector");
        static const int kData2 = Shader::PropertyToID("_DataVector2");
        static const int kData3 = Shader::PropertyToID("_DataVector3");
        if (pass.m_debugDepth) {
            // The lower bound turns a range of zero or below into 0.001, so the material receives
            // a positive range.
            material->SetVector(
                kData, platform::Vector4(settings->DepthStart(),
                                         std::max(settings->DepthRange(), 0.001f), 0.0f, 0.0f));
        } else if (pass.m_debugHDR) {
            material->SetVector(
                kData, platform::Vector4(settings->HdrStart(),
                                         std::max(settings->HdrRange(), 0.001f), 0.0f, 0.0f));
        }
        if (pass.m_depthOfField) {
            const platform::Vector4 dof = settings->DofVector();
            material->SetVector(kData2, dof);
            pass.m_dofRadius = dof.w;
        }
        if (pass.m_fogOfWar) {
            material->SetTexture("_TexMask", settings->FogOfWarMask());
            material->SetColor("_Tint", settings->FogOfWarTint());
            material->SetColor("_Tint2", settings->FogOfWarTint2());
            material->SetVector(kData2, settings->FogOfWarVector1());
            material->SetVector(kData3, settings->FogOfWarVector2());
        }
    } else if (pass.m_depthOfField) {
        // Without a material only the blur radius is passed on, since there is nothing to hold the
        // vectors.
        pass.m_dofRadius = settings->DofVector().w;
    }
    renderer.EnqueuePass(&pass);
}

void VantorPostProcessingFeature::Deserialize(platform::JsonReader& reader) {
    ScriptableRendererFeature::Deserialize(reader);
    int event = static_cast<int>(m_event);
    // Read through an int, as the enum is stored as a number. When Optional returns false, the
    // event keeps its present value.
    if (reader.Optional("m_event", event))
        m_event = static_cast<platform::RenderPassEvent>(event);
}

}  // namespace game
