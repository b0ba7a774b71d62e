// The only component of the scene "Kicked Out Screen": tears down everything
// the game keeps across scene loads except the services that must survive a
// restart, then restarts from "Splash", goes to "Admin", or shows a panel and
// waits for the player, as the reason of the reset says.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"

namespace platform {
class Text;
}

namespace game {

class DisconnectedPopup : public platform::Component {
public:
    static constexpr const char* ADMIN_SCENE = "Admin";
    static constexpr const char* SPLASH_SCENE = "Splash";
    static constexpr float EXIT_DELAY = 0.01f;

    // Keeps the first object with a T in the loaded scenes alive through the
    // teardown, as a persistent root; nothing when there is none.
    template <class T>
    void Protect();
    // Destroys every persistent root that is not protected, the game
    // controller's and the gameplay root's hierarchies first.
    void DestroyGarbage();
    void OnReconnectButton();
    // "mm:ss" of the time left to the announced end of the maintenance;
    // "00:00" once it has passed.
    void UpdateTimeLeft();
    void GoToSplash();
    void GoToAdmin();

    const std::vector<platform::Ref<platform::GameObject>>& ProtectedObjects() const {
        return m_protected;
    }
    // Set from the scene or by code.
    void SetPanels(platform::GameObject* disconnected, platform::GameObject* maintenance,
                   platform::Text* timeLeftText);

    // "m_disconnected", "m_maintenance", "m_timeLeftText", "m_reconnectButton":
    // paths of the parts below the popup's object (optional).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Hides both panels and calls the exit 0.01 s later.
    void ScheduleExit(bool toAdmin);
    platform::Routine DelayedExit(bool toAdmin);
    void ProtectObject(platform::GameObject* object);
    void TogglePanels(bool disconnected, bool maintenance);

    platform::Ref<platform::GameObject> m_disconnected;
    platform::Ref<platform::GameObject> m_maintenance;
    platform::Ref<platform::Text> m_timeLeftText;
    float m_nextTimeUpdate = 0.0f;
    std::vector<platform::Ref<platform::GameObject>> m_protected;
    std::string m_disconnectedPath;
    std::string m_maintenancePath;
    std::string m_timeLeftTextPath;
    std::string m_reconnectButtonPath;
};

template <class T>
void DisconnectedPopup::Protect() {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                ProtectObject(found->gameObject());
                return;
            }
        }
    }
}

}  // namespace game
