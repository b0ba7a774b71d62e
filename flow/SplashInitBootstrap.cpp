/*
 * Carries the start-up from the splash art to the first playable scene in one coroutine. Start
 * enters the base class's initialisation, StartInitRoutine makes the object outlive its scene and
 * launches LoadingProcess, and that process then polls once a frame for each thing it needs next.
 * The order matters: the partial loading begins before the game initialisation is awaited, and the
 * player's tutorial flags are read last, as they choose the scene. A failed initialisation ends
 * the process without continuing the loading, and the object then stays alive.
 */
#include "flow/SplashInitBootstrap.h"

#include <cstdio>
#include <string>

#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/GameVersion.h"
#include "flow/IPartialSceneLoader.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsService.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(SplashInitBootstrap);

namespace {

// The key's presence decides, not its value: a stored empty text is returned as it is. The caller
// builds the fallback in either case, and nothing is written back.
std::string StoredOr(const char* key, const std::string& fallback) {
    return platform::PlayerPrefs::HasKey(key) ? platform::PlayerPrefs::GetString(key) : fallback;
}

std::string TodayText() {
    const platform::DateTime now = platform::Clock::Now();
    // Month and day are padded with zeros, so the 7th of March 2024 gives "2024-03-07": ten
    // characters and the terminator, which fit in 16.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.Year(), now.Month(), now.Day());
    return text;
}

// Graphics memory in megabytes, graphics device, graphics API, processor and
// device model. A headless run has no graphics device and its platform does
// not name the processor.
std::string DeviceInfoText() {
    // Five fields joined by underscores; on a device model "Phone" the result is
    // "0_None_Null_Unknown_Phone".
    return "0_None_Null_Unknown_" + platform::DeviceInfo::deviceModel();
}

}  // namespace

void SplashInitBootstrap::TrackUserProperties() {
    AnalyticsService::SetUserProperty(USER_PROPERTY_INSTALL_DATE,
                                      StoredOr(USER_PROPERTY_INSTALL_DATE, TodayText()));
    AnalyticsService::SetUserProperty(USER_PROPERTY_USER_DEVICE_INFO,
                                      StoredOr(USER_PROPERTY_USER_DEVICE_INFO, DeviceInfoText()));
    AnalyticsService::SetUserProperty(
        USER_PROPERTY_VERSION_INSTALL,
        StoredOr(USER_PROPERTY_VERSION_INSTALL, GameVersion::GetGameVersion()));
}

SplashInitBootstrap::Continuation SplashInitBootstrap::ChooseContinuation(
    bool ftueCompleted, bool firstFtueSceneCompleted) {
    Continuation continuation;
    continuation.sceneName = CITY_SCENE;
    // Both flags have to be false. A player who finished the first tutorial scene but not the
    // tutorial (false, true) already goes to the city.
    if (!ftueCompleted && !firstFtueSceneCompleted) {
        continuation.sceneName = FTUE_SCENE;
        continuation.data = std::make_unique<GenericDataContainer>(
            LevelInitBootstrap::PrepareDataForLoadingWithoutMission());
        continuation.applyDeviceLanguage = true;
    }
    return continuation;
}

// Keeps the screen's whole object rather than the component, because LoadingProcess destroys the
// object. Null clears the reference.
void SplashInitBootstrap::SetSplashFirstTimeScreen(LoadingScreen* screen) {
    m_splashFirstTimeScreen = screen != nullptr ? screen->gameObject() : nullptr;
}

void SplashInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    // Just the texts are stored here; Awake turns the two paths into objects below this one.
    reader.Optional("m_splashScreenCanvas", m_splashScreenCanvasPath);
    reader.Optional("m_splashScreenLoadingPrefab", m_splashScreenLoadingPrefab);
    reader.Optional("splashFirstTimeScreen", m_splashFirstTimeScreenPath);
}

void SplashInitBootstrap::Awake() {
    InitBootstrap::Awake();
    // An empty path, or one that finds nothing, leaves a canvas given through the setter in place.
    if (!m_splashScreenCanvasPath.empty()) {
        if (platform::Transform* t = transform()->Find(m_splashScreenCanvasPath))
            m_splashScreenCanvas = t->gameObject();
        else
            platform::Debug::LogError("[ERROR] Splash: no m_splashScreenCanvas at '" +
                                      m_splashScreenCanvasPath + "'");
    }
    if (!m_splashFirstTimeScreenPath.empty()) {
        platform::Transform* t = transform()->Find(m_splashFirstTimeScreenPath);
        // The object has to carry a LoadingScreen as well; one without it is reported the same way
        // as a missing object.
        LoadingScreen* screen =
            t != nullptr ? t->gameObject()->GetComponent<LoadingScreen>() : nullptr;
        if (screen != nullptr)
            SetSplashFirstTimeScreen(screen);
        else
            platform::Debug::LogError("[ERROR] Splash: no splashFirstTimeScreen at '" +
                                      m_splashFirstTimeScreenPath + "'");
    }
}

void SplashInitBootstrap::Start() {
    StartInit(nullptr);
}

void SplashInitBootstrap::StartFirstTime() {
    if (m_splashScreenCanvas)
        m_splashScreenCanvas->SetActive(true);
    // Two processes side by side would each start a partial loading and each continue it, so the
    // running one is stopped first.
    if (m_loadingProcess)
        StopCoroutine(m_loadingProcess);
    m_loadingProcess = StartCoroutine(LoadingProcess());
}

