// The runner's `--autoplay`: the tutorial level played as a player plays it,
// the auto button in a mission level, and the campaign played by itself from
// a fresh folder, replayed with one seed and clock, in this process and in
// processes of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Runner.h"
#include "app/RunnerTestSupport.h"
#include "app/SaveShow.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

using namespace platform;
using survivor::runner_test::RecordRunInChild;
using survivor::runner_test::RecordRunInProcess;
using survivor::runner_test::RunnerShippedGameTest;
using survivor::runner_test::RunRecord;

// --- `--autoplay` ---

namespace {

// The log entries that hold `part`, in order.
std::vector<std::string> Containing(const LogCapture& log, std::string_view part) {
    std::vector<std::string> found;
    for (const auto& entry : log.Entries())
        if (entry.message.find(part) != std::string::npos)
            found.push_back(entry.message);
    return found;
}

// Index of the first entry holding `part`; the entry count when none does.
size_t FirstIndex(const LogCapture& log, std::string_view part) {
    const auto& entries = log.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].message.find(part) != std::string::npos)
            return i;
    return entries.size();
}

// The number written after `key` in `text` ("level 3" -> 3).
double NumberAfter(const std::string& text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1.0;
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

// The number written just before `key` in `text` ("3 kills" -> 3).
double NumberBefore(const std::string& text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1.0;
    const size_t start = text.find_last_of(' ', at == 0 ? 0 : at - 1);
    return std::strtod(text.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr);
}

// The saved player record: the object that holds the level and experience.
const nlohmann::json* SavedPlayer(const nlohmann::json& node) {
    if (node.is_object()) {
        if (node.contains("m_level") && node.contains("m_experience") &&
            node.contains("m_ftueCompleted"))
            return &node;
        for (const auto& [key, value] : node.items())
            if (const nlohmann::json* found = SavedPlayer(value))
                return found;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (const nlohmann::json* found = SavedPlayer(value))
                return found;
    }
    return nullptr;
}

}  // namespace

// A fresh folder starts into the tutorial level, which autoplay plays as a
// player does: the tutorial's windows answered, the walk to its chest and
// the chest looted by hand, then the auto button once the tutorial shows it,
// and the survivor fights and loots by itself. A device that goes offline
// once the game has started plays the same on its local data.
TEST_F(RunnerShippedGameTest, AFreshAutoplayedRunPlaysTheTutorialLevelToAKillAndLoot) {
    options.autoplay = true;
    options.seconds = 60.0;
    options.step = 0.05f;
    options.seed = 7;
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        std::filesystem::remove_all(options.dataDir);
        options.offlineNetwork = offline;
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        EXPECT_FALSE(log.Contains("An internet connection is needed"));
        EXPECT_TRUE(log.Contains("Autoplay: taps the simple controls"));
        EXPECT_TRUE(log.Contains("Autoplay: taps take all"));
        const size_t tapped = FirstIndex(log, "Autoplay: taps the auto button");
        ASSERT_LT(tapped, log.Entries().size()) << "the tutorial hands over the auto button";
        EXPECT_GT(tapped, FirstIndex(log, "Autoplay: gets Wood1Planks"))
            << "only once the tutorial's chest is looted";
        EXPECT_TRUE(log.Contains("Autoplay: kills an enemy"));
        EXPECT_TRUE(log.Contains("Autoplay: loots "));
        // The start bandages go to the secondary slot through the HUD's menu
        // and the inventory window before the hand-over; the survivor heals
        // with them when a fight has hurt it.
        EXPECT_LT(FirstIndex(log, "Autoplay: readies CleanBandage x3 in the secondary slot"),
                  tapped);
        EXPECT_LE(Containing(log, "Autoplay: heals with CleanBandage").size(), 3u)
            << "a heal is told once its bandage is used, and there are three";
        // Nothing of ours goes wrong on the way: the loot window covers the
        // HUD while the battery saver is on at this step's 20 frames a second,
        // a heal plays its animation, and the end of a fight does not count
        // as being stuck.
        for (const LogEntry& entry : log.Entries()) {
            if (entry.type == LogType::Warning &&
                entry.message.starts_with("First time loading SaveGame: "))
                continue;
            EXPECT_EQ(entry.type, LogType::Log) << entry.message;
        }

        const std::vector<std::string> summaries = Containing(log, "Autoplay summary: ");
        ASSERT_EQ(summaries.size(), 1u);
        EXPECT_GE(NumberBefore(summaries.front(), " kills"), 1.0) << summaries.front();
        EXPECT_GE(NumberBefore(summaries.front(), " items gained"), 1.0) << summaries.front();
        EXPECT_GE(NumberBefore(summaries.front(), " loots"), 1.0) << summaries.front();
    }
}

