// The renderer's own passes beside the pipeline's standard ones: the
// render-object callbacks, the capture of the final image, the shadow atlas
// of the additional lights, and the shared buffers of the light data.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/ScriptableRenderer.h"

namespace game {

// Calls the render context's render-object callbacks.
class InvokeOnRenderObjectCallbackPass2 : public platform::ScriptableRenderPass {
public:
    explicit InvokeOnRenderObjectCallbackPass2(platform::RenderPassEvent event);
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;

private:
    int m_drawId;
};

// Hands the colour target and a "Capture Pass" buffer to each of the
// camera's capture actions, then runs the buffer.
class CapturePass2 : public platform::ScriptableRenderPass {
public:
    explicit CapturePass2(platform::RenderPassEvent event);
    void Setup(platform::RenderTargetHandle colorHandle) { m_colorHandle = colorHandle; }
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;

private:
    platform::RenderTargetHandle m_colorHandle;
};

// The shadow atlas of the additional lights: one slice per shadow-casting
// additional light, and the receivers' constants.
class AdditionalLightsShadowCasterPass2 : public platform::ScriptableRenderPass {
public:
    explicit AdditionalLightsShadowCasterPass2(platform::RenderPassEvent event);
    // Whether any additional light casts shadows this frame.
    bool Setup(platform::RenderingData& renderingData);
    void Configure(platform::CommandBuffer& cmd,
                   const platform::RenderTextureDescriptor& camera) override;
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    void FrameCleanup(platform::CommandBuffer& cmd) override;

    // The visible-light indices that got a slice this frame, in atlas order.
    const std::vector<int>& shadowCastingLights() const { return m_shadowCastingLights; }

private:
    platform::RenderTargetHandle m_atlas;
    std::vector<int> m_shadowCastingLights;
    int m_width = 0;
    int m_height = 0;
    int m_sliceDrawId;
    int m_shadowParamsId;
    int m_offsetIds[4];
    int m_mapSizeId;
    int m_worldToShadowId;
    int m_shadowsBufferId;
    int m_shadowsIndicesId;
    std::vector<platform::Vector4> m_worldToShadowRows;
    std::vector<platform::Vector4> m_shadowParams;
};

// The reusable buffers of the structured-buffer light path, made on first
// use and grown when a larger size is asked for.
class ShaderData2 {
public:
    static ShaderData2& instance();
    // Buffers of at least `size` entries, each re-made when a larger size
    // is asked for.
    std::vector<platform::Vector4>& GetLightDataBuffer(int size);
    std::vector<platform::Vector4>& GetLightIndicesBuffer(int size);
    std::vector<platform::Vector4>& GetShadowDataBuffer(int size);
    std::vector<platform::Vector4>& GetShadowIndicesBuffer(int size);
    // Releases the four buffers.
    void Dispose();

private:
    static std::vector<platform::Vector4>& Grow(std::vector<platform::Vector4>& buffer, int size);

    std::vector<platform::Vector4> m_lightData;
    std::vector<platform::Vector4> m_lightIndices;
    std::vector<platform::Vector4> m_shadowData;
    std::vector<platform::Vector4> m_shadowIndices;
};

}  // namespace game
