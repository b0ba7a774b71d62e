// The scene singleton that owns the game's virtual cameras, one entry per
// camera type: it switches them by priority (the rig blends to the highest),
// points the follow cameras at the survivor, keeps the shake controller on
// the live camera and the audio listener on the player, glides the drag
// camera to positions on request and cuts the view after a teleport.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "presentation/PostProcessingSettings.h"

namespace platform {
class JsonReader;
class Routine;
class Transform;
}  // namespace platform

namespace game {

enum class CamerasTypes : int32_t {
    CombatDefault = 0,
    CommanderMode = 1,
    CombatNear = 2,
    CombatFar = 3,
    WorldMap = 4,
    Buildings = 5,
    SceneTransition = 6,
    CinematicOverTheShoulder = 7
};
inline constexpr std::pair<std::string_view, CamerasTypes> kCamerasTypesNames[] = {
    {"CombatDefault", CamerasTypes::CombatDefault},
    {"CommanderMode", CamerasTypes::CommanderMode},
    {"CombatNear", CamerasTypes::CombatNear},
    {"CombatFar", CamerasTypes::CombatFar},
    {"WorldMap", CamerasTypes::WorldMap},
    {"Buildings", CamerasTypes::Buildings},
    {"SceneTransition", CamerasTypes::SceneTransition},
    {"CinematicOverTheShoulder", CamerasTypes::CinematicOverTheShoulder},
};
constexpr std::span<const std::pair<std::string_view, CamerasTypes>> EnumNames(CamerasTypes) {
    return kCamerasTypesNames;
}
// The name of a type, or its number for a value outside the eight.
std::string ToString(CamerasTypes type);

// One camera of the manager: a virtual camera of the rig and the type it
// serves. On, the virtual camera gets its enabled priority; off, priority 0.
class CameraWithType {
public:
    static constexpr float DEFAULT_TABLET_FOV = 30.0f;
    static constexpr float DEFAULT_FOV = 25.0f;
    static constexpr int DEFAULT_ENABLED_PRIORITY = 10;

    CameraWithType() = default;
    CameraWithType(platform::VirtualCamera* virtualCamera, CamerasTypes type,
                   bool followPlayer = false);

    platform::VirtualCamera* VirtualCamera() const { return m_virtualCamera.Get(); }
    CamerasTypes types() const { return m_type; }
    bool FollowPlayer() const { return m_followPlayer; }
    int EnabledPriority() const { return m_EnabledPriority; }
    void SetEnabledPriority(int priority) { m_EnabledPriority = priority; }
    // Switching on then also sets the lens by the screen's shape: tabletFOV
    // on screens no wider than CameraManager::TABLET_ASPECT, defaultFOV on
    // the others.
    void SetTabletFOV(float tabletFOV, float defaultFOV);
    // Enabled when the camera is switched on, disabled when it is switched
    // off, in the order added.
    void AddComponentToToggle(platform::Component* component);

    // The virtual camera's priority is the enabled one; false without a
    // virtual camera.
    bool IsCameraEnabled() const;
    // Nothing happens to a virtual camera that is gone; the components to
    // toggle still follow.
    void ToggleCamera(bool option);

    // Fields "m_virtualCamera" (path of the camera's object under the
    // manager), "m_type", "m_followPlayer", "m_hasTabletFOV", "m_tabletFOV",
    // "m_defaultFOV", "m_EnabledPriority", "m_componentsToToggle" (records
    // {"m_object": path under the manager, "m_component": type name});
    // only "m_virtualCamera" and "m_type" are required. The paths resolve
    // when the manager wakes.
    bool Deserialize(platform::JsonReader& reader);

private:
    friend class CameraManager;
    struct ComponentPath {
        std::string object;
        std::string component;
    };

    platform::Ref<platform::VirtualCamera> m_virtualCamera;
    CamerasTypes m_type = CamerasTypes::CombatDefault;
    bool m_followPlayer = false;
    bool m_hasTabletFOV = false;
    float m_tabletFOV = DEFAULT_TABLET_FOV;
    float m_defaultFOV = DEFAULT_FOV;
    int m_EnabledPriority = DEFAULT_ENABLED_PRIORITY;
    std::vector<platform::Ref<platform::Component>> m_componentsToToggle;
    // Scene paths, until the manager resolves them.
    std::string m_virtualCameraPath;
    std::vector<ComponentPath> m_componentPaths;
};

class CameraManager : public platform::Component {
public:
    // A screen whose width over height is at most this counts as a tablet.
    static constexpr float TABLET_ASPECT = 1.45f;
    static constexpr int CAMERA_DISABLE_PRIORITY = 0;
    // SetupPlayer sets up the terrain this long after (scaled seconds).
    static constexpr float SETUP_TERRAIN_DELAY = 0.25f;
    // A timed move gives up when the drag camera has had no target this long
    // (scaled seconds).
    static constexpr float DRAG_TARGET_WAIT = 5.0f;

