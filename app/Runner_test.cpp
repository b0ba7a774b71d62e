#include "app/Runner.h"

#include "app/RunnerTestSupport.h"
#include "app/SaveShow.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "save/FileSave.h"
#include "save/SaveGameManager.h"
#include "save/SaveGameProvider.h"

using namespace platform;
using survivor::runner_test::RecordRunInChild;
using survivor::runner_test::RunnerShippedGameTest;
using survivor::runner_test::RunRecord;

namespace {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("survivor_runner_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets/scenes");
        std::filesystem::create_directories(root / "assets/templates");
        options.assetsDir = root / "assets";
        options.dataDir = root / "data";
        options.frames = 10;
    }
    void TearDown() override {
        // What the run's last reads (the preferences) left loaded.
        Engine::Reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }

    std::filesystem::path root;
    survivor::RunOptions options;
};

}  // namespace

TEST_F(RunnerTest, RunsTheFirstSceneAndReportsWhatItLoaded) {
    Write("assets/scenes/Splash.json", R"({"objects": [ {"name": "Camera"} ]})");
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Loaded scene 'Splash' (single, 1 root objects)"));
    EXPECT_TRUE(log.Contains("Ran 10 frames"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "data"));
}

TEST_F(RunnerTest, MissingOrBrokenFirstSceneExitsWithOneNamingTheFile) {
    LogCapture log;
    options.scene = "Nowhere";
    EXPECT_EQ(survivor::Run(options), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere.json"));

    Write("assets/scenes/Broken.json", R"({"objects": [ {"name": )");
    options.scene = "Broken";
    EXPECT_EQ(survivor::Run(options), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.json"));
}

// The content names its layers before the first scene asks for one: the
// scene's navigation mesh walks the layer the settings call "Ground". A bad
// entry is reported with its file and field, and the run goes on.
TEST_F(RunnerTest, TheContentNamesItsLayersBeforeTheFirstSceneAndABadEntryIsReported) {
    std::filesystem::create_directories(root / "assets/config");
    Write("assets/config/Layers.json", R"({ "layers": [ { "layer": 15, "name": "Ground" },
                                                        { "layer": 40, "name": "Far" } ] })");
    Write("assets/scenes/Splash.json", R"({"objects": [
        { "name": "Floor", "layer": 15, "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
        { "name": "Navigation",
          "components": [ { "type": "NavigationMesh", "walkableLayers": ["Ground"] } ] } ]})");
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Layers.json: layers[1].layer: must be between 0 and 31"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_FALSE(log.Contains("no walkable collider")) << "the floor is on the named layer";
}

TEST_F(RunnerTest, SecondsAreTurnedIntoFramesAtTheStep) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    options.seconds = 1.0;
    options.step = 0.25f;
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Ran 4 frames (1.00 s of game time)"));
}

