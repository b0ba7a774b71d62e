#include "camera_hud/CameraManager.h"

#include <algorithm>

#include "camera_hud/CameraShakeController.h"
#include "camera_hud/DragCamera.h"
#include "camera_hud/ImpulseListenerAtTarget.h"
#include "platform/audio/AudioListener.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "player/Survivor.h"
#include "presentation/world/TerrainManager.h"
#include "ui/GameUI.h"

namespace game {

REGISTER_COMPONENT(CameraManager);

std::string ToString(CamerasTypes type) {
    for (const auto& [name, value] : kCamerasTypesNames) {
        if (value == type)
            return std::string(name);
    }
    return std::to_string(static_cast<int32_t>(type));
}

// --- CameraWithType ---------------------------------------------------------

CameraWithType::CameraWithType(platform::VirtualCamera* virtualCamera, CamerasTypes type,
                               bool followPlayer)
    : m_virtualCamera(virtualCamera), m_type(type), m_followPlayer(followPlayer) {}

void CameraWithType::SetTabletFOV(float tabletFOV, float defaultFOV) {
    m_hasTabletFOV = true;
    m_tabletFOV = tabletFOV;
    m_defaultFOV = defaultFOV;
}

void CameraWithType::AddComponentToToggle(platform::Component* component) {
    m_componentsToToggle.emplace_back(component);
}

bool CameraWithType::IsCameraEnabled() const {
    const platform::VirtualCamera* camera = m_virtualCamera.Get();
    return camera != nullptr && camera->priority() == m_EnabledPriority;
}

void CameraWithType::ToggleCamera(bool option) {
    if (platform::VirtualCamera* camera = m_virtualCamera.Get()) {
        if (option) {
            camera->SetPriority(m_EnabledPriority);
            if (m_hasTabletFOV) {
                const int height = platform::Screen::height();
                const float aspect = height > 0 ? static_cast<float>(platform::Screen::width()) /
                                                      static_cast<float>(height)
                                                : CameraManager::TABLET_ASPECT + 1.0f;
                camera->lens.fieldOfView =
                    aspect <= CameraManager::TABLET_ASPECT ? m_tabletFOV : m_defaultFOV;
            }
        } else {
            camera->SetPriority(CameraManager::CAMERA_DISABLE_PRIORITY);
        }
    }
    for (const platform::Ref<platform::Component>& component : m_componentsToToggle) {
        if (platform::Component* toggled = component.Get())
            toggled->SetEnabled(option);
    }
}

bool CameraWithType::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_virtualCamera", m_virtualCameraPath);
    reader.RequiredEnum("m_type", m_type, kCamerasTypesNames);
    reader.Optional("m_followPlayer", m_followPlayer);
    reader.Optional("m_hasTabletFOV", m_hasTabletFOV);
    reader.Optional("m_tabletFOV", m_tabletFOV);
    reader.Optional("m_defaultFOV", m_defaultFOV);
    reader.Optional("m_EnabledPriority", m_EnabledPriority);
    reader.Array(
        "m_componentsToToggle",
        [this](platform::JsonReader& element, size_t) {
            ComponentPath path;
            element.Required("m_object", path.object);
            element.Required("m_component", path.component);
            m_componentPaths.push_back(std::move(path));
        },
        false);
    return reader.Ok();
}

// --- CameraManager ----------------------------------------------------------

CameraManager* CameraManager::Instance() {
    if (!s_instance)
        platform::Debug::LogError("Camera Manager not Initialized");
    return s_instance.Get();
}

PostProcessingSettings* CameraManager::PostProcessing() {
    CameraManager* manager = Instance();
    platform::Camera* camera = manager != nullptr ? manager->MainCamera() : nullptr;
    return camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
}

platform::Camera* CameraManager::MainCamera() const {
    return m_mainCamera ? m_mainCamera.Get() : platform::Camera::main();
}

