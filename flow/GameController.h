// The one persistent component of game flow: it sets up the app-lifetime
// objects, starts the once-per-run game initialisation when the developer
// mode is known, owns the registry of players, is the facade of every scene
// change and holds a few game-wide flags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"
#include "services/review/InAppReview.h"

namespace game {

class GenericDataContainer;
class GenericPointsPerLevelSO;
class OptionsPopup;
class SurvivorPlayer;
class TableExperienceModule;
enum class Teams : int32_t;

// Why the game was reset to the kicked-out screen.
enum class DisconnectedType : int32_t {
    None = 0,
    UserChanged = 1,
    DeviceLogin = 2,
    Maintenance = 3,
    GoToAdmin = 4,
    InitializationError = 5,
};

class GameController : public platform::Component {
public:
    static constexpr const char* SCENE_WORLD_MAP = "World Map";
    static constexpr const char* CITY_SCENE = "City";
    static constexpr const char* KICKED_SCENE = "Kicked Out Screen";
    // The build's first scene: a start from it waits for the developer mode.
    static constexpr const char* START_SCENE = "Splash";
    // Unscaled seconds the start waits for the developer mode before it goes
    // on as a normal device (mode 1): a device whose analytics start-up never
    // decides (no readiness, no fetch, a broken tester list) would otherwise
    // stay on the splash.
    static constexpr float DEV_MODE_TIME_OUT = 10.0f;

    // The live controller, or null.
    static GameController* Instance() { return s_instance.Get(); }

    // True from just before the persistent scene objects are destroyed after
    // a lost connection until the start scene is loaded again; pools ignore
    // destroyed-instance notices meanwhile.
    static bool IsDestroyed() { return s_isDestroyed; }
    static void SetIsDestroyed(bool isDestroyed) { s_isDestroyed = isDestroyed; }
    // Read by the kicked-out screen.
    static game::DisconnectedType DisconnectedType() { return s_disconnectedType; }
    static void SetDisconnectedType(game::DisconnectedType type) { s_disconnectedType = type; }
    static const platform::DateTime& MaintenanceEnds() { return s_maintenanceEnds; }
    static void SetMaintenanceEnds(const platform::DateTime& ends) { s_maintenanceEnds = ends; }

    // Player registry. A new record is a component of the controller's own
    // object, so it lives as long as the controller, and gets the lowest
    // local index no registered player holds, and the controller's
    // experience and points tables before SetupPlayer. Null, with an error
    // log, when the id is already registered.
    SurvivorPlayer* RegisterNewPlayer(bool isLocalPlayer, std::string_view playerName,
                                      std::string_view playerId, int level, float experience,
                                      Teams team);
    // Refused, with an error log, for an id that is not registered. A main
    // local player hands its role on first; the record is destroyed.
    void UnregisterPlayer(std::string_view playerId);
    void UnregisterAllPlayers();
    // The last registered player with that id (ordinal comparison).
    bool GetPlayerById(std::string_view playerId, SurvivorPlayer*& player) const;
    bool GetPlayerByLocalIndex(int playerLocalIndex, SurvivorPlayer*& player) const;
    // The first local player in registration order; null, with an error log,
    // when there is none.
    SurvivorPlayer* GetMainLocalPlayer() const;
    // Players other than ignorePlayer (may be null) of the team (None
    // matches every team) whose normalised health is above 0 when
    // alivePlayers, at most 0 otherwise.
    int GetPlayersOfTeam(bool alivePlayers, Teams team, const SurvivorPlayer* ignorePlayer) const;
    // In registration order.
    std::vector<SurvivorPlayer*> Players() const;
    int PlayersCount() const { return m_playersCount; }

    // Scene changes, all through the loading bootstrap; a refused loading is
    // not reported further. The container may be null.
    void LoadScene(std::string_view scene, const GenericDataContainer* dataContainer);
    void LoadCity();
    // Adds "LAST_SCENE" (the running level's world-map node index, 0 without
    // a level) and "LAST_SCENE_MISSION_TYPE" to the container (a new one when
    // null) without replacing present keys, then loads "World Map".
    void LoadWorldMap(GenericDataContainer* dataContainer);
    // After a save reset: the city, or the tutorial level while the tutorial
    // is not completed.
    void OnResetSave(bool ftueCompleted);
    // Stores the reason, sets the time scale to 1 and loads "Kicked Out
    // Screen" directly, without the loading bootstrap.
    void ResetGame(game::DisconnectedType disconnectedType);

    // 0 not yet known, 1 normal device, 2 tester device. Setting it stores
    // "dev_mode" (1 for mode 2, else 0) and flushes the stored preferences.
    int DevMode() const { return m_devMode; }
    void SetDevMode(int devMode);

