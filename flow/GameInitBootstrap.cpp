/*
 * Runs the game's one-time start-up and the scene set-up that it shares with the loadings.
 * StartInitRoutine goes in a fixed order: version check, save record, player data, managers,
 * pools, then SceneAndPlayerInit for the scene now open. A step that fails cancels the bootstrap
 * it was given, and since a cancel does not stop a running coroutine, the routines check for it
 * and return themselves. FinishInitBootstrap then either generates the online status or starts the
 * coroutine that shows the failure prompt over the splash's loading. State that must last from one
 * scene to the next sits in the persistent instance and in the static list of custom scene
 * behaviours.
 */
#include "flow/GameInitBootstrap.h"

#include <algorithm>
#include <functional>

#include "camera_hud/CameraManager.h"
#include "core/data/GenericDataContainer.h"
#include "core/pools/PoolManager.h"
#include "devtools/VantorDebug.h"
#include "flow/CityInitBootstrap.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameConfig.h"
#include "flow/GameConfigMono.h"
#include "flow/GameController.h"
#include "flow/GameVersion.h"
#include "flow/IPartialSceneLoader.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/PlayerInitBootstrap.h"
#include "flow/SceneInitBootstrap.h"
#include "items/crafting/CraftingController.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySerialization.h"
#include "items/shop/ShopManager.h"
#include "items/tasks/TaskManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SystemBrowser.h"
#include "platform/time/Engine.h"
#include "player/DeadBodyInitBootstrap.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "services/notifications/NotificationsController.h"
#include "ui/GameUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/GameUIBase.h"
#include "world_map/GeneralDialogManager.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"
#include "world_map/QuestManager.h"
#include "world_map/WorldMapController.h"
#include "world_map/WorldMapSequenceParam.h"

namespace game {

REGISTER_COMPONENT(GameInitBootstrap);

// The value itself carries nothing: initializing this static is what registers the callback. The
// behaviour list is static too, so it is not emptied by the destruction of a bootstrap object and
// needs this separate clearing.
const bool GameInitBootstrap::s_runStateReset =
    platform::RunState::Register([] { s_customSceneBehaviour.clear(); });

namespace {

constexpr const char* CITY_MISSION_ID = "City";

std::string ActiveSceneName() {
    return platform::SceneManager::GetActiveScene().name();
}

bool CityBootstrapActive() {
    return CityInitBootstrap::Active() != nullptr;
}

// The running level's mission id and level index, from its mission record.
bool RunningLevel(std::string& missionId, int& levelIndex) {
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    if (level == nullptr)
        return false;
    // The outputs are touched only once a level is found, so after a false return the caller still
    // has its own values. A level with neither mission data nor config still returns true, with an
    // empty id and index 0.
    missionId.clear();
    levelIndex = 0;
    if (const std::shared_ptr<MissionData>& data = level->MissionData()) {
        missionId = data->MissionId();
        levelIndex = data->CurrentLevelIndex();
    } else if (level->MissionConfig() != nullptr) {
        // The config knows the mission but not the progress in it, so the index stays 0 on this
        // path.
        missionId = level->MissionConfig()->m_missionId;
    }
    return true;
}

// Errors count only after the run has finished. While the start-up still runs, or when there is no
// instance at all, this is false and scenes are set up as usual.
bool StartUpFailed() {
    const GameInitBootstrap* init = GameInitBootstrap::Instance();
    return init != nullptr && init->HasFinished() && init->InitErrors().HasErrors();
}

}  // namespace

void GameInitBootstrap::Awake() {
    InitBootstrap::Awake();
    // The first instance to wake keeps the role. A later one neither replaces it nor is made
    // persistent, so it goes away with its scene.
    if (!s_instance)
        s_instance = this;
    // Every later loading reads it, so it outlives the first scene.
    if (s_instance == this)
        platform::GameObject::DontDestroyOnLoad(gameObject());
    // The flag tells a path that was left out from one that is empty: an empty path means the
    // component sits on this very object, any other is looked up from this transform. Without a
    // path, whatever SetGameConfigMono stored stays in place.
    if (m_hasGameConfigMonoPath) {
        platform::Transform* t =
            m_gameConfigMonoPath.empty() ? transform() : transform()->Find(m_gameConfigMonoPath);
        GameConfigMono* mono =
            t != nullptr ? t->gameObject()->GetComponent<GameConfigMono>() : nullptr;
        if (mono == nullptr)
            platform::Debug::LogError("[ERROR] GameInitBootstrap: no GameConfigMono at '" +
                                      m_gameConfigMonoPath + "'");
        // Assigned even when the lookup failed. A null here does not stop the start-up, it makes
        // GetGameConfigAndCheckGameVersion skip the version check.
        m_gameConfigMono = mono;
    }
}

void GameInitBootstrap::OnDestroy() {
    // The object outlives every scene: only the app's end destroys it
    // legitimately, and that is no recycle.
    if (!platform::Engine::quitRequested())
        InitBootstrapRecycle(false);
    // Only the registered instance clears the pointer; the end of a duplicate must not take the
    // real one away from the loadings that read it.
    if (s_instance == this)
        s_instance.Reset();
}

// Holds only if it comes after Awake or if no path was deserialized, because Awake overwrites the
// member whenever there is a path.
void GameInitBootstrap::SetGameConfigMono(GameConfigMono* gameConfigMono) {
    m_gameConfigMono = gameConfigMono;
}

void GameInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    // Only the path text is read here; Awake turns it into a component, so this has to run first.
    m_hasGameConfigMonoPath = reader.Optional("m_gameConfigMono", m_gameConfigMonoPath);
    reader.Optional("m_scenesWithoutPlayer", m_scenesWithoutPlayer);
}

