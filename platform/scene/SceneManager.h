// Loads and unloads scenes by name. A scene is a JSON file in the scenes
// folder ("<folder>/<Name>.json") listing its root objects; loading builds
// every object first, inactive, and only then wakes them, so a broken file
// is refused whole and never leaves half a scene behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Scene.h"

namespace platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    // 0 to 0.9 while loading; it stays at 0.9 while activation is held back,
    // and is 1 once done.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    // False when the load failed (a broken scene file); the old scenes stay.
    bool succeeded() const { return m_succeeded; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    const std::string& sceneName() const { return m_sceneName; }

    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_succeeded = true;
    bool m_allowActivation = true;
};

class SceneManager {
public:
    static void SetScenesFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& ScenesFolder();
    static std::filesystem::path ScenePath(std::string_view name);
    static bool SceneExists(std::string_view name);

    // The build's scene list, which a scene must be on to be loaded by index
    // and which game code checks names against: every scene file of the
    // folder, those named in "<folder>/BUILD_ORDER_FILE" (one name a line,
    // the first scene the app opens first) in that order, then the others in
    // ordinal order. Read afresh on each call, so a scene written meanwhile
    // joins it; a name listed twice or without a file is skipped.
    static constexpr const char* BUILD_ORDER_FILE = "BuildOrder.txt";
    static std::vector<std::string> BuildSceneNames();
    static int sceneCountInBuildSettings();
    // The scene file's path; empty outside the list.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    // -1 when the scene is not on the list.
    static int GetBuildIndexByName(std::string_view name);

    // Loads at once. False, with the reason logged, when the file is missing
    // or broken; nothing is unloaded then.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames; null (error logged) when the file is missing.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // By build index; outside the list: false (or null), error logged.
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads over the next frame; null when the scene is not loaded or is the last one.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // An empty scene made at run time.
    static Scene CreateScene(std::string_view name);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static void MoveGameObjectToScene(GameObject* go, Scene scene);
    // The loaded scenes, then the scene of objects kept across loads.
    static std::vector<Scene> LoadedScenesWithPersistent();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();

    // Advances the asynchronous operations; called by the frame loop.
    static void Update();
    // Forgets every scene (after the engine destroyed every object).
    static void Reset();

private:
    friend class Scene;
};

}  // namespace platform
