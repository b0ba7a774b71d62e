// The bootstrap of the splash: it puts the splash loading screen up, starts a
// partial loading that tears the first scene down while the game
// initialisation runs, and then continues the loading into the city, or into
// the tutorial level while the tutorial has not begun.
#pragma once

#include <memory>
#include <string>

#include "core/data/GenericDataContainer.h"
#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class LoadingScreen;

class SplashInitBootstrap : public InitBootstrap {
public:
    static constexpr const char* USER_PROPERTY_INSTALL_DATE = "install_date";
    static constexpr const char* USER_PROPERTY_USER_DEVICE_INFO = "user_device_info";
    static constexpr const char* USER_PROPERTY_VERSION_INSTALL = "version_install";
    static constexpr const char* START_LOADING_SCREEN_KEY = "StartLoadingScreen";
    static constexpr const char* CITY_SCENE = "City";
    static constexpr const char* FTUE_SCENE = "FTUE Level";

    // Where the splash takes the player once the start-up is done.
    struct Continuation {
        std::string sceneName;
        // Null for a load without data.
        std::unique_ptr<GenericDataContainer> data;
        // The tutorial starts in the device's language.
        bool applyDeviceLanguage = false;
    };
    // "City" without data; "FTUE Level" with the no-mission level data and
    // the device language while neither the tutorial nor its first scene is
    // done.
    static Continuation ChooseContinuation(bool ftueCompleted, bool firstFtueSceneCompleted);

    // Sets "install_date", "user_device_info" and "version_install" as the
    // analytics service's user properties, in that order: each the stored
    // value when there is one (read only), else today's local date
    // ("yyyy-MM-dd"), the device facts joined by "_", the game version.
    static void TrackUserProperties();

    // The splash art shown before the loading screen; destroyed once the
    // loading screen is up.
    void SetSplashScreenCanvas(platform::GameObject* canvas) { m_splashScreenCanvas = canvas; }
    // The template of the loading screen the splash loads behind.
    void SetSplashScreenLoadingPrefab(std::string templateId) {
        m_splashScreenLoadingPrefab = std::move(templateId);
    }
    // A first-time screen of the scene, removed when the loading starts.
    void SetSplashFirstTimeScreen(LoadingScreen* screen);

    // Shows the splash art again and runs the loading process once more.
    void StartFirstTime();

    void Start() override;
    // The bootstrap's fields, and "m_splashScreenCanvas" and
    // "splashFirstTimeScreen" (paths below the splash's object),
    // "m_splashScreenLoadingPrefab" (a template id); all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

protected:
    // Keeps the object across scene loads and starts the loading process,
    // which finishes the bootstrap.
    platform::Routine StartInitRoutine() override;

private:
    platform::Routine LoadingProcess();
    void DestroySplashScreenCanvas();

    platform::Ref<platform::GameObject> m_splashScreenCanvas;
    std::string m_splashScreenLoadingPrefab;
    platform::Ref<platform::GameObject> m_splashFirstTimeScreen;
    platform::Coroutine m_loadingProcess;
    std::string m_splashScreenCanvasPath;
    std::string m_splashFirstTimeScreenPath;
};

}  // namespace game
