#include "flow/LoadingInitBootstrap.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "camera_hud/MiniMap.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/PoolManager.h"
#include "creatures/HearingController.h"
#include "creatures/VisualController.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/SceneInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "presentation/world/TerrainSkinSO.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/performance/FPSDisplay.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {

REGISTER_COMPONENT(LoadingInitBootstrap);

namespace {

// Targets that come up without the loading screen fading in first.
bool SkipsFadeIn(std::string_view sceneName) {
    return sceneName == LoadingInitBootstrap::FTUE_SCENE ||
           sceneName == LoadingInitBootstrap::SPLASH_SCENE ||
           sceneName == LoadingInitBootstrap::BENCHMARK_SCENE;
}

// Loads the scene over the next frames, replacing the loaded ones; false when
// it is missing or broken.
platform::Routine LoadSceneReplacing(std::string sceneName, std::shared_ptr<bool> loaded) {
    std::shared_ptr<platform::AsyncOperation> load =
        platform::SceneManager::LoadSceneAsync(sceneName);
    if (!load)
        co_return;
    auto done = platform::WaitUntil::Owning([load] { return load->isDone(); });
    co_await std::move(done);
    *loaded = load->succeeded();
}

// The mission a load enters, or null when the data names none.
const MissionConfig* MissionOfData(const GenericDataContainer* dataContainer) {
    const MissionConfig* missionConfig = nullptr;
    if (!LevelInitBootstrap::GetContextFromLoadingData(dataContainer, missionConfig))
        return nullptr;
    return missionConfig;
}

}  // namespace

void LoadingInitBootstrap::Awake() {
    if (s_instance && s_instance != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    IPartialSceneLoader::SetInstance(this);
    platform::GameObject::DontDestroyOnLoad(gameObject());
}

void LoadingInitBootstrap::OnDestroy() {
    InitBootstrapRecycle(false);
    if (s_instance == this) {
        s_instance.Reset();
        IPartialSceneLoader::SetInstance(nullptr);
    }
}

void LoadingInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    reader.Optional("m_splashScreenFirstTimePrefab", m_splashScreenFirstTimePrefab);
}

bool LoadingInitBootstrap::CheckValidSceneName(std::string_view sceneName) {
    if (sceneName.empty()) {
        platform::Debug::LogError("[ERROR] Empty or null scene name");
        return false;
    }
    const int count = platform::SceneManager::sceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = platform::SceneManager::GetScenePathByBuildIndex(i);
        if (path.stem().string() == sceneName)
            return true;
    }
    platform::Debug::LogError("Scene " + std::string(sceneName) +
                              " not added in the build settings. It can't be loaded");
    return false;
}

QualityEnum LoadingInitBootstrap::QualityForAverageFrameRate(float averageFrameRate) {
    if (averageFrameRate > 40.0f)
        return QualityEnum::Ultra;
    if (averageFrameRate > 25.0f)
        return QualityEnum::High;
    if (averageFrameRate > 15.0f)
        return QualityEnum::Medium;
    return QualityEnum::VeryLow;
}

const GenericDataContainer& LoadingInitBootstrap::SceneData() const {
    static const GenericDataContainer kNone;
    return m_loadingDataContainer ? *m_loadingDataContainer : kNone;
}

LoadingScreen* LoadingInitBootstrap::CurrentLoadingScreen() const {
    return m_loadingScreen.Get();
}

void LoadingInitBootstrap::StartInit(InitCallback callback) {
    // A start inside the framework's start would lose track of its routine.
    m_starting = true;
    InitBootstrap::StartInit(std::move(callback));
    m_starting = false;
    if (m_fallbackPending) {
        m_fallbackPending = false;
        StartFallbackLoading();
    }
}

void LoadingInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    ++m_runId;
    m_nextSceneName.clear();
    m_loadingDataContainer.reset();
    m_loadingScreen.Reset();
    m_isPartialLoading = false;
    m_waitingToContinue = false;
    m_continueLoading = false;
}

bool LoadingInitBootstrap::LoadScene(std::string_view sceneName,
                                     const GenericDataContainer* dataContainer) {
    return StartLoading(sceneName, dataContainer, false);
}

