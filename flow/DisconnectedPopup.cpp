/*
 * Clears away the running game and then leaves for another scene or waits on a panel, by the
 * reason held in GameController. Awake turns the scene's paths into objects, and Start tears down
 * first and chooses second, so the teardown happens for unknown reasons too. Both exits run
 * through ScheduleExit and its short coroutine, while a maintenance keeps Update refreshing the
 * countdown. The teardown raises GameController's destroyed flag, and of the two exits only the
 * one to the splash scene lowers it again.
 */
#include "flow/DisconnectedPopup.h"

#include <algorithm>
#include <cstdio>

#include "core/util/MasterGameplayRoot.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneRoots.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/localization/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(DisconnectedPopup);

namespace {

// An empty path means the part was not named and gives null silently. A path that leads nowhere,
// or to an object without a T, gives null and an error line.
template <class T>
T* FindBelow(const platform::Component& owner, const std::string& path) {
    if (path.empty())
        return nullptr;
    platform::Transform* found = owner.transform()->Find(path);
    T* part = found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
    if (part == nullptr)
        platform::Debug::LogError("[ERROR] DisconnectedPopup: nothing at '" + path + "'");
    return part;
}

}  // namespace

// Only the paths are stored here; Awake looks the objects up.
void DisconnectedPopup::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_disconnected", m_disconnectedPath);
    reader.Optional("m_maintenance", m_maintenancePath);
    reader.Optional("m_timeLeftText", m_timeLeftTextPath);
    reader.Optional("m_reconnectButton", m_reconnectButtonPath);
}

void DisconnectedPopup::SetPanels(platform::GameObject* disconnected,
                                  platform::GameObject* maintenance, platform::Text* timeLeftText) {
    m_disconnected = disconnected;
    m_maintenance = maintenance;
    m_timeLeftText = timeLeftText;
}

void DisconnectedPopup::Awake() {
    m_protected.reserve(10);
    // A panel is replaced only when its path resolves, so panels given through SetPanels before
    // Awake stay when the scene names none. The lookup asks for the Transform because an object
    // always has one.
    if (auto* t = FindBelow<platform::Transform>(*this, m_disconnectedPath))
        m_disconnected = t->gameObject();
    if (auto* t = FindBelow<platform::Transform>(*this, m_maintenancePath))
        m_maintenance = t->gameObject();
    if (auto* text = FindBelow<platform::Text>(*this, m_timeLeftTextPath))
        m_timeLeftText = text;
    if (auto* button = FindBelow<platform::Button>(*this, m_reconnectButtonPath))
        button->onClick.Subscribe(this, &DisconnectedPopup::OnReconnectButton);
}

void DisconnectedPopup::Start() {
    platform::Time::SetTimeScale(1.0f);
    DestroyGarbage();
    switch (GameController::DisconnectedType()) {
        case DisconnectedType::UserChanged:
            // The flag is static, so it outlives the teardown and is still set when the game
            // restarts from the splash scene.
            NakamaSessionManager::SetForceDownload(true);
            ScheduleExit(false);
            break;
        case DisconnectedType::DeviceLogin:
            TogglePanels(true, false);
            break;
        case DisconnectedType::Maintenance:
            TogglePanels(false, true);
            // Fills in the text at once and sets the time of the next refresh for Update.
            UpdateTimeLeft();
            break;
        case DisconnectedType::GoToAdmin:
            ScheduleExit(true);
            break;
        case DisconnectedType::InitializationError:
            ScheduleExit(false);
            break;
        // With no reason or an unknown one the panels stay as the scene has them and no exit is
        // scheduled.
        default:
            break;
    }
}

// Measured in unscaled time, so the countdown also runs while the time scale is 0.
void DisconnectedPopup::Update() {
    if (GameController::DisconnectedType() == DisconnectedType::Maintenance &&
        platform::Time::unscaledTime() >= m_nextTimeUpdate)
        UpdateTimeLeft();
}

void DisconnectedPopup::ProtectObject(platform::GameObject* object) {
    // The object must leave its parent first: only a root can be made persistent, and a child
    // would be destroyed along with its parent. Passing true keeps its place in the world.
    object->transform()->SetParent(nullptr, true);
    platform::SceneManager::MoveGameObjectToScene(object, platform::SceneManager::GetActiveScene());
    platform::GameObject::DontDestroyOnLoad(object);
    m_protected.emplace_back(object);
}

