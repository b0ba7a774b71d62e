// Switches the game's virtual cameras around the main camera. What the UI
// root needs of it so far: the main camera's post-processing settings.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "presentation/PostProcessingSettings.h"

namespace game {

// TODO: Init, SetupPlayer, ToggleCamera and the camera brain.
class CameraManager : public platform::Component {
public:
    // The registered manager, or null.
    static CameraManager* Instance() { return s_instance.Get(); }

    // The main camera's post-processing settings; null without a manager,
    // a main camera or settings on it.
    static PostProcessingSettings* PostProcessing() {
        if (!s_instance)
            return nullptr;
        platform::Camera* camera = platform::Camera::main();
        return camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
    }

    void Awake() override {
        if (!s_instance)
            s_instance = this;
    }
    void OnDestroy() override {
        if (s_instance.Get() == this)
            s_instance.Reset();
    }

private:
    static inline platform::Ref<CameraManager> s_instance;
};

}  // namespace game
