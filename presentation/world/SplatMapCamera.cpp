/*
 * Renders its camera on request and copies the picture through a material into a final texture,
 * which then becomes the terrain's splat map. Requests arrive as flags that Update polls, so
 * several within one frame lead to one render. Awake finds the camera and, unless one was set
 * before, the SplatMap to update.
 */
#include "presentation/world/SplatMapCamera.h"

#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "presentation/world/SplatMap.h"

namespace game {

REGISTER_COMPONENT(SplatMapCamera);
REGISTER_RUN_STATE_RESET(SplatMapCamera::Reset);

void SplatMapCamera::SetTargets(std::shared_ptr<platform::RenderTexture> finalTexture,
                                std::shared_ptr<platform::Material> blitMaterial) {
    m_finalRenderTexture = std::move(finalTexture);
    m_blitMaterial = std::move(blitMaterial);
}

void SplatMapCamera::SetSplatMap(SplatMap* splatMap) {
    m_splatMap = splatMap;
}

void SplatMapCamera::Awake() {
    s_refreshRequested = false;
    m_camera = GetComponent<platform::Camera>();
    if (m_splatMap)
        return;
    // The first root with a SplatMap in its hierarchy wins, in scene order.
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            if (SplatMap* found = root->GetComponentInChildren<SplatMap>(true)) {
                m_splatMap = found;
                return;
            }
        }
    }
}

void SplatMapCamera::Update() {
    if (!s_refreshRequested && !m_blitNowTest)
        return;
    // Both flags are cleared before the work, so a request is used up even when BlitNow returns
    // early for want of a camera or final texture.
    s_refreshRequested = false;
    m_blitNowTest = false;
    BlitNow();
}

void SplatMapCamera::BlitNow() {
    platform::Camera* camera = m_camera.Get();
    if (camera == nullptr || m_finalRenderTexture == nullptr)
        return;
    platform::CameraPlan plan;
    // The camera has to render before the blit, which reads its target texture.
    platform::RenderPipelineManager::RenderCamera(*camera, plan);
    // Stands in when no blit material was set, so the copy still has a material to run with.
    platform::Material fallback;
    platform::Material& material = m_blitMaterial != nullptr ? *m_blitMaterial : fallback;
    platform::Graphics::Blit(camera->targetTexture(), *m_finalRenderTexture, material, 0);
    platform::Shader::SetGlobalTexture(platform::Shader::PropertyToID("_SplatMap"),
                                       m_finalRenderTexture);
    // The SplatMap must hold the new texture too, since its Refresh publishes its own member and
    // would put the former one back in the global.
    if (SplatMap* splatMap = m_splatMap.Get())
        splatMap->SetSplat(m_finalRenderTexture);
}

}  // namespace game
