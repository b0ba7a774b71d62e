/*
 * Copies a terrain's texture into the bake camera's render target and makes the materials show
 * that target, so a later bake appears on the terrain without reassigning anything. Set has to run
 * before Start, which passes the stored renderer to Initialize; with no camera, target or terrain
 * renderer nothing is changed.
 */
#include "presentation/world/TerrainSplatMapController.h"

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TerrainSplatMapController);

void TerrainSplatMapController::Set(platform::Camera* bakeCamera,
                                    platform::Renderer* originalObject,
                                    platform::Renderer* terrain) {
    m_bakeSplatMapCamera = bakeCamera;
    m_originalObjectForSplat = originalObject;
    m_terrain = terrain;
}

void TerrainSplatMapController::Start() {
    Initialize(nullptr, m_terrain.Get());
}

void TerrainSplatMapController::Initialize(std::shared_ptr<platform::Texture> texture,
                                           platform::Renderer* terrainRenderer) {
    platform::Camera* camera = m_bakeSplatMapCamera.Get();
    if (camera == nullptr || terrainRenderer == nullptr || camera->targetTexture() == nullptr)
        return;
    // The material's texture has to be fetched before the last step puts the target in its place.
    if (texture == nullptr)
        texture = terrainRenderer->sharedMaterial().GetTexture("_MainTex");
    const std::shared_ptr<platform::RenderTexture>& target = camera->targetTexture();
    platform::Graphics::Blit(texture.get(), *target);
    // The object drawn for the bake is optional; the terrain gets the target either way.
    if (platform::Renderer* original = m_originalObjectForSplat.Get())
        original->sharedMaterial().SetTexture("_MainTex", target);
    terrainRenderer->sharedMaterial().SetTexture("_MainTex", target);
}

void TerrainSplatMapController::BakeTexture() {
    platform::Camera* camera = m_bakeSplatMapCamera.Get();
    if (camera == nullptr)
        return;
    // The object is left active after the bake; nothing here switches it off again.
    camera->gameObject()->SetActive(true);
    platform::CameraPlan plan;
    platform::RenderPipelineManager::RenderCamera(*camera, plan);
}

}  // namespace game
