// The full-screen overlay that covers every scene change: it fades in, shows
// what is being loaded (the level's name, description, kind and picture) and
// a progress bar fed by process-wide step counters, and fades out once the
// new scene is live. Any start-up or loading routine announces its steps and
// reports each finished one through the statics; the screen last shown shows
// the ratio.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/LevelSceneInfo.h"
#include "flow/LoadingScreenVitalUITemplate.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace game {

class MissionConfig;
class VantorText;

// A progress bar drawn by one or more filled images that all show the same
// progress.
class LoadingBar : public platform::Component {
public:
    void SetFillImages(const std::vector<platform::Image*>& fillImages);
    // Every fill image's fill amount becomes `currentProgress`.
    void SetProgress(float currentProgress);

    // "m_fillImages": paths below the bar's object, resolved when it wakes.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    std::vector<platform::Ref<platform::Image>> m_fillImages;
    std::vector<std::string> m_fillImagePaths;
};

class LoadingScreen : public platform::Component {
public:
    static constexpr float FADE_LENGTH = 1.0f;
    static constexpr float ENERGY_MAX_VALUE = 5.0f;
    static constexpr float ENERGY_NORMAL_VALUE = 4.0f;
    static constexpr float ENERGY_CRITICAL_VALUE = 2.0f;
    static constexpr const char* DEFAULT_BG = "Generic Loading Background";
    // Stored (as 1) once the player pressed start on the first-time splash;
    // the first run waits for it.
    static constexpr const char* FIRST_TIME_KEY = "FirstTime";

    // Callable before any screen exists. Adds to the announced total.
    static void AddLoadingSteps(int loadingSteps);
    // One more finished step; a step beyond the total is logged as a warning
    // and the bar stays full.
    static void IncreaseLoadingStep();
    // Pushes current ÷ total, clamped to 0..1 (0 while nothing is
    // announced), to the active screen's bar; dropped without one.
    static void RefreshLoadingProgress();
    // App start: no active screen, both counters 0.
    static void ResetOnInit();
    static int LoadingCurrentStep() { return s_loadingCurrentStep; }
    static int LoadingMaxStep() { return s_loadingMaxStep; }
    // The screen shown last (hiding does not clear it), or null.
    static LoadingScreen* ActiveLoading() { return s_activeLoading.Get(); }

    // The static pair, for callers that hold a screen.
    void AddLoadingStepsNonStatic(int loadingSteps) { AddLoadingSteps(loadingSteps); }
    void IncreaseLoadingStepNonStatic() { IncreaseLoadingStep(); }

    // Fills the screen for the coming scene; `missionConfig` may be null. A
    // custom screen keeps its own content. During a partial loading only the
    // generic loading text shows; otherwise the level's texts, from the
    // mission (a mission of a kind other than City, whose kind key becomes
    // the kind's name in upper case + "_KEY"), else the city, world-map or
    // default info by scene name.
    void SetSceneInfo(std::string_view sceneName, const MissionConfig* missionConfig,
                      bool isPartialLoading);
    // Shows (true) or hides (false) the screen; returns the seconds the
    // caller waits for the fade. Showing makes this the active screen; with
    // fade-in off it shows at its current alpha and returns 0. Hiding a
    // screen that is not active in the hierarchy returns FADE_LENGTH and
    // does not fade. The newest request stops a running fade.
    float Toggle(bool toggle);
    // The end of a fade-out: both counters back to 0, the picture released,
    // then a custom screen is destroyed and any other deactivated.
    void FadeOutFinished();

    // The first-time splash's buttons. The two pages open under the
    // publisher's website (a setting of the screen) in the system browser.
    void StartFirstTimeSplash();
    void OpenPrivacyPolicy();
    void OpenTermsConditions();
    void SetPublisherWebsite(std::string_view url) { m_publisherWebsite = url; }

    // The normal colour at or above `normalValue`, the regular one above
    // `criticalValue`, else the critical one.
    platform::Color GetColor(float currentValue, float normalValue, float criticalValue) const;

