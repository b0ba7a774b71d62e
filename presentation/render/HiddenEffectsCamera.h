// A camera that renders effects kept out of the main view into a texture
// the shaders read as "_HiddenEffects"; the terrain switches it off while a
// menu covers the game.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
}  // namespace platform

namespace game {

class HiddenEffectsCamera : public platform::Component {
public:
    static constexpr const char* TEXTURE_PROPERTY = "_HiddenEffects";

    // Enables or disables its camera; nothing without one.
    void SetActive(bool state);
    // Publishes the camera's target texture as "_HiddenEffects".
    void Refresh();
    platform::Camera* HiddenCamera() const { return m_camera.Get(); }

    void Start() override;

private:
    platform::Ref<platform::Camera> m_camera;
};

}  // namespace game
