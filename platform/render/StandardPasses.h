// The render pipeline's standard passes, as a renderer queues them: shadow
// maps, the depth prepass, the screen-space shadow resolve, the colour
// grading table, object drawing, the sky, depth and colour copies, the
// pipeline's own post-processing and the final blit. Headless, each records
// the targets it makes and the draw or blit it stands for.
#pragma once

#include <memory>
#include <string_view>

#include "platform/assets/ScriptableObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScriptableRenderer.h"

namespace platform {

// The pipeline's post-processing resources (its shaders and textures); the
// renderer hands them to the passes that need them. Content without fields.
class PostProcessData : public ScriptableObject {};

class MainLightShadowCasterPass : public ScriptableRenderPass {
public:
    explicit MainLightShadowCasterPass(RenderPassEvent event);
    // Whether the main light's shadows are drawn this frame.
    bool Setup(const RenderingData& renderingData);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;

private:
    RenderTargetHandle m_shadowmap;
    int m_width = 0;
    int m_height = 0;
};

class DepthOnlyPass : public ScriptableRenderPass {
public:
    DepthOnlyPass(RenderPassEvent event, RenderQueueRange range, int layerMask);
    void Setup(const RenderTextureDescriptor& camera, RenderTargetHandle depth);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;
    RenderQueueRange range() const { return m_range; }
    int layerMask() const { return m_layerMask; }

private:
    RenderQueueRange m_range;
    int m_layerMask;
    RenderTargetHandle m_depth;
    RenderTextureDescriptor m_descriptor;
};

class ScreenSpaceShadowResolvePass : public ScriptableRenderPass {
public:
    ScreenSpaceShadowResolvePass(RenderPassEvent event, std::shared_ptr<Material> material);
    void Setup(const RenderTextureDescriptor& camera);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;
    const Material* material() const { return m_material.get(); }

private:
    std::shared_ptr<Material> m_material;
    RenderTargetHandle m_shadowmap;
    RenderTextureDescriptor m_descriptor;
};

class ColorGradingLutPass : public ScriptableRenderPass {
public:
    ColorGradingLutPass(RenderPassEvent event, const PostProcessData* data);
    void Setup(RenderTargetHandle lut);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;
    const PostProcessData* data() const { return m_data; }

    // The table: 32 slices of 32 x 32 laid side by side.
    static constexpr int LUT_SIZE = 32;

private:
    const PostProcessData* m_data;
    RenderTargetHandle m_lut;
};

class DrawObjectsPass : public ScriptableRenderPass {
public:
    DrawObjectsPass(std::string_view name, bool opaque, RenderPassEvent event,
                    RenderQueueRange range, int layerMask, const StencilState& stencil,
                    int stencilReference);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    bool opaque() const { return m_opaque; }
    RenderQueueRange range() const { return m_range; }
    int layerMask() const { return m_layerMask; }
    const StencilState& stencilState() const { return m_stencil; }
    int stencilReference() const { return m_stencilReference; }

private:
    bool m_opaque;
    RenderQueueRange m_range;
    int m_layerMask;
    StencilState m_stencil;
    int m_stencilReference;
    int m_drawId;
};

class DrawSkyboxPass : public ScriptableRenderPass {
public:
    explicit DrawSkyboxPass(RenderPassEvent event);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

private:
    int m_drawId;
};

class CopyDepthPass : public ScriptableRenderPass {
public:
    CopyDepthPass(RenderPassEvent event, std::shared_ptr<Material> material);
    void Setup(RenderTargetHandle source, RenderTargetHandle destination);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;

private:
    std::shared_ptr<Material> m_material;
    RenderTargetHandle m_source;
    RenderTargetHandle m_destination;
};

class CopyColorPass : public ScriptableRenderPass {
public:
    CopyColorPass(RenderPassEvent event, std::shared_ptr<Material> samplingMaterial);
    void Setup(RenderTargetIdentifier source, RenderTargetHandle destination,
               Downsampling downsampling);
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& camera) override;
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;
    Downsampling downsampling() const { return m_downsampling; }

private:
    std::shared_ptr<Material> m_material;
    RenderTargetIdentifier m_source;
    RenderTargetHandle m_destination;
    Downsampling m_downsampling = Downsampling::None;
};

// The pipeline's own post-processing stack (not the game's screen effects).
class PostProcessPass : public ScriptableRenderPass {
public:
    PostProcessPass(RenderPassEvent event, const PostProcessData* data,
                    std::shared_ptr<Material> blitMaterial);
    // The main pass: from the source (with depth and grading table) into
    // the destination, marked as followed by a final pass or not.
    void Setup(const RenderTextureDescriptor& camera, RenderTargetIdentifier source,
               RenderTargetHandle depth, RenderTargetHandle lut, RenderTargetHandle destination,
               bool hasFinalPass, bool enableSRGBConversion);
    // The final pass (anti-aliasing): from the source to the camera target.
    void SetupFinalPass(RenderTargetHandle source);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;
    void FrameCleanup(CommandBuffer& cmd) override;

    bool isFinalPass() const { return m_isFinalPass; }
    bool hasFinalPass() const { return m_hasFinalPass; }
    bool enableSRGBConversion() const { return m_enableSRGBConversion; }
    RenderTargetIdentifier source() const { return m_source; }
    RenderTargetHandle destination() const { return m_destination; }

private:
    const PostProcessData* m_data;
    std::shared_ptr<Material> m_blitMaterial;
    RenderTextureDescriptor m_descriptor;
    RenderTargetIdentifier m_source;
    RenderTargetHandle m_depth;
    RenderTargetHandle m_lut;
    RenderTargetHandle m_destination;
    bool m_isFinalPass = false;
    bool m_hasFinalPass = false;
    bool m_enableSRGBConversion = false;
    bool m_madeDestination = false;
};

class FinalBlitPass : public ScriptableRenderPass {
public:
    FinalBlitPass(RenderPassEvent event, std::shared_ptr<Material> blitMaterial);
    void Setup(const RenderTextureDescriptor& camera, RenderTargetHandle source);
    void Execute(ScriptableRenderContext& context, RenderingData& renderingData) override;

private:
    std::shared_ptr<Material> m_material;
    RenderTargetHandle m_source;
};

}  // namespace platform
