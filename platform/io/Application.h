// Process-wide facts the game asks the platform for: where its content and its
// saved data live, and which version it is.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The kind of device the game runs on.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    // The folder saves and preferences are kept in. It is created on the first
    // call after it was set; the default is $XDG_DATA_HOME/survivor, else
    // $HOME/.local/share/survivor.
    static std::filesystem::path persistentDataPath();
    // An empty path goes back to the default.
    static void SetPersistentDataPath(std::filesystem::path path);

    // The read-only content folder; "assets" in the working folder by default.
    static std::filesystem::path dataPath();
    static void SetDataPath(std::filesystem::path path);

    static const std::string& version();
    static void SetVersion(std::string version);

    // A development build (the engine's debug-build flag): builds without
    // NDEBUG by default; the runner and tests may set it.
    static bool isDebugBuild();
    static void SetDebugBuild(bool debugBuild);

    // Running inside the engine's editor rather than on a device: editor
    // test modes apply only there. False unless a development tool or a test
    // sets it.
    static bool isEditor();
    static void SetEditor(bool editor);

    // LinuxPlayer here; a test may play another device.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
};

}  // namespace platform
