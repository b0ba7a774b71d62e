#include "world_map/EventMissionLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "items/tasks/TasksTestSupport.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"

namespace game {
namespace {

using platform::PlayerPrefs;
using tasks_test::kStart;

constexpr const char* kLevelKey = "LEVEL_EVENT_NAME";

class EventMissionLauncherTest : public tasks_test::ServerClockTest {
protected:
    void SetUp() override {
        ServerClockTest::SetUp();
        std::filesystem::create_directories(Data());
        m_event.m_missionId = "Event7";
        m_event.m_missionType = MissionTypes::Event;
        m_event.m_sceneName = "EventLevel";
        m_event.m_sceneInfo.SetLevelNameKey(kLevelKey);
        MissionDirectory::Initialize(std::vector<const MissionConfig*>{});
        launcher = platform::GameObject::Create("Events")->AddComponent<EventMissionLauncher>();
        launcher->SetEventMissionConfig(&m_event);
    }
    void TearDown() override {
        MissionDirectory::Reset();
        ServerClockTest::TearDown();
    }

    std::filesystem::path Data() const { return Root() / "data"; }
    void Touch(const std::filesystem::path& relative) const {
        std::filesystem::create_directories((Data() / relative).parent_path());
        std::ofstream(Data() / relative) << "x";
    }
    bool Exists(const std::filesystem::path& relative) const {
        return std::filesystem::exists(Data() / relative);
    }
    bool Held() const {
        const MissionConfig* held = nullptr;
        return MissionDirectory::GetMissionConfig("Event7", held) && held == &m_event;
    }
    static std::string Stored(const char* suffix) {
        return PlayerPrefs::GetString(std::string(kLevelKey) + suffix, "<none>");
    }

    MissionConfig m_event;
    EventMissionLauncher* launcher = nullptr;
};

TEST_F(EventMissionLauncherTest, AnEventAddedTodayShowsStartsAndExpiresLosingItsChestFiles) {
    platform::LogCapture quiet;  // no toast manager in this fixture
    launcher->AddEventToday();
    EXPECT_TRUE(launcher->EventLaunched());
    EXPECT_TRUE(Held());
    EXPECT_EQ(Stored("_visible"), kStart.ToString());
    EXPECT_EQ(Stored("_start"), kStart.AddMinutes(60).ToString());
    EXPECT_EQ(Stored("_end"), kStart.AddDays(1).ToString());
    EXPECT_TRUE(launcher->IsEventVisible());
    EXPECT_FALSE(launcher->IsEventStarted());

    // A second add while the directory holds it changes nothing.
    Advance(30 * 60);
    launcher->AddEventToday();
    EXPECT_EQ(Stored("_visible"), kStart.ToString());
    Advance(30 * 60);
    Frames(1);
    EXPECT_TRUE(launcher->IsEventStarted());
    EXPECT_TRUE(Held());

    const std::vector<std::filesystem::path> gone{"EventLevel_7_inv.json",
                                                  "EventLevel_12_inv.json"};
    const std::vector<std::filesystem::path> kept{"Other_7_inv.json", "EventLevelX_7_inv.json",
                                                  "EventLevel_7_inv.json.bak", "EventLevel.txt",
                                                  "saves/EventLevel_7_inv.json"};
    for (const auto& file : gone)
        Touch(file);
    for (const auto& file : kept)
        Touch(file);

    Advance(23 * 3600 - 1);
    Frames(1);
    EXPECT_TRUE(Held()) << "a second before the end";
    Advance(1);
    Frames(1);
    EXPECT_FALSE(Held());
    EXPECT_FALSE(launcher->EventLaunched());
    EXPECT_FALSE(launcher->IsEventVisible());
    for (const auto& file : gone)
        EXPECT_FALSE(Exists(file)) << file;
    for (const auto& file : kept)
        EXPECT_TRUE(Exists(file)) << file;
}

TEST_F(EventMissionLauncherTest, StoredDatesBringTheEventBackAndTheDeveloperCallsMoveThem) {
    // As after a restart: dates of an earlier run, in the invariant form.
    PlayerPrefs::SetString(std::string(kLevelKey) + "_visible", kStart.AddHours(1).ToString());
    PlayerPrefs::SetString(std::string(kLevelKey) + "_end", kStart.AddHours(3).ToString());
    Frames(1);
    EXPECT_FALSE(Held()) << "not visible yet";
    Advance(3600);
    Frames(1);
    EXPECT_TRUE(Held());

    PlayerPrefs::SetInt(std::string(kLevelKey) + "_started-banner", 1);
    launcher->DebugOverrideEventTodayDates();
    const std::string now = kStart.AddHours(1).ToString();
    EXPECT_EQ(Stored("_visible"), now);
    EXPECT_EQ(Stored("_start"), now);
    EXPECT_EQ(Stored("_end"), kStart.AddHours(1).AddDays(1).ToString());
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(kLevelKey) + "_started-banner", -1), 0);

    Touch("EventLevel_3_inv.json");
    launcher->DebugEndCurrentEvent();
    launcher->SetDebugDeactivateEvent(true);
    EXPECT_EQ(Stored("_end"), now);
    EXPECT_EQ(launcher->LastEventEndDate(), kStart.AddHours(1));
    EXPECT_FALSE(Held());
    EXPECT_FALSE(Exists("EventLevel_3_inv.json"));

    // Deactivated, the launcher leaves the directory alone.
    PlayerPrefs::SetString(std::string(kLevelKey) + "_end", kStart.AddDays(5).ToString());
    Frames(1);
    EXPECT_FALSE(Held());

    platform::LogCapture quiet;
    launcher->DebugAddEventTodayNoWaiting();
    EXPECT_TRUE(Held());
    EXPECT_TRUE(launcher->IsEventStarted()) << "no waiting";
}

TEST_F(EventMissionLauncherTest, RemovingAnEventWithAnUnsafeSceneNameKeepsEveryFile) {
    auto* manager = platform::GameObject::Create("Missions")->AddComponent<MissionManager>();
    m_event.m_sceneName = "../data/EventLevel";
    ASSERT_TRUE(MissionDirectory::AddMissionConfig(&m_event));
    Touch("EventLevel_1_inv.json");
    platform::LogCapture log;
    manager->DebugRemoveMission(m_event);
    EXPECT_FALSE(Held());
    EXPECT_TRUE(Exists("EventLevel_1_inv.json"));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[ERROR] Can't delete the chest files of the event ../data/EventLevel"));
}

}  // namespace
}  // namespace game
