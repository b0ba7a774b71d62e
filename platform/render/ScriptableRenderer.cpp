/*
 * Builds a renderer's own features from its data and runs one camera's queued passes. Clear has to
 * come before a camera's passes are queued, since it empties the queue and resets both targets to
 * the camera's; Execute then sorts the queue, runs it and leaves it filled.
 */
#include "platform/render/ScriptableRenderer.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"

namespace platform {

void ScriptableRendererFeature::Deserialize(JsonReader& reader) {
    reader.Optional("m_Active", m_Active);
}

ScriptableRenderer::ScriptableRenderer(const ScriptableRendererData& data) {
    for (const ScriptableRendererFeature* feature : data.rendererFeatures()) {
        if (feature == nullptr)
            continue;
        // Create is called on the copy, leaving the data's own feature untouched.
        std::unique_ptr<ScriptableRendererFeature> copy = feature->Clone();
        copy->Create();
        m_rendererFeatures.push_back(std::move(copy));
    }
}

ScriptableRenderer::~ScriptableRenderer() = default;

void ScriptableRenderer::Clear() {
    m_activeRenderPassQueue.clear();
    m_cameraColorTarget = RenderTargetIdentifier::CameraTarget();
    m_cameraDepth = RenderTargetIdentifier::CameraTarget();
}

void ScriptableRenderer::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    // Nulls go first because the comparison below dereferences both entries. Events 300, 250, 300
    // then run as 250 and the two 300s in queue order.
    std::erase(m_activeRenderPassQueue, nullptr);
    std::stable_sort(m_activeRenderPassQueue.begin(), m_activeRenderPassQueue.end(),
                     [](const ScriptableRenderPass* a, const ScriptableRenderPass* b) {
                         return a->event() < b->event();
                     });
    CameraPlan& plan = context.plan();
    plan.colorAttachment = m_cameraColorTarget;
    plan.depthAttachment = m_cameraDepth;

    CommandBuffer* cmd = CommandBufferPool::Get("Configure Pass");
    for (ScriptableRenderPass* pass : m_activeRenderPassQueue) {
        context.BeginPass(pass->profilingName(), pass->event());
        // Configure may call ConfigureTarget, so the pass's targets are read after it.
        pass->Configure(*cmd, renderingData.cameraData.cameraTargetDescriptor);
        const RenderTargetIdentifier colour =
            pass->overridesCameraTarget() ? pass->colorAttachment() : m_cameraColorTarget;
        const RenderTargetIdentifier depth =
            pass->overridesCameraTarget() ? pass->depthAttachment() : m_cameraDepth;
        cmd->SetRenderTarget(colour, depth);
        context.ExecuteCommandBuffer(*cmd);
        // Emptied so the next pass does not replay these commands.
        cmd->Clear();
        pass->Execute(context, renderingData);
    }
    // The clean-up belongs to no pass.
    context.EndPasses();
    // Clean-up waits for the last pass, so a later pass can still read an earlier one's targets.
    for (ScriptableRenderPass* pass : m_activeRenderPassQueue)
        pass->FrameCleanup(*cmd);
    FinishRendering(*cmd);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

}  // namespace platform
