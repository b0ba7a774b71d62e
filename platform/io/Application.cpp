#include "platform/io/Application.h"

#include "platform/log/Debug.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

struct State {
    std::filesystem::path persistentDataPath;  // empty: not yet resolved
    bool persistentDataPathCreated = false;
    std::filesystem::path dataPath = "assets";
    std::string version = "1.0";
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path DefaultPersistentDataPath() {
    // XDG requires an absolute path; a relative one is ignored like an unset one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "survivor";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "survivor";
    }
    Debug::LogWarning(
        "[WARNING] neither XDG_DATA_HOME nor HOME is set; keeping data in ./survivor-data");
    return "survivor-data";
}

}  // namespace

std::filesystem::path Application::persistentDataPath() {
    State& state = GetState();
    if (state.persistentDataPath.empty()) {
        state.persistentDataPath = DefaultPersistentDataPath();
    }
    if (!state.persistentDataPathCreated) {
        std::error_code ec;
        std::filesystem::create_directories(state.persistentDataPath, ec);
        if (ec) {
            Debug::LogError("[ERROR] cannot create the data folder " +
                            state.persistentDataPath.string() + ": " + ec.message());
        } else {
            state.persistentDataPathCreated = true;
        }
    }
    return state.persistentDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    State& state = GetState();
    state.persistentDataPath = std::move(path);
    state.persistentDataPathCreated = false;
}

std::filesystem::path Application::dataPath() {
    return GetState().dataPath;
}

void Application::SetDataPath(std::filesystem::path path) {
    GetState().dataPath = std::move(path);
}

const std::string& Application::version() {
    return GetState().version;
}

void Application::SetVersion(std::string version) {
    GetState().version = std::move(version);
}

namespace {
#ifdef NDEBUG
bool g_debugBuild = false;
#else
bool g_debugBuild = true;
#endif
}  // namespace

bool Application::isDebugBuild() {
    return g_debugBuild;
}
void Application::SetDebugBuild(bool debugBuild) {
    g_debugBuild = debugBuild;
}

namespace {
bool g_editor = false;
}  // namespace

bool Application::isEditor() {
    return g_editor;
}
void Application::SetEditor(bool editor) {
    g_editor = editor;
}

namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
}  // namespace

RuntimePlatform Application::platform() {
    return g_platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    g_platform = platform;
}

}  // namespace platform