bool LoadingInitBootstrap::StartLoading(std::string_view sceneName,
                                        const GenericDataContainer* dataContainer,
                                        bool isFallback) {
    if (IsRunning()) {
        platform::Debug::LogError("Can start a loading when another one is already active");
        return false;
    }
    if (!CheckValidSceneName(sceneName))
        return false;
    // Copied first: the data may be the fallback's own, which the recycle keeps.
    std::unique_ptr<GenericDataContainer> data;
    if (dataContainer != nullptr) {
        data = std::make_unique<GenericDataContainer>();
        data->CopyFrom(*dataContainer);
    }
    InitBootstrapRecycle(false);
    m_nextSceneName = sceneName;
    m_loadingDataContainer = std::move(data);
    m_isFallbackLoading = isFallback;
    m_stoppedOnErrors = false;
    StartInit(nullptr);
    return true;
}

void LoadingInitBootstrap::StartPartialLoading() {
    if (IsRunning()) {
        platform::Debug::LogError(
            "Can't start a partial loading when another one is already active. You have to "
            "continue the current partial loading");
        return;
    }
    InitBootstrapRecycle(false);
    m_isPartialLoading = true;
    m_isFallbackLoading = false;
    m_stoppedOnErrors = false;
    StartInit(nullptr);
    platform::Debug::Log("start partial loading");
}

void LoadingInitBootstrap::ContinuePartialLoading(std::string_view sceneName,
                                                  const GenericDataContainer* dataContainer) {
    if (!IsRunning()) {
        platform::Debug::LogError("[ERROR] No active loading is running");
        return;
    }
    if (!m_isPartialLoading) {
        platform::Debug::LogError(
            "[ERROR] Can't continue a loading that hasn't started as a partial loading.");
        return;
    }
    if (!m_waitingToContinue) {
        platform::Debug::LogError(
            "[ERROR] Can't continue the loading because it isn't ready to be continued yet. You "
            "have to wait until WaitingToContinuePartialLoading:true");
        return;
    }
    if (!CheckValidSceneName(sceneName))
        return;
    m_nextSceneName = sceneName;
    if (dataContainer != nullptr) {
        m_loadingDataContainer = std::make_unique<GenericDataContainer>();
        m_loadingDataContainer->CopyFrom(*dataContainer);
    } else {
        m_loadingDataContainer.reset();
    }
    m_continueLoading = true;
    if (LoadingScreen* screen = m_loadingScreen.Get())
        screen->SetSceneInfo(m_nextSceneName, MissionOfData(m_loadingDataContainer.get()), false);
}

void LoadingInitBootstrap::SetCustomLoadingScreenForNextLoading(
    LoadingScreen* customLoadingScreen) {
    m_customLoadingScreenForNextLoading = customLoadingScreen;
}

void LoadingInitBootstrap::FinishInitBootstrap() {
    const bool firstFinish = !HasFinished();
    InitBootstrap::FinishInitBootstrap();
    if (!firstFinish)
        return;
    if (m_initErrors.HasErrors()) {
        if (m_starting)
            m_fallbackPending = true;
        else
            StartFallbackLoading();
        return;
    }
    OnlinePlayerStatusController::GenerateMainPlayerStatus();
}

bool LoadingInitBootstrap::FallbackLoadingWhenErrors() {
    if (IsRunning()) {
        // With errors the finish starts the fallback (or stops) by itself.
        FinishInitBootstrap();
        if (IsRunning() || m_stoppedOnErrors || m_fallbackPending)
            return true;
    }
    StartFallbackLoading();
    return true;
}

void LoadingInitBootstrap::StartFallbackLoading() {
    platform::Debug::Log("Loading with errors");
    // A loader switched off (the app tearing down) cannot load anything.
    if (!isActiveAndEnabled())
        return;
    // A fallback that fails would fall back to itself again and again.
    if (m_isFallbackLoading && m_initErrors.HasErrors()) {
        StopOnErrors();
        return;
    }
    if (!StartLoading(m_fallbackSceneName, m_fallbackDataContainer.get(), true))
        StopOnErrors();
}

void LoadingInitBootstrap::StopOnErrors() {
    m_stoppedOnErrors = true;
    platform::Debug::LogError("[ERROR] The fallback loading of " + m_fallbackSceneName +
                              " failed as well. Nothing more is loaded.");
    Window* window = nullptr;
    WindowDirectory::OpenInfoWindow(WindowOpenModes::Overlay,
                                    GameInitBootstrap::START_UP_ERROR_TITLE,
                                    GameInitBootstrap::START_UP_ERROR_MSG, true, window);
}

