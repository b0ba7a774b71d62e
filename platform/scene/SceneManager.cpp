#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/ObjectArena.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/SceneRoots.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    bool loaded = false;
    std::vector<GameObject*> roots;
};

// A scene built but not yet woken.
struct StagedScene {
    std::unique_ptr<SceneData> scene;
    std::vector<std::pair<GameObject*, bool>> roots;  // object, wants active
};

struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadSceneMode mode;
    int stage = 0;
    StagedScene staged;
};

struct PendingUnload {
    std::shared_ptr<AsyncOperation> op;
    int handle;
};

struct State {
    std::filesystem::path folder = "assets/scenes";
    std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, in load order
    std::vector<std::unique_ptr<SceneData>> staging;
    std::unique_ptr<SceneData> persistent;
    int activeHandle = 0;
    int nextHandle = 1;
    int creationOverride = 0;  // while a scene is being built, new roots join it
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    Event<Scene, LoadSceneMode> loadedEvent;
    Event<Scene> unloadedEvent;
    Event<Scene, Scene> activeChangedEvent;
};

State& S() {
    static State s;
    return s;
}

SceneData* FindData(int handle) {
    auto& s = S();
    if (handle == 0)
        return nullptr;
    for (auto& d : s.scenes) {
        if (d->handle == handle)
            return d.get();
    }
    for (auto& d : s.staging) {
        if (d->handle == handle)
            return d.get();
    }
    if (s.persistent && s.persistent->handle == handle)
        return s.persistent.get();
    return nullptr;
}

SceneData& EnsureActive() {
    auto& s = S();
    if (SceneData* d = FindData(s.activeHandle); d != nullptr && d->loaded)
        return *d;
    if (s.scenes.empty()) {
        auto d = std::make_unique<SceneData>();
        d->handle = s.nextHandle++;
        d->name = "Untitled";
        d->loaded = true;
        s.scenes.push_back(std::move(d));
    }
    s.activeHandle = s.scenes.front()->handle;
    return *s.scenes.front();
}

void SetActiveHandle(int handle) {
    auto& s = S();
    if (s.activeHandle == handle)
        return;
    Scene previous(s.activeHandle);
    s.activeHandle = handle;
    s.activeChangedEvent.Invoke(previous, Scene(handle));
}

bool ReadSceneFile(const std::string& name, StagedScene& staged, ContentErrors& errors) {
    auto& s = S();
    std::filesystem::path path = SceneManager::ScenePath(name);
    nlohmann::json root;
    if (!ParseJsonFile(path, root, errors))
        return false;
    staged.scene = std::make_unique<SceneData>();
    staged.scene->handle = s.nextHandle++;
    staged.scene->name = name;
    staged.scene->path = path.string();
    SceneData* data = staged.scene.get();
    s.staging.push_back(std::move(staged.scene));

    const int previousOverride = s.creationOverride;
    s.creationOverride = data->handle;
    JsonReader reader(root, path.string(), "", errors);
    reader.Array(
        "objects",
        [&](JsonReader& obj, size_t) {
            bool wantsActive = true;
            // Each root object and what it holds lie together.
            ObjectArena::Scope arena;
            GameObject* go = ObjectBuilder::BuildStaged(obj, nullptr, wantsActive);
            if (go != nullptr)
                staged.roots.emplace_back(go, wantsActive);
        },
        false);
    bool ok = reader.Finish();
    s.creationOverride = previousOverride;

    // Back out of staging into the caller's hands.
    for (auto it = s.staging.begin(); it != s.staging.end(); ++it) {
        if (it->get() == data) {
            staged.scene = std::move(*it);
            s.staging.erase(it);
            break;
        }
    }
    if (!ok) {
        for (auto& [go, active] : staged.roots)
            ObjectBuilder::Discard(go);
        staged.roots.clear();
    }
    return ok;
}

void UnloadNow(int handle) {
    auto& s = S();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(),
                           [&](auto& d) { return d->handle == handle; });
    if (it == s.scenes.end())
        return;
    SceneData* data = it->get();
    std::vector<GameObject*> roots = data->roots;
    for (GameObject* go : roots)
        Lifecycle::DestroyImmediate(go);
    data->loaded = false;
    std::unique_ptr<SceneData> doomed = std::move(*it);
    s.scenes.erase(std::find(s.scenes.begin(), s.scenes.end(), nullptr));
    if (s.activeHandle == handle) {
        s.activeHandle = 0;
        if (!s.scenes.empty())
            SetActiveHandle(s.scenes.front()->handle);
    }
    s.unloadedEvent.Invoke(Scene(handle));
}

