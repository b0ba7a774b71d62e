// Bakes a terrain's texture through a camera: the terrain's own texture is
// copied into the bake camera's target, which both the terrain and the
// object drawn for the bake then show; a bake renders the camera once.
#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Renderer;
class Texture;
}  // namespace platform

namespace game {

class TerrainSplatMapController : public platform::Component {
public:
    // No texture: the terrain renderer's "_MainTex" is the one copied.
    void Initialize(std::shared_ptr<platform::Texture> texture,
                    platform::Renderer* terrainRenderer);
    // Activates the bake camera's object and renders the camera once.
    void BakeTexture();

    void Set(platform::Camera* bakeCamera, platform::Renderer* originalObject,
             platform::Renderer* terrain);

    void Start() override;

private:
    std::shared_ptr<platform::Texture> m_defaultSplatMap;
    platform::Ref<platform::Camera> m_bakeSplatMapCamera;
    platform::Ref<platform::Renderer> m_originalObjectForSplat;
    platform::Ref<platform::Renderer> m_terrain;
};

}  // namespace game