    // Closes every window, shows the game-over overlay and asks for a forced,
    // debounced save.
    void PlayerDeath();
    void CloseAllWindows();
    // Logs "Toggle Pause: {0}"; the time scale is 0 while paused, else 1.
    void TogglePause(bool pause);
    bool IsPaused() const { return m_isPaused; }

    // Runs a game-wide sequence (the world-map state) through the
    // controller's state switcher; a refusal is logged and gives false.
    template <class T>
    bool GenericStateChange(std::shared_ptr<T> parameters, bool runInBackground,
                            BaseSequence*& baseSequence);

    // Always true; the flag has no effect.
    static bool CheckUserHash(bool restartOnFail);
    // Server-side events that have no effect in this game.
    void OnUserChanged() {}
    void GoToAdminScene() {}
    void OnDifferentDeviceConnected() {}
    void OnMaintenance() {}
    void RegisterServerCallbacks() {}

    bool IsBridgeTutorial() const { return m_isBridgeTutorial; }
    void SetIsBridgeTutorial(bool value) { m_isBridgeTutorial = value; }
    bool FTUEChestInteracted() const { return m_ftueChestInteracted; }
    void SetFTUEChestInteracted(bool value) { m_ftueChestInteracted = value; }
    // Read by the first-run benchmark; nothing in the game sets it.
    bool LowVulkanVersion() const { return m_lowVulkanVersion; }
    void SetLowVulkanVersion(bool value) { m_lowVulkanVersion = value; }
    ActorStateSwitcher* StateSwitcher() const { return m_stateSwitcher.Get(); }
    // The store-review component of the controller's object, or null.
    game::InAppReview* InAppReview() const { return m_inAppReview.Get(); }
    void SetInAppReview(game::InAppReview* review) { m_inAppReview = review; }

    // Makes a fresh quick settings popup from "m_tollenOptionsWindow" and
    // opens it; null (logged) when the template is missing or has no popup.
    OptionsPopup* OpenTollenOptions();

    // "m_masterGameplayPrefab": the template id of the persistent gameplay
    // root; "m_tollenOptionsWindow": the quick settings popup's template id;
    // "m_tableExperienceModule", "m_skillPointsPerLevelSO",
    // "m_learningPointsPerLevelSO": the keys of the tables every registered
    // player gets (all optional; without an experience table a player gains
    // no experience).
    void Deserialize(platform::JsonReader& reader) override;
    // The app-lifetime set-up; a second controller destroys its object.
    void Awake() override;
    // Starts the ad-mediation start-up, once per controller.
    void OnEnable() override;
    // From the start scene, waits frame by frame for the developer mode,
    // which the analytics start-up decides (at most DEV_MODE_TIME_OUT); from
    // any other scene, mode 2 at once. Then starts the game initialisation.
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine WaitForDevMode();
    void StartGameInitialisation();

    std::string m_masterGameplayPrefab;
    std::string m_tollenOptionsWindow;
    const TableExperienceModule* m_tableExperienceModule = nullptr;
    const GenericPointsPerLevelSO* m_skillPointsPerLevelSO = nullptr;
    const GenericPointsPerLevelSO* m_learningPointsPerLevelSO = nullptr;
    std::vector<platform::Ref<SurvivorPlayer>> m_players;
    int m_playersCount = 0;
    platform::Ref<ActorStateSwitcher> m_stateSwitcher;
    platform::Ref<game::InAppReview> m_inAppReview;
    bool m_isPaused = false;
    bool m_adsStarted = false;
    int m_devMode = 0;
    bool m_isBridgeTutorial = false;
    bool m_ftueChestInteracted = false;
    bool m_lowVulkanVersion = false;

    static inline platform::Ref<GameController> s_instance;
    // In the header so that the core library's pools, which flow builds on,
    // read it without linking flow.
    static inline bool s_isDestroyed = false;
    static inline game::DisconnectedType s_disconnectedType = game::DisconnectedType::None;
    static inline platform::DateTime s_maintenanceEnds;
};

template <class T>
bool GameController::GenericStateChange(std::shared_ptr<T> parameters, bool runInBackground,
                                        BaseSequence*& baseSequence) {
    baseSequence = nullptr;
    ActorStateSwitcher* switcher = m_stateSwitcher.Get();
    if (switcher != nullptr && parameters != nullptr &&
        switcher->TryToChangeState(parameters, runInBackground, baseSequence))
        return true;
    const BaseSequence* running = switcher != nullptr ? switcher->RunningSequence() : nullptr;
    platform::Debug::LogError(platform::Format(
        "[ERROR] Can't change GameController state to {0} Parameters: {1}. Running sequence: {2}",
        parameters != nullptr ? ToString(parameters->SequenceType()) : std::string("None"),
        parameters != nullptr ? parameters->ToString() : std::string("Null"),
        running != nullptr ? running->ToString() : std::string("None")));
    return false;
}

}  // namespace game
