// Before the transparent objects: ambient occlusion from the depth texture
// at a reduced resolution, sharpening and fast approximate anti-aliasing of
// the opaque image, as the camera's settings ask (IConfigSSAO). The feature
// also tells whether ambient occlusion ran recently, which the ground
// cover's shading follows.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/ScriptableRenderer.h"

namespace platform {
class Material;
}

namespace game {

class SSAOPass : public platform::ScriptableRenderPass {
public:
    explicit SSAOPass(std::string_view tag);

    void Setup(platform::RenderTargetIdentifier source, platform::RenderTargetHandle destination);
    void Configure(platform::CommandBuffer& cmd,
                   const platform::RenderTextureDescriptor& camera) override;
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    void FrameCleanup(platform::CommandBuffer& cmd) override;

    // The occlusion targets' size for a camera target: the factor f times
    // each side, f lowered to 540 / height when f x height exceeds 541.
    static void OcclusionSize(float downsample, int width, int height, float& factor,
                              int& occlusionWidth, int& occlusionHeight);

    platform::Color m_tint = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Material* m_material = nullptr;
    float m_radius = 6.0f;
    float m_bias = 0.0f;
    float m_blur = 1.0f;
    float m_downsample = 0.5f;
    float m_exponent = 2.0f;
    float m_sharpening = 0.0f;
    bool m_debugMode = false;
    bool m_useSSAO = false;
    bool m_useFXAA = false;

private:
    void Render(platform::RenderTargetIdentifier dest, int pass);
    void Render(platform::RenderTargetIdentifier source, platform::RenderTargetIdentifier dest,
                int pass);

    platform::RenderTargetIdentifier m_source;
    platform::RenderTargetHandle m_dest;
    platform::RenderTargetIdentifier m_lastDest;
    platform::RenderTextureDescriptor m_descriptor;
    platform::CommandBuffer* m_cmd = nullptr;
    platform::RenderTargetHandle m_sourceCopy;
    platform::RenderTargetHandle m_target1;
    platform::RenderTargetHandle m_target2;
    platform::RenderTargetHandle m_targetFXAA;
    float m_factor = 0.5f;
    int m_occlusionWidth = 0;
    int m_occlusionHeight = 0;
    // What this frame acquired, so that the clean-up releases the same.
    bool m_acquired1 = false;
    bool m_acquired2 = false;
    bool m_acquiredFXAA = false;
    bool m_acquiredCopy = false;
};

class SSAOFeature : public platform::ScriptableRendererFeature {
public:
    SSAOFeature() = default;
    SSAOFeature(const SSAOFeature& other) : ScriptableRendererFeature(other) {}

    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override;
    void Create() override;
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;

    // The last camera planned ran ambient occlusion, or it ran within the
    // last two unscaled frame times.
    static bool IsSSAOActive();
    static void ResetShared();

    SSAOPass* pass() const { return m_pass.get(); }

private:
    std::unique_ptr<SSAOPass> m_pass;
    static inline bool m_isActive = false;
    static inline float m_lastSSAO = -1.0f;
};

}  // namespace game
