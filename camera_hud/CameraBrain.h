// Sits on the main camera and follows the live virtual camera: whichever
// virtual camera is active drives the main camera's pose. Others read which
// virtual camera object is live.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

// TODO: blending between virtual cameras by priority, with the follow
// cameras of CameraManager (camera_hud/); so far the live camera is set by
// whoever activates one.
class CameraBrain : public platform::Component {
public:
    // The object of the live virtual camera; null when none is live.
    platform::GameObject* ActiveVirtualCameraObject() const { return m_activeVirtualCamera.Get(); }
    void SetActiveVirtualCamera(platform::GameObject* camera) { m_activeVirtualCamera = camera; }

private:
    platform::Ref<platform::GameObject> m_activeVirtualCamera;
};

}  // namespace game
