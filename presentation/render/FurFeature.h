// Furry surfaces (pelts and the like) drawn as a stack of shells: the
// objects on the fur layers are drawn once per shell with a shader pass
// that pushes each copy further out along the normals, the shell's place in
// the stack published as the global "_FurFactor". The camera's
// post-processing settings give the number of shells, the layers and
// whether the shells blend without depth.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/ScriptableRenderer.h"

namespace game {

class FurPass : public platform::ScriptableRenderPass {
public:
    // The shader pass tag names the pass's shells (none for empty text).
    FurPass(std::string_view profilerTag, platform::RenderPassEvent event,
            std::string_view shaderTag);

    int ShellCount() const { return m_shellCount; }
    void SetShellCount(int count) { m_shellCount = count; }
    // The layers drawn; all of them until set.
    int LayerMask() const { return m_layerMask; }
    void SetLayerMask(int mask) { m_layerMask = mask; }
    // The id of the shader pass tag, 0 for none.
    int ShaderTagId() const { return m_shaderTagId; }
    platform::RenderQueueRange QueueRange() const { return m_queueRange; }

    // Draws shell i = 0 .. N - 1 with "_FurFactor" at (i + 1) / (N + 1),
    // then sets it back to 0.
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;

private:
    int m_shellCount = 10;
    std::string m_profilerTag;
    int m_shaderTagId = 0;
    platform::RenderQueueRange m_queueRange = platform::RenderQueueRange::opaque();
    int m_layerMask = -1;
};

class FurFeature : public platform::ScriptableRendererFeature {
public:
    FurFeature() = default;
    FurFeature(const FurFeature& other) : ScriptableRendererFeature(other) {}
    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override;
    // "FurPass" before the prepasses, "FurPassAlpha" after the opaque objects.
    void Create() override;
    // Queues the alpha pass when the camera's settings ask for fur without
    // depth, else the normal one; nothing without settings or fur.
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;

    FurPass* pass() const { return m_pass.get(); }
    FurPass* passAlpha() const { return m_passAlpha.get(); }

private:
    std::unique_ptr<FurPass> m_pass;
    std::unique_ptr<FurPass> m_passAlpha;
};

}  // namespace game