// Wakes a staged scene: in single mode the other scenes go first.
Scene Activate(StagedScene& staged, LoadSceneMode mode) {
    auto& s = S();
    if (mode == LoadSceneMode::Single) {
        std::vector<int> handles;
        for (auto& d : s.scenes)
            handles.push_back(d->handle);
        for (int h : handles)
            UnloadNow(h);
    }
    SceneData* data = staged.scene.get();
    data->loaded = true;
    s.scenes.push_back(std::move(staged.scene));
    if (mode == LoadSceneMode::Single || s.activeHandle == 0)
        SetActiveHandle(data->handle);
    if (mode == LoadSceneMode::Single)
        Time::MarkLevelLoaded();
    for (auto& [go, active] : staged.roots) {
        if (!go->IsPendingDestroy())
            go->SetActive(active);
    }
    staged.roots.clear();
    Scene scene(data->handle);
    s.loadedEvent.Invoke(scene, mode);
    return scene;
}

void ReportFailure(const std::string& name, const ContentErrors& errors) {
    Debug::LogError("[ERROR] Scene '" + name + "' couldn't be loaded:\n" + errors.ToString());
}

}  // namespace

// --- Scene handle ---------------------------------------------------------

bool Scene::IsValid() const {
    return FindData(m_handle) != nullptr;
}

bool Scene::isLoaded() const {
    SceneData* d = FindData(m_handle);
    return d != nullptr && d->loaded;
}

const std::string& Scene::name() const {
    static const std::string kNone;
    SceneData* d = FindData(m_handle);
    return d != nullptr ? d->name : kNone;
}

const std::string& Scene::path() const {
    static const std::string kNone;
    SceneData* d = FindData(m_handle);
    return d != nullptr ? d->path : kNone;
}

int Scene::rootCount() const {
    SceneData* d = FindData(m_handle);
    return d != nullptr ? static_cast<int>(d->roots.size()) : 0;
}

int Scene::buildIndex() const {
    SceneData* d = FindData(m_handle);
    if (d == nullptr || d->path.empty())
        return -1;
    return SceneManager::GetBuildIndexByName(d->name);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    SceneData* d = FindData(m_handle);
    return d != nullptr ? d->roots : std::vector<GameObject*>{};
}

// --- Roots ----------------------------------------------------------------

int SceneRoots::ActiveHandle() {
    auto& s = S();
    if (s.creationOverride != 0)
        return s.creationOverride;
    return EnsureActive().handle;
}

void SceneRoots::Add(GameObject* root, int sceneHandle) {
    SceneData* d = FindData(sceneHandle);
    if (d == nullptr)
        d = &EnsureActive();
    root->m_sceneHandle = d->handle;
    d->roots.push_back(root);
}

void SceneRoots::Remove(GameObject* root) {
    SceneData* d = FindData(root->m_sceneHandle);
    if (d == nullptr)
        return;
    auto it = std::find(d->roots.begin(), d->roots.end(), root);
    if (it != d->roots.end())
        d->roots.erase(it);
}

int SceneRoots::DontDestroyOnLoadHandle() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<SceneData>();
        s.persistent->handle = s.nextHandle++;
        s.persistent->name = "DontDestroyOnLoad";
        s.persistent->loaded = true;
    }
    return s.persistent->handle;
}

// --- SceneManager ---------------------------------------------------------

void SceneManager::SetScenesFolder(const std::filesystem::path& folder) {
    S().folder = folder;
}
const std::filesystem::path& SceneManager::ScenesFolder() {
    return S().folder;
}

std::filesystem::path SceneManager::ScenePath(std::string_view name) {
    return S().folder / (std::string(name) + ".json");
}

bool SceneManager::SceneExists(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

std::vector<std::string> SceneManager::BuildSceneNames() {
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(S().folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path().stem().string());
    }
    std::sort(files.begin(), files.end());
    const std::set<std::string> present(files.begin(), files.end());

    std::vector<std::string> names;
    std::set<std::string> listed;
    std::ifstream order(S().folder / BUILD_ORDER_FILE);
    for (std::string line; std::getline(order, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (present.contains(line) && listed.insert(line).second)
            names.push_back(line);
    }
    for (const std::string& file : files) {
        if (!listed.contains(file))
            names.push_back(file);
    }
    return names;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildSceneNames().size());
}

std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    const std::vector<std::string> names = BuildSceneNames();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size()))
        return {};
    return ScenePath(names[static_cast<size_t>(buildIndex)]).string();
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    const std::vector<std::string> names = BuildSceneNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it != names.end() ? static_cast<int>(it - names.begin()) : -1;
}