void GameInitBootstrap::StartInit(InitCallback callback) {
    // A refused call returns without running or keeping its callback, so a caller must not wait
    // for that callback after a second start.
    if (HasFinished()) {
        platform::Debug::LogError("[ERROR] GameInitBootstrap can be initialized only once.");
        return;
    }
    InitBootstrap::StartInit(std::move(callback));
}

// Deliberately leaves out the base call: the finished state and the errors must stay readable,
// since StartUpFailed and every SceneAndPlayerInit run consult them.
void GameInitBootstrap::InitBootstrapRecycle(bool /*recycleAllCall*/) {
    if (HasFinished())
        platform::Debug::Log(
            "<color=orange>It is forbidden to recycle the GameInitBootstrap!</color>");
}

void GameInitBootstrap::FinishInitBootstrap() {
    // Read before the base call, which completes the run. Without it a repeated finish would
    // generate the online status again or start a second failure routine.
    const bool firstFinish = !HasFinished();
    InitBootstrap::FinishInitBootstrap();
    if (!firstFinish)
        return;
    if (!m_initErrors.HasErrors()) {
        OnlinePlayerStatusController::GenerateMainPlayerStatus();
        return;
    }
    // A coroutine can only be started on an active object, so a failure on an inactive one ends
    // without the prompt routine.
    if (gameObject() != nullptr && gameObject()->activeInHierarchy())
        m_failureRoutine = StartCoroutine(ShowFailureOverLoading());
}

void GameInitBootstrap::OpenStorePage() {
    // There are just two cases: Android gets its own address and every other platform gets the iOS
    // one.
    platform::SystemBrowser::OpenURL(
        platform::Application::platform() == platform::RuntimePlatform::Android ? ANDROID_STORE_URL
                                                                                : IOS_STORE_URL);
}

void GameInitBootstrap::OpenFailurePrompt(bool versionGate) {
    platform::Debug::Log(std::string("[GAME INIT] Opening the prompt ") +
                         (versionGate ? UPDATE_GAME_TITLE : START_UP_ERROR_TITLE));
    // Accepting the update prompt opens the store and keeps the game (and
    // the prompt) where it is.
    std::function<void()> openStore;
    // For a general start-up error the function stays empty, so accepting that prompt has no store
    // action attached.
    if (versionGate)
        openStore = &GameInitBootstrap::OpenStorePage;
    Window* window = nullptr;
    WindowDirectory::OpenInfoWindow(
        WindowOpenModes::Overlay, versionGate ? UPDATE_GAME_TITLE : START_UP_ERROR_TITLE,
        versionGate ? UPDATE_GAME_MSG : START_UP_ERROR_MSG, true, window, std::move(openStore));
}

