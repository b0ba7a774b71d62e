// The debug console played on a tester device: the options window's hidden
// gesture with the access code, the console's entries pressed in the
// tutorial level and in the city, and what a tester then sees: the guard
// toasts, the full reset back into the tutorial level, the tutorial skipped
// into the city, the night's skin; and the debug banner against the
// devserver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "actors/progress/TableExperienceModule.h"
#include "app/PlayDriver.h"
#include "app/RunnerTestSupport.h"
#include "combat/BasicDamageTarget.h"
#include "devtools/VantorDebug.h"
#include "devtools/debug/OptionsWindowDevModeHack.h"
#include "needs/ConditionController.h"
#include "needs/NeedsTypes.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/DebugConsole.h"
#include "platform/ui/TouchScreenKeyboard.h"
#include "presentation/world/DayNightManager.h"
#include "presentation/world/TerrainSkinSO.h"
#include "save/ProgressRecords.h"
#include "ui/windows/WindowManager.h"
#include "world_map/EventMissionLauncher.h"

namespace game::play {
namespace {

// The shipped game on a device of the remote tester list: the start-up
// decides developer mode 2 and starts the console.
class DebugConsolePlayTest : public ShippedGameTest {
protected:
    // The base fixture goes first, then the tester list is published. Both happen before a test
    // loads a scene, so the game's start-up already finds the list. It is a JSON array with a
    // single entry, whose IDFA is the platform's own id constant for limited ad tracking.
    void SetUp() override {
        ShippedGameTest::SetUp();
        platform::RemoteConfig::SetPublishedValue(
            "MerkaIDFAs", std::string(R"([{"OWNER":"play test","IDFA":")") +
                              std::string(platform::AdvertisingId::LIMITED_AD_TRACKING_ID) +
                              "\"}]");
    }

    // A press of the console's button, then a frame for what it shows.
    static void Press(const char* entry) {
        // A refused press fails fatally, but a fatal failure leaves only this helper. A caller
        // that must not go on after it has to ask HasFatalFailure itself.
        ASSERT_TRUE(platform::DebugConsole::Press(entry)) << entry;
        Step(1);
    }
    // The entry shows its guard's toast and the scene stays.
    static void ExpectRefused(const char* entry, const std::string& toast) {
        SCOPED_TRACE(entry);
        // Held as a string of its own, so the name from before the press can still be compared
        // once the frames below have run.
        const std::string scene = ActiveScene();
        Press(entry);
        if (::testing::Test::HasFatalFailure())
            return;
        // Only the last toast in the list is compared, so toasts of earlier entries that are still
        // on screen do not fail the check.
        const std::vector<std::string> toasts = ShownToasts();
        ASSERT_FALSE(toasts.empty()) << DescribeScreen();
        EXPECT_NE(toasts.back().find(toast), std::string::npos) << toasts.back();
        // A guard that let the entry through might start a loading without changing the scene at
        // once. Thirty frames give it time to show, and both the scene's name and the loading
        // screen are checked. No loading instance at all counts as no loading.
        Step(30);
        EXPECT_EQ(ActiveScene(), scene);
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        EXPECT_TRUE(loading == nullptr || !loading->IsRunning()) << "no loading started";
    }
};

TEST_F(DebugConsolePlayTest, TheGestureStoresTheForcedModeAndTheResetEndsInTheTutorialEmptied) {
    // The tutorial skipped from its level into the city, as a tester does.
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([] { return Arrived("FTUE Level"); }, 3000)) << DescribeScreen();
    ASSERT_TRUE(platform::DebugConsole::IsLoaded()) << "a tester device starts the console";
    // The level has arrived but gets sixty more frames to settle before an entry is pressed in it.
    Step(60);
    Press("SkipWholeFTUE");
    ArriveInCity("after the skip");
    // The helper's fatal failure does not end this test by itself, so it is asked for here; the
    // steps below need the city loaded.
    if (HasFatalFailure())
        return;
    AnswerTheNotificationsPrompt();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Player()->IsFtueCompleted());
    // This key must exist now, or its absence after the reset at the end would prove nothing.
    EXPECT_TRUE(platform::PlayerPrefs::HasKey("SessionNum"));