    // The parts of the screen's template; every one may be left unset.
    void SetLoadingBar(LoadingBar* loadingBar) { m_loadingBar = loadingBar; }
    LoadingBar* GetLoadingBar() const { return m_loadingBar.Get(); }
    void SetDefaultLoadingText(platform::GameObject* text) { m_defaultLoadingText = text; }
    void SetLevelTexts(VantorText* levelNameText, VantorText* levelDescText,
                       platform::GameObject* levelTypeObject, VantorText* levelTypeText);
    void SetLevelBgImage(platform::Image* image) { m_levelBgImage = image; }
    void SetDifficulty(platform::GameObject* difficulty) { m_difficulty = difficulty; }
    void SetHealthImage(platform::Image* image) { m_healthImage = image; }
    void SetVitalsTemplates(const std::vector<LoadingScreenVitalUITemplate*>& templates);
    // The gauge of a need: the last of that type, or null.
    LoadingScreenVitalUITemplate* GetVitalStateTemplate(VitalStateTypes type) const;
    void SetTravelEnergy(platform::GameObject* block, platform::Image* icon, platform::Image* fill);
    void SetStatColors(platform::Color normal, platform::Color regular, platform::Color critical);
    void SetLevelInfos(LevelSceneInfo defaultInfo, LevelSceneInfo cityInfo,
                       LevelSceneInfo worldMapInfo);
    bool CanDoFadeIn() const { return m_canDoFadeIn; }
    void SetCanDoFadeIn(bool canDoFadeIn) { m_canDoFadeIn = canDoFadeIn; }
    bool IsCustomLoadingScreen() const { return m_customLoadingScreen; }
    void SetCustomLoadingScreen(bool custom) { m_customLoadingScreen = custom; }
    // The picture held for the current loading; empty once released.
    const std::string& LevelLoadedBg() const { return m_levelLoadedBg; }

    // Takes the required canvas group of its own object (logged when
    // missing) and finds the parts named in the template.
    void Awake() override;
    // Parts as paths below the screen's object ("" for its own object):
    // "m_loadingBar", "m_defaultLoadingText", "m_levelNameText",
    // "m_levelDescText", "m_levelTypeObject", "m_levelTypeText",
    // "m_levelBgImage", "m_difficulty", "m_healthImage", "m_energyObject",
    // "m_energyIcon", "m_energyImage", "m_gameVersion" (a text label that
    // gets the game version when the screen wakes), "m_vitalsTemplates" (a
    // list of gauge paths); "m_canDoFadeIn",
    // "m_customLoadingScreen", the colours "m_normalStatColor",
    // "m_regularStatColor", "m_criticalStatColor", the infos
    // "m_defaultLevelInfo", "m_cityLevelInfo", "m_worldMapLevelInfo", and
    // "m_publisherWebsite". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Scaled time: a paused game does not fade.
    platform::Routine Fade(bool isFadeIn, float length);
    void StopFade();
    void SetAlpha(float alpha);
    void ShowTravelEnergy();
    void ShowVitalStates();

    platform::Ref<LoadingBar> m_loadingBar;
    platform::Ref<platform::GameObject> m_defaultLoadingText;
    platform::Ref<VantorText> m_levelNameText;
    platform::Ref<VantorText> m_levelDescText;
    platform::Ref<platform::GameObject> m_levelTypeObject;
    platform::Ref<VantorText> m_levelTypeText;
    platform::Ref<platform::Image> m_levelBgImage;
    platform::Ref<platform::GameObject> m_difficulty;
    platform::Ref<platform::Image> m_healthImage;
    platform::Ref<platform::GameObject> m_energyObject;
    platform::Ref<platform::Image> m_energyIcon;
    platform::Ref<platform::Image> m_energyImage;
    std::vector<platform::Ref<LoadingScreenVitalUITemplate>> m_vitalsTemplates;
    std::vector<std::string> m_vitalsTemplatePaths;  // until the screen wakes
    bool m_canDoFadeIn = true;
    bool m_customLoadingScreen = false;
    std::string m_publisherWebsite;
    LevelSceneInfo m_defaultLevelInfo;
    LevelSceneInfo m_cityLevelInfo;
    LevelSceneInfo m_worldMapLevelInfo;
    platform::Color m_normalStatColor = platform::Color::white();
    platform::Color m_regularStatColor = platform::Color::white();
    platform::Color m_criticalStatColor = platform::Color::white();
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Coroutine m_fadeCoroutine;
    std::string m_levelLoadedBg;
    // Template paths of the parts, by field name, until the screen wakes.
    std::vector<std::pair<std::string, std::string>> m_partPaths;

    static inline platform::Ref<LoadingScreen> s_activeLoading;
    static inline int s_loadingCurrentStep = 0;
    static inline int s_loadingMaxStep = 0;
};

}  // namespace game
