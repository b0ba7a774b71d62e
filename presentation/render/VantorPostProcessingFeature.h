// The game's screen effects after the transparent objects: bloom from a
// chain of reduced, blurred copies, depth of field on a quarter-size copy,
// and one final draw combining the image with them, the 3D colour table and
// the fog-of-war overlay or a debug view. The feature queues its pass for
// every camera whose post-processing settings ask for grading or bloom.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/ScriptableRenderer.h"

namespace platform {
class Material;
class RenderTexture;
}  // namespace platform

namespace game {

// Shader property ids "_TargetPool0", "_TargetPool1", ... handed out in turn.
class TargetIdPool {
public:
    TargetIdPool();
    int Get();
    int Get(int index);
    void Reset() { m_cursor = 0; }

private:
    std::vector<int> m_ids;
    int m_cursor = 0;
};

class VantorPostProcessPass : public platform::ScriptableRenderPass {
public:
    // The passes of the post-processing material, by index.
    enum class PostProcessType {
        BlitCopySafe = 0,
        BlitCopy = 1,
        AntiFlicker = 2,
        Threshold = 3,
        HorizontalBlur = 4,
        VerticalBlur = 5,
        CombineBlur = 6,
        FinalPass = 7,
        FinalPassNoCorr = 8,
        FinalPassNoBloom = 9,
        DebugDepth = 10,
        FinalPassDof = 11,
        FinalPassFogOfWar = 12,
        DebugHDR = 13,
    };

    VantorPostProcessPass(platform::RenderPassEvent event, std::string_view tag);

    void Setup(platform::RenderTargetIdentifier source, platform::RenderTargetHandle destination);
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    void FrameCleanup(platform::CommandBuffer& cmd) override;
    void SetScale(float x, float y);

    // The configuration the feature copies in for each camera.
    platform::Material* m_material = nullptr;
    float m_radius = 1.225f;
    float m_threshold = 0.45f;
    float m_intensity = 1.65f;
    float m_dofRadius = 1.0f;
    bool m_antiFlicker = false;
    bool m_bloom = true;
    bool m_colorCorr = false;
    bool m_depthOfField = false;
    bool m_fogOfWar = false;
    bool m_debugDepth = false;
    bool m_debugHDR = false;
    int m_bloomSteps = 3;
    std::shared_ptr<platform::RenderTexture> m_lut;

private:
    void Render(platform::RenderTargetIdentifier dest, PostProcessType type);
    void Render(platform::RenderTargetIdentifier source, platform::RenderTargetIdentifier dest,
                PostProcessType type);
    platform::RenderTextureDescriptor Scaled(float factor) const;

    platform::RenderTargetIdentifier m_source;
    platform::RenderTargetHandle m_dest;
    platform::RenderTargetIdentifier m_lastDest;
    platform::RenderTargetHandle m_tempSourceCopy;
    platform::RenderTargetHandle m_rt[6];
    platform::RenderTextureDescriptor m_descriptor;
    platform::CommandBuffer* m_cmd = nullptr;
    // What this frame acquired, so that the clean-up releases the same.
    bool m_acquiredBloom = false;
    bool m_acquiredStep5 = false;
    bool m_acquiredDof = false;
    bool m_acquiredCopy = false;

    int m_cutoffId, m_intensityId, m_scaleId, m_warpId, m_lutId;
    int m_texBlurredId, m_texBlurred2Id, m_texDofId;
};

class VantorPostProcessingFeature : public platform::ScriptableRendererFeature {
public:
    VantorPostProcessingFeature() = default;
    VantorPostProcessingFeature(const VantorPostProcessingFeature& other);

    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override;
    void Create() override;
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;
    // Field "m_event" (default 500), optional, and the base's fields.
    void Deserialize(platform::JsonReader& reader) override;

    VantorPostProcessPass* pass() const { return m_pass.get(); }

    platform::RenderPassEvent m_event = platform::RenderPassEvent::AfterRenderingTransparents;

private:
    std::unique_ptr<VantorPostProcessPass> m_pass;
};

}  // namespace game