    // The options window from the HUD's menu, then five fingers for five
    // seconds and the access code in the masked keyboard.
    Window* options = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenOptionsWindow(options)) << DescribeScreen();
    ASSERT_TRUE(StepUntil([] { return OpenWindow(WindowTypes::OptionsWindow) != nullptr; }, 60))
        << DescribeScreen();
    // The touches stay down from frame to frame until they are released. They lie in a row along y
    // = 5, 40 apart: finger 0 at x = 600, finger 1 at 640, finger 2 at 680.
    for (int finger = 0; finger < OptionsWindowDevModeHack::TOUCHES; ++finger)
        platform::Input::SetTouch(finger, {600.0f + 40.0f * static_cast<float>(finger), 5.0f});
    // The limit is six seconds turned into frames, one second more than the gesture has to be
    // held.
    ASSERT_TRUE(StepUntil([] { return platform::TouchScreenKeyboard::Visible() != nullptr; },
                          static_cast<int>(6.0f / kStep)))
        << "the hidden gesture opens the keyboard";
    platform::TouchScreenKeyboard* keyboard = platform::TouchScreenKeyboard::Visible();
    EXPECT_TRUE(keyboard->request().secure);
    keyboard->Type(OptionsWindowDevModeHack::DeveloperAccessCode());
    // The keyboard shows the mask in place of the typed characters, as the secure request demands.
    EXPECT_EQ(keyboard->shownText(), "*********");
    keyboard->Submit();
    // The fingers are lifted by hand, since the test's touches would otherwise stay down through
    // the window closing and the reset below.
    for (int finger = 0; finger < OptionsWindowDevModeHack::TOUCHES; ++finger)
        platform::Input::ReleaseTouch(finger);
    Step(2);
    EXPECT_EQ(platform::PlayerPrefs::GetString(VantorDebug::FORCE_DEBUG_KEY), "ForceDebugMode");
    // The options window is still open from the gesture and is closed before the console is used
    // again.
    WindowManager::CloseAllWindows();
    Step(5);

    Press("ResetGameAndProgress");
    ASSERT_TRUE(StepUntil([] { return Arrived("FTUE Level"); }, 3000)) << DescribeScreen();
    EXPECT_FALSE(Player()->IsFtueCompleted());
    // The forced mode was stored just before the reset, so its absence here shows that the reset
    // reaches the debug setting as well as the player's progress.
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(VantorDebug::FORCE_DEBUG_KEY))
        << "every stored preference was deleted";
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("SessionNum"));
}

TEST_F(DebugConsolePlayTest, TheTutorialRefusesTheLaterEntriesAndSkippingItEndsInTheCity) {
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([] { return Arrived("FTUE Level"); }, 3000)) << DescribeScreen();
    ASSERT_TRUE(platform::DebugConsole::IsLoaded());
    Step(60);

    // Each refusal also checks that the scene stayed, so one loop can press entry after entry in
    // the same tutorial level.
    for (const char* entry :
         {"ForceActiveEvent", "ForceActiveEventNoWaitingTime", "RemoveActiveEvent"})
        ExpectRefused(entry, "FTUE NOT FINISHED");
    for (const char* entry :
         {"UnlockCableCarLevel", "GoToCableCarLevel", "GoToLevelForest", "UnlockForestLevel2",
          "GoToForestLevel2", "ReloadLevel", "GoToMap", "GoToCity"})
        ExpectRefused(entry, "NOT ALLOWED WHILE IN FTUE");
    // This entry has two guards. In the tutorial level it is refused for the scene; the same entry
    // pressed in the city at the end of this test is refused because the tutorial is over.
    ExpectRefused("SkipFTUECityScene", "NOT IN MAIN BASE DURING FTUE");

    Press("SkipWholeFTUE");
    ASSERT_TRUE(StepUntil([] { return Arrived("City"); }, 3000)) << DescribeScreen();
    EXPECT_TRUE(Player()->IsFtueCompleted());
    Step(60);

    // The entry that worked a moment ago is now refused, because its guard looks for the tutorial
    // level and the city is loaded.
    ExpectRefused("SkipWholeFTUE", "NOT IN FTUE LEVEL");
    ExpectRefused("SkipFirstSceneFTUE", "NOT IN FTUE LEVEL");
    ExpectRefused("SkipFTUECityScene", "FTUE ALREADY COMPLETED");
}

TEST_F(DebugConsolePlayTest, SkippingTheTutorialLevelGoesOnToTheWorldMapWithTheBridgeOpen) {
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(StepUntil([] { return Arrived("FTUE Level"); }, 3000)) << DescribeScreen();
    Step(60);
    Press("SkipFirstSceneFTUE");
    ASSERT_TRUE(StepUntil([] { return Arrived("World Map"); }, 3000)) << DescribeScreen();
    EXPECT_TRUE(Player()->IsFirstFtueSceneCompleted());
    EXPECT_TRUE(
        Player()->UserUnlockData().PlayerHasUnlockInLevel(1, MissionUnlockTypes::BridgeKeyLock));

    // The world map's tutorial goes on to the city, whose start-up ends the
    // tutorial on arrival: the city's own skip finds nothing left to skip.
    ArriveInCity("after the world map");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(Player()->IsFtueCompleted());
    ExpectRefused("SkipFTUECityScene", "FTUE ALREADY COMPLETED");
}

