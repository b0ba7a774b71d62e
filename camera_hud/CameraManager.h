// Switches the game's virtual cameras around the main camera. What the UI
// root needs of it so far: the main camera's post-processing settings; and
// the switch of the virtual cameras registered by type.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "camera_hud/CameraBrain.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "presentation/PostProcessingSettings.h"

namespace game {

// The kinds of virtual camera the manager switches.
enum class CamerasTypes : int32_t {
    None = 0,
    CombatNear = 2,
    CombatFar = 3,
    Buildings = 5,
    SceneTransition = 6
};
inline constexpr std::pair<std::string_view, CamerasTypes> kCamerasTypesNames[] = {
    {"None", CamerasTypes::None},
    {"CombatNear", CamerasTypes::CombatNear},
    {"CombatFar", CamerasTypes::CombatFar},
    {"Buildings", CamerasTypes::Buildings},
    {"SceneTransition", CamerasTypes::SceneTransition},
};
constexpr std::span<const std::pair<std::string_view, CamerasTypes>> EnumNames(CamerasTypes) {
    return kCamerasTypesNames;
}

// TODO: Init, SetupPlayer and the follow cameras, once the camera rig has
// virtual cameras that CameraBrain blends (camera_hud/).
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

    // The virtual camera object of a type; a second registration replaces
    // the first.
    void RegisterCamera(CamerasTypes type, platform::GameObject* camera) {
        for (auto& [registeredType, object] : m_cameras) {
            if (registeredType == type) {
                object = camera;
                return;
            }
        }
        m_cameras.emplace_back(type, camera);
    }
    // Activates or deactivates the camera of that type; ignored while camera
    // changes are blocked or without such a camera.
    void ToggleCamera(CamerasTypes type, bool toggle) {
        if (m_blockCameraChanges)
            return;
        for (auto& [registeredType, object] : m_cameras) {
            if (registeredType == type && object)
                object->SetActive(toggle);
        }
    }
    // The camera brain on the main camera, or null without either; the
    // camera tracks of cinematics drive it.
    CameraBrain* Brain() const {
        platform::Camera* camera = platform::Camera::main();
        return camera != nullptr ? camera->GetComponent<CameraBrain>() : nullptr;
    }
    bool BlockCameraChanges() const { return m_blockCameraChanges; }
    void SetBlockCameraChanges(bool block) { m_blockCameraChanges = block; }

    void Awake() override {
        if (!s_instance)
            s_instance = this;
    }
    void OnDestroy() override {
        if (s_instance.Get() == this)
            s_instance.Reset();
    }

private:
    std::vector<std::pair<CamerasTypes, platform::Ref<platform::GameObject>>> m_cameras;
    bool m_blockCameraChanges = false;
    static inline platform::Ref<CameraManager> s_instance;
};

}  // namespace game
