/*
 * Covers how tutorial steps are read from JSON, what the developer skips answer outside their
 * scenes, and how the tutorial's level, its landmarks and its end in the city are recorded. The
 * step tests need only the asset definitions, while the tests of the endings run on the engine
 * fixture with a recording tracker in place of a real one. Those tests call the same
 * TutorialController function twice, because the rule they guard is that a repeated call neither
 * sends nor stores anything a second time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/performance/FPSDisplay.h"
#include "world_map/DialogSO.h"
#include "world_map/TutorialController.h"
#include "world_map/TutorialStep.h"

namespace game {
namespace {

// The Dialog cases look their dialog up by key, so this fixture points the asset database at the
// project's definitions. "dialogs/FtueSurvivorIntro" has to exist there and "dialogs/Missing" must
// not.
class TutorialStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AssetDatabase::SetDefinitionsFolder(std::filesystem::path(SURVIVOR_ASSETS_DIR) /
                                                      "definitions");
    }
    // The folder is set through a static call and would outlast the test, so the relative path is
    // put back for whatever runs next in the process.
    void TearDown() override {
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
    }
};

// Each kind of step reads what it needs and refuses a step that lacks it, so
// a broken script is reported at load instead of stalling the tutorial.
TEST_F(TutorialStepTest, EachKindReadsItsFieldsAndRefusesAStepThatLacksThem) {
    // The type is checked for refused steps too. A ReachPoint with radius 0 fails but still reads
    // as ReachPoint, while the unknown "Teleport" leaves the type at None.
    struct Case {
        const char* json;
        bool ok;
        TutorialStepTypes type;
    };
    const Case cases[] = {
        {R"({"m_type": "HudSections", "m_sections": ["Movement", "UserInfo"]})", true,
         TutorialStepTypes::HudSections},
        {R"({"m_type": "HudSections", "m_show": false})", true, TutorialStepTypes::HudSections},
        {R"({"m_type": "HudSections", "m_sections": ["Jetpack"]})", false,
         TutorialStepTypes::HudSections},
        {R"({"m_type": "Dialog", "m_dialog": "dialogs/FtueSurvivorIntro"})", true,
         TutorialStepTypes::Dialog},
        {R"({"m_type": "Dialog", "m_dialog": "dialogs/Missing"})", false,
         TutorialStepTypes::Dialog},
        {R"({"m_type": "Dialog"})", false, TutorialStepTypes::Dialog},
        {R"({"m_type": "Window", "m_window": "FtueSelectControls"})", true,
         TutorialStepTypes::Window},
        {R"({"m_type": "Window", "m_window": "None"})", false, TutorialStepTypes::Window},
        {R"({"m_type": "ReachPoint", "m_target": "Bridge Key Lock", "m_radius": 3})", true,
         TutorialStepTypes::ReachPoint},
        {R"({"m_type": "ReachPoint", "m_target": "Bridge Key Lock", "m_radius": 0})", false,
         TutorialStepTypes::ReachPoint},
        {R"({"m_type": "RepairKeyLock"})", false, TutorialStepTypes::RepairKeyLock},
        {R"({"m_type": "CollectItem", "m_item": "Rope", "m_quantity": 2})", true,
         TutorialStepTypes::CollectItem},
        {R"({"m_type": "CollectItem", "m_item": "Rope", "m_quantity": 0})", false,
         TutorialStepTypes::CollectItem},
        {R"({"m_type": "Teleport"})", false, TutorialStepTypes::None},
        {R"({"m_type": "None"})", false, TutorialStepTypes::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case gets its own error list, otherwise the first refused step would make all later
        // ones look refused.
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(c.json);
        platform::JsonReader reader(node, "script.json", "", errors);
        TutorialStep step;
        // A step may refuse by returning false or by recording an error, and either one counts as
        // not read.
        const bool read = step.Deserialize(reader) && errors.Empty();
        EXPECT_EQ(read, c.ok);
        EXPECT_EQ(step.m_type, c.type);
        // An accepted key is not enough for a dialog step: the asset itself must have been loaded
        // into the step.
        if (c.ok && c.type == TutorialStepTypes::Dialog) {
            EXPECT_NE(step.m_dialog, nullptr);
        }
    }
}

// Outside their scene the developer skips change nothing and say why.
TEST(TutorialSkipsTest, OutsideTheirSceneTheSkipsRefuseWithTheirText) {
    // No scene is set up here, so each skip must return its refusal text. The two skips of the
    // tutorial level share one text and the city skip has its own.
    EXPECT_EQ(TutorialController::SkipWholeFtue(), "NOT IN FTUE LEVEL");
    EXPECT_EQ(TutorialController::SkipFirstSceneFtue(), "NOT IN FTUE LEVEL");
    EXPECT_EQ(TutorialController::SkipFtueCityScene(), "NOT IN MAIN BASE DURING FTUE");
}

// Gives each test a fresh tracker. AnalyticsService is used through static calls, so events or
// settings of an earlier test could otherwise leak into the counts.
class TutorialEndTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnalyticsService::ResetForTests();
        // The service receives a pointer to a member of this fixture, which is why TearDown resets
        // the service before the fixture goes away.
        AnalyticsService::Initialize(&tracker);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        EngineTest::TearDown();
    }
    size_t Sent(const std::string& key) const {
        return static_cast<size_t>(std::count(tracker.keys.begin(), tracker.keys.end(), key));
    }

    testing::RecordingTracker tracker;
};

// The end in the city sets the flag and reports the end once; a finished
// tutorial is left as it is, and a missing first quest is reported.
TEST_F(TutorialEndTest, TheTutorialEndsOnceAndAMissingFirstQuestIsReported) {
    auto* player = platform::GameObject::Create("Game Controller")->AddComponent<SurvivorPlayer>();
    {
        // Messages from the player's set-up are captured in this inner scope, which closes before
        // the next capture opens, so the later checks see only what the tutorial code logs.
        platform::LogCapture quiet;
        player->SetupPlayer(true, 0, "p", "p", 1, 0.0f, Teams::None);
    }
    platform::LogCapture log;
    // The null stands for the missing first quest. It is logged as an error, yet the flag is still
    // set and the event still sent, so the player is not held in the tutorial.
    TutorialController::CompleteFtue(*player, nullptr);
    EXPECT_TRUE(player->FtueCompleted());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "no first quest"));
    EXPECT_EQ(Sent("ftue_completed"), 1u);
    // The flag set by the first call makes this one send nothing, and the count stays at 1.
    TutorialController::CompleteFtue(*player, nullptr);
    EXPECT_EQ(Sent("ftue_completed"), 1u) << "sent once";
}

// A landmark is reported once per installation, closing the frame-rate
// window opened at the landmark before it.
TEST_F(TutorialEndTest, ALandmarkIsReportedOnceWithItsFrameRateWindow) {
    // Landmarks already reported are remembered in the preferences, so a leftover entry would
    // suppress the event this test waits for.
    platform::PlayerPrefs::ResetForTests();
    platform::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    TutorialController::TrackLandmarkOnce(9, "RepairBridge");
    TutorialController::TrackLandmarkOnce(9, "RepairBridge");
    // Two calls leave one pair of events, the landmark first and the frame-rate report after it.
    EXPECT_EQ(tracker.keys, (std::vector<std::string>{"ftue_landmark", "fps_health_check"}));
    EXPECT_EQ(tracker.FieldsOf("ftue_landmark"),
              (std::vector<AnalyticsFields>{
                  {{"ftue_step", int32_t{9}}, {"ftue_description", std::string("RepairBridge")}}}));
    // Stops the test here if the event is absent, since the next check indexes its first entry.
    ASSERT_EQ(tracker.FieldsOf("fps_health_check").size(), 1u);
    // The window is named after the step before and the step reached, so landmark 9 closes "8_9".
    EXPECT_EQ(tracker.FieldsOf("fps_health_check")[0][0].second,
              AnalyticsValue(std::string("8_9")));
    // The landmark's description is itself the preference key, and the value 1 marks it as
    // reported. Changing a description would therefore make that landmark count as new.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("RepairBridge", 0), 1);
    platform::PlayerPrefs::ResetForTests();
}

// The end of the tutorial level opens the bridge at node 1 once, which is
// what the splash reads as "the first scene is done".
TEST_F(TutorialEndTest, TheLevelsEndUnlocksTheBridgeOnceAndCountsAsTheFirstScene) {
    auto* player = platform::GameObject::Create("Game Controller")->AddComponent<SurvivorPlayer>();
    {
        platform::LogCapture quiet;
        player->SetupPlayer(true, 0, "p", "p", 1, 0.0f, Teams::None);
    }
    // Without this starting state the true result below would prove nothing.
    ASSERT_FALSE(player->IsFirstFtueSceneCompleted());
    platform::LogCapture log;
    TutorialController::CompleteFirstScene(*player);
    // The repeated call must notice that the bridge is already open; the log check below looks for
    // the complaint about a second adding.
    TutorialController::CompleteFirstScene(*player);
    EXPECT_TRUE(player->IsFirstFtueSceneCompleted());
    // Finishing the level is only the first half: the flag for the whole tutorial stays unset
    // until the end in the city.
    EXPECT_FALSE(player->IsFtueCompleted());
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "twice")) << "added once";
}

}  // namespace
}  // namespace game