// The data folder is one device: the runner makes its id once, from the
// game's stream in a seeded run, and keeps it in "device-id"; a file that
// holds no id is replaced, with one warning, and the run goes on.
TEST_F(RunnerTest, EachDataFolderKeepsTheDeviceIdItMadeAndReplacesOneItCannotRead) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    options.frames = 1;
    const std::filesystem::path file = options.dataDir / "device-id";
    const auto readId = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto isGuidLine = [](const std::string& text) {
        Guid guid;
        return text.size() == 37 && text.back() == '\n' &&
               Guid::TryParse(std::string_view(text).substr(0, 36), guid) && guid != Guid::Empty();
    };
    const auto freshRun = [&](std::optional<int32_t> seed) {
        std::filesystem::remove_all(options.dataDir);
        options.seed = seed;
        LogCapture log;
        EXPECT_EQ(survivor::Run(options), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 0u);
        return readId();
    };

    const std::string made = freshRun(std::nullopt);
    ASSERT_TRUE(isGuidLine(made)) << made;
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier() + "\n", made);
    {
        LogCapture log;
        EXPECT_EQ(survivor::Run(options), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 0u);
    }
    EXPECT_EQ(readId(), made) << "a folder keeps its id";
    EXPECT_NE(freshRun(std::nullopt), made) << "another folder is another device";
    const std::string seeded = freshRun(5);
    EXPECT_EQ(freshRun(5), seeded) << "a replay makes the same id";
    EXPECT_NE(freshRun(6), seeded);

    options.seed.reset();
    struct Case {
        const char* what;
        const char* text;  // the file's content; none: a folder in its place
        const char* warning;
    };
    const Case cases[] = {
        {"text that is no id", "my phone\n", "held no device id"},
        {"an empty file", "", "held no device id"},
        {"an id cut short", "0f8fad5b-d9cb-469f-a165-70867728950", "held no device id"},
        {"a folder", nullptr, "could not be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(options.dataDir);
        if (c.text != nullptr) {
            std::filesystem::create_directories(options.dataDir);
            std::ofstream(file) << c.text;
        } else {
            std::filesystem::create_directories(file / "inside");
        }
        LogCapture log;
        EXPECT_EQ(survivor::Run(options), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        EXPECT_TRUE(log.Contains("Ran 1 frames"));
        const std::string id = DeviceInfo::deviceUniqueIdentifier();
        Guid guid;
        EXPECT_TRUE(Guid::TryParse(id, guid)) << id;
        if (c.text != nullptr) {
            EXPECT_EQ(readId(), id + "\n");
        }
    }
}

// --- The server address ---

TEST(RunnerServerAddressTest, ParsesHostAndPortAndRejectsWhatNoServerAddressIs) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:7350", true, "127.0.0.1", 7350},
        {"game.example.org:1", true, "game.example.org", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"[::1]:7350", true, "::1", 7350},
        {"127.0.0.1", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {":7350", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:73a0", false, "", 0},
        {"127.0.0.1:+80", false, "", 0},
        {"127.0.0.1: 80", false, "", 0},
        {"::1:7350", false, "", 0},
        {"[::1]7350", false, "", 0},
        {"[::1:7350", false, "", 0},
        {"[]:7350", false, "", 0},
        {"http://host:7350", false, "", 0},
        {"user@host:7350", false, "", 0},
        {"a host:7350", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host = "unchanged", error;
        uint16_t port = 9;
        EXPECT_EQ(survivor::ParseServerAddress(c.text, host, port, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(host, "unchanged") << c.text;
        }
    }
}

TEST_F(RunnerTest, ABadServerAddressIsABadOption) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    options.server = "127.0.0.1";
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "Bad game server address '127.0.0.1'"));
    EXPECT_FALSE(log.Contains("Ran "));
}

// --- The shipped start, offline and against survivor-devserver ---