    // The registered manager; without one it logs "Camera Manager not
    // Initialized" and gives null.
    static CameraManager* Instance();
    // Whether a manager is registered, without a message.
    static bool IsAvailable() { return static_cast<bool>(s_instance); }
    // The post-processing settings on the manager's main camera; null
    // without a manager (after Instance's message), a main camera or
    // settings on it.
    static PostProcessingSettings* PostProcessing();

    // The scene's main camera: the one Init took, or the engine's main
    // camera while Init has taken none.
    platform::Camera* MainCamera() const;
    // The rig's brain on the main camera, found at Init; the camera tracks
    // of cinematics drive it. Null without either.
    platform::CameraBrain* Brain() const;
    // The virtual camera last found live by the camera-change check.
    platform::VirtualCamera* ActiveCamera() const { return m_activeCamera.Get(); }
    platform::Transform* Target() const { return m_target.Get(); }
    // Where sound is heard from: moved to the player every frame once both
    // exist.
    platform::Transform* AudioListener() const { return m_audioListener.Get(); }
    void SetAudioListener(platform::Transform* listener) { m_audioListener = listener; }

    // Takes the main camera and its brain, switches CombatNear on while no
    // live camera is known and finds the audio listener; stops after the
    // first step without a main camera. Run at creation and again by each
    // loading.
    void Init();
    // Switches the camera of the type on or off, with the companions its
    // type switches, and checks the live camera two frames later. Stops the
    // manager's routines first. Ignored while changes are blocked; a type
    // without an entry is an error and switches nothing.
    void ToggleCamera(CamerasTypes cameraType, bool toggle);
    // The developer tools' reset of the view: CombatNear on;
    // CinematicOverTheShoulder, CombatFar, Buildings, CommanderMode and
    // SceneTransition off.
    void ResetToCombatNear();
    // Binds the follow cameras (to the survivor's camera target when the
    // transform carries a survivor with one, else to the transform), the
    // shake controller and the audio listener to the player, and sets up
    // the terrain SETUP_TERRAIN_DELAY later.
    void SetupPlayer(platform::Transform* playerTransform);
    // Glides the drag camera's target to the position over `time` scaled
    // seconds (at once for 0 or less), whatever the type, when the manager
    // has an entry of that type. Stops the manager's routines first.
    void SetCameraPosition(CamerasTypes type, platform::Vector3 position, float time);
    // The first entry of the type, or null.
    CameraWithType* GetCamera(CamerasTypes type);
    const CameraWithType* GetCamera(CamerasTypes type) const;
    void BlockChangeCamera(bool block) { m_blockChangeCamera = block; }
    bool IsChangeCameraBlocked() const { return m_blockChangeCamera; }
    // Cuts the view: the live camera is off for the rest of the frame and
    // comes back without damping or blend, at the player's new place.
    void PlayerTeleported();
    // The live camera's inherit-position flag.
    void EnableInheritPosition();
    void DisableInheritPosition();
    // Sets up the scene's terrain for the camera, when there is one.
    void SetupTerrain();

    // Adds an entry (scenes list theirs in "m_cameras"). The manager owns
    // the camera's object: taken out of the manager's hierarchy, destroyed
    // with the manager.
    void AddCamera(CameraWithType camera);
    std::span<const CameraWithType> Cameras() const { return m_cameras; }

    // Field "m_cameras" (records of CameraWithType), optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeOwnership(CameraWithType& camera);
    void LaunchCameraChangeCheck(CamerasTypes type, bool terrain);
    platform::Routine CheckCameraChange(CamerasTypes type, bool terrain);
    platform::Routine LerpCameraPosition(platform::Vector3 position, float time);
    platform::Routine TeleportCut();

    platform::Ref<platform::Camera> m_mainCamera;
    platform::Ref<platform::Transform> m_audioListener;
    std::vector<CameraWithType> m_cameras;
    platform::Ref<platform::VirtualCamera> m_activeCamera;
    platform::Ref<platform::CameraBrain> m_brain;
    bool m_blockChangeCamera = false;
    platform::Ref<platform::Transform> m_target;
    // Scaled time at which SetupPlayer's terrain set-up runs; < 0 when none
    // is due. A timer rather than a routine: camera switches stop routines.
    float m_setupTerrainAt = -1.0f;
    struct PendingCheck {
        CamerasTypes type;
        bool terrain;
    };
    std::optional<PendingCheck> m_pendingCheck;

    static inline platform::Ref<CameraManager> s_instance;
};

}  // namespace game