void DisconnectedPopup::DestroyGarbage() {
    // Protection comes before the first Destroy, because a protected manager may sit inside a
    // hierarchy destroyed below, such as the gameplay root's.
    Protect<LocalizationManager>();
    Protect<AnalyticsManager>();

    GameController* controller = GameController::Instance();
    // The players are unregistered while the controller still exists. The destroyed flag is then
    // raised even when there is no controller.
    if (controller != nullptr)
        controller->UnregisterAllPlayers();
    GameController::SetIsDestroyed(true);
    if (controller != nullptr)
        platform::Object::Destroy(controller->transform()->root()->gameObject());
    if (MasterGameplayRoot* root = MasterGameplayRoot::Instance())
        platform::Object::Destroy(root->transform()->root()->gameObject());
    PlayerInitBootstrap::ResetPlayerCreation();

    // Stays null except on the way to the admin scene, where the session manager's root is spared.
    // A null matches no root, so otherwise the session goes with the rest.
    const platform::GameObject* sessionObject = nullptr;
    if (GameController::DisconnectedType() == DisconnectedType::GoToAdmin) {
        if (const NakamaSessionManager* session = NakamaSessionManager::Instance())
            sessionObject = session->transform()->root()->gameObject();
    }
    // Only the roots of the persistent scene; children go with their root.
    // The debug console belongs to no scene and stays as it is.
    const platform::Scene persistent(platform::SceneRoots::DontDestroyOnLoadHandle());
    const std::vector<platform::GameObject*> roots = persistent.GetRootGameObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        platform::GameObject* root = *it;
        const bool isProtected =
            std::any_of(m_protected.begin(), m_protected.end(),
                        [root](const auto& kept) { return kept.Get() == root; });
        if (isProtected || root == sessionObject)
            continue;
        platform::Object::Destroy(root);
    }
}

void DisconnectedPopup::TogglePanels(bool disconnected, bool maintenance) {
    if (m_disconnected)
        m_disconnected->SetActive(disconnected);
    if (m_maintenance)
        m_maintenance->SetActive(maintenance);
}

void DisconnectedPopup::UpdateTimeLeft() {
    // The next refresh is one second after this call, whoever made it, so a direct call also
    // postpones the one from Update.
    m_nextTimeUpdate = platform::Time::unscaledTime() + 1.0f;
    const platform::TimeSpan left = GameController::MaintenanceEnds() - platform::Clock::UtcNow();
    std::string text = "00:00";
    // Zero or negative time keeps the initial 00:00, so no minus sign reaches the text. With 59 s
    // left the text is 00:59.
    if (left.TotalSeconds() > 0.0) {
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), "%02d:%02d", left.Minutes(), left.Seconds());
        text = buffer;
    }
    if (m_timeLeftText)
        m_timeLeftText->SetText(text);
}

void DisconnectedPopup::OnReconnectButton() {
    ScheduleExit(false);
}

void DisconnectedPopup::ScheduleExit(bool toAdmin) {
    TogglePanels(false, false);
    StartCoroutine(DelayedExit(toAdmin));
}

platform::Routine DisconnectedPopup::DelayedExit(bool toAdmin) {
    // The coroutine belongs to the popup, which must stay alive until the wait ends. The teardown
    // leaves it alone as long as it is not in the persistent scene.
    co_await platform::WaitForSeconds(EXIT_DELAY);
    if (toAdmin)
        GoToAdmin();
    else
        GoToSplash();
}

void DisconnectedPopup::GoToSplash() {
    platform::Time::SetTimeScale(1.0f);
    // Lowered before the load, so the restarted game does not find the flag still raised.
    // GoToAdmin leaves it as it is.
    GameController::SetIsDestroyed(false);
    platform::SceneManager::LoadScene(SPLASH_SCENE);
}

void DisconnectedPopup::GoToAdmin() {
    platform::SceneManager::LoadScene(ADMIN_SCENE);
}

}  // namespace game