namespace {

// A free loopback port with nothing listening on it.
uint16_t UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

size_t CountContaining(const LogCapture& log, std::string_view part) {
    size_t count = 0;
    for (const auto& entry : log.Entries())
        count += entry.message.find(part) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(RunnerShippedGameTest, WithoutAServerTheGameReachesTheTutorialOnLocalData) {
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Loaded scene 'FTUE Level'"));
    EXPECT_FALSE(log.Contains("Game server"));
    // No session exists, so nothing signs in or retries.
    EXPECT_FALSE(log.Contains("Authentication Failed"));
    EXPECT_FALSE(LocalSave(game::FileSaveModes::Compressed).empty());

    // What the game sent to analytics, as JSON lines in the data folder: the
    // splash's user properties first, then events led by the common
    // parameters.
    EXPECT_TRUE(log.Contains("Found idfa: False"));
    std::ifstream in(options.dataDir / "analytics.jsonl");
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    ASSERT_GE(lines.size(), 4u);
    const char* properties[] = {"install_date", "user_device_info", "version_install"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].value("user_property", ""), properties[i]);
    ASSERT_TRUE(lines[3].contains("event")) << lines[3].dump();
    EXPECT_EQ(lines[3]["parameters"].begin().key(), "player_level");
}

// What the publisher reads from a fresh game, record for record: the user
// properties, then the first tutorial landmark with the ten common parameters
// ahead of its own fields. The clock is fixed, so the install date is the
// fixture's.
TEST_F(RunnerShippedGameTest, AFreshGameSendsItsFirstAnalyticsRecordsAsTheFixtureHasThem) {
    platform::Clock::SetUtcNow(
        platform::DateTime(2027, 1, 1, 9, 0, 0, 0, platform::DateTimeKind::Utc));
    options.seed = 1;
    options.seconds = 60.0;
    options.step = survivor::RunOptions{}.step;
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    std::ifstream fixture(std::filesystem::path(SURVIVOR_APP_TESTDATA_DIR) /
                          "fresh_game_analytics.jsonl");
    std::ifstream records(options.dataDir / "analytics.jsonl");
    ASSERT_TRUE(fixture.is_open());
    size_t compared = 0;
    for (std::string expected; std::getline(fixture, expected); ++compared) {
        std::string record;
        ASSERT_TRUE(std::getline(records, record)) << "record " << compared << " is missing";
        EXPECT_EQ(record, expected) << "record " << compared;
    }
    EXPECT_GE(compared, 4u);
}

// A first run measures the frame rate on the loading screen and keeps the
// quality level it picked, with the render height in force and the battery
// saver that goes with the level: a device drawing 60 frames a second gets
// Ultra, one drawing 20 Medium with the saver on.
TEST_F(RunnerShippedGameTest, AFirstRunStoresTheQualityLevelItMeasured) {
    struct Case {
        float step;
        int quality;
        int batteryMode;
    };
    for (const Case c : {Case{1.0f / 60.0f, 20, 0}, Case{1.0f / 20.0f, 5, 2}}) {
        SCOPED_TRACE(c.step);
        std::filesystem::remove_all(options.dataDir);
        options.step = c.step;
        options.seconds = 10.0;
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        std::ifstream prefs(options.dataDir / "prefs.json");
        const nlohmann::json stored = nlohmann::json::parse(prefs, nullptr, false);
        ASSERT_TRUE(stored.is_object());
        const nlohmann::json& ints = stored["ints"];
        EXPECT_EQ(ints.value("URP_QUALITY", -1), c.quality);
        EXPECT_EQ(ints.value("URP_RES", -1), 1080) << "the headless screen's rows";
        EXPECT_EQ(ints.value("BATTERY_MODE", -1), c.batteryMode);
    }
}

// With the developer skip in the cached game configuration, a fresh game
// goes from the splash into "City": the player gets the initial city, the
// save holds it, and the next run shows the city the save holds.
TEST_F(RunnerShippedGameTest, WithTheDeveloperSkipAFreshGameEntersTheCityAndShowsTheSavedOne) {
    std::filesystem::create_directories(options.dataDir);
    std::ofstream(options.dataDir / "prefs.json")
        << R"({ "strings": { "CONFIG_JSON": "{\"m_skipFtue\": true}" } })";
    options.seconds = 8.0;
    {
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        EXPECT_TRUE(log.Contains("Loaded scene 'City'"));
        EXPECT_FALSE(log.Contains("Loaded scene 'FTUE Level'"));
        EXPECT_TRUE(log.Contains("City building StorageLevel1 'initial-storage' at (10, 10)"));
    }
    std::filesystem::path saved;
    for (const auto& entry : std::filesystem::directory_iterator(options.dataDir)) {
        if (entry.is_regular_file() &&
            entry.path().stem().string().starts_with(game::SaveGameProvider::SAVE_GAME))
            saved = entry.path();
    }
    ASSERT_FALSE(saved.empty());
    std::ostringstream shown, errors;
    ASSERT_EQ(survivor::ShowSave(saved, shown, errors), 0) << errors.str();
    const nlohmann::json save = nlohmann::json::parse(shown.str(), nullptr, false);
    ASSERT_TRUE(save.is_object());
    // One record per city item, buildings first.
    const nlohmann::json& records = save["body"]["m_serializableCity"]["m_buildings"];
    ASSERT_EQ(records.size(), 2u) << records.dump();
    EXPECT_EQ(records[0]["m_type"], "StorageLevel1");
    EXPECT_EQ(records[0]["m_gridX"], 10);
    EXPECT_EQ(records[0]["m_gridY"], 10);
    EXPECT_EQ(records[1]["m_type"], "ChestBox1");

    // Loaded from the save, the building has the save's id.
    LogCapture again;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(again.Contains("Loaded scene 'City'"));
    EXPECT_TRUE(again.Contains("City building StorageLevel1 'Building 0' at (10, 10)"));
}

