// survivor: the game, headless. See the README for the commands.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "app/Runner.h"
#include "app/SaveEdit.h"
#include "app/SaveShow.h"

namespace {

// Option checks whose failure reads as one plain line, "--frames: must be a
// whole number from 0 to 2147483647", rather than CLI11's dump of a range.
CLI::Validator WholeNumberFrom(int64_t min, int64_t max) {
    // An empty string from the check means the text passes; any other string is the error CLI11
    // reports. min and max are captured by value because the validator is used after this function
    // has returned.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // from_chars must consume the whole text, so "12x" fails with stop at the x, and " 5"
            // or "+5" fails at its first character. For --frames, 2147483648 still parses as an
            // int64_t and then fails the test against max.
            if (text.empty() || ec != std::errc() || stop != end || value < min || value > max)
                return "must be a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max);
            return {};
        },
        "");
}

// A length of time above zero that a float holds (no infinity, no NaN, not
// so small that it rounds to zero).
CLI::Validator SecondsAboveZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Parsed as a double and then narrowed, so that the tests apply to the float: 1e-60 is
            // above zero as a double but becomes 0.0f and is refused.
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            const float asFloat = static_cast<float>(value);
            if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(asFloat) ||
                !(asFloat > 0.0f))
                return "must be a number of seconds above 0";
            return {};
        },
        "POSITIVE");
}

}  // namespace

// Binds the options to locals or to fields of run, parses once, then hands over to the subcommand
// that was given. A bad command line returns 2 and help returns 0; otherwise the exit code is what
// Run, ShowSave or EditSave returns.
int main(int argc, char** argv) {
    CLI::App app{"survivor: the zombie-survival game, headless"};
    app.require_subcommand(1);

    // The options below write straight into run, so it must outlive the parse. Its initial values
    // are the defaults, and capture_default_str copies them into the help at the moment it is
    // called, so a default has to be set before that.
    survivor::RunOptions run;
    run.assetsDir = survivor::DefaultAssetsDir();
    // Kept apart from run so that a folder left out, or given as an empty string, leaves the value
    // run already has.
    std::string dataDir, assetsDir;
    CLI::App* runCmd =
        app.add_subcommand("run", "Start the game on the embedded content and step frames");
    runCmd->add_option("--data", dataDir,
                       "Folder for saves and preferences (default: $XDG_DATA_HOME/survivor or "
                       "~/.local/share/survivor)");
    runCmd->add_option("--assets", assetsDir,
                       "Content folder (default: the built-in assets folder)");
    runCmd
        ->add_option("--scene", run.scene,
                     "First scene to load; City, World Map and a mission's level are reached "
                     "from the start-up with the tutorial marked done in the data folder (a "
                     "developer start); other scenes than Splash run alone, without a game")
        ->capture_default_str();
    auto* frames = runCmd->add_option("--frames", run.frames, "Number of frames to run")
                       ->capture_default_str()
                       ->check(WholeNumberFrom(0, std::numeric_limits<int>::max()));
    auto* seconds = runCmd
                        ->add_option("--seconds", run.seconds,
                                     "Seconds of game time to run instead of --frames")
                        ->check(SecondsAboveZero());
    // Giving both is a parse error. Only options present on the command line count, so the default
    // number of frames does not clash with --seconds.
    frames->excludes(seconds);
    runCmd->add_flag(
        "--offline-network", run.offlineNetwork,
        "The device goes offline once the start gate has let the game start; it plays on "
        "local data");
    auto* serverOption = runCmd->add_option(
        "--server", run.server,
        "Sign in to the game server at HOST:PORT (http) before the first scene and "
        "save through it; without it the game plays on local data");
    runCmd
        ->add_option("--squad", run.squad,
                     "Join the squad of this name once signed in, or create it when there is "
                     "none, and log its members and where they play; frames run in real time")
        ->needs(serverOption);
    runCmd->add_option("--step", run.step, "Length of one frame in seconds")
        ->capture_default_str()
        ->check(SecondsAboveZero());
    runCmd->add_flag(
        "--autoplay", run.autoplay,
        "Tap the survivor's auto button whenever a mission level (the tutorial's too) is "
        "live, answer the windows in the way as a player would, print what the "
        "survivor does and a summary at the end");
    // Held outside run until the parse is done: 0 is a valid seed, so the value alone can't tell
    // --seed 0 from no seed, but the option's count can.
    int32_t seed = 0;
    auto* seedOption =
        runCmd
            ->add_option(
                "--seed", seed,
                "Seed the game's random stream before the first scene (a 32-bit integer) and "
                "draw new GUIDs from it, so that runs with the same seed replay alike")
            ->check(WholeNumberFrom(std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
    runCmd->add_option(
        "--console", run.consoleEntries,
        "Press this debug-console entry (repeatable: pressed in the order given) once the "
        "game is live; the device joins the tester list so that the console starts");
    runCmd->add_flag("--verbose", run.verbose,
                     "Also print the developer detail: each bootstrap step with its timings and "
                     "each analytics record");

    CLI::App* saveCmd = app.add_subcommand("save", "Look into save files");
    saveCmd->require_subcommand(1);
    // Shared by show and edit, which is sound because exactly one of the two can be given in a
    // run.
    std::string saveFile;
    CLI::App* showCmd =
        saveCmd->add_subcommand("show", "Print a save file (any mode, main or backup) as JSON");
    showCmd->add_option("FILE", saveFile, "The save file")->required();
    std::vector<std::string> saveSets;
    CLI::App* editCmd = saveCmd->add_subcommand(
        "edit", "Change fields of a save file and write it back in the same mode");
    editCmd->add_option("FILE", saveFile, "The save file")->required();
    editCmd
        ->add_option("--set", saveSets,
                     "PATH=VALUE: player.level, player.experience, player.name, "
                     "bag.N.type|quantity|durability, equipment.N.type|quantity|durability, "
                     "global.TYPE")
        ->required();

    // ValidationError derives from ParseError, so its handler has to come first; the other way
    // round the general one would take range errors too.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ValidationError& e) {
        // A value out of its range: the option and what it must be, nothing more.
        std::cerr << e.what() << '\n';
        return 2;
    } catch (const CLI::ParseError& e) {
        // Help and version print and succeed; any other parse error is a bad
        // option, which the README documents as exit code 2.
        const int printed = app.exit(e);
        // CLI11 has its own nonzero codes for the kinds of parse error; they all come out as 2
        // here.
        return printed == 0 ? 0 : 2;
    }

    if (runCmd->parsed()) {
        // Only both values together say whether the run's frames can be counted.
        if (seconds->count() > 0) {
            // Done after the parse because --step may follow --seconds on the command line or keep
            // its default. The returned text is empty when the two values fit together, and
            // otherwise is the message to print.
            if (const std::string tooLong = survivor::CheckSecondsFitFrames(run.seconds, run.step);
                !tooLong.empty()) {
                std::cerr << tooLong << '\n';
                return 2;
            }
        }
        if (!dataDir.empty())
            run.dataDir = dataDir;
        if (!assetsDir.empty())
            run.assetsDir = assetsDir;
        if (seedOption->count() > 0)
            run.seed = seed;
        return survivor::Run(run);
    }
    // The save command needs no branch of its own, since it can't parse without show or edit
    // beneath it.
    if (showCmd->parsed())
        return survivor::ShowSave(saveFile, std::cout, std::cerr, survivor::DefaultAssetsDir());
    if (editCmd->parsed())
        return survivor::EditSave(saveFile, saveSets, std::cout, std::cerr);
    return 2;
}
