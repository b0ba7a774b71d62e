/*
 * Checks the splash's choice of scene, its loading process, its analytics and the network gate of
 * BenchmarkCheck. A recording loader stands in for the real one and lets a test decide when the
 * loading waits for its target, so the process can be held at a chosen step and released.
 * ExpectContinuation walks through that sequence and is shared by the loading and the analytics
 * tests. Preferences, analytics, reachability and language are shared between tests, so the
 * fixtures set them back.
 */
#include "flow/SplashInitBootstrap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/BenchmarkCheck.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/IPartialSceneLoader.h"
#include "flow/LoadingScreen.h"
#include "platform/core/NetworkReachability.h"
#include "platform/io/Application.h"
#include "platform/io/SystemLanguage.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// Records what the splash asks of the loader; a test says when the loading
// waits for its target.
class RecordingLoader : public IPartialSceneLoader {
public:
    // Registers itself as the loader the splash looks up, so the splash's wait for a loader ends
    // at once. The destructor clears the instance again, so that no pointer to a dead loader stays
    // behind.
    RecordingLoader() { SetInstance(this); }
    ~RecordingLoader() { SetInstance(nullptr); }

    void SetCustomLoadingScreenForNextLoading(LoadingScreen* loadingScreen) override {
        customScreen = loadingScreen;
    }
    void StartPartialLoading() override { ++partialLoadings; }
    bool WaitingToContinuePartialLoading() const override { return waiting; }
    void ContinuePartialLoading(std::string_view sceneName,
                                const GenericDataContainer* dataContainer) override {
        // Copies the name and reads the data during the call, since the splash owns the container
        // and destroys it soon afterwards.
        ++continuations;
        continuedScene = sceneName;
        bool noMission = false;
        // True needs three things: a container, a "NoMission" value in it, and that value being
        // true. A load without data therefore records false.
        continuedWithNoMission = dataContainer != nullptr &&
                                 dataContainer->GetValue("NoMission", noMission) && noMission;
    }

    // A reference instead of a raw pointer, so that it reads as empty if the screen is destroyed.
    platform::Ref<LoadingScreen> customScreen;
    int partialLoadings = 0;
    bool waiting = false;
    int continuations = 0;
    std::string continuedScene;
    bool continuedWithNoMission = false;
};

// A start-up that fails at once, as the version gate does.
class FailingGameInit : public GameInitBootstrap {
protected:
    platform::Routine StartInitRoutine() override {
        // Cancels before any frame has passed, so the splash meets an initialisation that is
        // finished and has errors. The co_return below is what makes this function a coroutine.
        CancelInitBootstrap(1, "The game needs an update");
        co_return;
    }
};

