// The headless game runner behind `survivor run`: points the platform at the
// content and data folders, starts the engine on the first scene and steps
// frames at a fixed step, optionally signed in to a game server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace survivor {

struct RunOptions {
    std::filesystem::path assetsDir;  // the content folder ("assets")
    std::filesystem::path dataDir;    // saves and preferences; empty: the default
    std::string scene = "Splash";     // the first scene
    int frames = 600;                 // used when seconds <= 0
    double seconds = 0.0;
    float step = 1.0f / 60.0f;
    // The device loses its network once the first scene's start gate has
    // let the game start (a device offline at start never gets past it): the
    // game then plays on local data.
    bool offlineNetwork = false;
    // "HOST:PORT" of a game server (http) to sign in to before the first
    // scene; the save then goes through the online provider. Empty: the game
    // plays on local data only.
    std::string server;
    // With a server: the squad of this name that the player joins, or
    // creates when there is none, once signed in; the log then follows its
    // members. Frames run in real time, so that two runs meet on the server.
    std::string squad;
    // Seeds the game's random stream before the first scene and draws the
    // run's new GUIDs from it, so that a run with the same seed, step and
    // clock replays frame for frame. Without it the stream goes on from where
    // it stands (at program start, as seeded with 0) and GUIDs come from the
    // system's entropy.
    std::optional<int32_t> seed;
    // Taps the HUD's auto button whenever a mission level (the tutorial's
    // too) is live, answers the windows and the tutorial's steps that stand
    // in the way as a player would, prints what the survivor does and the
    // HUD shows, and a summary at the end.
    bool autoplay = false;
    // The console also shows the developer detail the log marks verbose:
    // each bootstrap step with its timings, each analytics record. Captures
    // and analytics.jsonl hold them either way.
    bool verbose = false;
    // Debug-console entries (SROptions names) pressed in this order, as a
    // tester presses their buttons: the device joins the remote tester list
    // so that the console starts, and each entry is pressed once the game is
    // live, a second after the last scene loading ended. A name that is no
    // entry is a bad option.
    std::vector<std::string> consoleEntries;
    // Called after every frame, once the run's own work of the frame is
    // done; the run ends when it returns true. For programs that drive the
    // game from outside (the tests' save seeder); the command line never
    // sets it.
    std::function<bool()> afterFrame;
};

// Splits "HOST:PORT" ("[v6-address]:PORT" for an IPv6 host). False, with the
// reason in `error`, unless the host is a non-empty name or address without
// spaces, slashes or '@' and the port a decimal number from 1 to 65535.
bool ParseServerAddress(std::string_view text, std::string& host, uint16_t& port,
                        std::string& error);

// Empty when a run of `seconds` at `step` counts its frames in an int;
// otherwise the one line that says so with the largest value accepted:
// "--seconds: must be at most 35791395.98 at a step of 0.016666668 s
// (2147483647 frames)".
std::string CheckSecondsFitFrames(double seconds, float step);

// The default content folder: "assets" beside the program's source tree as
// built, or the working folder's "assets".
std::filesystem::path DefaultAssetsDir();

// Runs the game; `seconds` is game time, so a doubled time scale ends the run
// in fewer frames (never more than the seconds at the step). Returns the
// process exit code (0 on success, 1 when the
// first scene is missing or broken, 2 on bad options). A server that cannot
// be reached is no failure: the game then plays on local data. While it runs,
// each line the log prints to standard error starts with the game time.
int Run(const RunOptions& options);

}  // namespace survivor