// The run's end is the app quitting, whatever the game was doing: stopped in
// the splash, during the loading, while the tutorial level sets up or once
// it plays, on a fresh data folder or on the one a run left, it logs no
// warning and no error beyond the one that says a fresh folder holds no save.
// The same holds for the developer start of a mission, which leaves from the
// city with the tutorial skipped.
TEST_F(RunnerShippedGameTest, ARunStoppedAtAnyFrameLogsNoWarningOrError) {
    struct Case {
        int frames;
        bool fresh;           // an empty data folder
        const char* reached;  // the furthest the run got...
        const char* notYet;   // ...and what it did not reach
        const char* scene = "Splash";
    };
    const Case cases[] = {
        {1, true, "[SplashInitBootstrap] Start", "Loading Background On"},
        {2, true, "[LoadingInitBootstrap] Waiting For Game Init", "Loading Background On"},
        {20, true, "Loading Background On", "Loaded scene 'Empty'"},
        {42, true, "Loaded scene 'FTUE Level'", "[LoadingInitBootstrap] Finish"},
        {70, true, "[PlayerInitBootstrap] Register Survivor In Managers",
         "[LoadingInitBootstrap] Finish"},
        {200, true, "[LoadingInitBootstrap] Finish", "Game server"},
        {200, false, "[LoadingInitBootstrap] Finish", "First time loading SaveGame"},
        {20, false, "Loading Background On", "Loaded scene 'Empty'"},
        {600, true, "[LevelInitBootstrap] Finish", "Loaded scene 'FTUE Level'", "Mission1"},
        {600, true, "[LevelInitBootstrap] Finish", "Loaded scene 'FTUE Level'", "Mission2"},
    };
    options.seconds = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scene << ", " << c.frames << " frames, fresh " << c.fresh);
        if (c.fresh)
            std::filesystem::remove_all(options.dataDir);
        options.frames = c.frames;
        options.scene = c.scene;
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        EXPECT_TRUE(log.Contains(c.reached));
        EXPECT_FALSE(log.Contains(c.notYet));
        for (const LogEntry& entry : log.Entries()) {
            if (c.fresh && entry.type == LogType::Warning &&
                entry.message.starts_with("First time loading SaveGame: "))
                continue;
            EXPECT_EQ(entry.type, LogType::Log) << entry.message;
        }
        EXPECT_FALSE(log.Contains("It is forbidden to recycle"));
    }
}

TEST_F(RunnerShippedGameTest, RunsWithOneSeedAndClockPrintAndSaveTheSameBytes) {
    const DateTime start(2024, 3, 1, 9, 30, 15, 250, DateTimeKind::Utc);
    Clock::SetUtcNow(start);
    // Each run starts on an empty data folder of the same path (the log
    // names it) with the clock fixed at the same date.
    const auto freshRun = [&](int32_t seed) {
        std::filesystem::remove_all(options.dataDir);
        options.seed = seed;
        return RecordRunInChild(options, root / "run.log");
    };
    const RunRecord first = freshRun(17);
    const RunRecord second = freshRun(17);

    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(first.log.find("Loaded scene 'FTUE Level'"), std::string::npos);
    ASSERT_TRUE(first.files.contains("SaveGame_Survivor.crp"));
    EXPECT_EQ(second.log, first.log);
    std::vector<std::string> firstNames, secondNames;
    for (const auto& [name, bytes] : first.files)
        firstNames.push_back(name);
    for (const auto& [name, bytes] : second.files)
        secondNames.push_back(name);
    ASSERT_EQ(secondNames, firstNames);
    for (const auto& [name, bytes] : first.files)
        EXPECT_EQ(second.files.at(name), bytes) << name << " differs between the runs";

    // Another seed plays the same start.
    const RunRecord other = freshRun(18);
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_TRUE(other.files.contains("SaveGame_Survivor.crp"));
}