platform::CameraBrain* CameraManager::Brain() const {
    if (m_brain)
        return m_brain.Get();
    platform::Camera* camera = MainCamera();
    return camera != nullptr ? camera->GetComponent<platform::CameraBrain>() : nullptr;
}

void CameraManager::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_cameras", m_cameras, false);
}

void CameraManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    for (CameraWithType& camera : m_cameras) {
        if (!camera.m_virtualCameraPath.empty()) {
            platform::Transform* holder = transform()->Find(camera.m_virtualCameraPath);
            platform::VirtualCamera* virtualCamera =
                holder != nullptr ? holder->gameObject()->GetComponent<platform::VirtualCamera>()
                                  : nullptr;
            if (virtualCamera == nullptr)
                platform::Debug::LogError("[ERROR] CameraManager: no virtual camera at '" +
                                          camera.m_virtualCameraPath + "' for " +
                                          ToString(camera.m_type));
            camera.m_virtualCamera = virtualCamera;
        }
        for (const CameraWithType::ComponentPath& path : camera.m_componentPaths) {
            platform::Transform* holder = transform()->Find(path.object);
            platform::Component* found = nullptr;
            if (holder != nullptr) {
                for (const auto& component : holder->gameObject()->components()) {
                    if (component->TypeName() == path.component) {
                        found = component.get();
                        break;
                    }
                }
            }
            if (found == nullptr)
                platform::Debug::LogError("[ERROR] CameraManager: no " + path.component + " at '" +
                                          path.object + "' to toggle with " +
                                          ToString(camera.m_type));
            else
                camera.m_componentsToToggle.emplace_back(found);
        }
        camera.m_componentPaths.clear();
        TakeOwnership(camera);
    }
    Init();
}

void CameraManager::TakeOwnership(CameraWithType& camera) {
    platform::VirtualCamera* virtualCamera = camera.m_virtualCamera.Get();
    if (virtualCamera == nullptr)
        return;
    platform::GameObject* object = virtualCamera->gameObject();
    if (object->transform()->parent() == nullptr)
        return;
    // Detached objects join the active scene; they stay in the manager's own,
    // which for the gameplay root is the one kept across loads.
    const platform::Scene home = gameObject()->scene();
    object->transform()->SetParent(nullptr, true);
    if (object->scene() != home) {
        platform::SceneManager::MoveGameObjectToScene(object, home);
        if (object->scene() != home)
            platform::GameObject::DontDestroyOnLoad(object);
    }
}

void CameraManager::AddCamera(CameraWithType camera) {
    camera.m_componentPaths.clear();
    TakeOwnership(camera);
    m_cameras.push_back(std::move(camera));
}

void CameraManager::OnDestroy() {
    if (s_instance.Get() != this)
        return;
    s_instance.Reset();
    for (CameraWithType& camera : m_cameras) {
        if (platform::VirtualCamera* virtualCamera = camera.m_virtualCamera.Get())
            platform::Object::Destroy(virtualCamera->gameObject());
    }
}

void CameraManager::Init() {
    if (!m_mainCamera)
        m_mainCamera = platform::Camera::main();
    platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return;
    m_brain = camera->GetComponent<platform::CameraBrain>();
    platform::VirtualCamera* active = m_activeCamera.Get();
    if (active == nullptr || !active->gameObject()->activeInHierarchy()) {
        m_activeCamera.Reset();
        ToggleCamera(CamerasTypes::CombatNear, true);
    }
    if (!m_audioListener) {
        if (auto* listener =
                camera->gameObject()->GetComponentInChildren<platform::AudioListener>())
            m_audioListener = listener->transform();
    }
}

CameraWithType* CameraManager::GetCamera(CamerasTypes type) {
    return const_cast<CameraWithType*>(std::as_const(*this).GetCamera(type));
}

const CameraWithType* CameraManager::GetCamera(CamerasTypes type) const {
    const auto found = std::find_if(m_cameras.begin(), m_cameras.end(),
                                    [type](const CameraWithType& c) { return c.m_type == type; });
    return found != m_cameras.end() ? &*found : nullptr;
}

