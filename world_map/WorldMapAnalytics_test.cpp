// The level events of the world map: starts and ends of the city and the
// mission levels, and the levels a new world-map connection unlocks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/WorldMapController.h"
#include "world_map/WorldMapSO.h"

namespace game {
namespace {

// Builds the fields in the order the event sends them. The starts checked here carry -1 as their
// travel points.
AnalyticsFields Start(const char* level, const char* from) {
    return {{"level_name", std::string(level)},
            {"level_from", std::string(from)},
            {"travel_points", int32_t{-1}}};
}
// The seconds are a whole int32_t, so the expected value has to be given without its fraction.
AnalyticsFields End(const char* level, int32_t seconds) {
    return {{"level_name", std::string(level)}, {"seconds", seconds}};
}
AnalyticsFields Unlock(const char* level) {
    return {{"level_name", std::string(level)}};
}

// Sets up the state in which level events are sent: a main local player whose tutorial is
// finished, a fixed clock and empty preferences. A test that wants silence changes one of these
// itself.
class WorldMapAnalyticsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared before the player is created, because the player's set-up writes preferences of
        // its own.
        platform::PlayerPrefs::ResetForTests();
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        // Durations are computed from this clock, so it is pinned and moves only when a test
        // advances it.
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        // Level events are held back while the tutorial is unfinished, so without this line the
        // tracker would stay empty.
        player->SetFtueCompleted(true);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        // The pinned time is shared by the whole process and would otherwise reach later tests.
        platform::Clock::UseSystemClock();
        platform::PlayerPrefs::ResetForTests();
        EngineTest::TearDown();
    }
    // The analytics take the level from the active scene's name, so an empty scene with the right
    // name is enough.
    static void Enter(const char* sceneName) {
        platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene(sceneName));
    }

    testing::RecordingTracker tracker;
    SurvivorPlayer* player = nullptr;
};

TEST_F(WorldMapAnalyticsTest, CityStartsComeFromTheLastLevelAndEndsCountTheSecondsSinceTheStart) {
    // With this flag at 1 the next city start reports "-1" as the level it came from. That start
    // sets the flag to 0, so later starts name the level before them.
    platform::PlayerPrefs::SetInt("base_from_start", 1);
    Enter("City");
    MerkaAnalyticsUtils::SendStartLevelAnalytics();
    EXPECT_EQ(platform::PlayerPrefs::GetInt("base_from_start", -1), 0);
    // The fraction is cut off and not rounded: 90.6 seconds are reported as 90, where rounding
    // would give 91.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(90.6));
    MerkaAnalyticsUtils::SendEndLevelAnalytics();
    MerkaAnalyticsUtils::SendStartLevelAnalytics();  // the next city start of the run

    EXPECT_EQ(tracker.FieldsOf("level_start"),
              (std::vector<AnalyticsFields>{Start("base", "-1"), Start("base", "base")}));
    EXPECT_EQ(tracker.FieldsOf("level_end"), (std::vector<AnalyticsFields>{End("base", 90)}));
    // The stored name is what the next start reports as its origin, which is how the second start
    // above came from "base".
    EXPECT_EQ(platform::PlayerPrefs::GetString("level_start_name", ""), "base");
}

TEST_F(WorldMapAnalyticsTest, NoLevelEventBeforeTheTutorialEndsNorOutsideALevel) {
    Enter("City");
    // First a real level with the tutorial unfinished, then a finished tutorial in a scene that is
    // no level. Each half breaks one condition, so neither can hide behind the other.
    player->SetFtueCompleted(false);
    MerkaAnalyticsUtils::SendStartLevelAnalytics();
    MerkaAnalyticsUtils::SendEndLevelAnalytics();
    player->SetFtueCompleted(true);
    Enter("World Map");
    MerkaAnalyticsUtils::SendStartLevelAnalytics();
    MerkaAnalyticsUtils::SendEndLevelAnalytics();
    // All four calls must stay silent, so the check is on the full list of keys and not on a
    // single event name.
    EXPECT_TRUE(tracker.keys.empty());
}

TEST_F(WorldMapAnalyticsTest, LevelCodesOfScenesAndWorldMapNodes) {
    // A scene that is no level has an empty code, as the world map shows.
    const std::pair<const char*, const char*> scenes[] = {
        {"Level 1-1 Forest", "forest"},
        {"Level 1-1_2 Forest 2", "forest2"},
        {"Level 1-2 Cable Car Down", "cablecar"},
        {"Level 1-4 Helicopter Down", "helicopter"},
        {"City", "base"},
        {"FTUE Level", "ftue"},
        {"World Map", ""},
    };
    for (const auto& [scene, code] : scenes)
        EXPECT_EQ(MerkaAnalyticsUtils::ParseSceneNameFromString(scene), code) << scene;
    // Nodes 0 to 4 have codes that agree with those of the scenes, for example node 2 and "Level
    // 1-1_2 Forest 2" are both "forest2". The values -1 and 5 lie just outside that range and give
    // an empty code.
    const std::pair<int, const char*> nodes[] = {{-1, ""},       {0, "base"},     {1, "forest"},
                                                 {2, "forest2"}, {3, "cablecar"}, {4, "helicopter"},
                                                 {5, ""}};
    for (const auto& [node, code] : nodes)
        EXPECT_EQ(MerkaAnalyticsUtils::ParseSceneNameFromInt(node), code) << node;
}

TEST_F(WorldMapAnalyticsTest, UnlockingAPathReportsEachNewlyReachedLevelOnceAndBadgesCrafting) {
    WorldMapSO map;
    for (int node = 0; node <= 4; ++node)
        map.m_nodes.push_back({node, nullptr});
    // Builds the plain chain 0-1, 1-2, 2-3, 3-4, with none of the connections unlocked at the
    // start.
    for (int node = 1; node <= 4; ++node)
        map.m_connections.push_back(
            {ConnectionData(static_cast<uint16_t>(node - 1), static_cast<uint16_t>(node)), false});
    auto* controller =
        platform::GameObject::Create("World Map")->AddComponent<WorldMapController>();
    controller->SetWorldMap(&map);
    // Opens 0-1 directly on the player's record, so the first unlock below finds nothing new to
    // report.
    player->UserMissionConnectionData().AddConnection(ConnectionData(0, 1), false);

    // The player's set-up shows the badge once; the player has seen it.
    platform::PlayerPrefs::DeleteKey(WorldMapController::TOOLTIP_CRAFT_KEY);
    // One list serves all three calls. UnlockPath appends to it without clearing, and its content
    // is not checked here.
    std::vector<ConnectionData> list;
    controller->UnlockPath(1, list);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(WorldMapController::TOOLTIP_CRAFT_KEY))
        << "nothing new: no badge";
    // The walk runs down from node 3: 2-3 and 1-2 are new, 0-1 is not. The events therefore come
    // as "cablecar" and then "forest2", far end first.
    controller->UnlockPath(3, list);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(WorldMapController::TOOLTIP_CRAFT_KEY, 0), 1);
    controller->UnlockPath(4, list);  // 3 and below are unlocked already

    // Three events from three calls: none for node 1, two for node 3 and one for node 4.
    EXPECT_EQ(tracker.FieldsOf("level_unlock"),
              (std::vector<AnalyticsFields>{Unlock("cablecar"), Unlock("forest2"),
                                            Unlock("helicopter")}));
}

}  // namespace
}  // namespace game