// Brings the splash's loading to an end after a failed start-up and opens the prompt last. Opened
// any earlier, the prompt would be closed along with the other windows. The instances are fetched
// anew in each condition because they can disappear between frames.
platform::Routine GameInitBootstrap::ShowFailureOverLoading() {
    int gateErrors = 0;
    const bool versionGate = m_initErrors.HasErrors(INVALID_GAME_VERSION_ERROR_CODE, gateErrors);
    // The splash's partial loading waited for this start-up; it closes every
    // window (the prompt too) on its way to "Empty" and then waits for a
    // target the failed start-up will never choose. It is given one that
    // needs no player, and the prompt is opened again once it is there.
    auto partialLoadingWaits = [] {
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        const IPartialSceneLoader* loader = IPartialSceneLoader::Instance();
        return loading != nullptr && loading->IsRunning() && loader != nullptr &&
               loader->WaitingToContinuePartialLoading();
    };
    // A start-up without a running loading (no splash) has nothing to wait
    // for beyond the frame the loading would need to start.
    co_await platform::NextFrame{};
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    if (loading != nullptr && loading->IsRunning()) {
        co_await platform::WaitUntil([partialLoadingWaits] {
            const LoadingInitBootstrap* current = LoadingInitBootstrap::Instance();
            return current == nullptr || !current->IsRunning() || partialLoadingWaits();
        });
        // The wait above also ends when the loading is gone or has stopped. Only a loader that
        // really waits for a target may be told to continue, hence the second test.
        if (partialLoadingWaits()) {
            platform::Debug::Log(
                platform::Format("[GAME INIT] The start-up failed; the loading goes on into '{0}'",
                                 FAILED_START_UP_SCENE));
            IPartialSceneLoader::Instance()->ContinuePartialLoading(FAILED_START_UP_SCENE, nullptr);
            co_await platform::WaitUntil([] {
                const LoadingInitBootstrap* current = LoadingInitBootstrap::Instance();
                return current == nullptr || current->HasFinished() || !current->IsRunning();
            });
        }
    }
    // Reached on every path, with or without a loading. For a version failure it is the second
    // opening, after the one in GetGameConfigAndCheckGameVersion; other start-up errors get their
    // prompt here for the first time.
    OpenFailurePrompt(versionGate);
}