namespace {

// The scene's name at that build index; empty, with an error logged, outside
// the list.
std::string BuildSceneName(int buildIndex) {
    const std::vector<std::string> names = SceneManager::BuildSceneNames();
    if (buildIndex >= 0 && buildIndex < static_cast<int>(names.size()))
        return names[static_cast<size_t>(buildIndex)];
    Debug::LogError("[ERROR] Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not on the build list (" +
                    std::to_string(names.size()) + " scenes)");
    return {};
}

}  // namespace

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = BuildSceneName(buildIndex);
    return !name.empty() && LoadScene(std::string_view(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = BuildSceneName(buildIndex);
    if (name.empty())
        return nullptr;
    return LoadSceneAsync(std::string_view(name), mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::string sceneName(name);
    if (!SceneExists(name)) {
        Debug::LogError(
            "[ERROR] Scene '" + sceneName +
            "' couldn't be loaded because it has not been found: " + ScenePath(name).string());
        return false;
    }
    StagedScene staged;
    ContentErrors errors;
    if (!ReadSceneFile(sceneName, staged, errors)) {
        ReportFailure(sceneName, errors);
        return false;
    }
    Activate(staged, mode);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    std::string sceneName(name);
    if (!SceneExists(name)) {
        Debug::LogError(
            "[ERROR] Scene '" + sceneName +
            "' couldn't be loaded because it has not been found: " + ScenePath(name).string());
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = sceneName;
    S().loads.push_back(PendingLoad{op, sceneName, mode, 0, {}});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& s = S();
    SceneData* d = FindData(scene.handle());
    bool isLoadedScene = d != nullptr && d->loaded && d != s.persistent.get();
    if (!isLoadedScene || s.scenes.size() <= 1)
        return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = d->name;
    s.unloads.push_back(PendingUnload{op, d->handle});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::CreateScene(std::string_view name) {
    auto& s = S();
    auto d = std::make_unique<SceneData>();
    d->handle = s.nextHandle++;
    d->name = name;
    d->loaded = true;
    Scene scene(d->handle);
    s.scenes.push_back(std::move(d));
    return scene;
}

Scene SceneManager::GetActiveScene() {
    return Scene(EnsureActive().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& s = S();
    for (auto& d : s.scenes) {
        if (d->handle == scene.handle()) {
            SetActiveHandle(d->handle);
            return true;
        }
    }
    return false;
}

int SceneManager::sceneCount() {
    EnsureActive();
    return static_cast<int>(S().scenes.size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.scenes.size()))
        return Scene();
    return Scene(s.scenes[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& d : S().scenes) {
        if (d->name == name)
            return Scene(d->handle);
    }
    return Scene();
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    if (go == nullptr || go->transform()->parent() != nullptr)
        return;
    SceneData* d = FindData(scene.handle());
    if (d == nullptr || !d->loaded)
        return;
    SceneRoots::Remove(go);
    SceneRoots::Add(go, d->handle);
}

std::vector<Scene> SceneManager::LoadedScenesWithPersistent() {
    auto& s = S();
    std::vector<Scene> out;
    for (auto& d : s.scenes)
        out.emplace_back(d->handle);
    if (s.persistent)
        out.emplace_back(s.persistent->handle);
    return out;
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return S().loadedEvent;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return S().unloadedEvent;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return S().activeChangedEvent;
}

void SceneManager::Update() {
    auto& s = S();
    // Loads run one after another, each over a few frames: read and build,
    // then wait for activation, then wake.
    if (!s.loads.empty()) {
        PendingLoad& load = s.loads.front();
        bool finished = false;
        if (load.stage == 0) {
            ContentErrors errors;
            if (!ReadSceneFile(load.name, load.staged, errors)) {
                ReportFailure(load.name, errors);
                load.op->m_succeeded = false;
                finished = true;
            } else {
                load.op->m_progress = 0.9f;
                load.stage = 1;
            }
        } else if (load.op->m_allowActivation) {
            Activate(load.staged, load.mode);
            finished = true;
        }
        if (finished) {
            std::shared_ptr<AsyncOperation> op = load.op;
            s.loads.erase(s.loads.begin());
            op->m_progress = 1.0f;
            op->m_done = true;
            op->completed.Invoke(*op);
        }
    }
    if (!s.unloads.empty()) {
        std::vector<PendingUnload> unloads;
        unloads.swap(s.unloads);
        for (auto& u : unloads) {
            UnloadNow(u.handle);
            u.op->m_progress = 1.0f;
            u.op->m_done = true;
            u.op->completed.Invoke(*u.op);
        }
    }
}

void SceneManager::Reset() {
    auto& s = S();
    for (auto& load : s.loads) {
        for (auto& [go, active] : load.staged.roots)
            ObjectBuilder::Discard(go);
    }
    s.loads.clear();
    s.unloads.clear();
    s.scenes.clear();
    s.staging.clear();
    s.persistent.reset();
    s.activeHandle = 0;
    s.creationOverride = 0;
}

}  // namespace platform
