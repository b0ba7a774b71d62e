// The game's once-per-run start-up: the configuration and version gate, the
// save, the main local player's data, the game-wide managers and pools, and
// the scene-and-player initialisation that every later loading runs again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace game {

class GameConfigMono;
class GenericDataContainer;
class SerializableGameData;

// Why the scene-and-player initialisation runs.
enum class GameInitContext : int32_t {
    None = 0,
    GameOpened = 1,
    Loading = 2,
    ReturnFromBackground = 3,
};

class GameInitBootstrap : public InitBootstrap {
public:
    static constexpr int INVALID_GAME_VERSION_ERROR_CODE = 1;
    static constexpr const char* UPDATE_GAME_TITLE = "UPDATE_GAME_TITLE";
    static constexpr const char* UPDATE_GAME_MSG = "UPDATE_GAME_MSG";
    // What the update prompt's accept opens: the app's store page on Android,
    // the other page everywhere else. Deployment settings.
    static inline std::string ANDROID_STORE_URL = "https://store.example/android/survivor";
    static inline std::string IOS_STORE_URL = "https://store.example/ios/survivor";
    static void SetStoreUrls(std::string androidUrl, std::string iosUrl) {
        ANDROID_STORE_URL = std::move(androidUrl);
        IOS_STORE_URL = std::move(iosUrl);
    }
    // The update prompt's accept: the store page for this device.
    static void OpenStorePage();
    // The information window shown after any other failed start-up.
    static constexpr const char* START_UP_ERROR_TITLE = "START_UP_ERROR_TITLE";
    static constexpr const char* START_UP_ERROR_MSG = "START_UP_ERROR_MSG";
    // Where a failed start-up's partial loading is taken: a scene that needs
    // no player, so the prompt over it stays up.
    static constexpr const char* FAILED_START_UP_SCENE = "Empty";
    static constexpr const char* BASE_FROM_START_KEY = "base_from_start";
    static constexpr const char* USER_ID_KEY = "USERID";
    static constexpr const char* LAST_PLAYED_LEVEL_INDEX_KEY = "LastPlayedLevelIndex";
    static constexpr int LOADING_STEPS = 7;
    static constexpr int SCENE_INIT_LOADING_STEPS = 4;

    // The first one created; a later one does not replace it.
    static GameInitBootstrap* Instance() { return s_instance.Get(); }
    // The start-up's game initialisation exists and is running.
    static bool IsInitRunning() {
        const GameInitBootstrap* init = Instance();
        return init != nullptr && init->IsRunning();
    }

    // Refused, with an error log, once the start-up has finished (also when
    // it failed).
    void StartInit(InitCallback callback) override;
    // The framework's finish; on success the player's online status, on
    // failure the routine that gives the waiting partial loading a target
    // and shows the update prompt or the error again over it.
    void FinishInitBootstrap() override;
    // Never recycles: a finished start-up logs that it is forbidden.
    void InitBootstrapRecycle(bool recycleAllCall) override;

    // "Game Config" on `initBootstrap`: chooses the configuration and stops
    // the start-up with the update prompt when the configured minimum game
    // version is above the build's (cancel code 1).
    static platform::Routine GetGameConfigAndCheckGameVersion(InitBootstrap& initBootstrap);
    // Waits one frame.
    static platform::Routine WaitToConnectToServerAndAuthenticatePlayer(
        InitBootstrap& initBootstrap);
    // The scene's bootstrap (a scene without one is warned about unless it
    // is listed without player), the dead body, the player's survivor (only when
    // `initBootstrap` is the loading bootstrap), the custom scene bootstraps,
    // the cameras and the mission bookkeeping. Its steps are recorded on
    // `initBootstrap`, and its failures cancel it. `dataContainer` may be
    // null. After a failed start-up there is no player: it only logs.
    static platform::Routine SceneAndPlayerInit(InitBootstrap& initBootstrap,
                                                GameInitContext gameInitContext,
                                                const GenericDataContainer* dataContainer);
    // Registers a bootstrap for the next scene-and-player initialisation,
    // once; started in registration order, then the list is emptied.
    static void AddCustomSceneBehaviour(InitBootstrap* customSceneBehaviour);
    static size_t CustomSceneBehaviourCount() { return s_customSceneBehaviour.size(); }
    // Mission bookkeeping after a scene load.
    static void DoPlayerLevelChangeOperations();

    // Whether the start-up reset an outdated save (the forced save follows).
    bool SaveWasReset() const { return m_saveWasReset; }
    const std::vector<std::string>& ScenesWithoutPlayer() const { return m_scenesWithoutPlayer; }
    void SetGameConfigMono(GameConfigMono* gameConfigMono);

    // The bootstrap's fields, "m_gameConfigMono" (a path below this object;
    // "" is the object itself) and "m_scenesWithoutPlayer"; all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Becomes Instance when none is; the object survives scene loads.
    void Awake() override;
    // Attempts the (refused) recycle, except when the application quits;
    // then clears Instance if it is this one.
    void OnDestroy() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    platform::Routine ShowFailureOverLoading();
    static void OpenFailurePrompt(bool versionGate);

    platform::Ref<GameConfigMono> m_gameConfigMono;
    std::string m_gameConfigMonoPath;
    bool m_hasGameConfigMonoPath = false;
    std::vector<std::string> m_scenesWithoutPlayer;
    bool m_saveWasReset = false;
    // The record when no save manager holds one (a scene without it).
    std::shared_ptr<SerializableGameData> m_fallbackRecord;
    platform::Coroutine m_failureRoutine;

    static inline platform::Ref<GameInitBootstrap> s_instance;
    static inline std::vector<platform::Ref<InitBootstrap>> s_customSceneBehaviour;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