// The steps depend on each other: the record feeds the player data, the managers take the player
// built from it, and the scene step needs both managers and pools. Moving a step up hands it
// objects that are not filled yet.
platform::Routine GameInitBootstrap::StartInitRoutine() {
    m_saveWasReset = false;
    if (VantorDebug::IsDebug())
        VantorDebug::DebugMode();
    platform::PlayerPrefs::SetInt(BASE_FROM_START_KEY, 1);
    platform::PlayerPrefs::Save();
    LoadingScreen::AddLoadingSteps(LOADING_STEPS);
    // No frame is waited here: the controller starts this from its Start,
    // when every object of the first scene is awake, and a start-up with
    // nothing to load finishes in the frame it began.

    co_await GetGameConfigAndCheckGameVersion(*this);
    // A cancel finishes the run, but a routine that did not suspend since
    // goes on by itself: it must stop here.
    if (HasFinished())
        co_return;

    LoadingScreen::IncreaseLoadingStep();
    BeginState("Load Game");
    LoadingScreen::IncreaseLoadingStep();
    SaveGameManager* save = SaveGameManager::Instance();
    if (save != nullptr) {
        save->LoadGame(false);
        // The manager is looked up on each poll, so its destruction ends the wait instead of
        // leaving a dangling pointer. It is fetched again afterwards for the same reason, and a
        // null then leads to the fallback record.
        co_await platform::WaitWhile([] {
            const SaveGameManager* manager = SaveGameManager::Instance();
            return manager != nullptr && manager->IsLoading();
        });
        save = SaveGameManager::Instance();
    }
    if (save == nullptr) {
        // A start-up must not stop for it (scene tests run without one), but
        // nothing will be saved.
        platform::Debug::LogError(
            "[ERROR] There is no SaveGameManager: the game starts from a new record that is "
            "never saved.");
        // Kept in a member rather than a local because the loading that later places the survivor
        // reads it in SceneAndPlayerInit, long after this routine has ended.
        m_fallbackRecord = std::make_shared<SerializableGameData>();
        m_fallbackRecord->SetIsNewSaveGame(true);
    } else {
        // The result is remembered until the end of the start-up, where a reset record is written
        // back once everything is initialized.
        m_saveWasReset = GameVersionSaveGameOperations::CheckData(save->SerializableGameData());
    }
    // Read after CheckData, which may replace the record.
    SerializableGameData& record =
        save != nullptr ? save->SerializableGameData() : *m_fallbackRecord;

    LoadingScreen::IncreaseLoadingStep();
    BeginState("Initialize Main Local PLayer Data");
    // Without a stored id a new Guid is used. A key that exists but holds an empty text passes
    // this line and is replaced by LOCAL_PLAYER_ID further down.
    std::string playerId = platform::PlayerPrefs::HasKey(USER_ID_KEY)
                               ? platform::PlayerPrefs::GetString(USER_ID_KEY)
                               : platform::Guid::NewGuid().ToString();
    // The index comes from the save and may not fit the current language list. With 5 languages, 0
    // to 4 are accepted, while -1 or 5 falls back to the first entry.
    int languageIndex = record.OptionsData().IndexOfLanguage();
    if (languageIndex < 0 ||
        languageIndex >= static_cast<int>(LocalizationManager::LANGUAGES.size()))
        languageIndex = 0;
    if (LocalizationManager* localization = LocalizationManager::Instance())
        localization->LoadLanguageV2(LocalizationManager::LANGUAGES[languageIndex].name);
    if (playerId.empty()) {
        platform::Debug::Log("<color=orange>PlayerId was null, setting default instead</color>");
        playerId = SurvivorPlayer::LOCAL_PLAYER_ID;
    }
    // Must precede CreateMainLocalPlayer, which is given this record to build the player from.
    record.SerializablePlayer().SetPlayerId(playerId);
    // Shared: the callback may come after this routine was stopped.
    auto playerDone = std::make_shared<bool>(false);
    // Only the player's data is created now. The survivor itself follows in SceneAndPlayerInit,
    // once a loading has opened the scene it belongs to.
    PlayerInitBootstrap::CreateMainLocalPlayer(
        record, PlayerInitBootstrap::InitMode::OnlyData,
        [playerDone](bool, InitBootstrap*) { *playerDone = true; });
    auto playerCreated = platform::WaitUntil::Owning([playerDone] { return *playerDone; });
    co_await std::move(playerCreated);

    LoadingScreen::IncreaseLoadingStep();
    BeginState("Setup Managers before Scene");
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (CraftingController* crafting = CraftingController::Instance())
        crafting->Initialize(player);
    // Mission levels look their definitions up here when they load.
    if (!MissionDirectory::IsInitialized())
        MissionDirectory::Initialize();
    if (GeneralDialogManager* dialogs = GeneralDialogManager::Instance())
        dialogs->Initialize(player);
    // Before the task manager, so that the quests hear of the tasks it
    // completes on its first evaluation.
    if (QuestManager* quests = QuestManager::Instance())
        quests->Initialize();
    if (TaskManager* tasks = TaskManager::Instance())
        tasks->Initialize(nullptr);
    // After the task manager: credits the travel points earned since the
    // last save.
    if (MissionManager* missions = MissionManager::Instance())
        missions->Initialize();

    LoadingScreen::IncreaseLoadingStep();
    BeginState("Create Default Pools");
    if (PoolManager* pools = PoolManager::Instance())
        pools->CreateDefaultPools();
    // A missing PoolManager counts as ready; otherwise a scene without one would hold the start-up
    // here forever.
    co_await platform::WaitUntil([] {
        const PoolManager* pools = PoolManager::Instance();
        return pools == nullptr || pools->PoolsAreReady();
    });

    LoadingScreen::IncreaseLoadingStep();
    co_await SceneAndPlayerInit(*this, GameInitContext::GameOpened, nullptr);
    // A cancel inside SceneAndPlayerInit returns from that coroutine only. Without this test the
    // shop and the notifications would be initialized, and the finish called, for a start-up that
    // has already failed.
    if (HasFinished() || m_initErrors.HasErrors())
        co_return;
    player = SurvivorPlayer::MainLocalPlayer();
    if (ShopManager* shop = ShopManager::Instance())
        shop->Initialize(player);
    if (NotificationsController* notifications = NotificationsController::Instance())
        notifications->Initialize();
    if (m_saveWasReset && save != nullptr)
        save->SaveGame(true, true, true, true);
    // Last on purpose: from here on HasFinished is true, StartInit refuses another run, and the
    // online status is generated from a fully set-up player.
    FinishInitBootstrap();
}