TEST(SplashContinuationTest,
     GoesToTheTutorialLevelOnlyWhileNeitherTheTutorialNorItsFirstSceneIsDone) {
    struct Case {
        bool ftueCompleted;
        bool firstSceneCompleted;
        const char* scene;
    };
    // The rows are the four combinations of the two flags; just the last one leads to the tutorial
    // level.
    const Case cases[] = {
        {true, true, "City"},
        {true, false, "City"},
        {false, true, "City"},
        {false, false, "FTUE Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ftueCompleted << c.firstSceneCompleted);
        const auto continuation =
            SplashInitBootstrap::ChooseContinuation(c.ftueCompleted, c.firstSceneCompleted);
        EXPECT_EQ(continuation.sceneName, c.scene);
        // The language flag and the data are expected exactly where the scene is the tutorial
        // level, so the three fields can't drift apart.
        const bool tutorial = std::string(c.scene) == "FTUE Level";
        EXPECT_EQ(continuation.applyDeviceLanguage, tutorial);
        // An assertion, because the data is dereferenced below in the tutorial case.
        ASSERT_EQ(continuation.data != nullptr, tutorial);
        if (tutorial) {
            bool noMission = false;
            EXPECT_TRUE(continuation.data->GetValue("NoMission", noMission) && noMission);
        }
    }
}

class SplashInitBootstrapTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Values stored by an earlier test would change what the splash reports, so the
        // preferences start empty.
        platform::PlayerPrefs::ResetForTests();
        LoadingScreen::ResetOnInit();
        // The name has to match the template id that MakeSplash passes; with another one the
        // splash would log an error and load without its own screen.
        WriteFile("templates/Splash Loading.json",
                  R"({"name": "Splash Loading", "components": [
                       {"type": "CanvasGroup"}, {"type": "LoadingScreen"}]})");
        loadingCanvas = MakeCanvas("Loading Canvas");
        // The UI exists before the splash, so the splash's wait for it ends without further help.
        // Its loading canvas is where the splash's screen is expected to be placed.
        GameUI* ui = GameObject::Create("Game UI")->AddComponent<GameUI>();
        ui->SetLoadingCanvas(loadingCanvas, nullptr);
    }
    void TearDown() override {
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
        UiTest::TearDown();
    }

    // The start-up the splash waits for: a controller that knows the
    // developer mode and starts the game initialisation, and the main local
    // player.
    template <class Init = GameInitBootstrap>
    void StartGame(bool ftueCompleted) {
        LogCapture quiet;
        // The type is a parameter so that a test can put in a start-up that fails.
        GameObject::Create("Game Init")->AddComponent<Init>();
        GameObject* controller = GameObject::Create("Game Controller");
        controller->AddComponent<GameController>();
        auto* player = controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        // The flag for the first tutorial scene is not set here, so passing false leads to the
        // tutorial level.
        player->SetFtueCompleted(ftueCompleted);
    }

    SplashInitBootstrap* MakeSplash() {
        GameObject* go = GameObject::Create("Splash");
        // The object is inactive while it is set up, so that the splash wakes with its canvas and
        // its loading template already in place.
        go->SetActive(false);
        auto* splash = go->AddComponent<SplashInitBootstrap>();
        splashCanvas = GameObject::Create("Splash Art");
        splash->SetSplashScreenCanvas(splashCanvas);
        splash->SetSplashScreenLoadingPrefab("Splash Loading");
        // From here the splash runs on its own as frames pass.
        go->SetActive(true);
        return splash;
    }

    void ExpectContinuation(bool ftueCompleted, const char* scene, bool noMission) {
        // References, not raw pointers: both objects are destroyed on the way, and a reference
        // then tests as false.
        platform::Ref<SplashInitBootstrap> splash(MakeSplash());
        platform::Ref<GameObject> art(splashCanvas);
        // Three frames with no game start-up, controller or player: the process has to reach the
        // loader without them.
        Frames(3);
        // Up to the partial loading before anything else is there.
        EXPECT_EQ(loader.partialLoadings, 1);
        // An assertion, because the screen is dereferenced in the next check.
        ASSERT_TRUE(loader.customScreen);
        EXPECT_EQ(loader.customScreen->transform()->parent(), loadingCanvas->transform());
        EXPECT_FALSE(art);

        // Everything the splash needs from the game is now there, yet the loader still reports
        // that it is not waiting, so the process must stay where it is.
        StartGame(ftueCompleted);
        Frames(3);
        EXPECT_EQ(loader.continuations, 0) << "the loading does not wait for its target yet";

        // Releases the process; the frames after it cover the remaining waits for the
        // initialisation, the developer mode and the player.
        loader.waiting = true;
        Frames(5);
        // Exactly one continuation: the process must not hand over again in the frames left.
        EXPECT_EQ(loader.continuations, 1);
        EXPECT_EQ(loader.continuedScene, scene);
        EXPECT_EQ(loader.continuedWithNoMission, noMission);
        EXPECT_FALSE(splash) << "the splash removes itself once it handed over";
    }

    platform::Canvas* loadingCanvas = nullptr;
    GameObject* splashCanvas = nullptr;
    RecordingLoader loader;
};

TEST_F(SplashInitBootstrapTest, LoadsBehindItsOwnScreenAndContinuesIntoTheCity) {
    ExpectContinuation(true, "City", false);
}

