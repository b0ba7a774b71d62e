// The game's forward renderer: for every camera and frame it plans which of
// the pipeline's standard passes and the features' passes run, in which
// order and into which targets (the camera's own or intermediate colour and
// depth targets), and sets up the light constants through ForwardLights2.
#pragma once

#include <memory>

#include "platform/render/ScriptableRenderer.h"
#include "presentation/render/ForwardLights2.h"

namespace platform {
class MainLightShadowCasterPass;
class DepthOnlyPass;
class ScreenSpaceShadowResolvePass;
class ColorGradingLutPass;
class DrawObjectsPass;
class DrawSkyboxPass;
class CopyDepthPass;
class CopyColorPass;
class PostProcessPass;
class FinalBlitPass;
class Material;
}  // namespace platform

namespace game {

class ForwardRendererData2;
class AdditionalLightsShadowCasterPass2;
class InvokeOnRenderObjectCallbackPass2;
class CapturePass2;

class ForwardRenderer2 : public platform::ScriptableRenderer {
public:
    explicit ForwardRenderer2(const ForwardRendererData2& data);
    ~ForwardRenderer2() override;

    void Setup(platform::ScriptableRenderContext& context,
               platform::RenderingData& renderingData) override;
    void SetupLights(platform::ScriptableRenderContext& context,
                     platform::RenderingData& renderingData) override;
    void SetupCullingParameters(platform::ScriptableCullingParameters& parameters,
                                const platform::CameraData& cameraData) override;
    void FinishRendering(platform::CommandBuffer& cmd) override;

    // The camera's colour and depth as planned: the intermediate targets or
    // the camera's own.
    platform::RenderTargetHandle activeColorAttachment() const {
        return m_ActiveCameraColorAttachment;
    }
    platform::RenderTargetHandle activeDepthAttachment() const {
        return m_ActiveCameraDepthAttachment;
    }
    const platform::StencilState& defaultStencilState() const { return m_DefaultStencilState; }
    const ForwardLights2& forwardLights() const { return m_ForwardLights; }
    // Whether a queued pass of the last camera ran after rendering (1000).
    bool hasAfterRenderingPass() const { return m_hasAfterRenderingPass; }

    // Whether the pipeline needs an intermediate colour target for the
    // camera, whatever the features.
    static bool RequiresIntermediateColorTexture(const platform::CameraData& cameraData);

private:
    void CreateCameraRenderTarget(platform::ScriptableRenderContext& context,
                                  const platform::CameraData& cameraData);

    std::unique_ptr<platform::MainLightShadowCasterPass> m_MainLightShadowCasterPass;
    std::unique_ptr<AdditionalLightsShadowCasterPass2> m_AdditionalLightsShadowCasterPass;
    std::unique_ptr<platform::DepthOnlyPass> m_DepthPrepass;
    std::unique_ptr<platform::ScreenSpaceShadowResolvePass> m_ScreenSpaceShadowResolvePass;
    std::unique_ptr<platform::ColorGradingLutPass> m_ColorGradingLutPass;
    std::unique_ptr<platform::DrawObjectsPass> m_RenderOpaqueForwardPass;
    std::unique_ptr<platform::CopyDepthPass> m_CopyDepthPass;
    std::unique_ptr<platform::DrawSkyboxPass> m_DrawSkyboxPass;
    std::unique_ptr<platform::CopyColorPass> m_CopyColorPass;
    std::unique_ptr<platform::DrawObjectsPass> m_RenderTransparentForwardPass;
    std::unique_ptr<InvokeOnRenderObjectCallbackPass2> m_OnRenderObjectCallbackPass;
    std::unique_ptr<platform::PostProcessPass> m_PostProcessPass;
    std::unique_ptr<platform::PostProcessPass> m_FinalPostProcessPass;
    std::unique_ptr<CapturePass2> m_CapturePass;
    std::unique_ptr<platform::FinalBlitPass> m_FinalBlitPass;

    std::shared_ptr<platform::Material> m_BlitMaterial;
    std::shared_ptr<platform::Material> m_CopyDepthMaterial;
    std::shared_ptr<platform::Material> m_SamplingMaterial;
    std::shared_ptr<platform::Material> m_ScreenspaceShadowsMaterial;

    platform::StencilState m_DefaultStencilState;

    platform::RenderTargetHandle m_ActiveCameraColorAttachment;
    platform::RenderTargetHandle m_ActiveCameraDepthAttachment;
    platform::RenderTargetHandle m_CameraColorAttachment;
    platform::RenderTargetHandle m_CameraDepthAttachment;
    platform::RenderTargetHandle m_DepthTexture;
    platform::RenderTargetHandle m_OpaqueColor;
    platform::RenderTargetHandle m_AfterPostProcessColor;
    platform::RenderTargetHandle m_ColorGradingLut;

    ForwardLights2 m_ForwardLights;
    bool m_hasAfterRenderingPass = false;
};

}  // namespace game