platform::Routine GameInitBootstrap::GetGameConfigAndCheckGameVersion(
    InitBootstrap& initBootstrap) {
    platform::Debug::Log("Get game config and check game version");
    const auto state = initBootstrap.BeginState("Game Config");
    GameInitBootstrap* init = GameInitBootstrap::Instance();
    GameConfigMono* mono = init != nullptr ? init->m_gameConfigMono.Get() : nullptr;
    if (mono == nullptr) {
        platform::Debug::LogWarning(
            "[WARNING] No GameConfigMono: the game version is not checked.");
        co_return;
    }
    mono->GetGameConfig();
    // GetGameConfig only starts the work, and GameConfig is read after it has settled. The lambda
    // owns a copy of the reference, so a destroyed component ends the wait.
    auto choosing = platform::WaitWhile::Owning(
        [ref = init->m_gameConfigMono] { return ref && ref->Initializing(); });
    co_await std::move(choosing);
    // No config or an empty minimum lets any version through. Otherwise a minimum above the
    // running version stops the start-up: with a minimum of 1.5.0, version 1.4.0 is turned away.
    const GameConfig* config = GameConfig::Instance();
    if (config != nullptr && !config->MinGameVersion().empty() &&
        GameVersion::IsVersionGreater(config->MinGameVersion())) {
        OpenFailurePrompt(true);
        // The code matters as much as the text: ShowFailureOverLoading searches the errors for it
        // to choose the update prompt over the general one.
        initBootstrap.CancelInitBootstrap(
            INVALID_GAME_VERSION_ERROR_CODE,
            "GameConfig Min Required Version : " + config->MinGameVersion() +
                " Game Version: " + GameVersion::GetGameVersionFormat());
        co_return;
    }
    state->Finish();
}

platform::Routine GameInitBootstrap::WaitToConnectToServerAndAuthenticatePlayer(
    InitBootstrap& /*initBootstrap*/) {
    co_await platform::NextFrame{};
}