void CameraManager::ResetToCombatNear() {
    ToggleCamera(CamerasTypes::CombatNear, true);
    for (const CamerasTypes type :
         {CamerasTypes::CinematicOverTheShoulder, CamerasTypes::CombatFar, CamerasTypes::Buildings,
          CamerasTypes::CommanderMode, CamerasTypes::SceneTransition})
        ToggleCamera(type, false);
}

void CameraManager::ToggleCamera(CamerasTypes cameraType, bool toggle) {
    if (m_blockChangeCamera)
        return;
    // Found by its type: a scene's list may be out of order or short.
    CameraWithType* camera = GetCamera(cameraType);
    if (camera == nullptr) {
        platform::Debug::LogError("[ERROR] CameraManager: no camera of type " +
                                  ToString(cameraType));
        return;
    }
    StopAllCoroutines();
    m_pendingCheck.reset();
    camera->ToggleCamera(toggle);

    const auto switchOff = [this](CamerasTypes type) {
        if (CameraWithType* other = GetCamera(type))
            other->ToggleCamera(false);
    };
    bool terrain = false;
    switch (cameraType) {
        case CamerasTypes::CombatDefault:
            if (toggle) {
                switchOff(CamerasTypes::CombatNear);
                switchOff(CamerasTypes::CombatFar);
            }
            terrain = true;
            break;
        case CamerasTypes::CombatNear:
            if (toggle) {
                switchOff(CamerasTypes::CombatDefault);
                switchOff(CamerasTypes::CombatFar);
            }
            terrain = true;
            break;
        case CamerasTypes::CombatFar:
            if (toggle) {
                switchOff(CamerasTypes::CombatDefault);
                switchOff(CamerasTypes::CombatNear);
            }
            terrain = true;
            break;
        case CamerasTypes::Buildings:
            terrain = true;
            break;
        case CamerasTypes::WorldMap:
            switchOff(CamerasTypes::SceneTransition);
            break;
        case CamerasTypes::CommanderMode:
        case CamerasTypes::SceneTransition:
        case CamerasTypes::CinematicOverTheShoulder:
            break;
    }
    LaunchCameraChangeCheck(cameraType, terrain);
}

void CameraManager::LaunchCameraChangeCheck(CamerasTypes type, bool terrain) {
    // A switch made while waking (Init at creation) is checked once the
    // manager is enabled and can run routines.
    if (!isActiveAndEnabled()) {
        m_pendingCheck = PendingCheck{type, terrain};
        return;
    }
    m_pendingCheck.reset();
    StartCoroutine(CheckCameraChange(type, terrain));
}

void CameraManager::OnEnable() {
    if (const std::optional<PendingCheck> pending = std::exchange(m_pendingCheck, std::nullopt))
        StartCoroutine(CheckCameraChange(pending->type, pending->terrain));
}

platform::Routine CameraManager::CheckCameraChange(CamerasTypes /*type*/, bool terrain) {
    // The rig picks the new live camera in its late update: by the end of
    // the second frame it has.
    const int frame = platform::Time::frameCount() + 2;
    while (platform::Time::frameCount() < frame)
        co_await platform::WaitForEndOfFrame{};
    platform::CameraBrain* brain = m_brain.Get();
    if (brain == nullptr)
        co_return;
    platform::VirtualCamera* live = brain->ActiveVirtualCamera();
    if (live == m_activeCamera.Get())
        co_return;
    m_activeCamera = live;
    if (live != nullptr) {
        if (CameraShakeController* shake = CameraShakeController::Instance())
            shake->CameraChanged(live->GetComponent<ImpulseListenerAtTarget>(), live->Body());
    }
    if (terrain) {
        if (TerrainManager* terrainManager = TerrainManager::Instance())
            terrainManager->RecalculateVisibility();
    }
}

