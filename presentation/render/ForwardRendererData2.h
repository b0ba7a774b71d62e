// The game's renderer data asset: the renderer features in order, the
// pipeline's post-processing resources, the shaders of the standard passes,
// the layer masks of the two object drawing passes and the default stencil
// state. Asking it for a renderer makes a ForwardRenderer2.
//   { "type": "ForwardRendererData2", "m_RendererFeatures": ["render/features/SSAO"],
//     "postProcessData": "render/PostProcessData",
//     "shaders": { "blitPS": "Hidden/Survivor/Blit", ... } }
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/ScriptableRenderer.h"

namespace platform {
class PostProcessData;
}

namespace game {

// The stencil values the drawing passes use when overriding is on.
struct StencilStateData {
    bool overrideStencilState = false;
    int stencilReference = 0;
    platform::CompareFunction stencilCompareFunction = platform::CompareFunction::Always;
    platform::StencilOp passOperation = platform::StencilOp::Keep;
    platform::StencilOp failOperation = platform::StencilOp::Keep;
    platform::StencilOp zFailOperation = platform::StencilOp::Keep;
};

class ForwardRendererData2 : public platform::ScriptableRendererData {
public:
    // The shaders of the standard passes, by name. The error shader is
    // declared and not used.
    struct ShaderResources {
        std::string blitPS;
        std::string copyDepthPS;
        std::string screenSpaceShadowPS;
        std::string samplingPS;
        std::string fallbackErrorPS;
    };

    const platform::PostProcessData* postProcessData() const { return m_postProcessData; }
    const ShaderResources& shaders() const { return m_shaders; }
    int opaqueLayerMask() const { return m_OpaqueLayerMask; }
    int transparentLayerMask() const { return m_TransparentLayerMask; }
    const StencilStateData& defaultStencilState() const { return m_DefaultStencilState; }

    std::unique_ptr<platform::ScriptableRenderer> Create() const override;

    // Fields, all optional: "m_RendererFeatures" (keys), "postProcessData"
    // (a key), "shaders" (the five names), "m_OpaqueLayerMask",
    // "m_TransparentLayerMask" (-1: all layers), "m_DefaultStencilState"
    // ("overrideStencilState", "stencilReference", "stencilCompareFunction",
    // "passOperation", "failOperation", "zFailOperation").
    void Deserialize(platform::JsonReader& reader) override;

private:
    const platform::PostProcessData* m_postProcessData = nullptr;
    ShaderResources m_shaders;
    int m_OpaqueLayerMask = -1;
    int m_TransparentLayerMask = -1;
    StencilStateData m_DefaultStencilState;
};

}  // namespace game
