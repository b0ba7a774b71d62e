// The headless game runner behind `survivor run`: points the platform at the
// content and data folders, starts the engine on the first scene and steps
// frames at a fixed step.
#pragma once

#include <filesystem>
#include <string>

namespace survivor {

struct RunOptions {
    std::filesystem::path assetsDir;  // the content folder ("assets")
    std::filesystem::path dataDir;    // saves and preferences; empty: the default
    std::string scene = "Splash";     // the first scene
    int frames = 600;                 // used when seconds <= 0
    double seconds = 0.0;
    float step = 1.0f / 60.0f;
    // The device reports no network reachability: the start gate stops there.
    bool offlineNetwork = false;
};

// The default content folder: "assets" beside the program's source tree as
// built, or the working folder's "assets".
std::filesystem::path DefaultAssetsDir();

// Runs the game; returns the process exit code (0 on success, 1 when the
// first scene is missing or broken, 2 on bad options).
int Run(const RunOptions& options);

}  // namespace survivor