void CameraManager::SetupPlayer(platform::Transform* playerTransform) {
    m_target = playerTransform;
    platform::Transform* follow = playerTransform;
    if (playerTransform != nullptr) {
        if (Survivor* survivor = playerTransform->gameObject()->GetComponent<Survivor>();
            survivor != nullptr && survivor->CameraTarget() != nullptr)
            follow = survivor->CameraTarget();
    }
    for (CameraWithType& camera : m_cameras) {
        platform::VirtualCamera* virtualCamera = camera.VirtualCamera();
        if (!camera.FollowPlayer() || virtualCamera == nullptr)
            continue;
        virtualCamera->follow = follow;
        virtualCamera->lookAt = follow;
    }
    if (CameraShakeController* shake = CameraShakeController::Instance())
        shake->SetTarget(follow);
    // TODO: the rain sheets among the main camera's children follow `follow`
    // once the weather effects have them (presentation/).
    m_setupTerrainAt = platform::Time::time() + SETUP_TERRAIN_DELAY;
}

void CameraManager::SetupTerrain() {
    if (TerrainManager* terrainManager = TerrainManager::Instance())
        terrainManager->Init();
}

void CameraManager::Update() {
    if (m_setupTerrainAt >= 0.0f && platform::Time::time() >= m_setupTerrainAt) {
        m_setupTerrainAt = -1.0f;
        SetupTerrain();
    }
}

void CameraManager::LateUpdate() {
    // Sound is heard from the player's place, not from the camera above.
    platform::Transform* target = m_target.Get();
    platform::Transform* listener = m_audioListener.Get();
    if (target != nullptr && listener != nullptr)
        listener->SetPosition(target->position());
}

void CameraManager::SetCameraPosition(CamerasTypes type, platform::Vector3 position, float time) {
    if (GetCamera(type) == nullptr)
        return;
    StopAllCoroutines();
    if (isActiveAndEnabled())
        StartCoroutine(LerpCameraPosition(position, time));
}

platform::Routine CameraManager::LerpCameraPosition(platform::Vector3 position, float time) {
    const auto dragCamera = []() -> DragCamera* {
        return GameUI::IsAvailable() ? GameUI::Instance()->GetDragCamera() : nullptr;
    };
    float waited = 0.0f;
    while (dragCamera() == nullptr || dragCamera()->Target() == nullptr) {
        if (waited >= DRAG_TARGET_WAIT)
            co_return;
        co_await platform::NextFrame{};
        waited += platform::Time::deltaTime();
    }
    if (time <= 0.0f) {
        dragCamera()->SnapTo(position);
        co_return;
    }
    const platform::Vector3 start = dragCamera()->Target()->position();
    for (float progress = 0.0f; progress < 1.0f;) {
        DragCamera* drag = dragCamera();
        if (drag == nullptr)
            co_return;
        drag->SnapTo(platform::Vector3::Lerp(start, position, std::clamp(progress, 0.0f, 1.0f)));
        progress += platform::Time::deltaTime() / time;
        co_await platform::NextFrame{};
    }
    if (DragCamera* drag = dragCamera())
        drag->SnapTo(position);
}

void CameraManager::PlayerTeleported() {
    if (isActiveAndEnabled())
        StartCoroutine(TeleportCut());
}

platform::Routine CameraManager::TeleportCut() {
    platform::CameraBrain* brain = m_brain.Get();
    platform::VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    if (live == nullptr)
        co_return;
    platform::Ref<platform::VirtualCamera> camera = live;
    live->gameObject()->SetActive(false);
    co_await platform::WaitForEndOfFrame{};
    if (platform::VirtualCamera* back = camera.Get()) {
        back->gameObject()->SetActive(true);
        // Other cameras stay candidates at priority 0, so one of them may
        // have been live meanwhile: the return must cut, not glide.
        back->previousStateIsValid = false;
    }
}

void CameraManager::EnableInheritPosition() {
    if (platform::VirtualCamera* camera = m_activeCamera.Get())
        camera->inheritPosition = true;
}

void CameraManager::DisableInheritPosition() {
    if (platform::VirtualCamera* camera = m_activeCamera.Get())
        camera->inheritPosition = false;
}

}  // namespace game
