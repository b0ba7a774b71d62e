/*
 * Finds the camera on its own object at start and publishes that camera's target texture to the
 * shaders as a global. Until Start has run, SetActive and Refresh do nothing.
 */
#include "presentation/render/HiddenEffectsCamera.h"

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HiddenEffectsCamera);

void HiddenEffectsCamera::Start() {
    m_camera = GetComponent<platform::Camera>();
    if (m_camera && m_camera->targetTexture() != nullptr)
        Refresh();
}

void HiddenEffectsCamera::SetActive(bool state) {
    if (platform::Camera* camera = m_camera.Get())
        camera->SetEnabled(state);
}

void HiddenEffectsCamera::Refresh() {
    const platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    // A null target is passed on as it is; only Start checks for one first.
    platform::Shader::SetGlobalTexture(platform::Shader::PropertyToID(TEXTURE_PROPERTY),
                                       camera->targetTexture());
}

}  // namespace game