TEST_F(RunnerShippedGameTest, WithAServerTheGameSignsInAndTheServerHoldsItsSave) {
    StartServer();
    options.server = "127.0.0.1:" + std::to_string(port);
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Game server: signing in at 127.0.0.1:" + std::to_string(port)));
    EXPECT_TRUE(log.Contains("Game server: signed in as user "));
    EXPECT_TRUE(log.Contains("Game server: uploaded the save (save 1 of the account)"));
    EXPECT_FALSE(log.Contains("not uploaded"));
    EXPECT_TRUE(log.Contains("Loaded scene 'FTUE Level'"));

    // The player is the account's user: a match names players by user id.
    const std::string signedIn = "Game server: signed in as user ";
    std::string userId;
    for (const auto& entry : log.Entries())
        if (entry.message.starts_with(signedIn))
            userId = entry.message.substr(signedIn.size());
    ASSERT_FALSE(userId.empty());
    EXPECT_TRUE(log.Contains("Player Type: Main Local Player InitMode: OnlyData  " + userId));

    // The last upload is the last local write: the provider sends the bytes
    // it stores.
    const std::string uniqueId = PlayerPrefs::GetString(game::NakamaSessionManager::DEVICE_ID_KEY);
    ASSERT_FALSE(uniqueId.empty());
    const std::vector<uint8_t> local = LocalSave(game::FileSaveModes::Plain);
    EXPECT_FALSE(local.empty());
    EXPECT_EQ(ServerSave(uniqueId), local);

    const std::string token = PlayerPrefs::GetString(game::NakamaSessionManager::TOKEN_KEY);
    ASSERT_FALSE(token.empty());
    std::vector<std::string> secrets = {token, SERVER_KEY, HTTP_KEY};
    for (const std::string* part : {&settings.m_loginIdPrefix, &settings.m_loginIdSuffix}) {
        if (!part->empty())
            secrets.push_back(*part);
    }
    for (const auto& entry : log.Entries()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(entry.message.find(secret), std::string::npos)
                << "a secret was logged: " << entry.message;
    }
}

TEST_F(RunnerShippedGameTest,
       AServerThatCannotBeReachedLeavesTheGameOnLocalDataWithoutARetryStorm) {
    options.server = "127.0.0.1:" + std::to_string(UnusedPort());
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Game server: could not sign in"));
    EXPECT_TRUE(log.Contains("Loaded scene 'FTUE Level'"));
    EXPECT_FALSE(log.Contains("Game server: uploaded"));
    EXPECT_FALSE(LocalSave(game::FileSaveModes::Plain).empty());
    // The session's retry schedule: 1 s after each of the first three
    // failures, then 5 s; 20 s of game time hold seven attempts, a retry in
    // every frame hundreds.
    EXPECT_LE(CountContaining(log, "Authentication Failed"), 8u);
}

namespace {

// The user id of the run's sign-in; empty when it did not sign in.
std::string SignedInUser(const LogCapture& log) {
    constexpr std::string_view SIGNED_IN = "Game server: signed in as user ";
    for (const auto& entry : log.Entries())
        if (entry.message.starts_with(SIGNED_IN))
            return entry.message.substr(SIGNED_IN.size());
    return {};
}

}  // namespace

// Two data folders are two devices, and so two accounts on one server; a
// folder signs in as its own account again on its next run.
TEST_F(RunnerShippedGameTest, TwoDataFoldersSignInAsTwoAccounts) {
    StartServer();
    options.server = "127.0.0.1:" + std::to_string(port);
    options.seconds = 0.0;
    options.frames = 1;
    const auto signIn = [&](const std::filesystem::path& folder) {
        options.dataDir = folder;
        LogCapture log;
        EXPECT_EQ(survivor::Run(options), 0);
        return SignedInUser(log);
    };
    const std::string first = signIn(root / "first");
    const std::string second = signIn(root / "second");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(signIn(root / "first"), first);
}

