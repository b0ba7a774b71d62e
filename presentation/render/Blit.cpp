/*
 * Draws the camera's colour image through one material pass, in place or into a named texture. The
 * feature's settings come from JSON; Create turns them into a BlitPass, and AddRenderPasses points
 * that pass at its source and destination and queues it. The pass then records its draws in
 * Execute and gives back its temporary target in FrameCleanup. Create has to run before
 * AddRenderPasses, which uses the pass without a null check.
 */
#include "presentation/render/Blit.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace game {

REGISTER_ASSET(Blit);

// The tag arrives as a view and is copied into m_profilerTag, because Execute needs it long after
// the caller's string may be gone.
BlitPass::BlitPass(platform::RenderPassEvent event,
                   std::shared_ptr<const platform::Material> material, int blitShaderPassIndex,
                   std::string_view tag)
    : m_blitMaterial(std::move(material)),
      m_blitShaderPassIndex(blitShaderPassIndex),
      m_profilerTag(tag) {
    renderPassEvent = event;
    SetProfilingName(tag);
    m_temporaryColorTexture.Init(TEMPORARY_COLOR_TEXTURE);
}

// Must be called before the pass runs. Execute and FrameCleanup both decide by m_destination, so
// it must not change between them, or a temporary target would be left unreleased.
void BlitPass::Setup(platform::RenderTargetIdentifier source,
                     platform::RenderTargetHandle destination) {
    m_source = source;
    m_destination = destination;
}

void BlitPass::Execute(platform::ScriptableRenderContext& context,
                       platform::RenderingData& renderingData) {
    platform::CommandBuffer* cmd = platform::CommandBufferPool::Get(m_profilerTag);
    platform::RenderTextureDescriptor opaqueDesc = renderingData.cameraData.cameraTargetDescriptor;
    // The copy carries colour only, so it needs no depth buffer. opaqueDesc is a local copy, and
    // the camera's own descriptor keeps its depth bits.
    opaqueDesc.depthBufferBits = 0;
    if (m_destination == platform::RenderTargetHandle::CameraTarget()) {
        // A target cannot be read and written by one draw: through a copy.
        cmd->GetTemporaryRT(m_temporaryColorTexture.id, opaqueDesc, filterMode);
        // Only this draw uses the material; the way back is a plain copy, so the effect is applied
        // once.
        cmd->Blit(m_source, m_temporaryColorTexture.Identifier(), m_blitMaterial.get(),
                  m_blitShaderPassIndex);
        cmd->Blit(m_temporaryColorTexture.Identifier(), m_source);
    } else {
        // Source and destination are different targets here, so one draw is enough and
        // FrameCleanup has nothing to release.
        cmd->Blit(m_source, m_destination.Identifier(), m_blitMaterial.get(),
                  m_blitShaderPassIndex);
    }
    // The commands must reach the context before the buffer goes back to the pool, where it can be
    // handed out again.
    context.ExecuteCommandBuffer(*cmd);
    platform::CommandBufferPool::Release(cmd);
}

void BlitPass::FrameCleanup(platform::CommandBuffer& cmd) {
    if (m_destination == platform::RenderTargetHandle::CameraTarget())
        cmd.ReleaseTemporaryRT(m_temporaryColorTexture.id);
}

// The copy constructor takes the base and the settings but not the pass or the texture handle, so
// a clone needs its own Create. The material is shared, not duplicated.
std::unique_ptr<platform::ScriptableRendererFeature> Blit::Clone() const {
    return std::make_unique<Blit>(*this);
}

void Blit::Create() {
    const platform::Material* material = settings.blitMaterial.get();
    const int maxIndex = material != nullptr ? material->passCount() - 1 : 1;
    // With 3 passes maxIndex is 2, so 7 becomes 2 and -5 becomes -1. Even a pass count of 0 gives
    // the range -1 to -1, which std::clamp still accepts.
    settings.blitMaterialPassIndex = std::clamp(settings.blitMaterialPassIndex, -1, maxIndex);
    // The pass gets its own copies of the event, material and index, so later changes to the
    // settings need another Create to reach it.
    m_blitPass = std::make_unique<BlitPass>(settings.Event, settings.blitMaterial,
                                            settings.blitMaterialPassIndex, name());
    m_renderTextureHandle.Init(settings.textureId);
}

void Blit::AddRenderPasses(platform::ScriptableRenderer& renderer, platform::RenderingData&) {
    const platform::RenderTargetIdentifier source = renderer.cameraColorTarget();
    // The camera target serves as a marker for "in place": Execute compares against it and writes
    // back to the source, not to this handle.
    const platform::RenderTargetHandle destination =
        settings.destination == Target::Color ? platform::RenderTargetHandle::CameraTarget()
                                              : m_renderTextureHandle;
    if (settings.blitMaterial == nullptr) {
        platform::Debug::LogWarning(platform::Format(MISSING_MATERIAL_WARNING, name()));
        return;
    }
    m_blitPass->Setup(source, destination);
    // The renderer gets a plain pointer; the feature keeps ownership, so the pass must outlive the
    // frame that uses it.
    renderer.EnqueuePass(m_blitPass.get());
}

void Blit::Deserialize(platform::JsonReader& reader) {
    ScriptableRendererFeature::Deserialize(reader);
    // Static, so the lambda below can use the table without capturing it.
    static constexpr std::pair<std::string_view, Target> kTargets[] = {
        {"Color", Target::Color}, {"Texture", Target::Texture}};
    reader.Object(
        "settings",
        [this](platform::JsonReader& blit) {
            int event = static_cast<int>(settings.Event);
            if (blit.Optional("Event", event))
                settings.Event = static_cast<platform::RenderPassEvent>(event);
            blit.Object(
                "blitMaterial",
                [this](platform::JsonReader& material) {
                    std::string shaderName;
                    int passCount = 1;
                    material.Required("shader", shaderName);
                    // The range is checked only when the field is present; otherwise the count
                    // stays at 1.
                    if (material.Optional("passCount", passCount) && passCount < 1)
                        material.Error("passCount", "must be at least 1");
                    // After an error no material is built, and the settings keep the one they had.
                    if (!material.Ok())
                        return;
                    auto shader = std::make_shared<platform::Shader>(shaderName);
                    shader->SetPassCount(passCount);
                    settings.blitMaterial = std::make_shared<const platform::Material>(
                        std::shared_ptr<const platform::Shader>(std::move(shader)));
                },
                false);
            blit.Optional("blitMaterialPassIndex", settings.blitMaterialPassIndex);
            blit.OptionalEnum("destination", settings.destination, kTargets);
            if (blit.Optional("textureId", settings.textureId) && settings.textureId.empty())
                blit.Error("textureId", "must name a texture");
        },
        false);
}

}  // namespace game