// Sets up the open scene on behalf of whichever bootstrap is passed in; that one receives the
// states, the errors and the cancel. A caller has to inspect it afterwards, as the coroutine
// returns in the same way on success and on failure.
platform::Routine GameInitBootstrap::SceneAndPlayerInit(InitBootstrap& initBootstrap,
                                                        GameInitContext gameInitContext,
                                                        const GenericDataContainer* dataContainer) {
    const std::string sceneName = ActiveSceneName();
    if (StartUpFailed() && &initBootstrap != GameInitBootstrap::Instance()) {
        platform::Debug::Log("[GAME INIT] The start-up failed: no player is placed in " +
                             sceneName);
        // The registered behaviours belong to the scene being skipped. Left in the list, they
        // would be carried over to the next scene set-up.
        s_customSceneBehaviour.clear();
        co_return;
    }
    // Each scene brings its own main camera; the floating elements are placed
    // through the one of the scene now open.
    if (FloatingUIManager* floating = FloatingUIManager::Instance())
        floating->SetMainCamera(platform::Camera::main());
    if (GameUI::IsAvailable()) {
        GameUI::Instance()->InitializeUI(GameUiType::PlayerDefault);
        GameUI::Instance()->ToggleLayerUI(GameUILayerTypes::Gameplay, true, 0.0f);
    }
    // Covers the IncreaseLoadingStep calls in this routine. They are added here, not in
    // StartInitRoutine, because a loading runs through the same steps.
    LoadingScreen::AddLoadingSteps(SCENE_INIT_LOADING_STEPS);
    const GameInitBootstrap* gameInit = GameInitBootstrap::Instance();
    platform::Debug::Log(platform::Format("Scene and player init in {0}; game init running: {1}",
                                          sceneName, gameInit != nullptr && gameInit->IsRunning()));

    // Needs an exact match of the scene name, and is false without a GameInitBootstrap. It only
    // decides about the warning and the log line; whether a survivor is placed depends on the
    // calling bootstrap further down.
    const bool withoutPlayer =
        gameInit != nullptr &&
        std::find(gameInit->m_scenesWithoutPlayer.begin(), gameInit->m_scenesWithoutPlayer.end(),
                  sceneName) != gameInit->m_scenesWithoutPlayer.end();

    initBootstrap.BeginState("Initialize New Scene");
    // Held as a Ref because the object can be destroyed while its initialization is awaited. The
    // wait ends in that case too, and the null test behind it tells this from a normal finish.
    platform::Ref<SceneInitBootstrap> scene(SceneInitBootstrap::Instance());
    if (!scene) {
        // The scenes listed without player (the splash, "Empty", ...) have no
        // level, city or world map to set up: their missing scene bootstrap
        // is by design, not worth a warning.
        if (!withoutPlayer)
            platform::Debug::LogWarning("[WARNING] No SceneInitBootstrap found in " + sceneName);
    } else {
        platform::Debug::Log("Setup context from loading data call");
        // The context has to be in place before StartInit runs on it. The container may be null:
        // the start-up passes none.
        if (!scene->SetupContextFromLoadingData(dataContainer)) {
            initBootstrap.CancelInitBootstrap(
                "[ERROR] Error setting up the context for the SceneInitBootstrap: " +
                scene->gameObject()->name());
            co_return;
        }
        scene->StartInit(nullptr);
        auto sceneDone =
            platform::WaitUntil::Owning([scene] { return !scene || scene->HasFinished(); });
        co_await std::move(sceneDone);
        if (!scene) {
            initBootstrap.CancelInitBootstrap("[ERROR] The SceneInitBootstrap of " + sceneName +
                                              " was destroyed while it ran");
            co_return;
        }
        if (scene->InitErrors().HasErrors()) {
            // Passes the scene's own errors on, so that the caller reports the real cause and not
            // just that a scene failed.
            initBootstrap.CancelInitBootstrap(scene->InitErrors());
            co_return;
        }
    }

    LoadingScreen::IncreaseLoadingStep();
    if (SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
        main != nullptr && DeadBodyInitBootstrap::LiesInActiveScene(main->PlayerDeadBodyData())) {
        const auto bodyState = initBootstrap.BeginState("Create Player Dead Body");
        const PlayerDeadBodyData& body = main->PlayerDeadBodyData();
        // The equipment is handed over for good through the unique_ptr, while the recovery items
        // are only lent: they live in this coroutine's frame until the wait below is over.
        auto equipment = std::make_unique<Inventory>(InventoryTypes::Equipment, 0, "", 0);
        InventoryFromData(body.Equipment().get(), *equipment);
        Inventory recoveryItems(InventoryTypes::Chest, 0, "", 0);
        InventoryFromData(body.RecoveryItems().get(), recoveryItems);
        // Shared: the callback may come after this routine was stopped.
        auto reported = std::make_shared<bool>(false);
        DeadBodyInitBootstrap::CreateDeadBody(
            std::move(equipment), recoveryItems, main->PlayerId(), body.Position(),
            [reported](bool, InitBootstrap*) { *reported = true; });
        // A body that never reports (its object gone mid-way) must not hold
        // the loading: the scene goes on without it after the step's time-out.
        auto bodyDone = platform::WaitUntil::Owning(
            [reported, bodyState] { return *reported || bodyState->TimeOut(); });
        co_await std::move(bodyDone);
        // A time-out is logged but does not cancel, so the player still gets into the scene, only
        // without the body.
        if (!*reported)
            platform::Debug::LogError(bodyState->GetTimeOutError());
    }

    LoadingScreen::IncreaseLoadingStep();
    platform::Debug::Log(
        platform::Format("Scene {0} is listed without player: {1}", sceneName, withoutPlayer));
    // Compares addresses, so only the loading bootstrap places a survivor. When the start-up
    // itself runs this routine the block is skipped and the player remains data only.
    if (&initBootstrap == LoadingInitBootstrap::Instance()) {
        initBootstrap.BeginState("Instantiate Player");
        SaveGameManager* save = SaveGameManager::Instance();
        // The save manager's record comes first, then the one the start-up made for a game without
        // a manager. With neither there is nothing to build the survivor from, and the loading is
        // cancelled.
        SerializableGameData* record =
            save != nullptr ? &save->SerializableGameData()
                            : (gameInit != nullptr ? gameInit->m_fallbackRecord.get() : nullptr);
        if (record == nullptr) {
            initBootstrap.CancelInitBootstrap(
                "[ERROR] There is no save record to place the player");
            co_return;
        }
        // Shared: the callback may come after this routine was stopped.
        struct Outcome {
            bool done = false;
            bool failed = false;
            ErrorRegistry errors;
        };
        auto outcome = std::make_shared<Outcome>();
        PlayerInitBootstrap::CreateMainLocalPlayer(
            *record, PlayerInitBootstrap::InitMode::OnlySurvivorInstantiation,
            [outcome](bool success, InitBootstrap* bootstrap) {
                outcome->done = true;
                outcome->failed = !success;
                // The errors are copied out during the callback, so the code after the wait does
                // not need the player's bootstrap to be still alive.
                if (bootstrap != nullptr)
                    outcome->errors.Merge(bootstrap->InitErrors());
            });
        auto created = platform::WaitUntil::Owning([outcome] { return outcome->done; });
        co_await std::move(created);
        if (outcome->failed) {
            // Guarantees a reason: a failure reported without errors would otherwise cancel the
            // loading with an empty registry.
            if (!outcome->errors.HasErrors())
                outcome->errors.AddError(0, "[ERROR] The player's survivor could not be created");
            initBootstrap.CancelInitBootstrap(outcome->errors);
            co_return;
        }
    }

    LoadingScreen::IncreaseLoadingStep();
    CreateMatchInitBootstrap* matchCreation = nullptr;
    if (CreateMatchInitBootstrap::CreateSeamlessMatchIfNeeded(matchCreation)) {
        const auto matchState = initBootstrap.BeginState(
            "Create Match Automatically because of Party", CreateMatchInitBootstrap::TIME_OUT);
        // The level goes on after the wait even while the creation still runs.
        const platform::Ref<CreateMatchInitBootstrap> creation = matchCreation;
        // Ends at the first of three events: the creation stops running, its object is destroyed,
        // or the state's time is up. Errors found afterwards only produce a warning, since the
        // level can be played without the match.
        while (creation && creation->IsRunning() && !matchState->TimeOut())
            co_await platform::NextFrame{};
        if (creation && creation->InitErrors().HasErrors())
            platform::Debug::LogWarning(
                "[WARNING] Error creating a match automatically. The level will load as usual.");
        matchState->Finish();
    }
    if (WorldMapController::Instance() != nullptr) {
        if (GameController* controller = GameController::Instance()) {
            BaseSequence* worldMapState = nullptr;
            controller->GenericStateChange(std::make_shared<WorldMapSequenceParam>(), false,
                                           worldMapState);
        }
    }

    LoadingScreen::IncreaseLoadingStep();
    const auto customState = initBootstrap.BeginState("Custom Scene Behaviour");
    // The list is taken over before any behaviour starts. One that registers another during its
    // StartInit thus adds to the static list for the next scene set-up, without disturbing this
    // loop. The clear is needed because a moved-from vector is not guaranteed to be empty.
    const std::vector<platform::Ref<InitBootstrap>> custom = std::move(s_customSceneBehaviour);
    s_customSceneBehaviour.clear();
    for (const platform::Ref<InitBootstrap>& behaviour : custom) {
        // Started but not awaited: the state below finishes even if a behaviour is still running.
        // References whose object has been destroyed are skipped.
        if (behaviour)
            behaviour->StartInit(nullptr);
    }
    if (CameraManager::IsAvailable())
        CameraManager::Instance()->Init();

    if (gameInitContext == GameInitContext::Loading) {
        DoPlayerLevelChangeOperations();
    } else {
        std::string missionId;
        int levelIndex = 0;
        if (RunningLevel(missionId, levelIndex)) {
            // Written only when no value exists yet. The index is the last character of the
            // mission id if that is a digit, so an id ending in "7" gives 7 and one ending in "12"
            // gives 2. Without a last played mission or a final digit it is -1.
            if (!platform::PlayerPrefs::HasKey(LAST_PLAYED_LEVEL_INDEX_KEY)) {
                int index = -1;
                SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
                if (player != nullptr && !player->UserMissions().LastPlayedMissionId().empty() &&
                    !missionId.empty() && missionId.back() >= '0' && missionId.back() <= '9')
                    index = missionId.back() - '0';
                platform::PlayerPrefs::SetInt(LAST_PLAYED_LEVEL_INDEX_KEY, index);
            }
        } else if (CityBootstrapActive()) {
            // Unlike the level case, this replaces a value that is already stored.
            platform::PlayerPrefs::SetInt(LAST_PLAYED_LEVEL_INDEX_KEY, 0);
        }
    }
    customState->Finish();
}