// A device that goes offline once the game has started keeps its game on
// the device: the session signed in, but nothing reaches the server after
// the cut, no upload is claimed, the run says once that saves stay local,
// and the session's sign-in retries wait for the network instead of failing
// on each one (calls in flight at the cut fail once each).
TEST_F(RunnerShippedGameTest, OfflineNetworkWithAServerUploadsNothingAndSavesLocally) {
    StartServer();
    options.server = "127.0.0.1:" + std::to_string(port);
    options.offlineNetwork = true;
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Game server: signed in as user "));
    EXPECT_TRUE(log.Contains("Loaded scene 'FTUE Level'"));
    EXPECT_EQ(CountContaining(log, "the device is offline; the game saves on this device only"),
              1u);
    EXPECT_FALSE(log.Contains("Game server: uploaded"));
    EXPECT_FALSE(log.Contains("Upload: Success!"));
    EXPECT_LE(CountContaining(log, "Authentication Failed"), 2u);
    EXPECT_FALSE(LocalSave(game::FileSaveModes::Plain).empty());

    const std::string uniqueId = PlayerPrefs::GetString(game::NakamaSessionManager::DEVICE_ID_KEY);
    ASSERT_FALSE(uniqueId.empty());
    EXPECT_EQ(LoadGameReply(uniqueId).value("message", ""), "No save on the server");
}

namespace {

// When the server stops and what the game saves after, and what came of it.
struct ServerStop {
    std::function<void()> stop;
    // Stop once the game has stored a save on the server and played the
    // tutorial level for a while; otherwise as soon as it is signed in.
    bool inLevel = false;
    // Save in the frame of the stop, while the session still counts as
    // signed in; otherwise once it has noticed the loss.
    bool saveInStopFrame = false;

    bool stopped = false;
    bool stoppedInLevel = false;
    int framesAfter = 0;  // frames updated after the stop
    std::vector<uint8_t> saveAtStop;
    std::vector<bool> savesAfter;  // what each save after the stop reported
};

// Stops the development server from inside a frame; once the tutorial
// level has played for five seconds, saves as any change of the game does;
// and counts the frames that still run.
class ServerStopper : public Component {
public:
    ServerStop* m_record = nullptr;

    void Update() override {
        ServerStop& record = *m_record;
        const bool inLevel = SceneManager::GetActiveScene().name() == "FTUE Level";
        if (inLevel && m_levelSince < 0.0)
            m_levelSince = Time::time();
        const bool playedLevel = inLevel && Time::time() - m_levelSince >= 5.0;
        const game::NakamaSessionManager* session = game::NakamaSessionManager::Instance();
        if (record.stopped) {
            ++record.framesAfter;
        } else if (record.inLevel ? playedLevel && session != nullptr && session->SaveCount() >= 1
                                  : game::NakamaSessionManager::IsDataReady()) {
            record.stop();
            record.stopped = true;
            record.stoppedInLevel = inLevel;
            record.saveAtStop = game::FileSave::Load(std::string(game::SaveGameProvider::SAVE_GAME),
                                                     game::FileSaveModes::Plain)
                                    .bytes;
        } else {
            return;
        }
        game::SaveGameManager* saves = game::SaveGameManager::Instance();
        if (m_saveAsked || saves == nullptr || !playedLevel ||
            (!record.saveInStopFrame && game::NakamaSessionManager::IsDataReady()))
            return;
        m_saveAsked = true;
        m_saved = saves->GameSaved().Connect(
            [&record](bool stored) { record.savesAfter.push_back(stored); });
        saves->SaveGame(true, true, false, false);
    }

private:
    double m_levelSince = -1.0;
    bool m_saveAsked = false;
    ScopedConnection m_saved;
};

}  // namespace