// A mission level as first scene starts from the splash and travels there;
// once the level is live the auto button is tapped, the survivor plays, and
// the save holds experience up to the summary's.
TEST_F(RunnerShippedGameTest, AutoplayTapsTheAutoButtonInAMissionLevelAndSumsUpTheSave) {
    options.autoplay = true;
    options.scene = "Mission1";
    options.seconds = 40.0;
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Developer start: travelling from"));
    const size_t arrived = FirstIndex(log, "Loaded scene 'Mission1'");
    const size_t tapped = FirstIndex(log, "Autoplay: taps the auto button");
    ASSERT_LT(arrived, log.Entries().size()) << "the run reaches the mission level";
    ASSERT_LT(tapped, log.Entries().size()) << "the auto button is tapped";
    EXPECT_GT(tapped, arrived) << "only once the mission level is live";
    EXPECT_TRUE(log.Contains("Autoplay: walks to")) << "the survivor plays by itself";

    const std::vector<std::string> summaries = Containing(log, "Autoplay summary: ");
    ASSERT_EQ(summaries.size(), 1u);
    const std::string& summary = summaries.front();
    EXPECT_GT(NumberAfter(summary, "Autoplay summary: "), 0.0);
    const size_t savePart = summary.find("save: ");
    ASSERT_NE(savePart, std::string::npos);
    const std::string saveFile = summary.substr(savePart + 6);
    ASSERT_NE(saveFile, "none");
    std::ostringstream shown, errors;
    ASSERT_EQ(survivor::ShowSave(saveFile, shown, errors), 0) << errors.str();
    const nlohmann::json save = nlohmann::json::parse(shown.str(), nullptr, false);
    const nlohmann::json* player = SavedPlayer(save);
    ASSERT_NE(player, nullptr) << shown.str().substr(0, 400);
    // Nothing saves at quit: the file holds the last save the game asked
    // for, which may come before the run's last kills.
    EXPECT_LE((*player)["m_level"].get<double>(), NumberAfter(summary, "level "));
    EXPECT_GT((*player)["m_experience"].get<double>(), 0.0) << shown.str().substr(0, 400);
    EXPECT_LE((*player)["m_experience"].get<double>(), NumberAfter(summary, "(total ") + 0.5);
}

// --- The campaign played by itself ---

namespace {

// The player record of the save file in `folder`, as `survivor save show`
// prints it; null when the folder holds no readable save.
nlohmann::json SavedPlayerIn(const std::filesystem::path& folder) {
    std::ostringstream shown, errors;
    if (survivor::ShowSave(folder / "SaveGame_Survivor.crp", shown, errors) != 0)
        return nullptr;
    const nlohmann::json save = nlohmann::json::parse(shown.str(), nullptr, false);
    const nlohmann::json* player = SavedPlayer(save);
    return player != nullptr ? *player : nlohmann::json();
}

}  // namespace

// The "level_start" records of a data folder's analytics, as (level, from).
std::vector<std::pair<std::string, std::string>> LevelStartsIn(
    const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> starts;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("event", "") == "level_start") {
            const nlohmann::json& parameters = record["parameters"];
            starts.emplace_back(parameters.value("level_name", "?"),
                                parameters.value("level_from", "?"));
        }
    }
    return starts;
}