platform::Routine SplashInitBootstrap::StartInitRoutine() {
    // The partial loading tears the first scene down; without this the object would go with it,
    // and the coroutine that has to continue the loading too.
    platform::GameObject::DontDestroyOnLoad(gameObject());
    // Runs as a coroutine of its own, kept in the field so that StartFirstTime can stop it. This
    // routine ends a frame later without waiting for it.
    m_loadingProcess = StartCoroutine(LoadingProcess());
    co_await platform::NextFrame{};
}

void SplashInitBootstrap::DestroySplashScreenCanvas() {
    if (m_splashScreenCanvas)
        platform::Object::Destroy(m_splashScreenCanvas.Get());
    // LoadingProcess calls this twice; with the reference cleared at once, the second call finds
    // nothing to destroy.
    m_splashScreenCanvas.Reset();
}

platform::Routine SplashInitBootstrap::LoadingProcess() {
    platform::Debug::Log("[SPLASH] Creating the splash loading screen");
    LoadingScreen* loadingScreen = nullptr;
    platform::GameObject* screenObject = nullptr;
    // When the template can't be created both pointers stay null: the UI gets no screen to
    // prepare, the loader is handed null, and the loading still goes ahead.
    if (auto tmpl = platform::ObjectTemplate::Load(m_splashScreenLoadingPrefab))
        screenObject = tmpl->Instantiate();
    if (screenObject != nullptr)
        loadingScreen = screenObject->GetComponent<LoadingScreen>();
    else
        platform::Debug::LogError("[ERROR] The splash loading screen '" +
                                  m_splashScreenLoadingPrefab +
                                  "' could not be created; the default screen shows.");
    co_await platform::NextFrame{};
    while (!GameUI::IsAvailable())
        co_await platform::NextFrame{};

    // The loader may come up after the splash; waiting keeps the start from
    // calling into nothing.
    while (IPartialSceneLoader::Instance() == nullptr)
        co_await platform::NextFrame{};
    platform::Debug::Log("[SPLASH] Starting the partial loading");
    if (screenObject != nullptr)
        GameUI::Instance()->PrepareCustomLoadingScreen(screenObject);
    // The screen applies to the next loading, so it has to be set before that loading starts.
    IPartialSceneLoader::Instance()->SetCustomLoadingScreenForNextLoading(loadingScreen);
    IPartialSceneLoader::Instance()->StartPartialLoading();
    if (m_splashFirstTimeScreen)
        platform::Object::Destroy(m_splashFirstTimeScreen.Get());
    DestroySplashScreenCanvas();

    // The instance is looked up again on every pass, as the loader may be gone after a frame's
    // wait.
    while (IPartialSceneLoader::Instance() == nullptr ||
           !IPartialSceneLoader::Instance()->WaitingToContinuePartialLoading())
        co_await platform::NextFrame{};
    // Takes away a canvas that was set during the wait; otherwise the reference is already empty.
    DestroySplashScreenCanvas();

    platform::Debug::Log("[SPLASH] Waiting for the game initialisation");
    // A cancelled initialisation counts as finished too, so the errors are checked after the loop.
    while (GameInitBootstrap::Instance() == nullptr ||
           !GameInitBootstrap::Instance()->HasFinished())
        co_await platform::NextFrame{};
    if (GameInitBootstrap::Instance()->InitErrors().HasErrors()) {
        platform::Debug::LogError(
            "[ERROR] The game initialisation failed; the splash does not continue the loading.");
        co_return;
    }

    // Mode 0 is taken as not known yet, so the wait goes on until the controller reports another
    // value.
    while (GameController::Instance() == nullptr || GameController::Instance()->DevMode() == 0)
        co_await platform::NextFrame{};
    TrackUserProperties();
    // A missing key reads as 0. The landmark is sent once, then the key is set to 1 and saved at
    // once, so that a quit soon after does not send it again.
    if (platform::PlayerPrefs::GetInt(START_LOADING_SCREEN_KEY, 0) == 0) {
        FtueLandmark::Track(1, START_LOADING_SCREEN_KEY);
        platform::PlayerPrefs::SetInt(START_LOADING_SCREEN_KEY, 1);
        platform::PlayerPrefs::Save();
    }

    while (SurvivorPlayer::MainLocalPlayer() == nullptr)
        co_await platform::NextFrame{};
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Continuation continuation =
        ChooseContinuation(player->IsFtueCompleted(), player->IsFirstFtueSceneCompleted());
    // The language is set before the loading continues, so the tutorial level comes up in it.
    // Without a localization manager the step is skipped.
    if (continuation.applyDeviceLanguage) {
        if (LocalizationManager* localization = LocalizationManager::Instance())
            localization->SetSystemLanguage();
    }

    while (IPartialSceneLoader::Instance() == nullptr)
        co_await platform::NextFrame{};
    platform::Debug::Log("[SPLASH] Continuing the loading with " + continuation.sceneName);
    // The loader gets a plain pointer; the container belongs to the local continuation, which
    // keeps it alive during this call.
    IPartialSceneLoader::Instance()->ContinuePartialLoading(continuation.sceneName,
                                                            continuation.data.get());
    // The bootstrap is marked finished before its own object is destroyed.
    FinishInitBootstrap();
    platform::Object::Destroy(gameObject());
}

}  // namespace game