TEST_F(SplashInitBootstrapTest, ContinuesIntoTheTutorialLevelWhileTheTutorialHasNotBegun) {
    ExpectContinuation(false, "FTUE Level", true);
}

TEST_F(SplashInitBootstrapTest, FailedGameInitialisationLeavesTheLoadingWaiting) {
    MakeSplash();
    // The loader is ready from the start and the player has finished the tutorial, so the failed
    // initialisation is what holds the loading back.
    loader.waiting = true;
    StartGame<FailingGameInit>(true);
    LogCapture log;
    Frames(8);
    // The partial loading starts before the initialisation is awaited, so it counts 1 even though
    // the start-up fails.
    EXPECT_EQ(loader.partialLoadings, 1);
    EXPECT_EQ(loader.continuations, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "game initialisation failed"));
}

using testing::RecordingTracker;

// Stored device facts are sent unchanged; the first loading-screen landmark
// is sent once per install.
class SplashAnalyticsTest : public SplashInitBootstrapTest {
protected:
    void SetUp() override {
        // The base set-up clears the preferences, so it has to run before the values below are
        // stored.
        SplashInitBootstrapTest::SetUp();
        // Gives the preferences a place in the test's own folder to save to, which the check of
        // the saved landmark key reads back.
        platform::Application::SetPersistentDataPath(Root() / "data");
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        platform::PlayerPrefs::SetString("install_date", "2020-01-02");
        platform::PlayerPrefs::SetString("user_device_info", "2048_GPU_Vulkan_ARM_Phone");
    }
    void TearDown() override {
        // The service was given a pointer to this fixture's tracker, so it is reset before the
        // tracker goes away.
        AnalyticsService::ResetForTests();
        SplashInitBootstrapTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    void ExpectUserProperties() {
        // An assertion, because the checks below index into the list.
        ASSERT_EQ(tracker.properties.size(), 3u);
        EXPECT_EQ(tracker.properties[0],
                  (std::pair<std::string, std::string>{"install_date", "2020-01-02"}));
        EXPECT_EQ(tracker.properties[1], (std::pair<std::string, std::string>{
                                             "user_device_info", "2048_GPU_Vulkan_ARM_Phone"}));
        // Its value is the running game's version, as nothing is stored for it, so just the name
        // is checked.
        EXPECT_EQ(tracker.properties[2].first, "version_install");
    }

    RecordingTracker tracker;
};

TEST_F(SplashAnalyticsTest, ReportsTheUserPropertiesAndTheFirstLoadingScreen) {
    ExpectContinuation(true, "City", false);
    ExpectUserProperties();
    // One landmark and no other event in the whole run.
    EXPECT_EQ(tracker.keys, std::vector<std::string>{"ftue_landmark"});
    platform::PlayerPrefs::ResetForTests();  // what was flushed to the file
    // The reset dropped the values held in memory, so the 1 has to come from the splash saving the
    // key.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("StartLoadingScreen"), 1);
}

TEST_F(SplashAnalyticsTest, ALoadingScreenReportedBeforeSendsNoLandmark) {
    // Stored before the splash runs, as after an earlier start. It holds back just the landmark;
    // the user properties are still sent.
    platform::PlayerPrefs::SetInt("StartLoadingScreen", 1);
    ExpectContinuation(true, "City", false);
    ExpectUserProperties();
    EXPECT_TRUE(tracker.keys.empty());
}

class BenchmarkCheckTest : public platform::testkit::UiTest {
protected:
    void TearDown() override {
        // Reachability and language are set for the whole process, so they are put back for the
        // tests that follow.
        platform::Network::SetInternetReachability(
            platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Device::SetSystemLanguage(platform::SystemLanguage::English);
        UiTest::TearDown();
    }
};

TEST_F(BenchmarkCheckTest, StartsTheGameOnlyWithANetworkAndOtherwiseAsksForOne) {
    struct Case {
        platform::NetworkReachability reachability;
        platform::SystemLanguage language;
        bool starts;
        const char* message;
    };
    // Either kind of network starts the game and leaves the message empty. Without one, Spanish
    // has its own text and French falls back to the default text, the same as English.
    const Case cases[] = {
        {platform::NetworkReachability::ReachableViaLocalAreaNetwork,
         platform::SystemLanguage::English, true, ""},
        {platform::NetworkReachability::ReachableViaCarrierDataNetwork,
         platform::SystemLanguage::Spanish, true, ""},
        {platform::NetworkReachability::NotReachable, platform::SystemLanguage::English, false,
         BenchmarkCheck::NO_INTERNET_TEXT},
        {platform::NetworkReachability::NotReachable, platform::SystemLanguage::Spanish, false,
         BenchmarkCheck::NO_INTERNET_TEXT_SPANISH},
        {platform::NetworkReachability::NotReachable, platform::SystemLanguage::French, false,
         BenchmarkCheck::NO_INTERNET_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        platform::Network::SetInternetReachability(c.reachability);
        platform::Device::SetSystemLanguage(c.language);
        // Each case builds its own objects. The names repeat from case to case, so they are handed
        // to the gate as pointers and not looked up.
        GameObject* starter = GameObject::Create("Game Controller");
        starter->SetActive(false);
        GameObject* internet = GameObject::Create("Internet");
        GameObject* noInternet = GameObject::Create("No Internet");
        noInternet->SetActive(false);
        auto* text = GameObject::Create("Message")->AddComponent<VantorText>();

        GameObject* go = GameObject::Create("Start Gate");
        // Inactive until its fields are set, because the gate decides when it becomes active.
        go->SetActive(false);
        auto* gate = go->AddComponent<BenchmarkCheck>();
        // The null entry checks that a gap in the list is passed over and the starter after it is
        // still switched on.
        gate->SetObjects({nullptr, starter});
        gate->SetInternetParents(internet, noInternet);
        gate->SetNoInternetText(text);
        go->SetActive(true);

        // The starter and the internet parent follow the network, and the other parent is their
        // opposite, so one of the two parents is visible in each case.
        EXPECT_EQ(starter->activeSelf(), c.starts);
        EXPECT_EQ(internet->activeSelf(), c.starts);
        EXPECT_EQ(noInternet->activeSelf(), !c.starts);
        EXPECT_EQ(text->text(), c.message);
    }
    EXPECT_TRUE(BenchmarkCheck::RequiresBenchmark());
}

TEST_F(BenchmarkCheckTest, GateReadFromContentShowsTheMessageWithoutNetwork) {
    // The gate names its objects by paths below itself, the message two levels down. This covers
    // reading the fields, where the test above uses the setters.
    WriteFile("templates/Gate.json", R"({"name": "Gate", "components": [
        {"type": "BenchmarkCheck", "m_objects": ["Starter"], "m_internetParent": "Internet",
         "m_noInternetParent": "No Internet", "m_noInternetText": "No Internet/Message"}],
      "children": [
        {"name": "Starter", "active": false}, {"name": "Internet"},
        {"name": "No Internet", "active": false,
         "children": [{"name": "Message", "components": [{"type": "VantorText"}]}]}]})");
    // Set before the template is created, since the gate decides while it comes up.
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    GameObject* gate = platform::Instantiate("Gate");
    ASSERT_NE(gate, nullptr);
    const auto child = [gate](const char* path) { return gate->transform()->Find(path); };
    EXPECT_FALSE(child("Starter")->gameObject()->activeSelf());
    // The content leaves this object active, so finding it off shows that the gate switched it.
    EXPECT_FALSE(child("Internet")->gameObject()->activeSelf());
    EXPECT_TRUE(child("No Internet")->gameObject()->activeSelf());
    EXPECT_EQ(child("No Internet/Message")->gameObject()->GetComponent<VantorText>()->text(),
              BenchmarkCheck::NO_INTERNET_TEXT);
}

}  // namespace
}  // namespace game
