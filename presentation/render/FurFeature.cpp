/*
 * Draws fur by repeating the objects on the fur layers once per shell, with a global factor
 * telling the shader which shell it is on. Create makes both passes; AddRenderPasses then picks
 * one by the camera's settings and copies the shell count and layers into it, and Execute reads
 * those values when the pass runs. The feature keeps ownership of the passes, since the renderer
 * is handed only a raw pointer.
 */
#include "presentation/render/FurFeature.h"

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Shader.h"
#include "presentation/PostProcessingSettings.h"

namespace game {

REGISTER_ASSET(FurFeature);

FurPass::FurPass(std::string_view profilerTag, platform::RenderPassEvent event,
                 std::string_view shaderTag)
    : m_profilerTag(profilerTag),
      m_shaderTagId(shaderTag.empty() ? 0 : platform::Shader::PropertyToID(shaderTag)) {
    renderPassEvent = event;
    SetProfilingName(profilerTag);
}

void FurPass::Execute(platform::ScriptableRenderContext& context, platform::RenderingData&) {
    static const int kFurFactor = platform::Shader::PropertyToID("_FurFactor");
    platform::CommandBuffer* cmd = platform::CommandBufferPool::Get(m_profilerTag);
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    // Each shell draws with its own factor: 1 / (N + 1) for the innermost,
    // N / (N + 1) for the outermost.
    const float shells = static_cast<float>(m_shellCount + 1);
    // With 3 shells the divisor is 4 and the factors are 0.25, 0.5 and 0.75. A count of 0 skips
    // the loop, so only the reset below is recorded.
    for (int i = 0; i < m_shellCount; ++i) {
        cmd->SetGlobalFloat(kFurFactor, static_cast<float>(i + 1) / shells);
        cmd->Draw(m_shaderTagId, m_layerMask, true);
        context.ExecuteCommandBuffer(*cmd);
        cmd->Clear();
        context.Submit();
    }
    cmd->SetGlobalFloat(kFurFactor, 0.0f);
    context.ExecuteCommandBuffer(*cmd);
    platform::CommandBufferPool::Release(cmd);
}

std::unique_ptr<platform::ScriptableRendererFeature> FurFeature::Clone() const {
    // The copy constructor copies the base part alone, so a clone holds no passes and queues
    // nothing until its own Create has run.
    return std::make_unique<FurFeature>(*this);
}

void FurFeature::Create() {
    m_pass = std::make_unique<FurPass>(
        "FurPass", platform::RenderPassEvent::BeforeRenderingPrepasses, "FurPass");
    m_passAlpha = std::make_unique<FurPass>(
        "FurPassAlpha", platform::RenderPassEvent::AfterRenderingOpaques, "FurPassAlpha");
}

void FurFeature::AddRenderPasses(platform::ScriptableRenderer& renderer,
                                 platform::RenderingData& renderingData) {
    const platform::Camera* camera = renderingData.cameraData.camera;
    const PostProcessingSettings* settings =
        camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
    // Testing m_pass covers m_passAlpha too, because Create makes both together.
    if (settings == nullptr || !settings->HasFurFX() || m_pass == nullptr)
        return;
    FurPass& pass = settings->FurAlpha() ? *m_passAlpha : *m_pass;
    pass.SetShellCount(settings->FurShells());
    pass.SetLayerMask(settings->FurLayers());
    renderer.EnqueuePass(&pass);
}

}  // namespace game