// Queues a behaviour for the next SceneAndPlayerInit, which starts it once and drops it. Null and
// repeated registrations are ignored, so no behaviour is started twice in one pass.
void GameInitBootstrap::AddCustomSceneBehaviour(InitBootstrap* customSceneBehaviour) {
    if (customSceneBehaviour == nullptr)
        return;
    for (const platform::Ref<InitBootstrap>& registered : s_customSceneBehaviour) {
        if (registered.Get() == customSceneBehaviour)
            return;
    }
    s_customSceneBehaviour.emplace_back(customSceneBehaviour);
}

void GameInitBootstrap::DoPlayerLevelChangeOperations() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    UserMissionsData& missions = player->UserMissions();
    std::string missionId;
    int levelIndex = 0;
    const bool inLevel = RunningLevel(missionId, levelIndex);
    // A running level takes precedence, so the two flags are never both true. Both can be false,
    // in a scene that is neither.
    const bool inCity = !inLevel && CityBootstrapActive();
    const bool hasLastMission = !missions.LastPlayedMissionId().empty();
    // Loading the recorded level again keeps the campaign data: with "M1" and index 2 on record,
    // "M1" at 2 changes nothing, while "M1" at 3 or another mission clears it. The city always
    // clears. In any other scene a recorded mission is kept.
    const bool clear = !hasLastMission ||
                       (inLevel && (missions.LastPlayedMissionId() != missionId ||
                                    missions.LastPlayedLevelIndex() != levelIndex)) ||
                       inCity;
    if (!clear)
        return;
    const bool ftueCompleted = player->IsFtueCompleted();
    if (inLevel) {
        // Clear first, then record: the new level becomes the last played one only after the old
        // campaign data has been dealt with, and the next loading compares against it.
        missions.ClearAllCampaignMissions(missionId, levelIndex);
        missions.SetLastMissionData(missionId, levelIndex, ftueCompleted);
        return;
    }
    // In the city only the stored connection index stays: the record
    // forgets the last mission right after.
    if (inCity)
        missions.SetLastMissionData(CITY_MISSION_ID, 0, ftueCompleted);
    // Outside a level there is no mission to name, so an empty id and -1 are passed. Besides the
    // city, this is reached from other scenes when no last mission was on record.
    missions.ClearAllCampaignMissions("", -1);
    missions.ResetLastMissionData();
}

}  // namespace game
