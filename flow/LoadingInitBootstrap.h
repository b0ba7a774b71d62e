// The only way the game changes scene: it hides the game behind a loading
// screen, tears the current scene down, passes through the scene "Empty" so
// that two scenes' content is never held at once, loads the target and runs
// the scene-and-player initialisation with the data of the load. A loading
// that fails falls back once to the last scene that loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/GenericDataContainer.h"
#include "flow/IPartialSceneLoader.h"
#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"

namespace game {

class LoadingScreen;

class LoadingInitBootstrap : public InitBootstrap, public IPartialSceneLoader {
public:
    static constexpr const char* EMPTY_SCENE = "Empty";
    static constexpr const char* FTUE_SCENE = "FTUE Level";
    static constexpr const char* SPLASH_SCENE = "Splash";
    static constexpr const char* BENCHMARK_SCENE = "Benchmark";
    // The progress steps a loading announces on the loading screen.
    static constexpr int LOADING_STEPS = 7;
    // Unscaled seconds of the first run's frame-rate measurement.
    static constexpr float BENCHMARK_SECONDS = 1.0f;
    // How long leaving the match of the level left may take.
    static constexpr float MATCH_LEAVE_TIME_OUT = 5.0f;
    // A faster frame counts as this many frames per second.
    static constexpr float BENCHMARK_MAX_FPS = 60.5f;
    static constexpr const char* SHOW_FIRST_TIME_SCREEN_KEY = "ShowFirstTimeScreen";
    static constexpr const char* UNLOCK_FTUE_LEVEL_KEY = "UnlockFTUELevel";
    static constexpr const char* START_FTUE_CINEMATIC_KEY = "StartFTUECinematic";
    static constexpr const char* LEVEL_START_TIME_KEY = "level_start_time";

    // The registered loader, or null.
    static LoadingInitBootstrap* Instance() { return s_instance.Get(); }

    // Whether the name is a scene on the build list; an empty name or one
    // missing from the list logs an error.
    static bool CheckValidSceneName(std::string_view sceneName);
    // Recycles the scene's bootstrap and the bootstraps of every networked
    // entity, then empties the registries that point into the scene.
    static void RecycleCurrentScene();
    // The quality the first-run measurement picks for an average frame rate:
    // above 40 Ultra, above 25 High, above 15 Medium, otherwise VeryLow.
    static QualityEnum QualityForAverageFrameRate(float averageFrameRate);

    // A full loading with a copy of the data (may be null). False, with an
    // error log, while a loading runs or for a scene off the build list.
    bool LoadScene(std::string_view sceneName, const GenericDataContainer* dataContainer);
    // A loading whose target comes later; refused with an error log while a
    // loading runs (IsRunning tells whether it started).
    void StartPartialLoading() override;
    bool WaitingToContinuePartialLoading() const override { return m_waitingToContinue; }
    // Gives the waiting partial loading its target and a copy of the data
    // (may be null). Refused, with an error log, without a running partial
    // loading, before it waits, or for a scene off the build list.
    void ContinuePartialLoading(std::string_view sceneName,
                                const GenericDataContainer* dataContainer) override;
    // Finishes a running loading (which then falls back by itself) or loads
    // the last scene that loaded with its data. A fallback that fails too
    // does not fall back again: the loading stops with the error prompt.
    // Always true.
    bool FallbackLoadingWhenErrors();
    // Used once, by the next loading, instead of the game UI's screen.
    void SetCustomLoadingScreenForNextLoading(LoadingScreen* customLoadingScreen) override;

    // The target of the running or last loading.
    const std::string& SceneToLoad() const { return m_nextSceneName; }
    // Sets the target of a run started with StartInit instead of LoadScene.
    void SetSceneToLoad(std::string sceneName) { m_nextSceneName = std::move(sceneName); }
    // The data of the running or last loading; null without any.
    const GenericDataContainer* LoadingData() const { return m_loadingDataContainer.get(); }
    // The same data; an empty container without any.
    const GenericDataContainer& SceneData() const;
    bool IsPartialLoading() const { return m_isPartialLoading; }
    // The scene a failed loading goes back to, and the data it loaded with.
    const std::string& FallbackSceneName() const { return m_fallbackSceneName; }
    const GenericDataContainer* FallbackData() const { return m_fallbackDataContainer.get(); }
    // True once a fallback loading failed as well; nothing loads by itself
    // after that.
    bool StoppedOnErrors() const { return m_stoppedOnErrors; }
    // The loading screen of the running loading, or null.
    LoadingScreen* CurrentLoadingScreen() const;
    // Set once the first run's measurement has chosen a quality.
    bool Benchmarked() const { return m_benchmarked; }
    // The template id of the screen the first run shows. Without one (or
    // when it cannot be created) the first run stores "FirstTime" itself, so
    // it still happens once per device.
    void SetSplashScreenFirstTimePrefab(std::string templateId) {
        m_splashScreenFirstTimePrefab = std::move(templateId);
    }

    // The framework's start; a fallback that its first stretch asks for
    // starts once the framework is done starting.
    void StartInit(InitCallback callback) override;
    // The framework's recycle; then the target, its data, the screen and the
    // partial marks are cleared. The fallback and the custom screen stay.
    void InitBootstrapRecycle(bool recycleAllCall) override;
    // The framework's finish; with errors the fallback loading follows.
    void FinishInitBootstrap() override;

    // The bootstrap's fields and "m_splashScreenFirstTimePrefab" (a template
    // id, optional).
    void Deserialize(platform::JsonReader& reader) override;
    // The first one registers itself (also as the partial loader) and
    // survives scene loads; a later one destroys its object.
    void Awake() override;
    void OnDestroy() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    bool StartLoading(std::string_view sceneName, const GenericDataContainer* dataContainer,
                      bool isFallback);
    void StartFallbackLoading();
    // The end of the road after a failed fallback: a log line and the error
    // prompt over the loading screen.
    void StopOnErrors();
    platform::Routine PerformanceCoroutine(float timer);
    platform::Routine FirstRunRoutine(uint64_t run);
    bool Stale(uint64_t run) const { return run != m_runId || !IsRunning(); }

    std::string m_nextSceneName;
    std::unique_ptr<GenericDataContainer> m_loadingDataContainer;
    bool m_isPartialLoading = false;
    bool m_continueLoading = false;
    bool m_waitingToContinue = false;
    bool m_isFallbackLoading = false;
    bool m_stoppedOnErrors = false;
    bool m_starting = false;
    bool m_fallbackPending = false;
    std::string m_fallbackSceneName;
    std::unique_ptr<GenericDataContainer> m_fallbackDataContainer;
    platform::Ref<LoadingScreen> m_customLoadingScreenForNextLoading;
    platform::Ref<LoadingScreen> m_loadingScreen;
    std::string m_splashScreenFirstTimePrefab;
    bool m_benchmarked = false;
    // Counts runs, so that a routine resumed after its run was cancelled and
    // a new one started (the fallback) ends instead of going on.
    uint64_t m_runId = 0;

    static inline platform::Ref<LoadingInitBootstrap> s_instance;
};

}  // namespace game