TEST_F(DebugConsolePlayTest, TheNightEntrySwitchesTheCityToTheNightSkinAndTheDayEntryBack) {
    StartInCity();
    if (HasFatalFailure())
        return;
    const DayNightManager* manager = DayNightManager::Instance();
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* entry;
        bool day;
        const char* skin;
    };
    // The city may already show the night when the first press comes, depending on the clock. The
    // second press then surely goes from night to day and the third from day to night, so both
    // directions are seen whatever the start.
    for (const Case& c : {Case{"Night", false, "skins/Night"}, Case{"Day", true, "skins/Day"},
                          Case{"Night", false, "skins/Night"}}) {
        SCOPED_TRACE(c.entry);
        Press(c.entry);
        EXPECT_EQ(DayNightManager::IsDay(), c.day);
        const TerrainSkinSetter* shown = c.day ? manager->Day() : manager->Night();
        const TerrainSkinSetter* hidden = c.day ? manager->Night() : manager->Day();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsActive());
        ASSERT_NE(shown->Skin(), nullptr);
        EXPECT_EQ(shown->Skin()->key(), c.skin);
        // The setter for the other time of day may be missing, which is accepted; if it exists it
        // must be inactive, so that the two skins are not shown together.
        if (hidden != nullptr) {
            EXPECT_FALSE(hidden->IsActive());
        }
    }
}

TEST_F(DebugConsolePlayTest, ThePlayerAndMapEntriesChangeWhatTheirButtonsSay) {
    StartInCity();
    if (HasFatalFailure())
        return;
    auto* target = Body()->GetComponent<BasicDamageTarget>();
    ASSERT_NE(target, nullptr);
    // The switch starts off, so the first press turns it on and the second turns it off again.
    for (const bool invulnerable : {true, false}) {
        Press("ToggleInvulnerablePlayer");
        EXPECT_EQ(target->IsInvulnerable(), invulnerable);
        // The default of -1 tells a missing key from a stored 0: switching off has to write 0, not
        // just delete the key.
        EXPECT_EQ(platform::PlayerPrefs::GetInt(PLAYER_INVULNERABLE_KEY, -1), invulnerable ? 1 : 0);
    }

    const int level = Player()->Level();
    Press("LevelUpPlayer");
    EXPECT_EQ(Player()->Level(), level + 1);
    const auto* table =
        platform::AssetDatabase::Load<TableExperienceModule>("progress/PlayerExperienceTable");
    ASSERT_NE(table, nullptr);
    Press("LearnAllRecipesAndLevel100Player");
    // The expected level is the smaller of 100 and the table's end: a table of 60 levels gives 60,
    // one of 120 gives 100.
    EXPECT_EQ(Player()->Level(), std::min(100, table->GetMaxLevel()))
        << "clamped to the table's last level";

    auto* vitals = Body()->GetComponent<VitalStatesController>();
    ASSERT_NE(vitals, nullptr);
    const VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    ASSERT_NE(hunger, nullptr);
    Press("PlayerHungry");
    // Press runs a frame after the entry, so the value has also been through one update and must
    // still be exactly zero.
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.0f);
    Press("ResetPlayerHungry");
    // One percent of the maximum is allowed for that frame: with a maximum of 100, a value of 99.5
    // passes and 98 does not.
    EXPECT_NEAR(hunger->ActualValue(), hunger->MaxValue(), 0.01f * hunger->MaxValue())
        << "full, less a frame's drain";

    auto* conditions = Body()->GetComponent<ConditionController>();
    ASSERT_NE(conditions, nullptr);
    for (const bool bleeding : {true, false}) {
        Press("ToggleBleeding");
        Step(2);
        EXPECT_EQ(conditions->HasCondition(ConditionTypes::Bleeding), bleeding);
    }

    // A connection has no direction here: asking for 1 and 3 also finds a pair stored as 3 and 1.
    const auto connected = [](uint16_t a, uint16_t b) {
        for (const ConnectionData& c : Player()->UserMissionConnectionData().ConnectionsId())
            if ((c.Connection1() == a && c.Connection2() == b) ||
                (c.Connection1() == b && c.Connection2() == a))
                return true;
        return false;
    };
    Press("UnlockCableCarLevel");
    EXPECT_TRUE(connected(1, 3));
    Press("UnlockForestLevel2");
    EXPECT_TRUE(connected(1, 2));
    EXPECT_TRUE(
        Player()->UserUnlockData().PlayerHasUnlockInLevel(2, MissionUnlockTypes::MilitaryBlock));

    // The developer canvas: a fourth finger toggles it, and once open it
    // hides when the next loading ends.
    platform::GameObject* canvas = platform::GameObject::Create("Multiplayer Canvas");
    // The canvas has to outlive the change to the world map, because the pointer is read again
    // after that loading.
    platform::GameObject::DontDestroyOnLoad(canvas);
    // A new object is active, so the first touch hides the canvas and the second shows it. That
    // order matters: it leaves the canvas open for the loading check below.
    for (const bool shown : {false, true}) {
        for (int finger = 0; finger < 4; ++finger)
            platform::Input::SetTouch(finger, {600.0f + 40.0f * static_cast<float>(finger), 5.0f});
        Step(3);
        // The fingers are lifted and two frames run, so that the next round counts as a new touch
        // and not as the same one held on.
        for (int finger = 0; finger < 4; ++finger)
            platform::Input::ReleaseTouch(finger);
        Step(2);
        EXPECT_EQ(canvas->activeSelf(), shown);
    }
    Press("GoToMap");
    ASSERT_TRUE(StepUntil([] { return Arrived("World Map"); }, 3000)) << DescribeScreen();
    Step(2);
    EXPECT_FALSE(canvas->activeSelf());

    EventMissionLauncher* launcher = EventMissionLauncher::Instance();
    ASSERT_NE(launcher, nullptr);
    // The two entries are checked against each other: removing the event sets the deactivated
    // flag, and forcing the event must clear it again and have the event started without a wait.
    Press("RemoveActiveEvent");
    EXPECT_TRUE(launcher->DebugDeactivateEvent());
    Press("ForceActiveEventNoWaitingTime");
    EXPECT_FALSE(launcher->DebugDeactivateEvent());
    EXPECT_TRUE(launcher->IsEventStarted());
}

}  // namespace
}  // namespace game::play