void LoadingInitBootstrap::RecycleCurrentScene() {
    if (SceneInitBootstrap* scene = SceneInitBootstrap::Instance())
        scene->InitBootstrapRecycle(false);
    // A copy: a recycled entity may leave the registry.
    const std::vector<platform::Ref<ServerEntity>> entities = ServerEntities::GetAllEntities();
    const int count = static_cast<int>(entities.size());
    for (int i = count - 1; i >= 0; --i) {
        ServerEntity* entity = entities[static_cast<size_t>(i)].Get();
        if (entity == nullptr || entity->gameObject() == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Emergency exception catch in LoadingInitBoostrap.RecycleCurrentScene {0} "
                "entityIdx:{1} count: {2}",
                "the entity was destroyed", i, count));
            continue;
        }
        for (InitBootstrap* bootstrap : entity->gameObject()->GetComponents<InitBootstrap>())
            bootstrap->InitBootstrapRecycle(false);
    }
    ServerEntities::ResetAll();
    if (VisualController* vision = VisualController::Instance())
        vision->ClearAllTargets();
    if (HearingController* hearing = HearingController::Instance())
        hearing->ClearAllListeners();
    if (MiniMap* miniMap = MiniMap::Instance())
        miniMap->ClearAllEntities();
}

platform::Routine LoadingInitBootstrap::StartInitRoutine() {
    const uint64_t run = ++m_runId;
    // A run started with StartInit alone names its target beforehand.
    if (!m_isPartialLoading && !platform::SceneManager::SceneExists(m_nextSceneName)) {
        CancelInitBootstrap("[ERROR] The scene " + m_nextSceneName + " can't be loaded");
        co_return;
    }

    BeginState("Waiting For Game Init");
    while (GameInitBootstrap::Instance() != nullptr &&
           !GameInitBootstrap::Instance()->HasFinished())
        co_await platform::NextFrame{};
    if (Stale(run))
        co_return;

    if (m_fallbackSceneName.empty())
        m_fallbackSceneName = platform::SceneManager::GetActiveScene().name();
    // The squad sees the player travelling.
    OnlinePlayerStatusController::GenerateMainPlayerStatus();
    WindowManager::CloseAllWindows();
    LoadingScreen::AddLoadingSteps(LOADING_STEPS);

    BeginState("Loading Background On");
    GameUI* ui = GameUI::IsAvailable() ? GameUI::Instance() : nullptr;
    LoadingScreen* screen = nullptr;
    if (LoadingScreen* custom = m_customLoadingScreenForNextLoading.Get()) {
        screen = custom;
        if (ui != nullptr)
            ui->PrepareCustomLoadingScreen(custom->gameObject());
        m_customLoadingScreenForNextLoading.Reset();
    } else if (ui != nullptr && ui->GetLoadingScreen() != nullptr) {
        screen = ui->GetLoadingScreen()->GetComponent<LoadingScreen>();
        if (screen != nullptr) {
            if (m_isPartialLoading)
                screen->SetSceneInfo(std::string(), nullptr, true);
            else
                screen->SetSceneInfo(m_nextSceneName, MissionOfData(m_loadingDataContainer.get()),
                                     false);
        }
    }
    m_loadingScreen = screen;
    if (screen != nullptr && !SkipsFadeIn(m_nextSceneName)) {
        co_await platform::WaitForSeconds(screen->Toggle(true));
        if (Stale(run))
            co_return;
    }

    LoadingScreen::IncreaseLoadingStep();
    if (ui != nullptr && GameUI::IsAvailable())
        ui->ToggleGameOver(false);
    // A match is played in the level it was made for: the player who leaves
    // that level for another scene (the world map, the city, another level)
    // leaves the match too, before the level goes, so that nothing of the
    // match reaches a scene that has no part in it. A reload of the same
    // level stays; a join has left its old match before its partial loading.
    if (!m_isPartialLoading && NakamaSessionManager::IsOnlineMatch() &&
        m_nextSceneName != platform::SceneManager::GetActiveScene().name()) {
        const auto leaveState = BeginState("Leave Current Match", MATCH_LEAVE_TIME_OUT);
        auto left = std::make_shared<bool>(false);
        NakamaSessionManager::Instance()->LeaveMatch([left](bool) { *left = true; });
        while (!*left && !leaveState->TimeOut())
            co_await platform::NextFrame{};
        if (Stale(run))
            co_return;
        if (!*left)
            platform::Debug::LogWarning("[WARNING] " + leaveState->GetTimeOutError());
        leaveState->Finish();
    }
    BeginState("Recycle Current Scene");
    RecycleCurrentScene();
    co_await platform::NextFrame{};
    if (Stale(run))
        co_return;

    if (PoolManager* pools = PoolManager::Instance())
        pools->PrepareForLoading();
    LoadingScreen::IncreaseLoadingStep();
    BeginState("Load Empty Scene");
    {
        auto loaded = std::make_shared<bool>(false);
        co_await LoadSceneReplacing(EMPTY_SCENE, loaded);
        if (Stale(run))
            co_return;
        if (!*loaded) {
            CancelInitBootstrap(std::string("[ERROR] The scene ") + EMPTY_SCENE +
                                " failed to load");
            co_return;
        }
    }

    TerrainSkinSO::CleanSkinData();
    LoadingScreen::IncreaseLoadingStep();
    if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
        particles->CleanUp();
    // The headless engine holds no asset that outlives its scene, so there
    // is nothing to unload here.
    BeginState("Unload Unused Assets");

    LoadingScreen::IncreaseLoadingStep();
    if (m_isPartialLoading) {
        BeginState("Waiting because of partial loading");
        m_continueLoading = false;
        m_waitingToContinue = true;
        while (!m_continueLoading)
            co_await platform::NextFrame{};
        if (Stale(run))
            co_return;
    }

    LoadingScreen::IncreaseLoadingStep();
    // The headless engine draws nothing.
    platform::Debug::Log("API Graphics: None");
    BeginState("Load New Scene: " + m_nextSceneName);
    co_await platform::NextFrame{};
    if (Stale(run))
        co_return;
    {
        auto loaded = std::make_shared<bool>(false);
        co_await LoadSceneReplacing(m_nextSceneName, loaded);
        if (Stale(run))
            co_return;
        if (!*loaded) {
            CancelInitBootstrap("[ERROR] The scene " + m_nextSceneName + " failed to load");
            co_return;
        }
    }
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    if (Stale(run))
        co_return;

    LoadingScreen::IncreaseLoadingStep();
    if (CameraManager::IsAvailable())
        CameraManager::Instance()->Init();
    platform::Debug::Log("scene and player init loading init bootstrap");
    BeginState("Scene And Player Init");
    co_await GameInitBootstrap::SceneAndPlayerInit(*this, GameInitContext::Loading,
                                                   m_loadingDataContainer.get());
    // Its failure cancelled this run, and the fallback may already run.
    if (Stale(run))
        co_return;

    LoadingScreen::IncreaseLoadingStep();
    if (m_initErrors.HasErrors()) {
        FinishInitBootstrap();
        co_return;
    }
    m_fallbackSceneName = platform::SceneManager::GetActiveScene().name();
    m_fallbackDataContainer.reset();
    if (m_loadingDataContainer) {
        m_fallbackDataContainer = std::make_unique<GenericDataContainer>();
        m_fallbackDataContainer->CopyFrom(*m_loadingDataContainer);
    }

    if (!platform::PlayerPrefs::HasKey(LoadingScreen::FIRST_TIME_KEY)) {
        co_await FirstRunRoutine(run);
        if (Stale(run))
            co_return;
    }

    BeginState("Loading Background Off");
    if (LoadingScreen* shown = m_loadingScreen.Get()) {
        co_await platform::WaitForSeconds(shown->Toggle(false));
        if (Stale(run))
            co_return;
    }
    FinishInitBootstrap();
}

