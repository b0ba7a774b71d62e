#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Format.h"
#include "platform/core/NetworkReachability.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace survivor {

using namespace platform;

namespace {

// The texts a player would be reading when the run stops (a gate's message,
// a prompt), since a headless run has no screen.
void LogShownTexts() {
    for (const Scene& scene : SceneManager::LoadedScenesWithPersistent()) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (const Text* text : root->GetComponentsInChildren<Text>()) {
                if (!text->text().empty())
                    Debug::Log("Shown: '" + text->text() + "' (" + text->gameObject()->name() +
                               ")");
            }
        }
    }
}

}  // namespace

std::filesystem::path DefaultAssetsDir() {
    std::error_code ec;
#ifdef SURVIVOR_ASSETS_DIR
    if (std::filesystem::is_directory(SURVIVOR_ASSETS_DIR, ec))
        return SURVIVOR_ASSETS_DIR;
#endif
    return std::filesystem::current_path(ec) / "assets";
}

int Run(const RunOptions& options) {
    if (options.step <= 0.0f || !std::isfinite(options.step)) {
        Debug::LogError("[ERROR] The frame step must be a positive number of seconds");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        Debug::LogError("[ERROR] Content folder not found: " + options.assetsDir.string());
        return 1;
    }
    Application::SetDataPath(options.assetsDir);
    Application::SetPersistentDataPath(options.dataDir);
    SceneManager::SetScenesFolder(options.assetsDir / "scenes");
    ObjectTemplate::SetTemplatesFolder(options.assetsDir / "templates");
    AssetDatabase::SetDefinitionsFolder(options.assetsDir / "definitions");
    AnimatorController::SetFolder(options.assetsDir / "controllers");

    const std::filesystem::path dataPath = Application::persistentDataPath();
    Debug::Log("Content: " + options.assetsDir.string());
    Debug::Log("Data: " + dataPath.string());

    auto loaded = SceneManager::sceneLoaded().Connect([](Scene scene, LoadSceneMode mode) {
        Debug::Log(Format("Loaded scene '{0}' ({1}, {2} root objects)", scene.name(),
                          mode == LoadSceneMode::Single ? "single" : "additive",
                          scene.rootCount()));
    });
    auto unloaded = SceneManager::sceneUnloaded().Connect(
        [](Scene scene) { Debug::Log(Format("Unloaded scene '{0}'", scene.name())); });
    auto activeChanged = SceneManager::activeSceneChanged().Connect([](Scene from, Scene to) {
        Debug::Log(Format("Active scene '{0}' -> '{1}'", from.name(), to.name()));
    });
    const NetworkReachability reachability = Network::internetReachability();
    if (options.offlineNetwork)
        Network::SetInternetReachability(NetworkReachability::NotReachable);

    if (!SceneManager::LoadScene(options.scene)) {
        Engine::Reset();
        Network::SetInternetReachability(reachability);
        return 1;
    }

    const int frames =
        options.seconds > 0.0
            ? static_cast<int>(std::ceil(options.seconds / static_cast<double>(options.step)))
            : options.frames;
    for (int i = 0; i < frames && !Engine::quitRequested(); ++i)
        Engine::RunFrame(options.step);

    LogShownTexts();
    Engine::Quit();
    PlayerPrefs::Save();
    Debug::Log(Format("Ran {0} frames ({1:F2} s of game time)", Time::frameCount(), Time::time()));
    Engine::Reset();
    Network::SetInternetReachability(reachability);
    return 0;
}

}  // namespace survivor