// The server goes away while the game runs: the game goes on stepping its
// frames, reaches or stays in its level, saves to the local file, never
// leaves for the kicked-out screen or starts over, and the run ends as
// usual. A save whose upload the stop cut off is in the local file all the
// same; it reports the failed upload, so the next automatic save sends it
// again.
TEST_F(RunnerShippedGameTest, AServerStoppedMidRunLeavesTheGamePlayingAndSavingLocally) {
    struct Case {
        const char* what;
        bool inLevel;
        bool saveInStopFrame;
        bool saveReported;
    };
    const Case cases[] = {
        {"stopped once signed in, before the game loads its save", false, false, true},
        {"stopped in the level, a save once the session knows", true, false, true},
        {"stopped in the level, a save whose upload the stop cuts off", true, true, false},
    };
    options.seconds = 30.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(options.dataDir);
        for (const char* file : {"server.db", "server.db-journal"})
            std::filesystem::remove(root / file);
        StartServer();
        options.server = "127.0.0.1:" + std::to_string(port);
        ServerStop record;
        record.stop = [this] { StopServer(); };
        record.inLevel = c.inLevel;
        record.saveInStopFrame = c.saveInStopFrame;
        GameObject* stopper = GameObject::Create("Server Stopper");
        GameObject::DontDestroyOnLoad(stopper);
        stopper->AddComponent<ServerStopper>()->m_record = &record;

        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        ASSERT_TRUE(record.stopped) << "the run never reached the point of the stop";
        EXPECT_TRUE(log.Contains("Game server: signed in as user "));
        EXPECT_EQ(record.stoppedInLevel, c.inLevel);
        EXPECT_EQ(log.Contains("Game server: uploaded the save (save 1 of the account)"),
                  c.inLevel);
        EXPECT_TRUE(log.Contains("Loaded scene 'FTUE Level'"));
        EXPECT_GE(record.framesAfter, 300) << "the frames stopped with the server";
        // The save asked after the stop reports as the case says; the game
        // may save again later in the run on its own.
        ASSERT_FALSE(record.savesAfter.empty());
        EXPECT_EQ(record.savesAfter.front(), c.saveReported);
        EXPECT_EQ(CountContaining(log, "Loaded scene 'Splash'"), 1u) << "the game started over";
        EXPECT_FALSE(log.Contains("Loaded scene 'Kicked Out Screen'"));
        // The session's retry schedule, not a retry every frame.
        EXPECT_LE(CountContaining(log, "Authentication Failed"), 8u);

        const std::vector<uint8_t> local = LocalSave(game::FileSaveModes::Plain);
        EXPECT_FALSE(local.empty());
        EXPECT_NE(local, record.saveAtStop)
            << "the save after the stop did not reach the local file";
    }
}

// --- The console ---

namespace {

// What a run prints to standard error, with its log captured as well.
template <class F>
std::string Console(F&& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

// The console's lines that do not start with a game time "[mm:ss] ".
std::vector<std::string> LinesWithoutGameTime(const std::string& console) {
    std::vector<std::string> bare;
    std::istringstream in(console);
    for (std::string line; std::getline(in, line);) {
        const size_t close = line.find("] ");
        const bool timed = line.size() > 8 && line[0] == '[' && close != std::string::npos &&
                           close >= 6 && line[close - 3] == ':' &&
                           line.find_first_not_of("0123456789:", 1) == close;
        if (!timed)
            bare.push_back(line);
    }
    return bare;
}

}  // namespace

// Each line on the console starts with the game time of its frame; the
// captured log is the text as given, and once the run is over the console
// prints without the time again.
TEST_F(RunnerTest, TheConsoleShowsEachLineWithTheGameTime) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    options.frames = 520;
    options.step = 0.25f;
    LogCapture log(true);
    const std::string console = Console([&] { EXPECT_EQ(survivor::Run(options), 0); });
    EXPECT_NE(console.find("[00:00] Content: "), std::string::npos) << console;
    EXPECT_NE(console.find("\n[02:10] Ran 520 frames (130.00 s of game time)\n"), std::string::npos)
        << console;
    EXPECT_EQ(LinesWithoutGameTime(console), std::vector<std::string>{});
    EXPECT_TRUE(log.Contains("Ran 520 frames"));
    EXPECT_TRUE(log.Entries().back().message.starts_with("Ran 520 frames"))
        << "no time in captures";
    EXPECT_EQ(Console([] { Debug::Log("after"); }), "after\n");
}

// A first scene that no player reaches (not "Splash", "City", "World Map" or
// a mission's level) runs alone, and the run says so.
TEST_F(RunnerTest, AFirstSceneWithoutAPlayerRunsAloneWithOneWarning) {
    Write("assets/scenes/Admin.json", R"({"objects": [ {"name": "Camera"} ]})");
    options.scene = "Admin";
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Loaded scene 'Admin'"));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Admin' is not a start scene"));
}