platform::Routine LoadingInitBootstrap::FirstRunRoutine(uint64_t run) {
    platform::Time::SetTimeScale(0.0f);
    platform::GameObject* firstTimeScreen = nullptr;
    if (!m_splashScreenFirstTimePrefab.empty()) {
        if (auto tmpl = platform::ObjectTemplate::Load(m_splashScreenFirstTimePrefab))
            firstTimeScreen = tmpl->Instantiate();
    }
    if (firstTimeScreen != nullptr && GameUI::IsAvailable())
        GameUI::Instance()->PrepareCustomLoadingScreen(firstTimeScreen);
    if (LoadingScreen* shown = m_loadingScreen.Get()) {
        // The game UI's own screen serves every later loading: only a
        // custom one goes.
        if (shown->IsCustomLoadingScreen() ||
            (GameUI::IsAvailable() &&
             GameUI::Instance()->GetLoadingScreen() != shown->gameObject()))
            platform::Object::Destroy(shown->gameObject());
        else
            shown->gameObject()->SetActive(false);
        m_loadingScreen.Reset();
    }
    if (platform::PlayerPrefs::GetInt(SHOW_FIRST_TIME_SCREEN_KEY, 0) == 0) {
        FtueLandmark::Track(2, "ShowFirstTimeScreen");
        if (FPSDisplay* fps = FPSDisplay::Instance())
            fps->SendFPSInfo("1_2", false);
        platform::PlayerPrefs::SetInt(SHOW_FIRST_TIME_SCREEN_KEY, 1);
        platform::PlayerPrefs::Save();
    }
    if (firstTimeScreen != nullptr) {
        while (!platform::PlayerPrefs::HasKey(LoadingScreen::FIRST_TIME_KEY))
            co_await platform::NextFrame{};
        if (Stale(run))
            co_return;
    } else {
        if (m_splashScreenFirstTimePrefab.empty()) {
            // A headless run has nobody to press start: it is set up without one.
            platform::Debug::Log(
                "No first-time screen is set up; the first run goes on without it.");
        } else {
            platform::Debug::LogError("[ERROR] The first-time screen '" +
                                      m_splashScreenFirstTimePrefab +
                                      "' could not be created; the first run goes on without it.");
        }
        // Nobody could press start on a screen that is not there, so the
        // first run stores the key itself: otherwise every later loading of
        // this device would pause the game, measure the frame rate and send
        // the first run's analytics again.
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
    }

    co_await PerformanceCoroutine(BENCHMARK_SECONDS);
    if (Stale(run))
        co_return;

    platform::Time::SetTimeScale(1.0f);
    if (!platform::PlayerPrefs::HasKey(UNLOCK_FTUE_LEVEL_KEY)) {
        MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics("ftue");
        platform::PlayerPrefs::SetInt(UNLOCK_FTUE_LEVEL_KEY, 1);
    }
    LevelStart::Track("ftue", "-1", -1);
    platform::PlayerPrefs::SetString(LEVEL_START_TIME_KEY, platform::Clock::UtcNow().ToString());
    if (platform::PlayerPrefs::GetInt(START_FTUE_CINEMATIC_KEY, 0) == 0) {
        FtueLandmark::Track(3, "StartFTUECinematic");
        if (FPSDisplay* fps = FPSDisplay::Instance())
            fps->SendFPSInfo("2_3", false);
        platform::PlayerPrefs::SetInt(START_FTUE_CINEMATIC_KEY, 1);
    }
    platform::PlayerPrefs::Save();
}

platform::Routine LoadingInitBootstrap::PerformanceCoroutine(float timer) {
    const GameController* controller = GameController::Instance();
    if (controller != nullptr && controller->LowVulkanVersion()) {
        QualityController::LoadCustomSettings(QualityEnum::VeryLow);
        m_benchmarked = true;
        co_return;
    }
    platform::Debug::Log("Benchmark start");
    float remaining = timer;
    float sum = 0.0f;
    int count = 0;
    while (remaining > 0.0f) {
        const float duration = platform::Time::unscaledDeltaTime();
        // A frame that took no time has no rate to measure.
        if (duration > 0.0f) {
            sum += std::min(1.0f / duration, BENCHMARK_MAX_FPS);
            ++count;
            remaining -= duration;
        }
        co_await platform::NextFrame{};
    }
    const float average = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    platform::Debug::Log("Benchmark end");
    platform::Debug::Log(platform::Format("Benchmark average frame rate: {0}", average));
    QualityController::LoadCustomSettings(QualityForAverageFrameRate(average));
    m_benchmarked = true;
}

}  // namespace game
