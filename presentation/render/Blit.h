// A utility renderer feature: one material pass drawn over the camera image
// at a chosen point of the frame, either in place (through the temporary
// "_TemporaryColorTexture") or into a named texture that later shaders read.
//   { "type": "Blit", "settings": { "Event": 300,
//     "blitMaterial": { "shader": "Hidden/Survivor/Tint", "passCount": 2 },
//     "blitMaterialPassIndex": 0, "destination": "Texture", "textureId": "_Tinted" } }
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/RenderTarget.h"
#include "platform/render/ScriptableRenderer.h"
#include "platform/render/Texture.h"

namespace platform {
class Material;
}

namespace game {

class BlitPass : public platform::ScriptableRenderPass {
public:
    static constexpr std::string_view TEMPORARY_COLOR_TEXTURE = "_TemporaryColorTexture";

    // Pass index -1 draws every pass of the material.
    BlitPass(platform::RenderPassEvent event, std::shared_ptr<const platform::Material> material,
             int blitShaderPassIndex, std::string_view tag);

    // Draws source into destination; the camera target as destination means
    // in place, back into the source.
    void Setup(platform::RenderTargetIdentifier source, platform::RenderTargetHandle destination);
    void Execute(platform::ScriptableRenderContext& context,
                 platform::RenderingData& renderingData) override;
    // Releases the temporary target of an in-place blit.
    void FrameCleanup(platform::CommandBuffer& cmd) override;

    const platform::Material* blitMaterial() const { return m_blitMaterial.get(); }
    int blitShaderPassIndex() const { return m_blitShaderPassIndex; }
    platform::FilterMode filterMode = platform::FilterMode::Point;

private:
    std::shared_ptr<const platform::Material> m_blitMaterial;
    int m_blitShaderPassIndex = -1;
    std::string m_profilerTag;
    platform::RenderTargetIdentifier m_source;
    platform::RenderTargetHandle m_destination;
    platform::RenderTargetHandle m_temporaryColorTexture;
};

class Blit : public platform::ScriptableRendererFeature {
public:
    enum class Target { Color = 0, Texture = 1 };

    struct BlitSettings {
        platform::RenderPassEvent Event = platform::RenderPassEvent::AfterRenderingOpaques;
        // Shared like an asset between the renderer's copies; none until set.
        std::shared_ptr<const platform::Material> blitMaterial;
        int blitMaterialPassIndex = -1;
        Target destination = Target::Color;
        std::string textureId = "_BlitPassTexture";
    };

    static constexpr std::string_view MISSING_MATERIAL_WARNING =
        "Missing Blit Material. {0} blit pass will not execute. Check for missing reference in "
        "the assigned renderer.";

    Blit() = default;
    Blit(const Blit& other) : ScriptableRendererFeature(other), settings(other.settings) {}
    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override;
    // Clamps the pass index to the material's passes (-1 .. passes - 1, or
    // -1 .. 1 without a material), writes it back to the settings and makes
    // the pass, tagged with the feature's name.
    void Create() override;
    // Queues the pass from the camera's colour target into the destination;
    // without a material it warns and queues nothing.
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData& renderingData) override;

    // Fields, all optional: "m_Active", and "settings" with "Event" (a pass
    // event number), "blitMaterial" ({ "shader": name, "passCount": n, at
    // least 1 }), "blitMaterialPassIndex", "destination" ("Color",
    // "Texture"), "textureId" (not empty).
    void Deserialize(platform::JsonReader& reader) override;

    BlitPass* pass() const { return m_blitPass.get(); }

    BlitSettings settings;

private:
    std::unique_ptr<BlitPass> m_blitPass;
    platform::RenderTargetHandle m_renderTextureHandle;
};

}  // namespace game