// The short form of the campaign: a fresh folder plays the tutorial level
// through its key lock, the city and the world map into a mission; the save
// then counts the tutorial done and holds the experience gained; a second
// run on the folder goes on from there, from the city into a mission.
TEST_F(RunnerShippedGameTest, AutoplayPlaysTheTutorialIntoAMissionAndASecondRunGoesOnFromThere) {
    options.autoplay = true;
    options.seconds = 150.0;
    options.seed = 1;
    std::string summary;
    {
        LogCapture log;
        ASSERT_EQ(survivor::Run(options), 0);
        EXPECT_TRUE(log.Contains("Autoplay: taps the repair button"));
        const size_t map = FirstIndex(log, "Loaded scene 'World Map'");
        const size_t city = FirstIndex(log, "Loaded scene 'City'");
        const size_t mission = FirstIndex(log, "Autoplay: plays Mission");
        ASSERT_LT(mission, log.Entries().size()) << "the run reaches a mission";
        EXPECT_LT(map, city) << "the tutorial ends on the world map, which goes on to the city";
        EXPECT_LT(city, mission);
        const std::vector<std::string> summaries = Containing(log, "Autoplay summary: ");
        ASSERT_EQ(summaries.size(), 1u);
        summary = summaries.front();
        EXPECT_NE(summary.find("tutorial done"), std::string::npos) << summary;
        for (const LogEntry& entry : log.Entries()) {
            if (entry.type == LogType::Warning &&
                entry.message.starts_with("First time loading SaveGame: "))
                continue;
            EXPECT_EQ(entry.type, LogType::Log) << entry.message;
        }
    }
    // Each level the campaign entered starts once in the analytics: the
    // tutorial level, the tutorial's city visit, then the mission, which the
    // survivor enters standing in it rather than through a connection.
    const auto starts = LevelStartsIn(options.dataDir);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0], (std::pair<std::string, std::string>{"ftue", "-1"}));
    EXPECT_EQ(starts[1], (std::pair<std::string, std::string>{"base", "ftue"}));
    for (size_t i = 2; i < starts.size(); ++i) {
        EXPECT_NE(starts[i].first, "base") << "the city started once, from the tutorial";
    }

    const nlohmann::json saved = SavedPlayerIn(options.dataDir);
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved.value("m_ftueCompleted", false));
    EXPECT_GT(saved.value("m_experience", 0.0), 0.0);
    EXPECT_DOUBLE_EQ(NumberAfter(summary, "as saved: "),
                     std::round(saved.value("m_experience", 0.0)))
        << "the summary reports the save's experience: " << summary;

    options.seconds = 60.0;
    LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_FALSE(log.Contains("Loaded scene 'FTUE Level'")) << "the tutorial stays done";
    EXPECT_LT(FirstIndex(log, "Loaded scene 'City'"), FirstIndex(log, "Autoplay: plays Mission"));
    EXPECT_GE(SavedPlayerIn(options.dataDir).value("m_experience", 0.0),
              saved.value("m_experience", 0.0));
}

// The campaign replays: one seed on two fresh folders of the same path with
// a fixed clock prints the same log, game times included, and writes the
// same bytes.
TEST_F(RunnerShippedGameTest, AnAutoplayedCampaignReplaysWithOneSeedAndClock) {
    Clock::SetUtcNow(DateTime(2026, 12, 30, 9, 0, 0, 0, DateTimeKind::Utc));
    options.autoplay = true;
    options.seconds = 120.0;
    options.seed = 3;
    const auto freshRun = [&] {
        std::filesystem::remove_all(options.dataDir);
        return RecordRunInChild(options, root / "run.log");
    };
    const RunRecord first = freshRun();
    const RunRecord second = freshRun();
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_NE(first.log.find("Autoplay: plays Mission"), std::string::npos);
    EXPECT_EQ(second.log, first.log);
    ASSERT_EQ(second.files.size(), first.files.size());
    for (const auto& [name, bytes] : first.files)
        EXPECT_EQ(second.files.at(name), bytes) << name << " differs between the runs";
}

// A run that follows others in the same process plays as a run in a process
// of its own: what the runs before it left in class-wide state (entity ids,
// recent rewards, the frame rate and battery modes, loaded content, the
// preferences) was cleared by the engine's reset that ended them. With one
// seed and clock it prints the same log and writes the same bytes as a
// fresh process does.
TEST_F(RunnerShippedGameTest, RunsInOneProcessPlayAsRunsInProcessesOfTheirOwn) {
    Clock::SetUtcNow(DateTime(2026, 12, 30, 9, 0, 0, 0, DateTimeKind::Utc));
    options.autoplay = true;
    options.seconds = 120.0;
    options.seed = 3;
    std::filesystem::remove_all(options.dataDir);
    const RunRecord alone = RecordRunInChild(options, root / "run.log");
    ASSERT_EQ(alone.exitCode, 0);
    ASSERT_NE(alone.log.find("Autoplay: plays Mission"), std::string::npos);
    for (const char* which : {"first", "second"}) {
        SCOPED_TRACE(std::string("the ") + which + " run in this process");
        std::filesystem::remove_all(options.dataDir);
        const RunRecord here = RecordRunInProcess(options);
        ASSERT_EQ(here.exitCode, 0);
        EXPECT_EQ(here.log, alone.log);
        ASSERT_EQ(here.files.size(), alone.files.size());
        for (const auto& [name, bytes] : alone.files) {
            ASSERT_TRUE(here.files.contains(name)) << name;
            EXPECT_EQ(here.files.at(name), bytes) << name << " differs from the run alone";
        }
    }
}
