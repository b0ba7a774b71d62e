// The camera that redraws the terrain's splat texture (which brush lies
// where) when the city asks, after it was built or changed: rendered once,
// its image copied through a blit material into the final texture, which
// becomes the splat map of the terrain and of the shaders.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Material;
class RenderTexture;
}  // namespace platform

namespace game {

class SplatMap;

class SplatMapCamera : public platform::Component {
public:
    // Asks every splat-map camera for a redraw on its next frame.
    static void Refresh() { s_refreshRequested = true; }
    static bool RefreshRequested() { return s_refreshRequested; }
    // No request pending; Engine::Reset runs it for each new run.
    static void Reset() { s_refreshRequested = false; }

    // Renders once, copies into the final texture and publishes it.
    void BlitNow();

    void SetTargets(std::shared_ptr<platform::RenderTexture> finalTexture,
                    std::shared_ptr<platform::Material> blitMaterial);
    void SetSplatMap(SplatMap* splatMap);
    void SetBlitNowTest(bool value) { m_blitNowTest = value; }

    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<platform::RenderTexture> m_finalRenderTexture;
    std::shared_ptr<platform::Material> m_blitMaterial;
    platform::Ref<SplatMap> m_splatMap;
    bool m_blitNowTest = false;
    platform::Ref<platform::Camera> m_camera;

    static inline bool s_refreshRequested = false;
};

}  // namespace game