namespace survivor::runner_test {
namespace {

// The banner a tester reads: the debug switch, the development server the
// run signed in to, and the version.
TEST_F(RunnerShippedGameTest, TheDebugBannerAgainstTheDevserverReadsDebugServerAndVersion) {
    StartServer();
    // The port is known only once the server has started, so the address is put together after
    // that.
    options.server = "127.0.0.1:" + std::to_string(port);
    options.seconds = 10.0;
    const RunRecord run = RecordRunInProcess(options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.log.find("Game server: signed in as user "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Shown: 'Debug: ON, Server: DEV, v" + platform::Application::version() +
                           "' (Banner)"),
              std::string::npos)
        << run.log;
}

// `survivor run --console`: a tester device whose entries are pressed once
// the game is live, in their order; without a server the banner has no
// server part.
TEST_F(RunnerShippedGameTest, TheConsoleEntriesOfTheCommandLineArePressedInTheirOrder) {
    options.seconds = 30.0;
    // Day first: whatever the clock shows, the night then comes with the
    // press.
    options.consoleEntries = {"SkipWholeFTUE", "Day", "Night", "SkipWholeFTUE"};
    const RunRecord run = RecordRunInProcess(options);
    EXPECT_EQ(run.exitCode, 0);
    const size_t skip = run.log.find("Console: pressing 'SkipWholeFTUE' in 'FTUE Level'");
    const size_t city = run.log.find("Loaded scene 'City'");
    const size_t night = run.log.find("Console: pressing 'Night' in 'City'");
    // These three checks must come before the comparisons: npos is the largest size_t, so a
    // missing city line would still satisfy skip < city.
    ASSERT_NE(skip, std::string::npos) << run.log;
    ASSERT_NE(city, std::string::npos) << run.log;
    ASSERT_NE(night, std::string::npos) << run.log;
    EXPECT_LT(skip, city);
    EXPECT_LT(city, night);
    // The search starts at the press of the night entry, so a night that the clock brought earlier
    // in the run does not count.
    EXPECT_NE(run.log.find("Time of day: Night", night), std::string::npos) << run.log;
    // The same entry is pressed twice. Searching from the night press onward leaves out the first
    // press in the tutorial level and finds only what the second one shows.
    EXPECT_NE(run.log.find("Console: 'SkipWholeFTUE' shows '", night), std::string::npos)
        << "a refusal in the city is logged; " << run.log;
    EXPECT_NE(
        run.log.find("Shown: 'Debug: ON, v" + platform::Application::version() + "' (Banner)"),
        std::string::npos);
    EXPECT_EQ(run.log.find("[WARNING]"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("[ERROR]"), std::string::npos) << run.log;

    // The other options stay as they were, so the unknown entry is the one thing that can turn
    // exit code 0 into 2.
    options.consoleEntries = {"Dusk"};
    EXPECT_EQ(RecordRunInProcess(options).exitCode, 2) << "no such entry: a bad option";
}

}  // namespace
}  // namespace survivor::runner_test