// The console shows what the player reads, the tutorial's dialog lines and
// its windows' texts, in the player's language; each bootstrap step with its
// timings and each analytics record only with --verbose, while the captured
// log and analytics.jsonl hold them either way.
TEST_F(RunnerShippedGameTest, TheConsoleShowsDialogsAndTheTutorialAndDetailOnlyWhenVerbose) {
    options.seconds = 8.0;
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "plain");
        std::filesystem::remove_all(options.dataDir);
        options.verbose = verbose;
        LogCapture log(true);
        const std::string console = Console([&] { ASSERT_EQ(survivor::Run(options), 0); });
        EXPECT_NE(console.find("] Dialog: Where am I? My head hurts...\n"), std::string::npos);
        EXPECT_NE(console.find("] Tutorial: Choose your controls\n"), std::string::npos);
        EXPECT_EQ(CountContaining(log, "Dialog: Where am I?"), 1u);

        EXPECT_TRUE(log.Contains("[GameInitBootstrap] Game Config</b> - Previous Step"));
        EXPECT_TRUE(log.Contains("ANALYTICS: ftue_landmark"));
        EXPECT_EQ(
            console.find("[GameInitBootstrap] Game Config - Previous Step") != std::string::npos,
            verbose);
        EXPECT_EQ(console.find("ANALYTICS: ") != std::string::npos, verbose);
        EXPECT_EQ(LinesWithoutGameTime(console), std::vector<std::string>{});
        std::ifstream analytics(options.dataDir / "analytics.jsonl");
        const std::string records(std::istreambuf_iterator<char>(analytics), {});
        EXPECT_NE(records.find("ftue_landmark"), std::string::npos);
    }
}

// "City" and "World Map" start as a mission's level does: from the splash,
// with the tutorial marked done in the data folder's cached configuration,
// into the city, and on to the world map as the city's exit goes.
TEST_F(RunnerShippedGameTest, TheCityAndTheWorldMapAreDeveloperStartsFromTheSplash) {
    options.seconds = 4.0;
    for (const char* scene : {"City", "World Map"}) {
        SCOPED_TRACE(scene);
        std::filesystem::remove_all(options.dataDir);
        options.scene = scene;
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        EXPECT_TRUE(log.Contains("Loaded scene 'Splash'"));
        EXPECT_TRUE(log.Contains("Loaded scene 'City'"));
        EXPECT_FALSE(log.Contains("Loaded scene 'FTUE Level'"));
        EXPECT_EQ(log.Contains("Loaded scene 'World Map'"), std::string_view(scene) == "World Map");
        EXPECT_FALSE(log.Contains("is not a start scene"));
        std::ifstream prefs(options.dataDir / "prefs.json");
        const std::string stored(std::istreambuf_iterator<char>(prefs), {});
        EXPECT_NE(stored.find("m_skipFtue"), std::string::npos) << stored;
    }
}

// A run of more seconds than an int counts frames at the step is refused with
// one line naming the largest value the step allows, before anything runs.
TEST_F(RunnerTest, SecondsWhoseFramesAnIntCannotCountAreABadOptionThatNamesTheLargest) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    struct Case {
        double seconds;
        float step;
        const char* says;
    };
    const Case cases[] = {
        {1e12, 1.0f / 60.0f,
         "--seconds: must be at most 35791395.98 at a step of 0.016666668 s (2147483647 frames)"},
        {std::numeric_limits<double>::infinity(), 1.0f / 60.0f, "at most 35791395.98 at a step"},
        {536870911.76, 0.25f, "at most 536870911.75 at a step of 0.25 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        options.seconds = c.seconds;
        options.step = c.step;
        LogCapture log;
        EXPECT_EQ(survivor::Run(options), 2);
        EXPECT_TRUE(log.Contains(LogType::Error, c.says));
        EXPECT_FALSE(log.Contains("Loaded scene"));
        EXPECT_FALSE(log.Contains("Ran "));
    }
    EXPECT_EQ(survivor::CheckSecondsFitFrames(536870911.75, 0.25f), "") << "the largest itself";
    EXPECT_EQ(survivor::CheckSecondsFitFrames(35791395.98, 1.0f / 60.0f), "");
}
